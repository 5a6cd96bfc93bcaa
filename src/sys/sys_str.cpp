/*
 * Measures and copies zero-terminated strings, treating a null source as empty.
 */
#include "sys/sys_str.h"

#include <cstring>

std::size_t vrk_SysStrlen(const char *Str) { return Str == nullptr ? 0 : std::strlen(Str); }

std::size_t vrk_SysStrncpy(char *Dst, const char *Src, std::size_t Size) {
  if (Dst == nullptr || Size == 0) return 0;
  std::size_t Len = 0;
  // Size 4 and "abcdef" stop Len at 3.
  if (Src != nullptr)
    while (Len + 1 < Size && Src[Len] != '\0') ++Len;
  if (Len > 0) std::memcpy(Dst, Src, Len);
  Dst[Len] = '\0';
  return Len;
}
