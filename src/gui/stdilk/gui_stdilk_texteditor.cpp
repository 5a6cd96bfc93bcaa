#include "gui/stdilk/gui_stdilk_texteditor.h"

#include <wx/bookctrl.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <cstring>

#include "gui/interf/gui_interf_wxstr.h"
#include "gui/stdilk/gui_stdilk_module.h"
#include "gui/util/gui_util_decor.h"
#include "gui/util/gui_util_stddlg.h"
#include "util/file/util_cachedfile.h"
#include "util/file/util_destfile.h"
#include "util/file/util_filestate.h"
#include "util/file/util_filesystem.h"
#include "util/msg/util_msg.h"
#include "util/snk/util_snkextract.h"
#include "util/text/util_textstreampos.h"

namespace {
constexpr const char *Src = "gui/stdilk/gui_stdilk_texteditor";
}  // namespace

vrk_CGuiStdIlkTextEditorIlk *vrk_CGuiStdIlkTextEditorIlk::Create() {
  return new (Src, __LINE__) vrk_CGuiStdIlkTextEditorIlk;
}

vrk_CGuiStdIlkTextEditorIlk::vrk_CGuiStdIlkTextEditorIlk() = default;

vrk_CGuiStdIlkTextEditorIlk::~vrk_CGuiStdIlkTextEditorIlk() = default;

void vrk_CGuiStdIlkTextEditorIlk::IlkInit(vrk_CGuiInterfEnv *Env, vrk_CUtilSnkChunk *Param) {
  EnvRef.Attach(Env);
  vrk_CUtilSnkExtract Extract(vrk_GuiStdIlkMsgHandler(Env), Param);
  Extract.CheckForUnknown();
}

vrk_CGuiInterfDep *vrk_CGuiStdIlkTextEditorIlk::IlkCreateEditor() {
  vrk_CGuiInterfEnv *Env = EnvRef.Get();
  wxBookCtrlBase *Book = Env != nullptr ? Env->EnvGetEditorBook() : nullptr;
  if (Book == nullptr) return nullptr;
  return vrk_CGuiStdIlkTextEditor::Open(Env, Book);
}

vrk_CGuiStdIlkTextEditor *vrk_CGuiStdIlkTextEditor::Open(vrk_CGuiInterfEnv *Env, wxBookCtrlBase *Book) {
  auto *Editor = new vrk_CGuiStdIlkTextEditor(Env, Book);
  Editor->AddToBook(Book);
  return Editor;
}

vrk_CGuiStdIlkTextEditor::vrk_CGuiStdIlkTextEditor(vrk_CGuiInterfEnv *Env, wxBookCtrlBase *Book)
    : vrk_CGuiStdIlkPage(Env, Book, "ilk_texteditor") {
  auto *Main = new wxBoxSizer(wxVERTICAL);
  Text = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE | wxTE_DONTWRAP,
                        wxDefaultValidator, "text");
  Text->SetFont(wxFont(wxFontInfo().Family(wxFONTFAMILY_TELETYPE)));
  // Nothing is there to edit until a file is read.
  Text->SetEditable(false);
  Main->Add(Text, 1, wxEXPAND);
  SetSizer(Main);
  Text->Bind(wxEVT_TEXT, [this](wxCommandEvent &) {
    if (!Loading && Loaded) SetDirty(true);
  });
  // Key presses in the control come up to the page first.
  Bind(wxEVT_CHAR_HOOK, &vrk_CGuiStdIlkTextEditor::OnCharHook, this);
}

vrk_CGuiStdIlkTextEditor::~vrk_CGuiStdIlkTextEditor() { EyeNotifDisconnect(); }

vrk_CUtilStr vrk_CGuiStdIlkTextEditor::CalcLabel() {
  vrk_CUtilStr Label = vrk_CGuiUtilDecor::CalcPathName(EnvRef.Get(), Path, false);
  return ChangedOnDisk ? Label + " " + vrk_CGuiUtilStdDlg::ChangedOnDiskMark(EnvRef.Get()) : Label;
}

void vrk_CGuiStdIlkTextEditor::GetAskTexts(vrk_CUtilStr &Title, vrk_CUtilStr &Msg) {
  vrk_CGuiInterfEnv *Env = EnvRef.Get();
  Title = vrk_GuiStdIlkText(Env, "dlg_modifiedfile_title", "Modified file");
  vrk_CUtilStrBuf Buf(vrk_GuiStdIlkText(Env, "dlg_modifiedfile_text", "Save the changes to \"[path]\"?"));
  Buf.Replace("[path]", Path);
  Msg = Buf.GetStr();
}

bool vrk_CGuiStdIlkTextEditor::CommitPending() { return Save(); }

// The edits go: the control shows the file as it is on the disk.
void vrk_CGuiStdIlkTextEditor::DropPending() { Load(); }

void vrk_CGuiStdIlkTextEditor::Load() {
  vrk_CUtilMsgHandler *Handler = GetMsgHandler();
  vrk_CUtilPtr<vrk_CUtilCachedFile> File(new (Src, __LINE__)
                                             vrk_CUtilCachedFile(Handler, Path, "", Path, 0, MaxFileSize));
  wxString Content;
  Loaded = false;
  ChangedOnDisk = false;
  DiskState = File->GetState();
  if (File->IsOpen()) {
    Content = wxString::FromUTF8(File->GetData(), File->GetSize());
    bool IsText =
        std::memchr(File->GetData(), 0, File->GetSize()) == nullptr && (File->GetSize() == 0 || !Content.empty());
    if (IsText) {
      Loaded = true;
    } else {
      Content.clear();
      vrk_UtilMsgReport(Handler, vrk_CUtilMsg::KindError, "gui/stdilk/gui_stdilk_texteditor.not_text",
                        "\"[1]\" is not UTF-8 text; the editor shows nothing and saves nothing.", Path, {Path});
    }
    File->Close();
  }
  Loading = true;
  Text->ChangeValue(Content);
  Loading = false;
  Text->SetEditable(Loaded);
  SetDirty(false);
  UpdateLabel();
}

bool vrk_CGuiStdIlkTextEditor::Save() {
  // What was never read is never written.
  if (!Loaded) return true;
  // Another program's version is never replaced without the person's word.
  vrk_CUtilFileState Expect;
  int Answer = vrk_CGuiUtilStdDlg::AskBeforeSave(this, EnvRef.Get(), Path, DiskState, Expect);
  if (Answer == wxID_CANCEL) return false;
  if (Answer == wxID_NO) {
    // The edits go only after a second question that says so.
    if (!vrk_CGuiUtilStdDlg::AskDropChanges(this, EnvRef.Get(), Path)) return false;
    Load();
    return true;
  }
  vrk_CUtilMsgHandler *Handler = GetMsgHandler();
  vrk_CUtilPtr<vrk_CUtilDestFile> File(new (Src, __LINE__) vrk_CUtilDestFile(Handler, Path, "", Path, true, -1));
  if (Expect.Exists) File->ExpectTarget(Expect);
  vrk_CUtilStr Content = vrk_GuiInterfEngStrOfWxStr(Text->GetValue());
  bool Written = File->Write(Content.Std()) && File->Close();
  if (!Written) {
    // The old file stays as it was; the edits stay too.
    File->Abandon();
    return false;
  }
  DiskState = File->GetSavedState();
  ChangedOnDisk = false;
  SetDirty(false);
  UpdateLabel();
  return true;
}

bool vrk_CGuiStdIlkTextEditor::DepSaveDirty() { return !DepIsDirty() || Save(); }

void vrk_CGuiStdIlkTextEditor::DepSetPath(const vrk_CUtilStr &NewPath) {
  Path = NewPath;
  bool KeepEdits = Opened && DepIsDirty();
  Opened = true;
  if (KeepEdits) {
    // Moved by a rename, the file is still the one read.
    if (vrk_CUtilFileState Now = vrk_CUtilFileState::OfPath(Path); Now.IsMovedFrom(DiskState)) DiskState = Now;
    UpdateLabel();
    return;
  }
  Load();
}

bool vrk_CGuiStdIlkTextEditor::DepShowCtxInfo(const vrk_CUtilStr &CtxInfo) {
  vrk_CUtilTextStreamPos Pos;
  vrk_CUtilTextStreamPos::ParseStd(Pos, CtxInfo);
  if (Path.IsEmpty() || Pos.FileName != Path) return false;
  BringToFront();
  if (Pos.Line > 0) {
    long At = Text->XYToPosition(Pos.Col > 0 ? Pos.Col - 1 : 0, Pos.Line - 1);
    // A column past the end of its line goes to the line's start.
    if (At < 0) At = Text->XYToPosition(0, Pos.Line - 1);
    if (At < 0) At = Text->GetLastPosition();
    Text->SetInsertionPoint(At);
    Text->ShowPosition(At);
  }
  Text->SetFocus();
  return true;
}

bool vrk_CGuiStdIlkTextEditor::DepExtChanged(const vrk_CUtilStr &ChangedPath) {
  if (ChangedPath != Path) return false;
  if (DepIsDirty()) {
    // Edits are never replaced from outside: the page says the file changed
    // on disk, and the save asks.
    if (ChangedOnDisk || !DiskState.IsChangedAt(Path)) return true;
    ChangedOnDisk = true;
    vrk_UtilMsgReport(GetMsgHandler(), vrk_CUtilMsg::KindWarning, "gui/stdilk/gui_stdilk_texteditor.changed_on_disk",
                      "\"[1]\" changed on disk while it has unsaved changes here; saving asks before it replaces "
                      "the other version.",
                      Path, {Path});
    UpdateLabel();
    return true;
  }
  // A file that went leaves its text in place.
  if (!vrk_CUtilFilesystem::IsFileExisting(nullptr, "", Path)) return false;
  Load();
  return true;
}

void vrk_CGuiStdIlkTextEditor::OnCharHook(wxKeyEvent &Event) {
  if (Event.GetModifiers() != wxMOD_CONTROL || (Event.GetKeyCode() != 'S' && Event.GetKeyCode() != 's')) {
    Event.Skip();
    return;
  }
  if (DepIsDirty()) Save();
}
