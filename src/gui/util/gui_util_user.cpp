/*
 * Routes menus, text prompts and message boxes through one current user object, by default the one
 * that shows real wx menus and dialogs. To play the person, a helper function builds a temporary
 * chooser on the stack, which installs itself, intercepts what the callback shows and puts the
 * previous user back when it goes out of scope. The callback therefore has to show its menu and
 * run the command before it returns. Results are read from the chooser's fields afterwards.
 */
#include "gui/util/gui_util_user.h"

#include <wx/app.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>
#include <wx/window.h>

namespace {

// Null stands for the real user, so nothing needs installing at startup.
vrk_CGuiUtilUser *CurUser = nullptr;

vrk_CGuiUtilUser *RealUser() {
  static vrk_CGuiUtilWxUser User;
  return &User;
}

}  // namespace

vrk_CGuiUtilUser::~vrk_CGuiUtilUser() = default;

vrk_CGuiUtilWxUser::~vrk_CGuiUtilWxUser() = default;

int vrk_CGuiUtilWxUser::UserPopupMenu(wxWindow *Parent, wxMenu *Menu, const wxPoint &Pos) {
  if (Menu == nullptr) return wxID_NONE;
  // A null wxTheApp is tolerated, so a call without an application answers wxID_NONE.
  if (Parent == nullptr && wxTheApp != nullptr) Parent = wxTheApp->GetTopWindow();
  if (Parent == nullptr) return wxID_NONE;
  return Parent->GetPopupMenuSelectionFromUser(*Menu, Pos);
}

bool vrk_CGuiUtilWxUser::UserTextDlg(wxWindow *Parent, wxString &Text, const wxString &Title, const wxString &Prompt) {
  // wxTextEntryDialog takes the message before the caption, hence Prompt ahead of Title.
  wxTextEntryDialog Dlg(Parent, Prompt, Title, Text);
  if (Dlg.ShowModal() != wxID_OK) return false;
  Text = Dlg.GetValue();
  return true;
}

int vrk_CGuiUtilWxUser::UserMsgDlg(wxWindow *Parent, const wxString &Title, const wxString &Text, long Style) {
  wxMessageDialog Dlg(Parent, Text, Title, Style);
  return Dlg.ShowModal();
}

namespace {

// Stands in for the person for the first menu only; see vrk_GuiUtilChooseMenuCmd.
class MenuChooser : public vrk_CGuiUtilUser {
 public:
  // ModeChoose picks the entry, ModeLook only tests for it, ModePeek picks it but cancels the
  // dialogs that follow, and ModeTrace leaves the first menu to the previous user.
  enum EMode { ModeChoose, ModeLook, ModePeek, ModeTrace };
  MenuChooser(EMode InMode, int InCmdId, const wxString *InTyped) : Mode(InMode), CmdId(InCmdId), Typed(InTyped) {
    Prev = vrk_GuiUtilUserSet(this);
  }
  // Restores even if Popup throws. Choosers may nest, as each goes back to the user it found; the
  // real user is put back as null, the default state.
  ~MenuChooser() override { vrk_GuiUtilUserSet(Prev == RealUser() ? nullptr : Prev); }
  MenuChooser(const MenuChooser &) = delete;
  MenuChooser &operator=(const MenuChooser &) = delete;

  int UserPopupMenu(wxWindow *Parent, wxMenu *Menu, const wxPoint &Pos) override {
    bool First = !MenuSeen;
    if (MenuSeen || Mode == ModeTrace) {
      MenuSeen = true;
      if (Mode != ModeChoose && Mode != ModeTrace) return wxID_NONE;
      int Chosen = Prev->UserPopupMenu(Parent, Menu, Pos);
      // First can be true here only in ModeTrace: ModeChoose reaches this branch from the second
      // menu on.
      if (First && Trace != nullptr) Trace->CmdId = Chosen;
      return Chosen;
    }
    MenuSeen = true;
    wxMenuItem *Item = Menu != nullptr ? Menu->FindItem(CmdId) : nullptr;
    // FindItem also searches submenus; an entry that merely opens a submenu, or a separator, does
    // not count as a command.
    Found = Item != nullptr && Item->IsEnabled() && !Item->IsSubMenu() && !Item->IsSeparator();
    if (Found && Mode == ModeChoose && Trace != nullptr) Trace->CmdId = CmdId;
    // With an enabled entry 5001, ModeLook sets Found but answers wxID_NONE, so the command never
    // runs; ModePeek answers 5001, since the command must run to reach its text dialog.
    return Found && Mode != ModeLook ? CmdId : wxID_NONE;
  }
  bool UserTextDlg(wxWindow *Parent, wxString &Text, const wxString &Title, const wxString &Prompt) override {
    if (Mode == ModePeek) {
      // Later dialogs are cancelled too but do not overwrite the first text.
      if (!TextSeen) Peeked = Text;
      TextSeen = true;
      return false;
    }
    bool First = !TextSeen;
    TextSeen = true;
    bool Ok = false;
    // Typed wins over Retry, and both serve the first dialog only; a second one reaches the
    // previous user unchanged.
    if (Typed != nullptr && First) {
      Text = *Typed;
      Ok = true;
    } else if (Retry != nullptr && First) {
      Text = *Retry;
      Ok = Prev->UserTextDlg(Parent, Text, Title, Reason + "\n\n" + Prompt);
    } else {
      Ok = Prev->UserTextDlg(Parent, Text, Title, Prompt);
    }
    if (First && Trace != nullptr) {
      Trace->TextOk = Ok;
      Trace->Text = Text;
    }
    return Ok;
  }
  int UserMsgDlg(wxWindow *Parent, const wxString &Title, const wxString &Text, long Style) override {
    // A peek changes nothing: every question is left with "not now".
    if (Mode == ModePeek) return wxID_CANCEL;
    return Prev->UserMsgDlg(Parent, Title, Text, Style);
  }

  bool Found = false;
  bool TextSeen = false;
  wxString Peeked;
  vrk_CGuiUtilMenuTrace *Trace = nullptr;
  const wxString *Retry = nullptr;
  wxString Reason;

 private:
  EMode Mode;
  int CmdId;
  const wxString *Typed;
  bool MenuSeen = false;
  vrk_CGuiUtilUser *Prev;
};

}  // namespace

bool vrk_GuiUtilChooseMenuCmd(const std::function<void()> &Popup, int CmdId, const wxString *Typed,
                              vrk_CGuiUtilMenuTrace *Trace) {
  MenuChooser Chooser(MenuChooser::ModeChoose, CmdId, Typed);
  Chooser.Trace = Trace;
  Popup();
  return Chooser.Found;
}

void vrk_GuiUtilTraceMenu(const std::function<void()> &Popup, vrk_CGuiUtilMenuTrace &Trace) {
  // Cleared first, because the chooser writes only the fields whose menu or dialog really appears.
  Trace = vrk_CGuiUtilMenuTrace();
  MenuChooser Chooser(MenuChooser::ModeTrace, wxID_NONE, nullptr);
  Chooser.Trace = &Trace;
  Popup();
}

bool vrk_GuiUtilRetryMenuCmd(const std::function<void()> &Popup, int CmdId, const wxString &Retry,
                             const wxString &Reason, vrk_CGuiUtilMenuTrace &Trace) {
  Trace = vrk_CGuiUtilMenuTrace();
  MenuChooser Chooser(MenuChooser::ModeChoose, CmdId, nullptr);
  Chooser.Trace = &Trace;
  Chooser.Retry = &Retry;
  Chooser.Reason = Reason;
  Popup();
  return Chooser.Found;
}

bool vrk_GuiUtilHasMenuCmd(const std::function<void()> &Popup, int CmdId) {
  MenuChooser Chooser(MenuChooser::ModeLook, CmdId, nullptr);
  Popup();
  return Chooser.Found;
}

bool vrk_GuiUtilPeekMenuCmdText(const std::function<void()> &Popup, int CmdId, wxString &Text) {
  MenuChooser Chooser(MenuChooser::ModePeek, CmdId, nullptr);
  Popup();
  // Text stays untouched unless the entry was found and a text dialog came up.
  if (!Chooser.Found || !Chooser.TextSeen) return false;
  Text = Chooser.Peeked;
  return true;
}

vrk_CGuiUtilUser *vrk_GuiUtilUserGet() { return CurUser != nullptr ? CurUser : RealUser(); }

vrk_CGuiUtilUser *vrk_GuiUtilUserSet(vrk_CGuiUtilUser *User) {
  // Read before the switch, and through the getter, so the answer is the real user rather than
  // null when none was installed.
  vrk_CGuiUtilUser *Prev = vrk_GuiUtilUserGet();
  CurUser = User;
  return Prev;
}
