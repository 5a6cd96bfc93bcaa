// The chunk-file formats. The number is what the reader reports and the
// writer takes; it is also what a chunk-file node keeps and the format
// submenu offers.
#pragma once

enum vrk_EUtilSnkFormat : int {
  vrk_UtilSnkFormatNone = 0,    // nothing loaded yet
  vrk_UtilSnkFormatText = 1,    // the text form people read, write and diff
  vrk_UtilSnkFormatBinary = 2,  // the compact binary form
};

// Formats in the order a menu offers them.
inline constexpr int vrk_UtilSnkFormatList[] = {vrk_UtilSnkFormatText, vrk_UtilSnkFormatBinary};

// Resource key of a format's name in menus ("snkformat_text", "snkformat_binary"), or "" for none.
inline const char *vrk_UtilSnkFormatKey(int Format) {
  return Format == vrk_UtilSnkFormatText     ? "snkformat_text"
         : Format == vrk_UtilSnkFormatBinary ? "snkformat_binary"
                                             : "";
}
