// The host's standard dialogs on engine strings; they go through the user
// seam.
#pragma once

#include "sys/sys_api.h"

class wxWindow;

VRK_API_BEGIN

class vrk_CUtilStr;
class vrk_CGuiInterfEnv;
struct vrk_CUtilFileState;

class vrk_CGuiUtilStdDlg {
 public:
  // Asks for a line of text, starting from Text. True on OK, with Text
  // replaced by the answer; on cancel Text stays as it was. Win may be null.
  [[nodiscard]] static bool DoTextDlg(wxWindow *Win, vrk_CUtilStr &Text, const vrk_CUtilStr &Title,
                                      const vrk_CUtilStr &Prompt);
  // Shows Text with the toolkit's button Style (wxOK | wxCANCEL, say) and
  // answers the button pressed as wxID_OK, wxID_CANCEL, wxID_YES or wxID_NO.
  static int DoMsgDlg(wxWindow *Win, const vrk_CUtilStr &Title, const vrk_CUtilStr &Text, long Style);

  // Before a save over a file that another program changed since it was
  // read: wxID_YES replaces that version, wxID_NO keeps it, wxID_CANCEL does
  // nothing now (texts "dlg_changedondisk_title", "dlg_changedondisk_text"
  // with [path]). Env may be null.
  static int AskChangedOnDisk(wxWindow *Win, vrk_CGuiInterfEnv *Env, const vrk_CUtilStr &Path);
  // Before a save over Path, last read or saved in state Read: asks the
  // question above only when the file changed since. wxID_YES: save, and
  // Expect is the state the save may replace (the one asked about);
  // wxID_NO: the person keeps the version on disk; wxID_CANCEL: nothing.
  static int AskBeforeSave(wxWindow *Win, vrk_CGuiInterfEnv *Env, const vrk_CUtilStr &Path,
                           const vrk_CUtilFileState &Read, vrk_CUtilFileState &Expect);
  // The second question before the changes here are dropped for the version
  // on disk ("dlg_dropchanges_text"); true on OK.
  [[nodiscard]] static bool AskDropChanges(wxWindow *Win, vrk_CGuiInterfEnv *Env, const vrk_CUtilStr &Path);
  // The text an item's label adds for a file that changed on disk while it
  // has unsaved changes ("label_changed_on_disk").
  static vrk_CUtilStr ChangedOnDiskMark(vrk_CGuiInterfEnv *Env);
};

VRK_API_END
