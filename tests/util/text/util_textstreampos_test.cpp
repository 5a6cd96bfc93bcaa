/*
 * Checks how a text position is split into file name, line and column, and how it is joined again.
 * Parsing takes at most two positive numbers from the end, so colons earlier in the text stay in
 * the name. Without a usable number the whole text becomes the name.
 */
#include "util/text/util_textstreampos.h"

#include <gtest/gtest.h>

namespace {

TEST(UtilTextStreamPos, ParseStdAndFormat) {
  struct Case {
    const char *Text;
    bool Ok;
    const char *FileName;
    // With one number it is the line and Col is 0. In "a.snk:0:5" the 0 is no valid number, so it
    // stays in the name and 5 becomes the line.
    int Line, Col;
    // Differs only where leading zeros are lost: "007:01" comes back as "7:1".
    const char *Formatted;  // null: the text itself
  } Cases[] = {
      {"/p/a.snk:12:5", true, "/p/a.snk", 12, 5, nullptr},
      {"/p/a.snk:12", true, "/p/a.snk", 12, 0, nullptr},
      {"/p/a.snk", false, "/p/a.snk", 0, 0, nullptr},
      {"/p/a:b.snk:3:4", true, "/p/a:b.snk", 3, 4, nullptr},
      {"C:/w/a.snk:7", true, "C:/w/a.snk", 7, 0, nullptr},
      {"a:1:2:3", true, "a:1", 2, 3, nullptr},
      {"a.snk:007:01", true, "a.snk", 7, 1, "a.snk:7:1"},
      {"a.snk:0", false, "a.snk:0", 0, 0, nullptr},
      {"a.snk:0:5", true, "a.snk:0", 5, 0, nullptr},
      {"a.snk:x:5", true, "a.snk:x", 5, 0, nullptr},
      {"a.snk:-3", false, "a.snk:-3", 0, 0, nullptr},
      {"a.snk:", false, "a.snk:", 0, 0, nullptr},
      {"a.snk::4", true, "a.snk:", 4, 0, nullptr},
      {"a.snk:2147483647", true, "a.snk", 2147483647, 0, nullptr},
      {"a.snk:2147483648", false, "a.snk:2147483648", 0, 0, nullptr},
      {"a.snk:99999999999999999999", false, "a.snk:99999999999999999999", 0, 0, nullptr},
      {":3:4", true, "", 3, 4, nullptr},
      {"12", false, "12", 0, 0, nullptr},
      {"", false, "", 0, 0, nullptr},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Text);
    vrk_CUtilTextStreamPos Pos;
    // Stale values show that ParseStd resets both fields to 0, even when it returns false.
    Pos.Line = Pos.Col = 99;
    EXPECT_EQ(vrk_CUtilTextStreamPos::ParseStd(Pos, C.Text), C.Ok);
    EXPECT_EQ(Pos.FileName, vrk_CUtilStr(C.FileName));
    EXPECT_EQ(Pos.Line, C.Line);
    EXPECT_EQ(Pos.Col, C.Col);
    EXPECT_EQ(Pos.Format(), vrk_CUtilStr(C.Formatted != nullptr ? C.Formatted : C.Text));
  }
}

TEST(UtilTextStreamPos, FormatLeavesOutWhatIsUnknown) {
  // A column means nothing without a line, so Col 4 is left out while Line is 0.
  vrk_CUtilTextStreamPos Pos{"/p/a.snk", 0, 4};
  EXPECT_EQ(Pos.Format(), vrk_CUtilStr("/p/a.snk"));
  Pos.Line = 3;
  EXPECT_EQ(Pos.Format(), vrk_CUtilStr("/p/a.snk:3:4"));
}

}  // namespace
