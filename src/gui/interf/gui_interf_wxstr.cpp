#include "gui/interf/gui_interf_wxstr.h"

wxString vrk_GuiInterfWxStrOfEngStr(const vrk_CUtilStr &Str) { return wxString::FromUTF8(Str.GetCStr(), Str.GetLen()); }

vrk_CUtilStr vrk_GuiInterfEngStrOfWxStr(const wxString &Str) {
  wxScopedCharBuffer Buf = Str.utf8_str();
  return vrk_CUtilStr(Buf.data(), Buf.length());
}
