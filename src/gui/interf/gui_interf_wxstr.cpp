#include "gui/interf/gui_interf_wxstr.h"

#include <string>

wxString vrk_GuiInterfWxStrOfEngStr(const vrk_CUtilStr &Str) {
  return vrk_GuiInterfWxStrOfUtf8(Str.GetCStr(), Str.GetLen());
}

wxString vrk_GuiInterfWxStrOfUtf8(const char *Text, std::size_t Len) {
  // Most texts are plain ASCII (names, labels): widened as they are, without
  // the toolkit's converter, which costs more than the rest of a new item.
  std::size_t At = 0;
  while (At < Len && static_cast<unsigned char>(Text[At]) < 0x80) ++At;
  if (At == Len) return wxString(std::wstring(Text, Text + Len));
  return wxString::FromUTF8(Text, Len);
}

bool vrk_GuiInterfIsSameText(const wxString &Shown, const std::string &Utf8) {
  for (char C : Utf8)
    if (static_cast<unsigned char>(C) >= 0x80) return Shown == wxString::FromUTF8(Utf8.data(), Utf8.size());
  // Plain ASCII compares character by character, without a conversion.
  if (Shown.length() != Utf8.size()) return false;
  const wchar_t *Wide = Shown.wc_str();
  for (std::size_t I = 0; I < Utf8.size(); ++I)
    if (Wide[I] != static_cast<wchar_t>(static_cast<unsigned char>(Utf8[I]))) return false;
  return true;
}

vrk_CUtilStr vrk_GuiInterfEngStrOfWxStr(const wxString &Str) {
  wxScopedCharBuffer Buf = Str.utf8_str();
  return vrk_CUtilStr(Buf.data(), Buf.length());
}
