/*
 * Opens its file in one of two ways: through a launch template that the environment starts, or in
 * an editor held in the node's slot. NodeInit reads both settings, and a non-empty template wins
 * in OpenFile. Both ways use the path stored by DepSetPath, so that has to come before an opening.
 * While an editor is open, the owner's queries and most commands go down to it, and its label,
 * selection and command requests come back through the Own methods.
 */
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
  EditorDesc.Configure(Extract, /*Required=*/false);
  // Has to follow the last extraction: a field that nobody has asked for by now counts as unknown.
  Extract.CheckForUnknown();
  // The template itself lives in a shared field of the host's configuration.
  vrk_CUtilPtr<vrk_CUtilSnkField> TemplField;
  if (Env != nullptr) TemplField = Env->EnvGetExternField(LaunchTemplIdent);
  vrk_CUtilSnkAccess::GetStr(LaunchTemplInfo, LaunchTempl, Handler, TemplField.Get(), "");
}

bool vrk_CGuiStdNodeEditFile::DepWantLeave() { return Editor.Ask(&vrk_CGuiInterfDep::DepWantLeave); }

bool vrk_CGuiStdNodeEditFile::DepWantClose() { return Editor.Ask(&vrk_CGuiInterfDep::DepWantClose); }

void vrk_CGuiStdNodeEditFile::DepClose() {
  if (vrk_CGuiInterfDep *Ed = Editor.Get()) Ed->DepClose();
}

// The false is the answer for an empty slot: without an open editor there are no edits to lose.
bool vrk_CGuiStdNodeEditFile::DepIsDirty() { return Editor.Ask(&vrk_CGuiInterfDep::DepIsDirty, false); }

bool vrk_CGuiStdNodeEditFile::DepSaveDirty() { return Editor.Ask(&vrk_CGuiInterfDep::DepSaveDirty); }

bool vrk_CGuiStdNodeEditFile::DepUpdateCurrent() { return Editor.Ask(&vrk_CGuiInterfDep::DepUpdateCurrent); }

void vrk_CGuiStdNodeEditFile::UpdateLabel() {
  vrk_CGuiInterfDep *Ed = Editor.Get();
  bool Dirty = Ed != nullptr && Ed->DepIsDirty();
  vrk_CUtilStr Label = vrk_CGuiUtilDecor::CalcPathName(EnvRef.Get(), FilePath, Dirty);
  Bound.SetLabel(Label);
}

// Replaces the base version, which labels the file as unmodified. The path is stored first because
// UpdateLabel reads it from FilePath, and an editor already open is then moved to the new path.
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

// The result says whether the place lies in this file, not whether it could be opened: once the
// item is selected, a failed OpenFile still gives true.
bool vrk_CGuiStdNodeEditFile::DepShowCtxInfo(const vrk_CUtilStr &CtxInfo) {
  if (!SelectIfOwnFile(CtxInfo)) return false;
  OpenFile(CtxInfo);
  return true;
}

bool vrk_CGuiStdNodeEditFile::OpenFile(const vrk_CUtilStr &CtxInfo) {
  vrk_CGuiInterfEnv *Env = EnvRef.Get();
  if (Env == nullptr) return false;
  if (!LaunchTempl.IsEmpty()) {
    // The environment starts the program; the node hands it file and place.
    vrk_CUtilTextStreamPos TextStreamPos;
    vrk_CUtilTextStreamPos::ParseStd(TextStreamPos, CtxInfo);
    // Set after the parse, so the node's own path replaces whatever file name was parsed. An
    // opening by command passes "" and still launches the right file.
    TextStreamPos.FileName = FilePath;
    Env->EnvLaunchTempl(LaunchTemplInfo, LaunchTempl, TextStreamPos);
    return true;
  }
  bool IsNew = false;
  vrk_CGuiInterfDep *Ed = Editor.Open(EditorDesc, Env, this, &IsNew);
  if (Ed == nullptr) return false;
  // A new editor has no file until it gets the path; one that was already open has it and only
  // comes to the front.
  if (IsNew) {
    Ed->DepSetPath(FilePath);
  } else {
    Ed->DepActivate();
  }
  // The editor may have gone while it read or came to the front.
  Ed = Editor.Get();
  if (Ed == nullptr) return false;
  // With "" there is no place to go to, so having the editor open is enough for true.
  return CtxInfo.IsEmpty() || Ed->DepShowCtxInfo(CtxInfo);
}

void vrk_CGuiStdNodeEditFile::DepCtxMenu(const wxPoint &Pos) {
  if (Bound.GetBoundTree() == nullptr) return;
  vrk_CGuiUtilCtxMenu Menu;
  if (vrk_CGuiInterfOwn *Own = OwnRef.Get()) Own->OwnDepMenuItems(this, Menu.GetMenu());
  vrk_CGuiUtilCtxMenu::CheckAppendSeparator(Menu.GetMenu());
  vrk_GuiStdNodeAppendItem(Menu.GetMenu(), vrk_GuiInterfCmdOpen, EnvRef.Get(), "menu_open");
  vrk_GuiStdNodeAppendItem(Menu.GetMenu(), vrk_GuiInterfCmdShowCfg, EnvRef.Get(), "menu_show_cfg");
  if (vrk_CGuiInterfDep *Ed = Editor.Get()) Ed->DepOwnMenuItems(Menu.GetMenu());
  // The choice ends in this class's DepMenuCmd, which passes the editor's own items on to the
  // editor.
  PopupAndRun(Menu, Pos);
}

void vrk_CGuiStdNodeEditFile::DepMenuCmd(int CmdId) {
  // Taken before the editor sees it, so choosing open again brings an open editor to the front.
  if (CmdId == vrk_GuiInterfCmdOpenDefault || CmdId == vrk_GuiInterfCmdOpen) {
    OpenFile(vrk_CUtilStr());
    return;
  }
  if (CmdId == vrk_GuiInterfCmdShowCfg) {
    ShowCfg();
    return;
  }
  // A move into another folder is the folder's, whatever the editor does:
  // the folder asks the editor first, as a close does.
  if (CmdId == vrk_GuiInterfCmdMoveToDropDir) {
    if (vrk_CGuiInterfOwn *Own = OwnRef.Get()) Own->OwnDepMenuCmd(this, CmdId);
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
  if (vrk_CUtilPtr<vrk_CGuiInterfIlk> Ilk = EditorDesc.CreateIlk(EnvRef.Get())) Ilk->IlkSelfTest(Problems);
}

void vrk_CGuiStdNodeEditFile::OwnRefresh() { UpdateLabel(); }

void vrk_CGuiStdNodeEditFile::OwnActivate(vrk_CGuiInterfDep *) { Bound.Select(); }

void vrk_CGuiStdNodeEditFile::OwnDepMenuCmd(vrk_CGuiInterfDep *, int CmdId) {
  if (CmdId == vrk_GuiInterfCmdOpenDefault) {
    OpenFile(vrk_CUtilStr());
    return;
  }
  // Goes up, not through DepMenuCmd, which would hand the command straight back to the open editor
  // and loop. The owner knows the node, not its editor, so the node names itself as the sender.
  if (vrk_CGuiInterfOwn *Own = OwnRef.Get()) Own->OwnDepMenuCmd(this, CmdId);
}
