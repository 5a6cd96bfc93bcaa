/*
 * Puts engine-string dialogs on top of the user seam: texts are converted to toolkit strings on
 * the way in, and an answered text is converted back. The questions about a file changed on disk
 * take their wording from the host through HostText, then WithPath fills in the path and DoMsgDlg
 * shows them. AskBeforeSave compares the file first and so may answer without a dialog.
 */
#include "gui/util/gui_util_stddlg.h"

#include <wx/defs.h>

#include "gui/interf/gui_interf_env.h"
#include "gui/interf/gui_interf_wxstr.h"
#include "gui/util/gui_util_decor.h"
#include "gui/util/gui_util_user.h"
#include "util/file/util_filestate.h"

bool vrk_CGuiUtilStdDlg::DoTextDlg(wxWindow *Win, vrk_CUtilStr &Text, const vrk_CUtilStr &Title,
                                   const vrk_CUtilStr &Prompt) {
  // The dialog edits this copy, so Text is untouched on cancel.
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

namespace {
vrk_CUtilStr HostText(vrk_CGuiInterfEnv *Env, const char *Default, const char *Key) {
  return Env != nullptr ? Env->EnvGetText(Default, Key) : vrk_CUtilStr(Default);
}
vrk_CUtilStr WithPath(vrk_CUtilStr Text, const vrk_CUtilStr &Path) {
  vrk_CUtilStrBuf Buf(Text);
  // Filled in after the host's text is fetched, so a translation may put [path] where its grammar
  // needs it.
  Buf.Replace("[path]", vrk_CGuiUtilDecor::CalcShown(Path));
  return Buf.GetStr();
}
}  // namespace

int vrk_CGuiUtilStdDlg::AskChangedOnDisk(wxWindow *Win, vrk_CGuiInterfEnv *Env, const vrk_CUtilStr &Path) {
  return DoMsgDlg(Win, HostText(Env, "Changed on disk", "dlg_changedondisk_title"),
                  WithPath(HostText(Env,
                                    "[path] was changed by another program since it was read. Replace it with your "
                                    "version (Yes), keep the version on disk (No), or do nothing now (Cancel)?",
                                    "dlg_changedondisk_text"),
                           Path),
                  wxYES_NO | wxCANCEL);
}

// wxID_YES also means that nothing had to be asked, so the caller cannot tell consent from an
// unchanged file.
int vrk_CGuiUtilStdDlg::AskBeforeSave(wxWindow *Win, vrk_CGuiInterfEnv *Env, const vrk_CUtilStr &Path,
                                      const vrk_CUtilFileState &Read, vrk_CUtilFileState &Expect) {
  // Set before the test because a new file skips IsChangedAt, and Expect must still hold a state
  // then.
  Expect = Read;
  // A file never read (a new one) has nobody else's version to replace.
  if (!Read.Exists || !Read.IsChangedAt(Path, &Expect)) return wxID_YES;
  return AskChangedOnDisk(Win, Env, Path);
}

bool vrk_CGuiUtilStdDlg::AskDropChanges(wxWindow *Win, vrk_CGuiInterfEnv *Env, const vrk_CUtilStr &Path) {
  // Any answer but wxID_OK counts as no.
  return DoMsgDlg(Win, HostText(Env, "Changed on disk", "dlg_changedondisk_title"),
                  WithPath(HostText(Env, "Drop your changes to [path] and read the version on disk?",
                                    "dlg_dropchanges_text"),
                           Path),
                  wxOK | wxCANCEL) == wxID_OK;
}

vrk_CUtilStr vrk_CGuiUtilStdDlg::ChangedOnDiskMark(vrk_CGuiInterfEnv *Env) {
  return HostText(Env, "(changed on disk)", "label_changed_on_disk");
}
