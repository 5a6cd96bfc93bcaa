// The engine's build tag and the load-time check of a module's tag.
#pragma once

#include "sys/sys_api.h"

VRK_API_BEGIN

// The build tag the engine was built with.
const char *vrk_SysBuildTag();

// Compares Tag with the engine's build tag. On a mismatch one line naming
// Source and both tags goes to the standard error stream and the mismatch is
// counted; the process goes on either way.
void vrk_SysVersionCheckWith(const char *Source, const char *Tag);

// Number of mismatches vrk_SysVersionCheckWith has seen in this process.
int vrk_SysVersionMismatchCnt();

VRK_API_END
