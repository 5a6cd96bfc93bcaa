/*
 * Checks the bounded copy and the length function at their edges: exact fit, truncation, empty and
 * null sources, size 0 and a null destination.
 */
#include "sys/sys_str.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(SysStr, StrncpyNeverWritesPastSizeAndAlwaysTerminates) {
  struct Case {
    const char *Src;
    std::size_t Size;
    const char *Expected;
  } Cases[] = {
      {"abcdef", 7, "abcdef"}, {"abcdef", 6, "abcde"}, {"abcdef", 1, ""}, {"", 4, ""}, {nullptr, 4, ""},
  };
  for (const Case &C : Cases) {
    char Buf[16];
    // The filler shows stray writes: with size 6, "abcde" and its terminator take bytes 0 to 5,
    // and bytes 6 to 15 must still be 'x'.
    std::memset(Buf, 'x', sizeof Buf);
    vrk_SysStrncpy(Buf, C.Src, C.Size);
    EXPECT_STREQ(Buf, C.Expected);
    for (std::size_t I = C.Size; I < sizeof Buf; ++I) EXPECT_EQ(Buf[I], 'x') << "wrote past the size at " << I;
  }
}

TEST(SysStr, StrncpyWithSizeZeroOrNullDestinationWritesNothing) {
  char Buf[4] = {'q', 'q', 'q', 'q'};
  EXPECT_EQ(vrk_SysStrncpy(Buf, "abc", 0), 0u);
  EXPECT_EQ(Buf[0], 'q');
  EXPECT_EQ(vrk_SysStrncpy(nullptr, "abc", 4), 0u);
  EXPECT_EQ(vrk_SysStrlen(nullptr), 0u);
  EXPECT_EQ(vrk_SysStrlen("korvex"), 6u);
}

}  // namespace
