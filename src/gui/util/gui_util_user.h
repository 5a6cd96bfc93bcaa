// The user seam: every context menu and every dialog of the host goes
// through one replaceable object, so a test can play the person in front of
// the screen and nothing ever waits for one.
#pragma once

#include <wx/string.h>

#include <functional>

#include "sys/sys_api.h"

class wxMenu;
class wxPoint;
class wxWindow;

VRK_API_BEGIN

class vrk_CGuiUtilUser {
 public:
  virtual ~vrk_CGuiUtilUser();

  // Pops Menu up at Pos (client coordinates of Parent) and answers the
  // chosen command id, or wxID_NONE when nothing was chosen. Parent may be
  // null.
  virtual int UserPopupMenu(wxWindow *Parent, wxMenu *Menu, const wxPoint &Pos) = 0;
  // Asks for a line of text; true on OK, with Text edited in place. On
  // cancel Text stays as it was.
  virtual bool UserTextDlg(wxWindow *Parent, wxString &Text, const wxString &Title, const wxString &Prompt) = 0;
  // Shows a message with the toolkit's button Style (wxOK, wxYES_NO,
  // wxCANCEL...) and answers the button as the toolkit's id: wxID_OK,
  // wxID_CANCEL, wxID_YES or wxID_NO.
  virtual int UserMsgDlg(wxWindow *Parent, const wxString &Title, const wxString &Text, long Style) = 0;
};

// The real user: real menus and modal dialogs.
class vrk_CGuiUtilWxUser : public vrk_CGuiUtilUser {
 public:
  ~vrk_CGuiUtilWxUser() override;
  // Without a parent the menu goes to the application's top window; with
  // none either, nothing is chosen.
  int UserPopupMenu(wxWindow *Parent, wxMenu *Menu, const wxPoint &Pos) override;
  bool UserTextDlg(wxWindow *Parent, wxString &Text, const wxString &Title, const wxString &Prompt) override;
  int UserMsgDlg(wxWindow *Parent, const wxString &Title, const wxString &Text, long Style) override;
};

// The user every menu and dialog goes to; never null.
vrk_CGuiUtilUser *vrk_GuiUtilUserGet();
// Installs User (borrowed: the caller keeps it alive while installed) and
// answers the one it replaces. Null installs the real user again.
vrk_CGuiUtilUser *vrk_GuiUtilUserSet(vrk_CGuiUtilUser *User);

// Keys and menu bars do what an entry of a node's context menu does: Popup
// pops that menu up (a node's DepCtxMenu), and the first menu it shows is
// answered with CmdId when the menu has that entry enabled (submenus
// included), with nothing otherwise; nobody sees it. Everything after (the
// command's own questions, a later menu) goes to the user installed before.
// With Typed, the command's first text dialog is answered with it, as the
// person already typed the text in place. True when the entry was chosen.
struct vrk_CGuiUtilMenuTrace {
  int CmdId = -1;       // the entry chosen in the first menu; -1 (wxID_NONE) for none
  bool TextOk = false;  // the first text dialog was answered with OK...
  wxString Text;        // ...with this
};
bool vrk_GuiUtilChooseMenuCmd(const std::function<void()> &Popup, int CmdId, const wxString *Typed = nullptr,
                              vrk_CGuiUtilMenuTrace *Trace = nullptr);
// Runs Popup with the person answering everything, and notes in Trace what
// they chose in the first menu and typed in the first text dialog.
void vrk_GuiUtilTraceMenu(const std::function<void()> &Popup, vrk_CGuiUtilMenuTrace &Trace);
// After a text was refused: chooses CmdId as vrk_GuiUtilChooseMenuCmd does,
// and the command's first text dialog goes to the person starting from
// Retry (what they typed), with Reason (why it was refused) before its
// prompt, so nothing typed is lost. Trace notes the new answer.
bool vrk_GuiUtilRetryMenuCmd(const std::function<void()> &Popup, int CmdId, const wxString &Retry,
                             const wxString &Reason, vrk_CGuiUtilMenuTrace &Trace);
// Whether the first menu Popup shows has CmdId enabled; nothing is chosen
// and nobody sees the menu.
bool vrk_GuiUtilHasMenuCmd(const std::function<void()> &Popup, int CmdId);
// The text the first text dialog of the command CmdId starts with, without
// running it: every question on the way is answered with Cancel and the
// text dialog too. False when the menu has no such entry or the command
// asked for no text.
bool vrk_GuiUtilPeekMenuCmdText(const std::function<void()> &Popup, int CmdId, wxString &Text);

VRK_API_END
