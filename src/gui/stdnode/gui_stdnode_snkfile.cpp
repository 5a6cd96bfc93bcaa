#include "gui/stdnode/gui_stdnode_snkfile.h"

#include <wx/defs.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include <string>
#include <utility>

#include "gui/interf/gui_interf_cmd.h"
#include "gui/interf/gui_interf_wxstr.h"
#include "gui/util/gui_util_busy.h"
#include "gui/util/gui_util_ctxmenu.h"
#include "gui/util/gui_util_decor.h"
#include "gui/util/gui_util_snkfile.h"
#include "gui/util/gui_util_stddlg.h"
#include "util/file/util_cachedfile.h"
#include "util/file/util_destfile.h"
#include "util/file/util_filestate.h"
#include "util/msg/util_msg.h"
#include "util/snk/util_snkchunk.h"
#include "util/snk/util_snkextract.h"
#include "util/snk/util_snkwork.h"

namespace {
constexpr const char *Src = "gui/stdnode/gui_stdnode_snkfile";

// The largest chunk file read when the configuration does not say (1 GiB).
constexpr long long DefaultMaxFileSize = 1LL << 30;
}  // namespace

vrk_CGuiStdNodeSnkFile *vrk_CGuiStdNodeSnkFile::Create() { return new (Src, __LINE__) vrk_CGuiStdNodeSnkFile; }

vrk_CGuiStdNodeSnkFile::vrk_CGuiStdNodeSnkFile() = default;

vrk_CGuiStdNodeSnkFile::~vrk_CGuiStdNodeSnkFile() = default;

vrk_CUtilMsgHandler *vrk_CGuiStdNodeSnkFile::GetMsgHandler() const { return vrk_GuiStdNodeMsgHandler(EnvRef.Get()); }

void vrk_CGuiStdNodeSnkFile::NodeInit(const vrk_CUtilStr &CfgInfo, vrk_CGuiInterfEnv *Env, vrk_CUtilSnkChunk *Param) {
  EnvRef.Attach(Env);
  vrk_CUtilSnkExtract Extract;
  Extract.Assign(GetMsgHandler(), Param);
  vrk_CUtilStr ChildInfo;
  vrk_CUtilStr ChildIdent;
  Extract.ExtractStr(ChildInfo, ChildIdent, "child_ident", true, "");
  vrk_CUtilPtr<vrk_CUtilSnkChunk> ChildParam = Extract.ExtractChunk("child_param", true);
  // A larger file is one error before anything is read or allocated.
  MaxFileSize = Extract.ExtractInt("max_file_size", false, DefaultMaxFileSize);
  if (MaxFileSize < 0) MaxFileSize = DefaultMaxFileSize;
  Extract.CheckForUnknown();
  RootNode = vrk_GuiStdNodeCreateComp<vrk_CGuiInterfNode>(Env, ChildInfo, ChildIdent);
  if (RootNode) {
    // The root chunk node is configured where this node was.
    RootNode->NodeInit(CfgInfo, Env, ChildParam.Get());
    RootNode->DepSetOwn(this);
  }
  UpdatePending = false;
  InSave = false;
  InClose = false;
}

void vrk_CGuiStdNodeSnkFile::NodeAttachItem(vrk_CGuiInterfTree *Tree, const wxTreeItemId &NewItemId) {
  Bound.Bind(Tree, NewItemId);
  Bound.SetUnread();
  // Shared, not assigned: the item's node stays this one, and the root chunk
  // node's children become the item's children.
  if (RootNode) RootNode->NodeAttachItem(Tree, Bound.GetId());
}

void vrk_CGuiStdNodeSnkFile::LoadIfNeeded() {
  if (!Chunk) Load();
}

void vrk_CGuiStdNodeSnkFile::Load() {
  if (Chunk) {
    // Read again: edits typed in open editors are asked for first (apply,
    // drop or cancel). Applied, they make the content modified, and modified
    // content is never replaced from outside.
    if (RootNode && !RootNode->DepWantClose()) return;
    if (Dirty) return;
  }
  // A read asked for while one runs (the file changed again meanwhile) is
  // done once that one has ended.
  if (InLoad) {
    LoadAgain = true;
    return;
  }
  // Held while the read may run the event loop: what runs meanwhile may let
  // the node go.
  vrk_CUtilPtr<vrk_CGuiStdNodeSnkFile> Self(RefGetCnt() > 0 ? this : nullptr);
  vrk_CGuiUtilBusy Busy(Bound.GetWindow(), ReadingTitle());
  vrk_CUtilPtr<vrk_CUtilSnkChunk> NewRoot;
  int NewFormat = 0;
  vrk_CUtilFileState NewState;
  InLoad = true;
  bool Read = ReadFile(NewRoot, NewFormat, NewState, GetMsgHandler());
  InLoad = false;
  bool Again = LoadAgain;
  LoadAgain = false;
  // A cancelled read, or one of a file renamed or let go meanwhile, changes
  // nothing.
  if (!Read) return;
  if (Again) {
    Load();
    return;
  }
  // Content made modified while the read ran is never replaced.
  if (Chunk && Dirty) return;
  // What is on disk now is what memory stands for from here on.
  if (NewRoot) {
    DiskState = NewState;
    ChangedOnDisk = false;
  }
  // Equal content: the edits in memory (and the chosen format) stay.
  if (vrk_CUtilSnkWork::IsChunkEqual(Chunk.Get(), NewRoot.Get())) return;
  if (Chunk && NewRoot) {
    // The new content goes straight to the nodes: those of unchanged
    // elements stay, and their open editors follow the new content.
    Format = NewFormat;
    SetContent(NewRoot);
    Dirty = false;
    if (RootNode) RootNode->DepSetChunk(Chunk.Get());
    DepResetDirty();
    return;
  }
  if (!CloseFile()) return;
  Format = NewFormat;
  SetContent(NewRoot);
  Dirty = false;
  if (RootNode) RootNode->DepSetChunk(Chunk.Get());
}

wxString vrk_CGuiStdNodeSnkFile::ReadingTitle() const {
  vrk_CGuiInterfEnv *Env = EnvRef.Get();
  return vrk_GuiInterfWxStrOfEngStr(Env != nullptr ? Env->EnvGetText("Reading", "progress_read")
                                                   : vrk_CUtilStr("Reading"));
}

bool vrk_CGuiStdNodeSnkFile::ReadFile(vrk_CUtilPtr<vrk_CUtilSnkChunk> &NewRoot, int &NewFormat,
                                      vrk_CUtilFileState &NewState, vrk_CUtilMsgHandler *Handler, bool KeepLayout) {
  const vrk_CUtilStr ReadPath = Path;
  vrk_CGuiUtilBusy Busy(Bound.GetWindow(), ReadingTitle());
  // A long read lets the windows paint and offers Cancel as it goes: every
  // few MiB it takes a step of the action.
  const wxString Shown = vrk_GuiInterfWxStrOfEngStr(vrk_CGuiUtilDecor::CalcShown(ReadPath));
  vrk_CUtilSnkReadPulse Pulse([&Shown] { return vrk_CGuiUtilBusy::Tick(Shown); });
  vrk_CUtilPtr<vrk_CUtilCachedFile> File(new (Src, __LINE__)
                                             vrk_CUtilCachedFile(Handler, "", "", ReadPath, 10, MaxFileSize));
  // All or nothing: a file that fails to read gives no root, never a part of one.
  vrk_CUtilSnkWork::ReadStream(Handler, "", File.Get(), /*EmptyIsError=*/false, NewFormat, NewRoot, KeepLayout);
  File->Close();
  NewState = File->GetState();
  // The steps ran the event loop: a cancelled read, or one of a file renamed
  // or let go meanwhile, gives nothing.
  if (Pulse.WasStopped() || Path != ReadPath || !Bound.GetTree()) {
    NewRoot = nullptr;
    return false;
  }
  return true;
}

bool vrk_CGuiStdNodeSnkFile::Save() {
  // Nothing in memory can differ from the file: writing would only put an
  // empty tree over it, and a modified state without content has nothing
  // behind it.
  if (!Chunk) {
    Dirty = false;
    return true;
  }
  // Another program's version is never replaced without the person's word;
  // the save replaces the version the person was asked about, not a later one.
  vrk_CUtilFileState Expect;
  int Answer = vrk_CGuiUtilStdDlg::AskBeforeSave(Bound.GetWindow(), EnvRef.Get(), Path, DiskState, Expect);
  if (Answer == wxID_CANCEL) return false;
  if (Answer == wxID_NO) return KeepDiskVersion();
  // The question ran the event loop: the file may have been closed meanwhile,
  // and then there is nothing to save (as above).
  if (!Chunk) {
    Dirty = false;
    return true;
  }
  vrk_CGuiUtilBusy Busy;
  vrk_CUtilMsgHandler *Handler = GetMsgHandler();
  vrk_CUtilSilentMsgEval SilentMsgEval(Handler);
  vrk_CUtilPtr<vrk_CUtilDestFile> File(new (Src, __LINE__) vrk_CUtilDestFile(Handler, "", "", Path, true, -1));
  if (Expect.Exists) File->ExpectTarget(Expect);
  std::string Saved;
  bool Written =
      vrk_CUtilSnkWork::WriteStream(Handler, "", File.Get(), /*WithHeader=*/true, Format, Chunk.Get(), &Saved);
  // A writer that gave up before touching the file leaves it open; closing
  // it then would replace the old file by an empty one.
  if (Written) {
    Written = File->Close();
  } else {
    File->Abandon();
  }
  // The answers count too: without a message handler nothing is noted.
  if (!Written || SilentMsgEval.WasError()) return false;
  // Places now name the lines as saved, and the next save keeps this layout.
  vrk_CUtilSnkWork::AdoptSaved(Chunk.Get(), Format, std::move(Saved));
  History.MarkSaved();
  DiskState = File->GetSavedState();
  ChangedOnDisk = false;
  InSave = true;
  DepResetDirty();
  InSave = false;
  return true;
}

bool vrk_CGuiStdNodeSnkFile::KeepDiskVersion() {
  // The person's changes go only after a second question that says so.
  if (!vrk_CGuiUtilStdDlg::AskDropChanges(Bound.GetWindow(), EnvRef.Get(), Path)) return false;
  Dirty = false;
  DepResetDirty();
  Load();
  // Memory and disk agree again: nothing is left to save.
  return !Dirty;
}

bool vrk_CGuiStdNodeSnkFile::CloseFile() {
  if (Chunk && !DepWantClose()) return false;
  Format = 0;
  SetContent(nullptr);
  InClose = true;
  if (RootNode) RootNode->DepSetChunk(nullptr);
  DepResetDirty();
  InClose = false;
  Bound.SetUnread();
  return true;
}

bool vrk_CGuiStdNodeSnkFile::AskSaveModified() {
  // Without content there is nothing to save, whatever a close left behind.
  if (!Dirty || !Chunk) return true;
  Bound.Select();
  vrk_CGuiInterfEnv *Env = EnvRef.Get();
  vrk_CUtilStrBuf DlgText(Env != nullptr ? Env->EnvGetText("", "dlg_modifiedfile_text") : vrk_CUtilStr());
  DlgText.Replace("[path]", Path);
  vrk_CUtilStr DlgTitle = Env != nullptr ? Env->EnvGetText("", "dlg_modifiedfile_title") : vrk_CUtilStr();
  int Answer = vrk_CGuiUtilStdDlg::DoMsgDlg(Bound.GetWindow(), DlgTitle, DlgText.GetStr(), wxYES_NO | wxCANCEL);
  if (Answer == wxID_CANCEL) return false;
  if (Answer == wxID_YES) return Save();
  return true;
}

void vrk_CGuiStdNodeSnkFile::UpdateCurrent() {
  LoadIfNeeded();
  vrk_CGuiInterfEnv *Env = EnvRef.Get();
  // A file that could not be read hands nothing; the update stays pending.
  if (Env == nullptr || !Chunk) return;
  vrk_CUtilStr CopyResName = Env->EnvCalcCopyResName(Path);
  Env->EnvUpdateCurrent(CopyResName, Path, Chunk.Get());
  UpdatePending = false;
}

bool vrk_CGuiStdNodeSnkFile::DepWantLeave() { return !RootNode || RootNode->DepWantLeave(); }

bool vrk_CGuiStdNodeSnkFile::DepWantClose() {
  if (RootNode && !RootNode->DepWantClose()) return false;
  return AskSaveModified();
}

void vrk_CGuiStdNodeSnkFile::DepClose() {
  if (RootNode) RootNode->DepClose();
  Format = 0;
  SetContent(nullptr);
  // The content went, and with it every change: nothing is left to save
  // or to mark.
  Dirty = false;
}

bool vrk_CGuiStdNodeSnkFile::DepIsDirty() { return Dirty; }

bool vrk_CGuiStdNodeSnkFile::DepSaveDirty() {
  // What the person typed in open editors goes in first: an unmodified file
  // may be modified once they have applied.
  bool Applied = !RootNode || RootNode->DepSaveDirty();
  return (!Dirty || Save()) && Applied;
}

bool vrk_CGuiStdNodeSnkFile::DepUpdateCurrent() {
  if (UpdatePending) UpdateCurrent();
  return true;
}

void vrk_CGuiStdNodeSnkFile::DepSetOwn(vrk_CGuiInterfOwn *Own) {
  OwnRef.Attach(Own);
  // The root chunk node answers to this node, whoever owns the file.
  if (RootNode) RootNode->DepSetOwn(this);
}

void vrk_CGuiStdNodeSnkFile::DepSetPath(const vrk_CUtilStr &NewPath) {
  Path = NewPath;
  // Moved by a rename (the folder's), the file is the one read: same inode,
  // size and content times, only the change time moved. A file not read yet
  // has no state to carry over: a folder of thousands makes its nodes
  // without a look at each file.
  if (DiskState.Exists)
    if (vrk_CUtilFileState Now = vrk_CUtilFileState::OfPath(Path); Now.IsMovedFrom(DiskState)) DiskState = Now;
  if (RootNode) RootNode->DepRefresh();
}

void vrk_CGuiStdNodeSnkFile::DepResetDirty() {
  Dirty = false;
  if (RootNode) RootNode->DepResetDirty();
}

bool vrk_CGuiStdNodeSnkFile::DepShowCtxInfo(const vrk_CUtilStr &CtxInfo) {
  if (vrk_CUtilMsg::CalcPathOfCtxInfo(CtxInfo) != Path) return false;
  LoadIfNeeded();
  Bound.Select();
  // The file is the place even when no chunk of it holds it.
  if (RootNode) RootNode->DepShowCtxInfo(CtxInfo);
  return true;
}

bool vrk_CGuiStdNodeSnkFile::DepExtChanged(const vrk_CUtilStr &ChangedPath) {
  if (ChangedPath != Path || !Chunk) return false;
  if (!Dirty) {
    Load();
    return true;
  }
  // Modified content is never replaced from outside: the item and the
  // message pane say the file changed on disk, and the save will ask.
  if (ChangedOnDisk || !DiskState.IsChangedAt(Path)) return true;
  ChangedOnDisk = true;
  vrk_UtilMsgReport(GetMsgHandler(), vrk_CUtilMsg::KindWarning, "gui/stdnode/gui_stdnode_snkfile.changed_on_disk",
                    "\"[1]\" changed on disk while it has unsaved changes here; saving asks before it replaces "
                    "the other version.",
                    "", {Path});
  if (RootNode) RootNode->DepRefresh();
  return true;
}

void vrk_CGuiStdNodeSnkFile::DepGetRefList(vrk_CUtilArray<vrk_CUtilStr> &List) {
  LoadIfNeeded();
  if (RootNode) RootNode->DepGetRefList(List);
}

vrk_CUtilPtr<vrk_CUtilSnkChunk> vrk_CGuiStdNodeSnkFile::DepGetRefChunk(const vrk_CUtilStr &Name) {
  LoadIfNeeded();
  return RootNode ? RootNode->DepGetRefChunk(Name) : nullptr;
}

void vrk_CGuiStdNodeSnkFile::DepCtxMenu(const wxPoint &Pos) {
  // The root chunk node builds the menu and asks this node for the file items.
  if (RootNode) RootNode->DepCtxMenu(Pos);
}

void vrk_CGuiStdNodeSnkFile::DepMenuCmd(int CmdId) {
  if (CmdId == vrk_GuiInterfCmdOpenDefault) LoadIfNeeded();
  if (RootNode) RootNode->DepMenuCmd(CmdId);
}

void vrk_CGuiStdNodeSnkFile::DepSelfTest(vrk_CUtilSet<vrk_CUtilStr> &Problems) {
  if (RootNode) RootNode->DepSelfTest(Problems);
}

void vrk_CGuiStdNodeSnkFile::OwnModified(vrk_CGuiInterfDep *) {
  if (InSave || InClose) return;
  UpdatePending = true;
  vrk_CGuiInterfEnv *Env = EnvRef.Get();
  if (Env != nullptr && Env->EnvIsAutoUpdate()) UpdateCurrent();
}

void vrk_CGuiStdNodeSnkFile::OwnMakeDirty(vrk_CGuiInterfDep *) { Dirty = true; }

vrk_CUtilSnkHistory *vrk_CGuiStdNodeSnkFile::OwnGetHistory(vrk_CGuiInterfDep *) { return Chunk ? &History : nullptr; }

void vrk_CGuiStdNodeSnkFile::SetContent(const vrk_CUtilPtr<vrk_CUtilSnkChunk> &NewChunk) {
  Chunk = NewChunk;
  History.Clear();
  // What was read is what the file holds.
  History.MarkSaved();
}

bool vrk_CGuiStdNodeSnkFile::IsAsOnDisk() {
  if (!Chunk || DiskState.IsChangedAt(Path)) return false;
  // The file itself tells: steps the history does not know (a new format)
  // leave the content other than saved. Its messages are no news: the file
  // read before.
  vrk_CUtilMsgRecorder Quiet;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> OnDisk;
  int DiskFormat = 0;
  vrk_CUtilFileState State;
  if (!ReadFile(OnDisk, DiskFormat, State, &Quiet, /*KeepLayout=*/false) || !OnDisk || State != DiskState) return false;
  // The read may have run the event loop.
  return Chunk && DiskFormat == Format && vrk_CUtilSnkWork::IsChunkEqual(Chunk.Get(), OnDisk.Get());
}

void vrk_CGuiStdNodeSnkFile::UndoRedo(bool Back) {
  if (!Chunk || !(Back ? History.CanUndo() : History.CanRedo())) return;
  // What the person typed and did not apply is asked for first; the
  // question runs the event loop, and the content may be gone after it.
  if (RootNode && !RootNode->DepWantLeave()) return;
  if (!Chunk || !(Back ? History.CanUndo() : History.CanRedo())) return;
  if (!(Back ? History.Undo() : History.Redo())) {
    vrk_UtilMsgReport(GetMsgHandler(), vrk_CUtilMsg::KindWarning, "gui/stdnode/gui_stdnode_snkfile.history_stale",
                      "The last change of \"[1]\" cannot be taken back or done again: the content changed in "
                      "another way since. Nothing was changed.",
                      "", {Path});
    return;
  }
  Dirty = true;
  // The nodes follow the content: those of unchanged elements stay.
  if (RootNode) RootNode->DepRefresh();
  OwnModified(this);
  // Back to what was saved: nothing is left to save, as the mark shows. The
  // file's read may run the event loop, so the history is asked again after.
  if (History.IsAtSaved() && IsAsOnDisk() && History.IsAtSaved()) {
    Dirty = false;
    DepResetDirty();
  }
}

// The file is saved from its own menu and the host's save walk only.
void vrk_CGuiStdNodeSnkFile::OwnSave() {}

void vrk_CGuiStdNodeSnkFile::OwnGetRefList(vrk_CUtilArray<vrk_CUtilStr> &List, vrk_CGuiInterfDep *Dep,
                                           bool BeforeDepOnly) {
  if (BeforeDepOnly) return;
  if (vrk_CGuiInterfOwn *Own = OwnRef.Get()) Own->OwnGetRefList(List, Dep, BeforeDepOnly);
}

vrk_CUtilPtr<vrk_CUtilSnkChunk> vrk_CGuiStdNodeSnkFile::OwnGetRefChunk(const vrk_CUtilStr &Name) {
  vrk_CGuiInterfOwn *Own = OwnRef.Get();
  return Own != nullptr ? Own->OwnGetRefChunk(Name) : nullptr;
}

void vrk_CGuiStdNodeSnkFile::OwnDepMenuItems(vrk_CGuiInterfDep *, wxMenu *Menu) {
  if (vrk_CGuiInterfOwn *Own = OwnRef.Get()) Own->OwnDepMenuItems(this, Menu);
  if (Menu != nullptr)
    if (wxMenuItem *Rename = Menu->FindChildItem(vrk_GuiInterfCmdRename)) Rename->SetId(vrk_GuiInterfCmdRenameFile);
  vrk_CGuiUtilCtxMenu::CheckAppendSeparator(Menu);
  vrk_CGuiInterfEnv *Env = EnvRef.Get();
  vrk_GuiStdNodeAppendItem(Menu, vrk_GuiInterfCmdOpen, Env, "menu_open");
  vrk_GuiStdNodeAppendItem(Menu, vrk_GuiInterfCmdClose, Env, "menu_close");
  vrk_GuiStdNodeAppendItem(Menu, vrk_GuiInterfCmdSave, Env, "menu_save");
  if (!Chunk) return;
  // "Undo Delete", "Redo Paste": only what can be done is offered.
  if (Menu != nullptr && Env != nullptr) {
    if (History.CanUndo())
      Menu->Append(vrk_GuiInterfCmdUndo,
                   vrk_GuiInterfWxStrOfEngStr(Env->EnvGetText("Undo", "menu_undo") + " " + History.GetUndoLabel()));
    if (History.CanRedo())
      Menu->Append(vrk_GuiInterfCmdRedo,
                   vrk_GuiInterfWxStrOfEngStr(Env->EnvGetText("Redo", "menu_redo") + " " + History.GetRedoLabel()));
  }
  vrk_GuiStdNodeAppendItem(Menu, vrk_GuiInterfCmdUpdateCurrent, Env, "menu_update_current");
  vrk_CGuiUtilSnkFile::AddFormatSubMenu(Menu, Env != nullptr ? Env->EnvGetText("", "menu_snkformat") : vrk_CUtilStr());
  vrk_CGuiUtilSnkFile::CheckMenuFormat(Menu, Format);
}

void vrk_CGuiStdNodeSnkFile::OwnDepMenuCmd(vrk_CGuiInterfDep *, int CmdId) {
  switch (CmdId) {
    case vrk_GuiInterfCmdOpen:
    case vrk_GuiInterfCmdOpenDefault:
    case vrk_GuiInterfCmdRead:
      LoadIfNeeded();
      return;
    case vrk_GuiInterfCmdClose:
      CloseFile();
      return;
    case vrk_GuiInterfCmdSave:
      Save();
      return;
    case vrk_GuiInterfCmdUpdateCurrent:
      UpdateCurrent();
      return;
    case vrk_GuiInterfCmdUndo:
    case vrk_GuiInterfCmdRedo:
      UndoRedo(CmdId == vrk_GuiInterfCmdUndo);
      return;
    default:
      break;
  }
  if (vrk_CGuiUtilSnkFile::IsFormatCmdId(CmdId)) {
    // Written in the new form at the next save; the item shows it modified.
    Format = vrk_CGuiUtilSnkFile::FormatOfCmdId(CmdId);
    Dirty = true;
    if (RootNode) RootNode->DepRefresh();
    return;
  }
  if (CmdId == vrk_GuiInterfCmdRenameFile) CmdId = vrk_GuiInterfCmdRename;
  if (vrk_CGuiInterfOwn *Own = OwnRef.Get()) Own->OwnDepMenuCmd(this, CmdId);
}

vrk_CGuiInterfIlk *vrk_CGuiStdNodeSnkFile::OwnGetDepIlk(vrk_CGuiInterfDep *) {
  // The root chunk node has the file's kind.
  vrk_CGuiInterfOwn *Own = OwnRef.Get();
  return Own != nullptr ? Own->OwnGetDepIlk(this) : nullptr;
}

vrk_CUtilStr vrk_CGuiStdNodeSnkFile::OwnGetDepLabel(vrk_CGuiInterfDep *, bool, bool WithMarks) {
  vrk_CUtilStr Name = vrk_CGuiUtilDecor::CalcPathName(EnvRef.Get(), Path, false);
  if (ChangedOnDisk && WithMarks) {
    vrk_CGuiInterfEnv *Env = EnvRef.Get();
    Name = Name + " " +
           (Env != nullptr ? Env->EnvGetText("(changed on disk)", "label_changed_on_disk")
                           : vrk_CUtilStr("(changed on disk)"));
  }
  return vrk_CGuiUtilDecor::CalcDirty(Name, Dirty && WithMarks);
}
