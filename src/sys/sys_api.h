// Visibility of the platform's declarations.
//
// The module is built with hidden visibility; the platform's classes and
// functions must stay visible to it, so every platform header wraps its
// declarations in VRK_API_BEGIN / VRK_API_END.
#pragma once

#define VRK_API_BEGIN _Pragma("GCC visibility push(default)")
#define VRK_API_END _Pragma("GCC visibility pop")
