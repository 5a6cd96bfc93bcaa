// The host's standard dialogs on engine strings; they go through the user
// seam.
#pragma once

#include "sys/sys_api.h"

class wxWindow;

VRK_API_BEGIN

class vrk_CUtilStr;

class vrk_CGuiUtilStdDlg {
 public:
  // Asks for a line of text, starting from Text. True on OK, with Text
  // replaced by the answer; on cancel Text stays as it was. Win may be null.
  static bool DoTextDlg(wxWindow *Win, vrk_CUtilStr &Text, const vrk_CUtilStr &Title, const vrk_CUtilStr &Prompt);
  // Shows Text with the toolkit's button Style (wxOK | wxCANCEL, say) and
  // answers the button pressed as wxID_OK, wxID_CANCEL, wxID_YES or wxID_NO.
  static int DoMsgDlg(wxWindow *Win, const vrk_CUtilStr &Title, const vrk_CUtilStr &Text, long Style);
};

VRK_API_END
