// C-string helpers of the engine.
#pragma once

#include <cstddef>

#include "sys/sys_api.h"

VRK_API_BEGIN

// Length of a zero-terminated string; 0 for null.
std::size_t vrk_SysStrlen(const char *Str);

// Copies Src into Dst, writing at most Size bytes, and always terminates the
// result within those Size bytes: a longer Src is cut to Size - 1 characters.
// Size 0 or a null Dst writes nothing; a null Src copies the empty string.
// Answers the number of characters copied, without the terminator.
std::size_t vrk_SysStrncpy(char *Dst, const char *Src, std::size_t Size);

VRK_API_END
