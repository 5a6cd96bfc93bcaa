#include "gui/util/gui_util_stddlg.h"

#include "gui/interf/gui_interf_node.h"
#include "gui/util/gui_util_user.h"

bool vrk_CGuiUtilStdDlg::DoTextDlg(wxWindow *Win, vrk_CUtilStr &Text, const vrk_CUtilStr &Title,
                                   const vrk_CUtilStr &Prompt) {
  wxString Answer = vrk_GuiInterfWxStrOfEngStr(Text);
  if (!vrk_GuiUtilUserGet()->UserTextDlg(Win, Answer, vrk_GuiInterfWxStrOfEngStr(Title),
                                         vrk_GuiInterfWxStrOfEngStr(Prompt)))
    return false;
  Text = vrk_GuiInterfEngStrOfWxStr(Answer);
  return true;
}

int vrk_CGuiUtilStdDlg::DoMsgDlg(wxWindow *Win, const vrk_CUtilStr &Title, const vrk_CUtilStr &Text, long Style) {
  return vrk_GuiUtilUserGet()->UserMsgDlg(Win, vrk_GuiInterfWxStrOfEngStr(Title), vrk_GuiInterfWxStrOfEngStr(Text),
                                          Style);
}
