#include "gui/stdnode/gui_stdnode_editfile.h"

#include "gui/interf/gui_interf_cmd.h"
#include "gui/util/gui_util_ctxmenu.h"
#include "gui/util/gui_util_decor.h"
#include "util/snk/util_snkaccess.h"
#include "util/snk/util_snkchunk.h"
#include "util/snk/util_snkextract.h"
#include "util/text/util_textstreampos.h"

namespace {
constexpr const char *Src = "gui/stdnode/gui_stdnode_editfile";
}  // namespace

vrk_CGuiStdNodeEditFile *vrk_CGuiStdNodeEditFile::Create() { return new (Src, __LINE__) vrk_CGuiStdNodeEditFile; }

vrk_CGuiStdNodeEditFile::vrk_CGuiStdNodeEditFile() = default;

vrk_CGuiStdNodeEditFile::~vrk_CGuiStdNodeEditFile() = default;

void vrk_CGuiStdNodeEditFile::NodeInit(const vrk_CUtilStr &NewCfgInfo, vrk_CGuiInterfEnv *Env,
                                       vrk_CUtilSnkChunk *Param) {
  EnvRef.Attach(Env);
  vrk_CUtilMsgHandler *Handler = vrk_GuiStdNodeMsgHandler(Env);
  vrk_CUtilSnkExtract Extract;
  Extract.Assign(Handler, Param);
  CfgInfo = NewCfgInfo;
  vrk_CUtilStr LaunchTemplIdent = Extract.ExtractStr("launch_templ_ident", false, "");
  EditorInfo = Extract.GetInfo();
  EditorIdent = Extract.ExtractStr("editor_ident", false, "");
  EditorParam = Extract.ExtractChunk("editor_param", false);
  Extract.CheckForUnknown();
  // The template itself lives in a shared field of the host's configuration.
  vrk_CUtilPtr<vrk_CUtilSnkField> TemplField;
  if (Env != nullptr) TemplField = Env->EnvGetExternField(LaunchTemplIdent);
  vrk_CUtilSnkAccess::GetStr(LaunchTemplInfo, LaunchTempl, Handler, TemplField.Get(), "");
}

bool vrk_CGuiStdNodeEditFile::DepWantLeave() {
  return vrk_GuiStdNodeAskEditor(Editor.Get(), &vrk_CGuiInterfDep::DepWantLeave);
}

bool vrk_CGuiStdNodeEditFile::DepWantClose() {
  return vrk_GuiStdNodeAskEditor(Editor.Get(), &vrk_CGuiInterfDep::DepWantClose);
}

void vrk_CGuiStdNodeEditFile::DepClose() {
  if (vrk_CGuiInterfDep *Ed = Editor.Get()) Ed->DepClose();
}

bool vrk_CGuiStdNodeEditFile::DepIsDirty() {
  return vrk_GuiStdNodeAskEditor(Editor.Get(), &vrk_CGuiInterfDep::DepIsDirty, false);
}

bool vrk_CGuiStdNodeEditFile::DepSaveDirty() {
  return vrk_GuiStdNodeAskEditor(Editor.Get(), &vrk_CGuiInterfDep::DepSaveDirty);
}

bool vrk_CGuiStdNodeEditFile::DepUpdateCurrent() {
  return vrk_GuiStdNodeAskEditor(Editor.Get(), &vrk_CGuiInterfDep::DepUpdateCurrent);
}

void vrk_CGuiStdNodeEditFile::UpdateLabel() {
  vrk_CGuiInterfDep *Ed = Editor.Get();
  bool Dirty = Ed != nullptr && Ed->DepIsDirty();
  vrk_CUtilStr Label = vrk_CGuiUtilDecor::CalcPathName(EnvRef.Get(), FilePath, Dirty);
  vrk_CGuiInterfTree *Tree = TreeRef.Get();
  if (Tree != nullptr && ItemId.IsOk()) Tree->TreeSetLabel(ItemId, Label);
}

void vrk_CGuiStdNodeEditFile::DepSetPath(const vrk_CUtilStr &Path) {
  FilePath = Path;
  UpdateLabel();
  if (vrk_CGuiInterfDep *Ed = Editor.Get()) Ed->DepSetPath(Path);
}

bool vrk_CGuiStdNodeEditFile::DepExtChanged(const vrk_CUtilStr &ChangedPath) {
  // The editor reads a clean file again, and marks one with edits.
  vrk_CGuiInterfDep *Ed = Editor.Get();
  return Ed != nullptr && Ed->DepExtChanged(ChangedPath);
}

bool vrk_CGuiStdNodeEditFile::DepShowCtxInfo(const vrk_CUtilStr &CtxInfo) {
  if (!SelectIfOwnFile(CtxInfo)) return false;
  OpenFile(CtxInfo);
  return true;
}

vrk_CUtilPtr<vrk_CGuiInterfIlk> vrk_CGuiStdNodeEditFile::CreateEditorIlk() {
  return vrk_GuiStdNodeCreateIlk(EnvRef.Get(), EditorInfo, EditorIdent, EditorParam.Get());
}

bool vrk_CGuiStdNodeEditFile::OpenFile(const vrk_CUtilStr &CtxInfo) {
  vrk_CGuiInterfEnv *Env = EnvRef.Get();
  if (Env == nullptr) return false;
  if (!LaunchTempl.IsEmpty()) {
    // The environment starts the program; the node hands it file and place.
    vrk_CUtilTextStreamPos TextStreamPos;
    vrk_CUtilTextStreamPos::ParseStd(TextStreamPos, CtxInfo);
    TextStreamPos.FileName = FilePath;
    Env->EnvLaunchTempl(LaunchTemplInfo, LaunchTempl, TextStreamPos);
    return true;
  }
  if (vrk_CGuiInterfDep *Ed = Editor.Get()) {
    Ed->DepActivate();
  } else if (vrk_CUtilPtr<vrk_CGuiInterfIlk> Ilk = CreateEditorIlk()) {
    Editor.Attach(Ilk->IlkCreateEditor());
    if (vrk_CGuiInterfDep *NewEd = Editor.Get()) {
      NewEd->DepSetOwn(this);
      NewEd->DepSetPath(FilePath);
    }
  }
  vrk_CGuiInterfDep *Ed = Editor.Get();
  if (Ed == nullptr) return false;
  return CtxInfo.IsEmpty() || Ed->DepShowCtxInfo(CtxInfo);
}

void vrk_CGuiStdNodeEditFile::DepCtxMenu(const wxPoint &Pos) {
  if (TreeRef.Get() == nullptr || !ItemId.IsOk()) return;
  vrk_CGuiUtilCtxMenu Menu;
  if (vrk_CGuiInterfOwn *Own = OwnRef.Get()) Own->OwnDepMenuItems(this, Menu.GetMenu());
  vrk_CGuiUtilCtxMenu::CheckAppendSeparator(Menu.GetMenu());
  vrk_GuiStdNodeAppendItem(Menu.GetMenu(), vrk_GuiInterfCmdOpen, EnvRef.Get(), "menu_open");
  vrk_GuiStdNodeAppendItem(Menu.GetMenu(), vrk_GuiInterfCmdShowCfg, EnvRef.Get(), "menu_show_cfg");
  if (vrk_CGuiInterfDep *Ed = Editor.Get()) Ed->DepOwnMenuItems(Menu.GetMenu());
  PopupAndRun(Menu, Pos);
}

void vrk_CGuiStdNodeEditFile::DepMenuCmd(int CmdId) {
  if (CmdId == vrk_GuiInterfCmdOpenDefault || CmdId == vrk_GuiInterfCmdOpen) {
    OpenFile(vrk_CUtilStr());
    return;
  }
  if (CmdId == vrk_GuiInterfCmdShowCfg) {
    ShowCfg();
    return;
  }
  // While an editor is open it sees other commands first; it hands back
  // what it does not know through OwnDepMenuCmd.
  if (vrk_CGuiInterfDep *Ed = Editor.Get()) {
    Ed->DepMenuCmd(CmdId);
    return;
  }
  if (vrk_CGuiInterfOwn *Own = OwnRef.Get()) Own->OwnDepMenuCmd(this, CmdId);
}

void vrk_CGuiStdNodeEditFile::DepSelfTest(vrk_CUtilSet<vrk_CUtilStr> &Problems) {
  if (vrk_CUtilPtr<vrk_CGuiInterfIlk> Ilk = CreateEditorIlk()) Ilk->IlkSelfTest(Problems);
}

void vrk_CGuiStdNodeEditFile::OwnRefresh() { UpdateLabel(); }

void vrk_CGuiStdNodeEditFile::OwnActivate(vrk_CGuiInterfDep *) {
  vrk_CGuiInterfTree *Tree = TreeRef.Get();
  if (Tree != nullptr && ItemId.IsOk()) Tree->TreeSelectItem(ItemId);
}

void vrk_CGuiStdNodeEditFile::OwnDepMenuCmd(vrk_CGuiInterfDep *, int CmdId) {
  if (CmdId == vrk_GuiInterfCmdOpenDefault) {
    OpenFile(vrk_CUtilStr());
    return;
  }
  if (vrk_CGuiInterfOwn *Own = OwnRef.Get()) Own->OwnDepMenuCmd(this, CmdId);
}
