/*
 * Checks string values, the string buffer, integer formatting, UTF-8 validation and literal
 * expansion against exact bytes. Replace edits a buffer in place and ExpandStr appends to one;
 * both results are read back through Std. The table-driven tests use EXPECT macros, so a failing
 * row is reported and the later rows still run.
 */
#include "util/str/util_str.h"

#include <gtest/gtest.h>

namespace {

TEST(UtilStr, OrderingIsBytewiseAndCaseSensitive) {
  EXPECT_LT(vrk_CUtilStr("B"), vrk_CUtilStr("a"));
  EXPECT_LT(vrk_CUtilStr("a"), vrk_CUtilStr("ab"));
  // The lead byte 0xC3 must compare as unsigned: as a signed char it would be negative and sort
  // before "z" (0x7A).
  EXPECT_LT(vrk_CUtilStr("z"), vrk_CUtilStr("\xC3\xA4"));  // a UTF-8 letter sorts after ASCII
  EXPECT_EQ(vrk_CUtilStr("x"), vrk_CUtilStr(std::string("x")));
}

TEST(UtilStr, IsEqualAt) {
  struct Case {
    const char *Str;
    // May equal the length: the empty text matches "abc" at 3, but not at 4.
    std::size_t Pos;
    const char *Text;
    bool Expected;
  } Cases[] = {
      {"/a/b", 0, "/a", true}, {"/a/b", 2, "/b", true}, {"/a", 0, "/a/b", false},
      {"abc", 3, "", true},    {"abc", 4, "", false},   {"abc", 1, "c", false},
  };
  for (const Case &C : Cases)
    EXPECT_EQ(vrk_CUtilStr(C.Str).IsEqualAt(C.Pos, C.Text), C.Expected) << C.Str << " @" << C.Pos << " " << C.Text;
}

TEST(UtilStrBuf, ReplaceEveryPlaceholderButNotInsideTheReplacement) {
  vrk_CUtilStrBuf Buf(vrk_CUtilStr("Delete [path]? ([path])"));
  // The replacement contains the placeholder itself, so the search has to resume after the
  // inserted text, or it would keep finding new matches.
  Buf.Replace("[path]", "/x/[path]");
  EXPECT_EQ(Buf.Std(), "Delete /x/[path]? (/x/[path])");
  vrk_CUtilStrBuf Same(vrk_CUtilStr("no placeholder"));
  // An empty search text matches nothing and leaves the buffer as it is.
  Same.Replace("[path]", "y").Replace("", "z");
  EXPECT_EQ(Same.Std(), "no placeholder");
}

TEST(UtilStrUtil, StrOfIntps) {
  EXPECT_EQ(vrk_CUtilStrUtil::StrOfIntps(0, 0, 0), vrk_CUtilStr("0"));
  EXPECT_EQ(vrk_CUtilStrUtil::StrOfIntps(-42, 0, 0), vrk_CUtilStr("-42"));
  // The second argument is a minimum width filled with zeros, so 7 at width 3 gives "007".
  EXPECT_EQ(vrk_CUtilStrUtil::StrOfIntps(7, 3, 0), vrk_CUtilStr("007"));
}

TEST(UtilStrLit, ExpandStrEscapesControlsAndCutsWholeCharacters) {
  vrk_CUtilStrBuf Out;
  vrk_CUtilStrLit::ExpandStr(Out, "a\nb\\\x01", true, 0, 0);
  EXPECT_EQ(Out.Std(), "a\\nb\\\\\\x01");
  vrk_CUtilStrBuf Cut;
  // The limit of 5 bytes includes the dots. That leaves 2 bytes, "a" and half of a two-byte
  // letter; the half is dropped, giving 4 bytes.
  vrk_CUtilStrLit::ExpandStr(Cut, "a\xC3\xA4\xC3\xA4\xC3\xA4", true, 5, 0);
  EXPECT_EQ(Cut.Std(), "a...");
  // A byte outside well-formed UTF-8 is shown by its value; the characters around it stay.
  vrk_CUtilStrBuf Bad;
  vrk_CUtilStrLit::ExpandStr(Bad, "caf\xE9 \xC3\xA4\xC3", true, 0, 0);
  EXPECT_EQ(Bad.Std(), "caf\\xE9 \xC3\xA4\\xC3");
}

TEST(UtilStrLit, ExpandStrFindsTheOneCharacterToEscapeOrCutInAnOtherwisePlainText) {
  const struct {
    const char *Name;
    std::string Text;
    bool Escape;
    // Counts the three dots too, so 6 keeps "abc" of "abcdefgh"; 0 sets no limit.
    int MaxLen;
    std::string Expected;
  } Cases[] = {
      {"plain", "rock_000001", true, 0, "rock_000001"},      {"a backslash alone", "a\\b", true, 0, "a\\\\b"},
      {"a delete alone", "a\x7F", true, 0, "a\\x7F"},        {"a tab alone", "a\tb", true, 0, "a\\tb"},
      {"UTF-8 alone", "\xC3\xA4", true, 0, "\xC3\xA4"},      {"not escaped", "a\\b\n", false, 0, "a\\b\n"},
      {"plain but too long", "abcdefgh", true, 6, "abc..."},
  };
  for (const auto &C : Cases) {
    vrk_CUtilStrBuf Out;
    // Text already in the buffer must survive, also when the input needs no change.
    Out.Append("<");
    vrk_CUtilStrLit::ExpandStr(Out, C.Text, C.Escape, C.MaxLen, 0);
    EXPECT_EQ(Out.Std(), "<" + C.Expected) << C.Name;
  }
}

TEST(UtilStrUtil, WellFormedUtf8) {
  struct Case {
    const char *Name;
    std::string Text;
    bool Valid;
  } Cases[] = {
      {"ASCII", "abc", true},
      {"two, three and four bytes", "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80", true},
      {"empty", "", true},
      {"Latin-1 byte", "caf\xE9", false},
      {"cut sequence", "\xE2\x82", false},
      {"overlong slash", "\xC0\xAF", false},
      {"overlong three bytes", "\xE0\x80\xAF", false},
      {"surrogate", "\xED\xA0\x80", false},
      {"above U+10FFFF", "\xF4\x90\x80\x80", false},
      {"lone continuation", "\x80", false},
  };
  // Decodable bit patterns can still be invalid: C0 AF would give "/" in two bytes instead of one,
  // ED A0 80 gives U+D800, and F4 90 80 80 gives U+110000.
  for (const Case &C : Cases) EXPECT_EQ(vrk_CUtilStrUtil::IsValidUtf8(C.Text), C.Valid) << C.Name;
}

}  // namespace
