/*
 * Runs a wildcard matcher against names, where a pattern may list several alternatives parted by
 * semicolons. The first test sends a table through the static call and gives each row a fresh
 * recorder, so a malformed pattern can be told from a plain mismatch by its one error. The second
 * test uses an object that keeps its definition between calls, and shows that a failed definition
 * also drops the former one.
 */
#include "util/file/util_wildcard.h"

#include <gtest/gtest.h>

#include "util/msg/util_msg.h"

namespace {

TEST(UtilWildcard, IsMatching) {
  struct Case {
    const char *Pattern, *Name;
    bool Match;
    // A malformed row expects Match false even if an earlier alternative fits: "*.snk;[x" on
    // "a.snk" gives false and one error.
    bool Malformed;
  } Cases[] = {
      {"*.snk", "a.snk", true, false},
      {"*.snk", "a.SNK", false, false},
      {"*.snk", "a.snk.bak", false, false},
      {"*", ".profile", true, false},
      {"*", "", true, false},
      {"a?c", "abc", true, false},
      {"a?c", "ac", false, false},
      {"[ab]x", "bx", true, false},
      {"[!ab]x", "bx", false, false},
      {"[!ab]x", "cx", true, false},
      {"[^ab]x", "cx", true, false},
      {"[]a]", "]", true, false},
      {"[[:digit:]]*", "7up", true, false},
      {"[[:digit:]]*", "up", false, false},
      {"\\*", "*", true, false},
      {"\\*", "a", false, false},
      {"a\\;b", "a;b", true, false},
      {"*.snk;*.txt", "n.txt", true, false},
      {"*.snk;*.txt", "n.snk", true, false},
      {"*.snk;*.txt", "n.png", false, false},
      {"[;]", ";", true, false},
      {"*.snk;", "a.snk", true, false},
      {";;a", "a", true, false},
      {"", "", false, false},
      {"", "a", false, false},
      {";", "", false, false},
      {"[ab", "[ab", false, true},
      {"*.snk;[x", "a.snk", false, true},
      {"[[:digit:]", "1", false, true},
      {"[]", "]", false, true},
      {"abc\\", "abc\\", false, true},
      {"a\\\\", "a\\", true, false},
  };
  for (const Case &C : Cases) {
    vrk_CUtilMsgRecorder Rec;
    EXPECT_EQ(vrk_CUtilWildcard::IsMatching(&Rec, "ctx", C.Pattern, C.Name), C.Match)
        << "\"" << C.Pattern << "\" on \"" << C.Name << "\"";
    // Asserted rather than expected, because entry 0 is read below and must exist for a malformed
    // row.
    ASSERT_EQ(Rec.GetEntries().size(), C.Malformed ? 1u : 0u) << C.Pattern;
    if (!C.Malformed) continue;
    const vrk_CUtilMsg &Msg = Rec.GetEntries()[0].Msg;
    EXPECT_EQ(Rec.GetEntries()[0].Kind, vrk_CUtilMsg::KindError);
    EXPECT_EQ(Msg.GetCode(), vrk_CUtilStr("util/file/util_wildcard.malformed"));
    EXPECT_EQ(Msg.GetCtxInfo(), vrk_CUtilStr("ctx"));
    EXPECT_EQ(Msg.GetInfo(1), vrk_CUtilStr(C.Pattern));
  }
}

TEST(UtilWildcard, MalformedDefinitionMatchesNothing) {
  vrk_CUtilWildcard Wild;
  ASSERT_TRUE(Wild.Define(nullptr, "", "*"));
  EXPECT_TRUE(Wild.IsMatchingName("a"));
  EXPECT_FALSE(Wild.Define(nullptr, "", "*;[a"));
  EXPECT_TRUE(Wild.IsEmpty());
  EXPECT_FALSE(Wild.IsMatchingName("a"));
}

}  // namespace
