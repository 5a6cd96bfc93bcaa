#include "gui/util/gui_util_user.h"

#include <wx/app.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>
#include <wx/window.h>

namespace {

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
  if (Parent == nullptr && wxTheApp != nullptr) Parent = wxTheApp->GetTopWindow();
  if (Parent == nullptr) return wxID_NONE;
  return Parent->GetPopupMenuSelectionFromUser(*Menu, Pos);
}

bool vrk_CGuiUtilWxUser::UserTextDlg(wxWindow *Parent, wxString &Text, const wxString &Title, const wxString &Prompt) {
  wxTextEntryDialog Dlg(Parent, Prompt, Title, Text);
  if (Dlg.ShowModal() != wxID_OK) return false;
  Text = Dlg.GetValue();
  return true;
}

int vrk_CGuiUtilWxUser::UserMsgDlg(wxWindow *Parent, const wxString &Title, const wxString &Text, long Style) {
  wxMessageDialog Dlg(Parent, Text, Title, Style);
  return Dlg.ShowModal();
}

vrk_CGuiUtilUser *vrk_GuiUtilUserGet() { return CurUser != nullptr ? CurUser : RealUser(); }

vrk_CGuiUtilUser *vrk_GuiUtilUserSet(vrk_CGuiUtilUser *User) {
  vrk_CGuiUtilUser *Prev = vrk_GuiUtilUserGet();
  CurUser = User;
  return Prev;
}
