/*
 * Covers three parts of the messages: filling numbered marks in a text, cutting the place off a
 * context, and counting errors through nested evaluators hooked to one handler.
 */
#include "util/msg/util_msg.h"

#include <gtest/gtest.h>

namespace {

TEST(UtilMsg, FilledTextUsesInfosAfterTheContext) {
  // The first info is the context, so [1] is "/a" and [2] is "b". [3] has no info and stays as it
  // is written.
  vrk_CUtilMsg Msg("c", "Refreshing \"[1]\" ([2], [3]).");
  Msg.AddInfo("ctx");
  Msg.AddInfo("/a");
  Msg.AddInfo("b");
  EXPECT_EQ(Msg.CalcFilledText(), vrk_CUtilStr("Refreshing \"/a\" (b, [3])."));
  EXPECT_EQ(vrk_UtilMsgFormat(3, Msg), vrk_CUtilStr("error: ctx: Refreshing \"/a\" (b, [3])."));
  Msg.Reset();
  EXPECT_EQ(Msg.GetInfoCnt(), 0u);
  EXPECT_TRUE(Msg.GetCode().IsEmpty());
}

// Up to two numbers are cut from the end, so the colon inside "/p/a:b.snk" stays, as does a colon
// with no number after it.
TEST(UtilMsg, CalcPathOfCtxInfo) {
  struct Case {
    const char *Info, *Path;
  } Cases[] = {
      {"/p/a.snk:12:5", "/p/a.snk"},
      {"/p/a.snk:12", "/p/a.snk"},
      {"/p/a.snk", "/p/a.snk"},
      {"/p/a:b.snk:3:4", "/p/a:b.snk"},
      {"", ""},
      {"/p/x:", "/p/x:"},
  };
  for (const Case &C : Cases) EXPECT_EQ(vrk_CUtilMsg::CalcPathOfCtxInfo(C.Info), vrk_CUtilStr(C.Path)) << C.Info;
}

TEST(UtilSilentMsgEval, NotesErrorsThroughTheHandlerAndPassesThemOn) {
  vrk_CUtilMsgRecorder Rec;
  vrk_CUtilMsg Msg("c", "t");
  {
    vrk_CUtilSilentMsgEval Outer(&Rec);
    Rec.Report(vrk_CUtilMsg::KindProgress, Msg);
    EXPECT_FALSE(Outer.WasError());
    {
      vrk_CUtilSilentMsgEval Inner(&Rec);
      Inner.Report(vrk_CUtilMsg::KindError, Msg);  // reported to the evaluator itself
      EXPECT_TRUE(Inner.WasError());
      EXPECT_EQ(Inner.GetErrorCnt(), 1);
    }
    EXPECT_TRUE(Outer.WasError());
  }
  vrk_CUtilSilentMsgEval After(&Rec);
  EXPECT_FALSE(After.WasError());
  EXPECT_EQ(Rec.GetEntries().size(), 2u);
  EXPECT_EQ(Rec.CountKind(vrk_CUtilMsg::KindError), 1);
}

}  // namespace
