// The engine's build tag and the load-time check of a module's tag.
#pragma once

#include "sys/sys_api.h"

// The component interface version that suppliers answer to, and the build
// tag: that version followed by the build flavour. A module is built with
// the tag of these headers and the engine compares it with its own at load.
#define VRK_SYS_COMP_VERSION "korvex_c164x12u"
#define VRK_SYS_BUILD_TAG VRK_SYS_COMP_VERSION "_fwin32vc7x1debug"
inline constexpr const char *vrk_SysCompVersion = VRK_SYS_COMP_VERSION;
inline constexpr const char *vrk_SysHeaderBuildTag = VRK_SYS_BUILD_TAG;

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
