// The chunk-file format submenu: one check entry per format, so a chunk-file
// node can offer saving in another form.
#pragma once

#include "sys/sys_api.h"

class wxMenu;

VRK_API_BEGIN

class vrk_CUtilStr;

class vrk_CGuiUtilSnkFile {
 public:
  // The format commands sit at vrk_GuiInterfCmdFormatFirst + format number
  // (gui/interf/gui_interf_cmd.h); the submenu entry itself carries
  // vrk_GuiInterfCmdFormatFirst, which is no command.

  // Appends to Menu a submenu titled Title ("Format" when empty) with a check
  // entry per format of vrk_UtilSnkFormatList, in its order, named "Text"
  // and "Binary"; none is checked. A null Menu is ignored.
  static void AddFormatSubMenu(wxMenu *Menu, const vrk_CUtilStr &Title);
  // Checks the entry of Format and unchecks the other formats' entries,
  // wherever in Menu (or its submenus) they are. A Format without an entry
  // unchecks them all.
  static void CheckMenuFormat(wxMenu *Menu, int Format);

  // True for the command of a format of vrk_UtilSnkFormatList.
  static bool IsFormatCmdId(int CmdId);
  // The format of a format command, or vrk_UtilSnkFormatNone.
  static int FormatOfCmdId(int CmdId);
  // The command of Format, or -1 when it has none.
  static int CmdIdOfFormat(int Format);
};

VRK_API_END
