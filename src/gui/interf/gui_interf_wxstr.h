// Strings between the engine (UTF-8 bytes) and the toolkit.
#pragma once

#include <wx/string.h>

#include "sys/sys_api.h"
#include "util/str/util_str.h"

VRK_API_BEGIN

// The toolkit's string of an engine string; bytes that are not UTF-8 give
// an empty string.
wxString vrk_GuiInterfWxStrOfEngStr(const vrk_CUtilStr &Str);
// The engine's UTF-8 string of a toolkit string.
vrk_CUtilStr vrk_GuiInterfEngStrOfWxStr(const wxString &Str);

VRK_API_END
