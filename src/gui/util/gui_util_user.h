// The user seam: every context menu and every dialog of the host goes
// through one replaceable object, so a test can play the person in front of
// the screen and nothing ever waits for one.
#pragma once

#include <wx/string.h>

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

VRK_API_END
