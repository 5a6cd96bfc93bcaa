/*
 * Reads one small configuration text into a chunk tree and checks what an extractor returns from
 * it and which messages it sends to a recorder. The fixture parses the text before each test, and
 * the tests then compare values, defaults and the ordered (code, place) pairs of the messages.
 * Separate tests cover a null chunk, a null handler and a chunk that has no owner yet.
 */
#include "util/snk/util_snkextract.h"

#include <gtest/gtest.h>

#include <string>

#include "util/msg/util_msg.h"
#include "util/snk/util_snkchunk.h"
#include "util/snk/util_snkwork.h"

namespace {

class UtilSnkExtract : public ::testing::Test {
 protected:
  void SetUp() override {
    // The trailing numbers are the source lines that the expected places such as "/c/cfg.snk:9:1"
    // refer to, so inserting a line shifts every expectation below it.
    const std::string Text =
        "name = \"Rock\"\n"     // 1
        "count = 3\n"           // 2
        "scale = 2\n"           // 3
        "ratio = 0.5\n"         // 4
        "on = 1\n"              // 5
        "body {\n  m = 1\n}\n"  // 6-8
        "pair = \"a\" \"b\"\n"  // 9
        "wrong = {}\n"          // 10
        "stray = 1\n"           // 11
        "name = \"again\"\n"    // 12
        "stray = 2\n";          // 13
    int Format = 0;
    // A fatal failure here makes gtest skip the test body, so the tests can use Root without
    // checking it.
    ASSERT_TRUE(vrk_CUtilSnkWork::ReadBuffer(nullptr, "/c/cfg.snk", Text.data(), Text.size(), Format, Root));
  }
  // The (code, context) of each message, in order.
  std::vector<std::pair<std::string, std::string>> Msgs() const {
    std::vector<std::pair<std::string, std::string>> Out;
    for (const auto &E : Rec.GetEntries()) {
      // Non-fatal on purpose: gtest's ASSERT macros need a function returning void.
      EXPECT_EQ(E.Kind, vrk_CUtilMsg::KindError);
      Out.emplace_back(E.Msg.GetCode().Std(), E.Msg.GetCtxInfo().Std());
    }
    return Out;
  }
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Root;
  vrk_CUtilMsgRecorder Rec;
};

using Msg = std::pair<std::string, std::string>;

TEST_F(UtilSnkExtract, PresentKeysGiveTheirValuesAndPlaces) {
  vrk_CUtilSnkExtract X(&Rec, Root.Get());
  vrk_CUtilStr Info, Val;
  X.ExtractStr(Info, Val, "name", true, "def");
  EXPECT_EQ(Val, vrk_CUtilStr("Rock"));
  EXPECT_EQ(Info, vrk_CUtilStr("/c/cfg.snk:1:1"));
  EXPECT_EQ(X.ExtractInt("count", true, 0), 3);
  // An integer literal is accepted as a real; the opposite, 0.5 read as an integer, is refused in
  // the next test.
  EXPECT_EQ(X.ExtractReal("scale", true, 0), 2.0);
  EXPECT_EQ(X.ExtractReal("ratio", true, 0), 0.5);
  EXPECT_TRUE(X.ExtractBool("on", true, false));
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Body = X.ExtractChunk("body", true);
  ASSERT_TRUE(Body);
  EXPECT_EQ(Body->GetFieldAt(0)->GetIntAt(0), 1);
  // The whole field is available even with two values, while ExtractStr on the same key is a wrong
  // type.
  const vrk_CUtilSnkField *Pair = X.ExtractField("pair", true);
  ASSERT_NE(Pair, nullptr);
  EXPECT_EQ(Pair->GetValCnt(), 2);
  EXPECT_EQ(X.GetInfo(), vrk_CUtilStr("/c/cfg.snk:1:1"));
  EXPECT_TRUE(Msgs().empty());
}

TEST_F(UtilSnkExtract, ProblemsAreReportedOnceEachWithTheirPlaces) {
  vrk_CUtilSnkExtract X(&Rec, Root.Get());
  EXPECT_EQ(X.ExtractStr("name", true, "d"), vrk_CUtilStr("Rock"));
  // With no field to point at, the message carries the place of the chunk itself, 1:1.
  EXPECT_EQ(X.ExtractStr("missing", true, "d1"), vrk_CUtilStr("d1"));
  EXPECT_EQ(X.ExtractStr("optional", false, "d2"), vrk_CUtilStr("d2"));
  EXPECT_EQ(X.ExtractStr("count", true, "d3"), vrk_CUtilStr("d3"));
  EXPECT_EQ(X.ExtractStr("pair", true, "d4"), vrk_CUtilStr("d4"));
  EXPECT_EQ(X.ExtractInt("ratio", true, 9), 9);
  // Being optional only silences absence: the value 3 is present but is no bool, so it is still
  // reported.
  EXPECT_EQ(X.ExtractBool("count", false, true), true);
  // An empty {} is a valid chunk, so this adds no message.
  EXPECT_TRUE(X.ExtractChunk("wrong", true).IsNull() == false);
  EXPECT_TRUE(X.ExtractChunk("body", false));
  EXPECT_TRUE(X.ExtractChunk("scale", true).IsNull());
  // A failed read still marks its key as read, so count, pair, ratio and scale are not unknown.
  // Only "on" and the first "stray" are; the second "name" and second "stray" count as duplicates,
  // even though "stray" was never read.
  X.CheckForUnknown();
  X.CheckForUnknown();  // reports again: nothing was read since
  const std::vector<Msg> Want = {
      {"util/snk/util_snkextract.missing_key", "/c/cfg.snk:1:1"},
      {"util/snk/util_snkextract.wrong_type", "/c/cfg.snk:2:1"},
      {"util/snk/util_snkextract.wrong_type", "/c/cfg.snk:9:1"},
      {"util/snk/util_snkextract.wrong_type", "/c/cfg.snk:4:1"},
      {"util/snk/util_snkextract.wrong_type", "/c/cfg.snk:2:1"},
      {"util/snk/util_snkextract.wrong_type", "/c/cfg.snk:3:1"},
      {"util/snk/util_snkextract.unknown_key", "/c/cfg.snk:5:1"},
      {"util/snk/util_snkextract.unknown_key", "/c/cfg.snk:11:1"},
      {"util/snk/util_snkextract.duplicate_key", "/c/cfg.snk:12:1"},
      {"util/snk/util_snkextract.duplicate_key", "/c/cfg.snk:13:1"},
  };
  std::vector<Msg> Got = Msgs();
  // Ten messages come from the reads and the first check, and the second check repeats its four,
  // giving 14. The assertion must stay fatal because the lines below index into the list.
  ASSERT_EQ(Got.size(), Want.size() + 4);
  EXPECT_EQ(std::vector<Msg>(Got.begin(), Got.begin() + Want.size()), Want);
  EXPECT_EQ(Rec.GetEntries()[0].Msg.CalcFilledText(), vrk_CUtilStr("The required key \"missing\" is missing."));
  EXPECT_EQ(Rec.GetEntries()[6].Msg.GetInfo(1), vrk_CUtilStr("on"));
}

TEST(UtilSnkExtractNull, ANullChunkReportsOnlyMissingRequiredKeys) {
  vrk_CUtilMsgRecorder Rec;
  vrk_CUtilSnkExtract X(&Rec, nullptr);
  EXPECT_EQ(X.ExtractStr("a", true, "d"), vrk_CUtilStr("d"));
  EXPECT_EQ(X.ExtractInt("b", false, 4), 4);
  EXPECT_TRUE(X.ExtractChunk("c", true).IsNull());
  X.CheckForUnknown();
  EXPECT_EQ(X.GetInfo(), vrk_CUtilStr());
  // Only the required "a" and "c" are reported; the optional "b" and the unknown check stay
  // silent.
  ASSERT_EQ(Rec.GetEntries().size(), 2u);
  for (const auto &E : Rec.GetEntries()) {
    EXPECT_EQ(E.Msg.GetCode(), vrk_CUtilStr("util/snk/util_snkextract.missing_key"));
    EXPECT_EQ(E.Msg.GetCtxInfo(), vrk_CUtilStr());
  }
}

TEST_F(UtilSnkExtract, ANullHandlerReportsNothingAndStillGivesDefaults) {
  vrk_CUtilSnkExtract X(nullptr, Root.Get());
  EXPECT_EQ(X.ExtractStr("missing", true, "d"), vrk_CUtilStr("d"));
  EXPECT_EQ(X.ExtractInt("name", true, 5), 5);
  X.CheckForUnknown();
  // Reusing the extractor with a recorder must not deliver the problems met while the handler was
  // null.
  X.Assign(&Rec, Root.Get());
  EXPECT_EQ(X.ExtractInt("count", true, 0), 3);
  EXPECT_TRUE(Msgs().empty());
}

TEST(UtilSnkExtractBorrowed, AChunkNobodyHoldsYetSurvivesTheExtraction) {
  auto *C = new ("test", __LINE__) vrk_CUtilSnkChunk();
  C->AppendField("a")->AppendInt(1);
  {
    vrk_CUtilSnkExtract X(nullptr, C);
    EXPECT_EQ(X.ExtractInt("a", true, 0), 1);
  }
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Hold = C;  // counted from here on
  EXPECT_EQ(Hold->GetFieldCnt(), 1);
}

}  // namespace
