// Strings between the engine (UTF-8 bytes) and the toolkit.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <string>

#include "sys/sys_api.h"
#include "util/str/util_str.h"

VRK_API_BEGIN

// The toolkit's string of an engine string; bytes that are not UTF-8 give
// an empty string.
wxString vrk_GuiInterfWxStrOfEngStr(const vrk_CUtilStr &Str);
// The same for Len bytes at Text.
wxString vrk_GuiInterfWxStrOfUtf8(const char *Text, std::size_t Len);
// Whether the toolkit's string shows the engine's string Utf8 (bytes that
// are not UTF-8 show as an empty string).
bool vrk_GuiInterfIsSameText(const wxString &Shown, const std::string &Utf8);
// The engine's UTF-8 string of a toolkit string.
vrk_CUtilStr vrk_GuiInterfEngStrOfWxStr(const wxString &Str);

VRK_API_END
