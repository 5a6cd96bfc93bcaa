/*
 * Checks which indexes the array takes and what its error record says, then how the set and the
 * map answer for keys that are new or already there.
 */
#include "util/cont/util_array.h"

#include <gtest/gtest.h>

#include "util/cont/util_set.h"
#include "util/str/util_str.h"

namespace {

TEST(UtilArray, OutOfRangeRecordNamesTypeFunctionCountAndIndex) {
  vrk_CUtilArray<int> A;
  A.InsertBack(1);
  A.InsertAt(1, 2);  // the end is a valid insertion place
  // Caught by hand because the record's code and text are checked, not just its type.
  try {
    // Two elements have the indexes 0 and 1, so 2 is the first one outside.
    A.FetchAt(2);
    FAIL() << "no throw";
  } catch (const vrk_CUtilArrayOutOfRange &E) {
    EXPECT_EQ(E.GetCode(), vrk_CUtilStr("util/cont/util_array.idx_out_of_range"));
    EXPECT_EQ(E.CalcFilledText(),
              vrk_CUtilStr("Array of element type \"int\". Function \"FetchAt\". Containing 2 elements. Index 2 is out "
                           "of range."));
    // Whoever guards with the standard base gets the same text.
    const std::exception &Std = E;
    EXPECT_EQ(std::string(Std.what()), E.CalcFilledText().Std());
  }
}

TEST(UtilArray, EveryOperationChecksItsIndex) {
  vrk_CUtilArray<vrk_CUtilStr> A;
  A.InsertBack("x");
  // With one element, 0 and 1 are places to insert but only 0 is an element, so InsertAt fails
  // from 2 and DeleteAt from 1.
  EXPECT_THROW(A.InsertAt(2, "y"), vrk_CUtilArrayOutOfRange);
  EXPECT_THROW(A.SetAt(-1, "y"), vrk_CUtilArrayOutOfRange);
  EXPECT_THROW(A.DeleteAt(1), vrk_CUtilArrayOutOfRange);
  EXPECT_FALSE(A.IsValidIdx(1));
  EXPECT_TRUE(A.IsValidIdx(0));
  // The refused calls left the content alone.
  EXPECT_EQ(A.GetCnt(), 1);
}

TEST(UtilSet, DefineAtAnswersWhetherTheKeyWasThere) {
  vrk_CUtilSet<vrk_CUtilStr> S;
  // The answer tells the state before the call.
  EXPECT_FALSE(S.DefineAt("b"));
  EXPECT_TRUE(S.DefineAt("b"));
  S.DefineAt("a");
  EXPECT_EQ(S.GetFirst(), vrk_CUtilStr("a"));
  EXPECT_TRUE(S.DeleteAt("a"));
  EXPECT_FALSE(S.IsDefined("a"));
}

TEST(UtilMap, LaterValueReplacesEarlierAndKeysAscend) {
  vrk_CUtilMap<vrk_CUtilStr, int> M;
  M.SetAt("b", 1);
  M.SetAt("a", 2);
  // False means that the key already had a value.
  EXPECT_FALSE(M.SetAt("b", 3));
  std::vector<std::pair<std::string, int>> Seen;
  for (const auto &[K, V] : M) Seen.emplace_back(K.Std(), V);
  EXPECT_EQ(Seen, (std::vector<std::pair<std::string, int>>{{"a", 2}, {"b", 3}}));
}

}  // namespace
