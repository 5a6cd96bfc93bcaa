/*
 * Shows one file as a tree item, labelled from its path and given the icon of the kind that its
 * owner reports. It holds no content to edit, so the questions about leaving, closing and saving
 * are answered with true. A command chosen in its menu runs through DepMenuCmd, and what that does
 * not know goes up to the owner.
 */
#include "gui/stdnode/gui_stdnode_file.h"

#include "gui/interf/gui_interf_cmd.h"
#include "gui/util/gui_util_ctxmenu.h"
#include "gui/util/gui_util_decor.h"
#include "util/snk/util_snkextract.h"

namespace {
constexpr const char *Src = "gui/stdnode/gui_stdnode_file";
}  // namespace

vrk_CGuiStdNodeFile *vrk_CGuiStdNodeFile::Create() { return new (Src, __LINE__) vrk_CGuiStdNodeFile; }

vrk_CGuiStdNodeFile::vrk_CGuiStdNodeFile() = default;

vrk_CGuiStdNodeFile::~vrk_CGuiStdNodeFile() = default;

void vrk_CGuiStdNodeFile::NodeInit(const vrk_CUtilStr &NewCfgInfo, vrk_CGuiInterfEnv *Env, vrk_CUtilSnkChunk *Param) {
  EnvRef.Attach(Env);
  vrk_CUtilSnkExtract Extract;
  Extract.Assign(vrk_GuiStdNodeMsgHandler(Env), Param);
  CfgInfo = NewCfgInfo;
  // No parameters of its own: every field is unknown.
  Extract.CheckForUnknown();
}

void vrk_CGuiStdNodeFile::NodeAttachItem(vrk_CGuiInterfTree *Tree, const wxTreeItemId &NewItemId) {
  Bound.Bind(Tree, NewItemId);
  Bound.SetIcon(IconInfo, IconName);
}

bool vrk_CGuiStdNodeFile::DepWantLeave() { return true; }
bool vrk_CGuiStdNodeFile::DepWantClose() { return true; }
void vrk_CGuiStdNodeFile::DepClose() {}
bool vrk_CGuiStdNodeFile::DepSaveDirty() { return true; }
bool vrk_CGuiStdNodeFile::DepUpdateCurrent() { return true; }

void vrk_CGuiStdNodeFile::DepSetOwn(vrk_CGuiInterfOwn *Own) {
  OwnRef.Attach(Own);
  // A null owner only detaches: the icon names read earlier stay, and so does the icon.
  if (Own == nullptr) return;
  if (vrk_CGuiInterfIlk *Ilk = Own->OwnGetDepIlk(this)) Ilk->IlkGetIcon(IconName, IconInfo);
  // Whichever of NodeAttachItem and DepSetOwn comes first, the icon ends up set.
  Bound.SetIcon(IconInfo, IconName);
}

void vrk_CGuiStdNodeFile::DepSetPath(const vrk_CUtilStr &Path) {
  FilePath = Path;
  // The false leaves out the unsaved mark, as no editor stands behind this node.
  vrk_CUtilStr Label = vrk_CGuiUtilDecor::CalcPathName(EnvRef.Get(), Path, false);
  Bound.SetLabel(Label);
}

bool vrk_CGuiStdNodeFile::SelectIfOwnFile(const vrk_CUtilStr &CtxInfo) {
  // Only the path part of CtxInfo is compared, as an exact string, and the selection stays put on
  // a mismatch.
  if (vrk_CUtilMsg::CalcPathOfCtxInfo(CtxInfo) != FilePath) return false;
  Bound.Select();
  return true;
}

bool vrk_CGuiStdNodeFile::DepShowCtxInfo(const vrk_CUtilStr &CtxInfo) { return SelectIfOwnFile(CtxInfo); }

void vrk_CGuiStdNodeFile::PopupAndRun(vrk_CGuiUtilCtxMenu &Menu, const wxPoint &Pos) {
  vrk_CGuiInterfTree *Tree = Bound.GetTree();
  if (Tree == nullptr) return;
  int CmdId = Menu.Popup(Tree->TreeGetWindow(), Pos);
  // DepMenuCmd is virtual, so a derived node's own commands work from this shared helper.
  // wxID_NONE means that nothing was chosen.
  if (CmdId != wxID_NONE) DepMenuCmd(CmdId);
}

void vrk_CGuiStdNodeFile::DepCtxMenu(const wxPoint &Pos) {
  if (Bound.GetBoundTree() == nullptr) return;
  vrk_CGuiUtilCtxMenu Menu;
  if (vrk_CGuiInterfOwn *Own = OwnRef.Get()) Own->OwnDepMenuItems(this, Menu.GetMenu());
  vrk_CGuiUtilCtxMenu::CheckAppendSeparator(Menu.GetMenu());
  vrk_GuiStdNodeAppendItem(Menu.GetMenu(), vrk_GuiInterfCmdShowCfg, EnvRef.Get(), "menu_show_cfg");
  PopupAndRun(Menu, Pos);
}

void vrk_CGuiStdNodeFile::ShowCfg() {
  if (vrk_CGuiInterfEnv *Env = EnvRef.Get()) Env->EnvShowCfg(CfgInfo);
}

void vrk_CGuiStdNodeFile::DepMenuCmd(int CmdId) {
  if (CmdId == vrk_GuiInterfCmdShowCfg) {
    ShowCfg();
    return;
  }
  // Items that the owner added in DepCtxMenu come back to it here.
  if (vrk_CGuiInterfOwn *Own = OwnRef.Get()) Own->OwnDepMenuCmd(this, CmdId);
}
