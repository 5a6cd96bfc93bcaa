#include "gui/interf/gui_interf_wxstr.h"

#include <string>

wxString vrk_GuiInterfWxStrOfEngStr(const vrk_CUtilStr &Str) {
  // Most texts are plain ASCII (names, labels): widened as they are, without
  // the toolkit's converter, which costs more than the rest of a new item.
  const char *Text = Str.GetCStr();
  const std::size_t Len = Str.GetLen();
  std::size_t At = 0;
  while (At < Len && static_cast<unsigned char>(Text[At]) < 0x80) ++At;
  if (At == Len) return wxString(std::wstring(Text, Text + Len));
  return wxString::FromUTF8(Text, Len);
}

vrk_CUtilStr vrk_GuiInterfEngStrOfWxStr(const wxString &Str) {
  wxScopedCharBuffer Buf = Str.utf8_str();
  return vrk_CUtilStr(Buf.data(), Buf.length());
}
