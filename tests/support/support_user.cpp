/*
 * Replaces the person at menus and dialogs with a queue of scripted answers. Each question is
 * first recorded in Menus or Dlgs, a dialog then runs the waiting callback, and TakeAnswer pulls
 * the front answer and checks that it fits. Whatever goes wrong is reported as a test failure and
 * the question gets a neutral answer, so the code under test carries on. Answers are used strictly
 * in the order they were queued.
 */
#include "support/support_user.h"

#include <gtest/gtest.h>
#include <wx/menu.h>

#include <functional>

namespace {

std::string Utf8(const wxString &S) { return std::string(S.utf8_str()); }

vrk_CTestMenuEntry::EKind KindOf(const wxMenuItem *Item) {
  // Asked before GetKind, whose values in the switch below do not tell a submenu from a normal
  // entry.
  if (Item->IsSubMenu()) return vrk_CTestMenuEntry::KindSubMenu;
  switch (Item->GetKind()) {
    case wxITEM_SEPARATOR:
      return vrk_CTestMenuEntry::KindSeparator;
    case wxITEM_CHECK:
      return vrk_CTestMenuEntry::KindCheck;
    case wxITEM_RADIO:
      return vrk_CTestMenuEntry::KindRadio;
    default:
      return vrk_CTestMenuEntry::KindNormal;
  }
}

// The first entry for which Pred holds, depth first, or null.
const vrk_CTestMenuEntry *FindEntry(const std::vector<vrk_CTestMenuEntry> &Entries,
                                    const std::function<bool(const vrk_CTestMenuEntry &)> &Pred) {
  for (const vrk_CTestMenuEntry &E : Entries) {
    if (Pred(E)) return &E;
    // An entry is tested before its own subentries, and those before its next sibling. The pointer
    // leads into Entries, so it holds only while that vector is unchanged.
    if (const vrk_CTestMenuEntry *Sub = FindEntry(E.SubEntries, Pred)) return Sub;
  }
  return nullptr;
}

bool IsCommand(const vrk_CTestMenuEntry &E) {
  return E.Kind != vrk_CTestMenuEntry::KindSeparator && E.Kind != vrk_CTestMenuEntry::KindSubMenu;
}

// The buttons a message dialog of that style shows; one with neither OK nor
// Yes/No shows OK.
bool ShowsButton(long Style, int ButtonId) {
  // Example: a style of wxCANCEL alone has neither OK nor Yes/No, so both wxID_OK and wxID_CANCEL
  // count as shown.
  switch (ButtonId) {
    case wxID_OK:
      return (Style & wxOK) != 0 || (Style & (wxYES | wxNO)) == 0;
    case wxID_CANCEL:
      return (Style & wxCANCEL) != 0;
    case wxID_YES:
      return (Style & wxYES) != 0;
    case wxID_NO:
      return (Style & wxNO) != 0;
    default:
      return false;
  }
}

std::string MenuTexts(const std::vector<vrk_CTestMenuEntry> &Entries) {
  std::string Out;
  for (const vrk_CTestMenuEntry &E : Entries) {
    // Only the given level is listed: a submenu appears by its own text, without its entries.
    if (E.Kind == vrk_CTestMenuEntry::KindSeparator) continue;
    if (!Out.empty()) Out += ", ";
    Out += "\"" + E.Text + "\"";
  }
  return Out;
}

}  // namespace

std::vector<vrk_CTestMenuEntry> vrk_TestMenuEntries(const wxMenu *Menu) {
  std::vector<vrk_CTestMenuEntry> Entries;
  if (Menu == nullptr) return Entries;
  for (const wxMenuItem *Item : Menu->GetMenuItems()) {
    vrk_CTestMenuEntry E;
    E.Id = Item->GetId();
    E.Kind = KindOf(Item);
    if (E.Kind != vrk_CTestMenuEntry::KindSeparator) E.Text = Utf8(Item->GetItemLabelText());
    // A checked state has meaning only for check and radio entries, so others read false.
    E.Checked = Item->IsCheckable() && Item->IsChecked();
    E.Enabled = Item->IsEnabled();
    wxBitmap Bitmap = Item->GetBitmap();
    E.HasBitmap = Bitmap.IsOk();
    if (E.HasBitmap) {
      E.BitmapWidth = Bitmap.GetWidth();
      E.BitmapHeight = Bitmap.GetHeight();
    }
    if (Item->IsSubMenu()) E.SubEntries = vrk_TestMenuEntries(Item->GetSubMenu());
    Entries.push_back(std::move(E));
  }
  return Entries;
}

const vrk_CTestMenuEntry *vrk_TestFindMenuEntry(const std::vector<vrk_CTestMenuEntry> &Entries, int Id) {
  return FindEntry(Entries, [Id](const vrk_CTestMenuEntry &E) { return E.Id == Id; });
}

// The setter hands back the user installed before, which the destructor restores. Nested users
// must therefore go in reverse order of their creation.
vrk_CTestUser::vrk_CTestUser() : Prev(vrk_GuiUtilUserSet(this)) {}

vrk_CTestUser::~vrk_CTestUser() {
  ExpectAllAnswered();
  vrk_GuiUtilUserSet(Prev);
}

void vrk_CTestUser::ChooseId(int CmdId) { Answers.push_back({Answer::KindMenuId, CmdId, {}}); }
void vrk_CTestUser::ChooseText(const std::string &Text) { Answers.push_back({Answer::KindMenuText, 0, Text}); }
void vrk_CTestUser::ChooseNone() { Answers.push_back({Answer::KindMenuNone, 0, {}}); }
void vrk_CTestUser::AnswerTextOk(const std::string &Text) { Answers.push_back({Answer::KindTextOk, 0, Text}); }
void vrk_CTestUser::AnswerTextCancel() { Answers.push_back({Answer::KindTextCancel, 0, {}}); }
void vrk_CTestUser::AnswerMsg(int ButtonId) { Answers.push_back({Answer::KindMsg, ButtonId, {}}); }

void vrk_CTestUser::ExpectAllAnswered() {
  for (const Answer &A : Answers)
    ADD_FAILURE() << "a scripted answer was never asked for (kind " << A.Kind << ", id " << A.Id << ", text \""
                  << A.Text << "\")";
  // Emptied after reporting, so a second call, as from the destructor after a fixture's TearDown,
  // does not report the same answers again.
  Answers.clear();
  if (Meanwhile) ADD_FAILURE() << "no dialog came for what was to run while it is open";
  Meanwhile = nullptr;
}

bool vrk_CTestUser::TakeAnswer(Answer &Out, EQuestion Question, const std::string &What) {
  if (Answers.empty()) {
    ADD_FAILURE() << "unscripted question: " << What;
    return false;
  }
  Out = Answers.front();
  // The answer is used up even if it does not fit. With a message answer and then a text answer
  // queued, a text dialog fails on the first, and the next question meets the text answer.
  Answers.pop_front();
  bool Fits = false;
  switch (Question) {
    case QuestionMenu:
      Fits = Out.Kind == Answer::KindMenuId || Out.Kind == Answer::KindMenuText || Out.Kind == Answer::KindMenuNone;
      break;
    case QuestionText:
      Fits = Out.Kind == Answer::KindTextOk || Out.Kind == Answer::KindTextCancel;
      break;
    case QuestionMsg:
      Fits = Out.Kind == Answer::KindMsg;
      break;
  }
  if (!Fits) ADD_FAILURE() << "the scripted answer (kind " << Out.Kind << ") does not fit the question: " << What;
  return Fits;
}

int vrk_CTestUser::UserPopupMenu(wxWindow *, wxMenu *Menu, const wxPoint &) {
  Menus.push_back(vrk_TestMenuEntries(Menu));
  // Refers to the copy just recorded, so Chosen below points into Menus; nothing may be added to
  // Menus before the return.
  const std::vector<vrk_CTestMenuEntry> &Entries = Menus.back();
  Answer A;
  if (!TakeAnswer(A, QuestionMenu, "menu with " + MenuTexts(Entries))) return wxID_NONE;
  const vrk_CTestMenuEntry *Chosen = nullptr;
  if (A.Kind == Answer::KindMenuId) {
    // IsCommand makes the search pass over separators and submenu headings, yet still go down into
    // submenus. A text "Open" thus finds the entry "Open" inside a submenu of the same name.
    Chosen = FindEntry(Entries, [&A](const vrk_CTestMenuEntry &E) { return IsCommand(E) && E.Id == A.Id; });
  } else if (A.Kind == Answer::KindMenuText) {
    Chosen = FindEntry(Entries, [&A](const vrk_CTestMenuEntry &E) { return IsCommand(E) && E.Text == A.Text; });
  } else {
    return wxID_NONE;
  }
  // The first match decides: if it is disabled the choice fails, even if a later entry with the
  // same id or text is enabled.
  if (Chosen == nullptr || !Chosen->Enabled) {
    ADD_FAILURE() << "the menu has no enabled entry " << (A.Kind == Answer::KindMenuId ? std::to_string(A.Id) : A.Text)
                  << "; it shows " << MenuTexts(Entries);
    return wxID_NONE;
  }
  return Chosen->Id;
}

void vrk_CTestUser::WhileNextDlgIsOpen(std::function<void()> Run) { Meanwhile = std::move(Run); }

void vrk_CTestUser::RunMeanwhile() {
  // Taken out and cleared before it runs, so a dialog opened by the callback does not run it
  // again, and the callback may set a new one for a later dialog.
  std::function<void()> Run = std::move(Meanwhile);
  Meanwhile = nullptr;
  if (Run) Run();
}

bool vrk_CTestUser::UserTextDlg(wxWindow *, wxString &Text, const wxString &Title, const wxString &Prompt) {
  // Recorded before the callback and the answer, so Value holds the text the dialog started with.
  Dlgs.push_back({vrk_CTestDlg::KindText, Utf8(Title), Utf8(Prompt), Utf8(Text), 0});
  RunMeanwhile();
  Answer A;
  if (!TakeAnswer(A, QuestionText, "text dialog \"" + Utf8(Title) + "\"")) return false;
  // On Cancel, Text keeps what the caller passed in.
  if (A.Kind != Answer::KindTextOk) return false;
  Text = wxString::FromUTF8(A.Text.c_str(), A.Text.size());
  return true;
}

int vrk_CTestUser::UserMsgDlg(wxWindow *, const wxString &Title, const wxString &Text, long Style) {
  Dlgs.push_back({vrk_CTestDlg::KindMsg, Utf8(Title), Utf8(Text), {}, Style});
  RunMeanwhile();
  Answer A;
  // Cancel is the neutral answer here even when the style shows no Cancel button.
  if (!TakeAnswer(A, QuestionMsg, "message dialog \"" + Utf8(Title) + "\"")) return wxID_CANCEL;
  if (!ShowsButton(Style, A.Id)) {
    ADD_FAILURE() << "message dialog \"" << Utf8(Title) << "\" has no button " << A.Id << " (style " << Style << ")";
    return wxID_CANCEL;
  }
  return A.Id;
}
