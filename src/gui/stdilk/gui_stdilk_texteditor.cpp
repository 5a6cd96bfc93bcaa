#include "gui/stdilk/gui_stdilk_texteditor.h"

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/stc/stc.h>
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

vrk_CGuiStdIlkTextEditor *vrk_CGuiStdIlkTextEditor::Open(vrk_CGuiInterfEnv *Env, wxBookCtrlBase *Book) {
  auto *Editor = new vrk_CGuiStdIlkTextEditor(Env, Book);
  Editor->AddToBook(Book);
  return Editor;
}

vrk_CGuiStdIlkTextEditor::vrk_CGuiStdIlkTextEditor(vrk_CGuiInterfEnv *Env, wxBookCtrlBase *Book)
    : vrk_CGuiStdIlkPage(Env, Book, "ilk_texteditor") {
  auto *Main = new wxBoxSizer(wxVERTICAL);
  Text = new wxStyledTextCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "text");
  wxFont Mono(wxFontInfo().Family(wxFONTFAMILY_TELETYPE));
  Text->StyleSetFont(wxSTC_STYLE_DEFAULT, Mono);
  Text->StyleClearAll();
  Text->SetCodePage(wxSTC_CP_UTF8);
  Text->SetEOLMode(wxSTC_EOL_LF);
  Text->SetMarginType(0, wxSTC_MARGIN_NUMBER);
  Text->SetMarginType(1, wxSTC_MARGIN_SYMBOL);
  Text->SetMarginWidth(1, 0);
  Text->SetCaretLineVisible(true);
  Text->SetCaretLineVisibleAlways(true);
  Text->SetCaretLineBackground(wxColour(236, 242, 252));
  Text->SetTabWidth(4);
  Text->SetUseTabs(false);
  // Nothing is there to edit until a file is read.
  Text->SetReadOnly(true);
  Main->Add(Text, 1, wxEXPAND);

  FindBar = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "findbar");
  auto *Bar = new wxBoxSizer(wxHORIZONTAL);
  FindText = new wxTextCtrl(FindBar, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER,
                            wxDefaultValidator, "find");
  FindText->SetHint(vrk_GuiInterfWxStrOfEngStr(vrk_GuiStdIlkText(Env, "find_hint", "Find")));
  auto *Prev =
      new wxButton(FindBar, wxID_ANY, vrk_GuiInterfWxStrOfEngStr(vrk_GuiStdIlkText(Env, "btn_find_prev", "Previous")),
                   wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT, wxDefaultValidator, "find:prev");
  auto *Next =
      new wxButton(FindBar, wxID_ANY, vrk_GuiInterfWxStrOfEngStr(vrk_GuiStdIlkText(Env, "btn_find_next", "Next")),
                   wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT, wxDefaultValidator, "find:next");
  FindResult = new wxStaticText(FindBar, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, "find:result");
  Bar->Add(FindText, 1, wxALIGN_CENTER_VERTICAL | wxALL, 2);
  Bar->Add(Prev, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
  Bar->Add(Next, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
  Bar->Add(FindResult, 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
  FindBar->SetSizer(Bar);
  FindBar->Hide();
  Main->Add(FindBar, 0, wxEXPAND);
  SetSizer(Main);

  Text->Bind(wxEVT_STC_SAVEPOINTLEFT, [this](wxStyledTextEvent &) { OnModifiedChange(true); });
  Text->Bind(wxEVT_STC_SAVEPOINTREACHED, [this](wxStyledTextEvent &) { OnModifiedChange(false); });
  Text->Bind(wxEVT_STC_UPDATEUI, [this](wxStyledTextEvent &Event) {
    UpdateMarginWidth();
    Event.Skip();
  });
  FindText->Bind(wxEVT_TEXT, [this](wxCommandEvent &) {
    // Finding as it is typed starts again at the current match.
    Text->SetCurrentPos(Text->GetSelectionStart());
    Text->SetAnchor(Text->GetSelectionStart());
    FindNext(true);
  });
  FindText->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent &) { FindNext(!wxGetKeyState(WXK_SHIFT)); });
  Prev->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { FindNext(false); });
  Next->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { FindNext(true); });
  // Key presses in the controls come up to the page first.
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
  Text->SetReadOnly(false);
  Text->SetText(Content);
  // What was read is where undo stops, and what is saved is the text.
  Text->EmptyUndoBuffer();
  Text->SetSavePoint();
  Text->SetReadOnly(!Loaded);
  Loading = false;
  UpdateMarginWidth();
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
  Loading = true;
  Text->SetSavePoint();
  Loading = false;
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
    int Line = static_cast<int>(Pos.Line) - 1;
    int At = Text->GetLength();
    if (Line < Text->GetLineCount()) {
      // Columns count characters; one past the end of its line goes to the
      // line's start.
      int Start = Text->PositionFromLine(Line);
      int Len = Text->GetLineEndPosition(Line) - Start;
      At = Start;
      if (Pos.Col > 0) {
        int Col = Text->PositionRelative(Start, static_cast<int>(Pos.Col) - 1);
        if (Col >= Start && Col - Start <= Len && Text->LineFromPosition(Col) == Line) At = Col;
      }
    }
    Text->GotoPos(At);
    Text->EnsureCaretVisible();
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
  int Key = Event.GetKeyCode();
  int Mods = Event.GetModifiers();
  bool Ctrl = Mods == wxMOD_CONTROL;
  if (Ctrl && (Key == 'S' || Key == 's')) {
    if (DepIsDirty()) Save();
    return;
  }
  if (Ctrl && (Key == 'F' || Key == 'f')) {
    ShowFind();
    return;
  }
  if (Key == WXK_F3 && (Mods == wxMOD_NONE || Mods == wxMOD_SHIFT)) {
    if (!FindBar->IsShown()) ShowFind();
    FindNext(Mods == wxMOD_NONE);
    return;
  }
  if (Key == WXK_ESCAPE && Mods == wxMOD_NONE && FindBar->IsShown()) {
    HideFind();
    return;
  }
  // Undo and redo in the text are the text's, never a shortcut of the
  // window's menus; Ctrl+Shift+Z redoes as Ctrl+Y does.
  bool Z = Key == 'Z' || Key == 'z';
  bool Y = Key == 'Y' || Key == 'y';
  if (wxWindow::FindFocus() == Text || Event.GetEventObject() == Text) {
    if (Ctrl && Z) {
      if (Text->CanUndo()) Text->Undo();
      return;
    }
    if ((Ctrl && Y) || (Mods == (wxMOD_CONTROL | wxMOD_SHIFT) && Z)) {
      if (Text->CanRedo()) Text->Redo();
      return;
    }
  }
  Event.Skip();
}

void vrk_CGuiStdIlkTextEditor::OnModifiedChange(bool Modified) {
  if (Loading || !Loaded) return;
  // Another program's version is on the disk: the undone text is still
  // not what the file holds, and the save asks before it replaces it.
  if (!Modified && ChangedOnDisk) return;
  SetDirty(Modified);
}

void vrk_CGuiStdIlkTextEditor::UpdateMarginWidth() {
  int Digits = 2;
  for (int Lines = Text->GetLineCount(); Lines >= 100; Lines /= 10) ++Digits;
  // Room for the digits and a little air on both sides.
  int Width = Text->TextWidth(wxSTC_STYLE_LINENUMBER, wxString('9', Digits)) + Text->FromDIP(12);
  if (Text->GetMarginWidth(0) != Width) Text->SetMarginWidth(0, Width);
}

void vrk_CGuiStdIlkTextEditor::ShowFind() {
  if (!FindBar->IsShown()) {
    FindBar->Show();
    Layout();
  }
  // The selected text is what a person wants to find, when it is one line.
  wxString Selected = Text->GetSelectedText();
  if (!Selected.empty() && !Selected.Contains("\n")) FindText->ChangeValue(Selected);
  FindText->SetFocus();
  FindText->SelectAll();
}

void vrk_CGuiStdIlkTextEditor::HideFind() {
  FindBar->Hide();
  FindResult->SetLabel(wxString());
  Layout();
  Text->SetFocus();
}

bool vrk_CGuiStdIlkTextEditor::FindNext(bool Forward) {
  wxString Want = FindText->GetValue();
  FindText->SetBackgroundColour(wxNullColour);
  if (Want.empty()) {
    FindResult->SetLabel(wxString());
    return false;
  }
  int Len = Text->GetLength();
  int From = Forward ? Text->GetSelectionEnd() : Text->GetSelectionStart();
  int Found = Forward ? Text->FindText(From, Len, Want, 0) : Text->FindText(From, 0, Want, 0);
  // Round the end to the other side.
  if (Found < 0) Found = Forward ? Text->FindText(0, From, Want, 0) : Text->FindText(Len, From, Want, 0);
  if (Found < 0) {
    FindResult->SetLabel(vrk_GuiInterfWxStrOfEngStr(vrk_GuiStdIlkText(EnvRef.Get(), "find_none", "Not found")));
    FindText->SetBackgroundColour(wxColour(255, 204, 204));
    FindText->Refresh();
    FindBar->Layout();
    return false;
  }
  int End = Text->PositionRelative(Found, static_cast<int>(Want.length()));
  if (End < Found) End = Len;
  Text->SetSelection(Found, End);
  Text->EnsureCaretVisible();
  FindResult->SetLabel(wxString());
  FindText->Refresh();
  FindBar->Layout();
  return true;
}
