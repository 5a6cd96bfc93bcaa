/*
 * Turns chunk-file formats into menu command ids by adding a fixed base, and back by subtracting
 * it. AddFormatSubMenu gives its entries those ids, and CheckMenuFormat finds them again by the
 * same ids. Both conversions accept only formats in vrk_UtilSnkFormatList.
 */
#include "gui/util/gui_util_snkfile.h"

#include <wx/menu.h>

#include "gui/interf/gui_interf_cmd.h"
#include "gui/interf/gui_interf_wxstr.h"
#include "util/snk/util_snkformat.h"
#include "util/str/util_str.h"

namespace {

bool IsListedFormat(int Format) {
  for (int F : vrk_UtilSnkFormatList)
    if (F == Format) return true;
  return false;
}

const char *FormatName(int Format) {
  switch (Format) {
    case vrk_UtilSnkFormatText:
      return "Text";
    case vrk_UtilSnkFormatBinary:
      return "Binary";
    default:
      return "?";
  }
}

}  // namespace

void vrk_CGuiUtilSnkFile::AddFormatSubMenu(wxMenu *Menu, const vrk_CUtilStr &Title) {
  if (Menu == nullptr) return;
  auto *Sub = new wxMenu;
  for (int F : vrk_UtilSnkFormatList) Sub->AppendCheckItem(CmdIdOfFormat(F), FormatName(F));
  wxString Text = Title.IsEmpty() ? wxString("Format") : vrk_GuiInterfWxStrOfEngStr(Title);
  // Menu owns Sub from here on.
  Menu->Append(wxMenuItem::New(Menu, vrk_GuiInterfCmdFormatFirst, Text, wxString(), wxITEM_NORMAL, Sub));
}

void vrk_CGuiUtilSnkFile::CheckMenuFormat(wxMenu *Menu, int Format) {
  if (Menu == nullptr) return;
  for (int F : vrk_UtilSnkFormatList) {
    wxMenuItem *Item = Menu->FindItem(CmdIdOfFormat(F));
    // FindItem answers null when the submenu was not added to this menu, and the toolkit allows
    // Check only on checkable items.
    if (Item != nullptr && Item->IsCheckable()) Item->Check(F == Format);
  }
}

bool vrk_CGuiUtilSnkFile::IsFormatCmdId(int CmdId) {
  // The strict lower bound leaves out the submenu's own id; the range test runs first, so the base
  // is never taken off an id such as -1.
  return CmdId > vrk_GuiInterfCmdFormatFirst && CmdId <= vrk_GuiInterfCmdFormatLast &&
         IsListedFormat(CmdId - vrk_GuiInterfCmdFormatFirst);
}

int vrk_CGuiUtilSnkFile::FormatOfCmdId(int CmdId) {
  return IsFormatCmdId(CmdId) ? CmdId - vrk_GuiInterfCmdFormatFirst : vrk_UtilSnkFormatNone;
}

int vrk_CGuiUtilSnkFile::CmdIdOfFormat(int Format) {
  return IsListedFormat(Format) ? vrk_GuiInterfCmdFormatFirst + Format : -1;
}
