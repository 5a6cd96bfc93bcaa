/*
 * Reads small text trees and checks two ways to get at their fields: one takes a string value with
 * a default, the other follows a path such as "a/b/c" and may create what is missing. Each result
 * is checked together with its messages, since an absent field is quiet while a wrong type is an
 * error. Changes to the tree are compared by writing it back to text.
 */
#include "util/snk/util_snkaccess.h"

#include <gtest/gtest.h>

#include <string>

#include "util/msg/util_msg.h"
#include "util/snk/util_snkchunk.h"
#include "util/snk/util_snkformat.h"
#include "util/snk/util_snkwork.h"

namespace {

vrk_CUtilPtr<vrk_CUtilSnkChunk> FromText(const std::string &Text) {
  int Format = 0;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Root;
  EXPECT_TRUE(vrk_CUtilSnkWork::ReadBuffer(nullptr, "/a.snk", Text.data(), Text.size(), Format, Root));
  return Root;
}

std::string ToText(const vrk_CUtilSnkChunk *C) {
  std::string Out;
  vrk_CUtilSnkWork::WriteBuffer(nullptr, vrk_UtilSnkFormatText, C, Out);
  // The header is "%snk 1" and a line break, seven characters in all.
  return Out.substr(7);  // without the header
}

TEST(UtilSnkAccess, GetStrGivesTheFirstStringOrTheDefault) {
  // Only the first value counts: "s" gives "v" in spite of the 1 after it, while "i" starts with
  // 1, so its later "v" is not used and the default comes with an error.
  vrk_CUtilPtr<vrk_CUtilSnkChunk> T = FromText("s = \"v\" 1\ni = 1 \"v\"\nnone =\n");
  struct Case {
    const char *Name, *Val, *Info;
    int Errors;
  } Cases[] = {
      {"s", "v", "/a.snk:1:1", 0},
      {"i", "def", "/a.snk:2:1", 1},
      {"none", "def", "/a.snk:3:1", 1},
      {"absent", "def", "", 0},
  };
  for (const Case &C : Cases) {
    vrk_CUtilMsgRecorder Rec;
    // The old text shows that the call overwrites Info: for an absent field it must end up empty,
    // not unchanged.
    vrk_CUtilStr Info = "old", Val;
    vrk_CUtilSnkAccess::GetStr(Info, Val, &Rec, T->FindField(C.Name), "def");
    EXPECT_EQ(Val, vrk_CUtilStr(C.Val)) << C.Name;
    EXPECT_EQ(Info, vrk_CUtilStr(C.Info)) << C.Name;
    ASSERT_EQ(Rec.CountKind(vrk_CUtilMsg::KindError), C.Errors) << C.Name;
    if (C.Errors != 0) {
      EXPECT_EQ(Rec.GetEntries()[0].Msg.GetCtxInfo(), vrk_CUtilStr(C.Info));
    }
  }
}

TEST(UtilSnkAccessTree, PathsAreFoundThroughNestedChunks) {
  vrk_CUtilPtr<vrk_CUtilSnkChunk> T = FromText("a {\n  b {\n    c = 1\n  } {\n    c = 2\n  }\n}\nv = 3\n");
  vrk_CUtilMsgRecorder Rec;
  vrk_CUtilSnkField *C = vrk_CUtilSnkAccessTree::AccessFieldVal(&Rec, "ctx", T.Get(), "a/b/c", true, false);
  ASSERT_NE(C, nullptr);
  EXPECT_EQ(C->GetIntAt(0), 1);  // through the first chunk of b
  EXPECT_EQ(vrk_CUtilSnkAccessTree::AccessFieldVal(&Rec, "ctx", T.Get(), "v", true, false)->GetIntAt(0), 3);
  vrk_CUtilSnkField *B = vrk_CUtilSnkAccessTree::AccessFieldVal(&Rec, "ctx", T.Get(), "a/b", true, false);
  ASSERT_NE(B, nullptr);
  // The caller works on the field's chunk values in place.
  B->DeleteValAt(0);
  // Deleting value 0 took away the chunk with c = 1, so the one with c = 2 is now at index 0 and
  // index 1 is the end of the list.
  B->InsertChunkAt(1, nullptr)->AppendField("c")->AppendInt(9);
  EXPECT_EQ(ToText(T.Get()), "a {\n  b {\n    c = 2\n  } {\n    c = 9\n  }\n}\nv = 3\n");
  EXPECT_EQ(Rec.GetEntries().size(), 0u);
}

TEST(UtilSnkAccessTree, MissingPathsAreReportedOrCreated) {
  struct Case {
    const char *Path;
    bool Create;
    const char *Code;  // null: found or created
    // Null where the call fails, in which case the tree is not compared.
    const char *After;
  } Cases[] = {
      {"x", false, "path_missing", nullptr},
      {"a/x/y", false, "path_missing", nullptr},
      {"v/c", false, "not_chunk", nullptr},
      {"v/c", true, "not_chunk", nullptr},
      {"a//c", true, "bad_path", nullptr},
      {"a/", false, "bad_path", nullptr},
      {"/a", false, "bad_path", nullptr},
      {"e/c", false, "path_missing", nullptr},
      {"x", true, nullptr, "a {\n  c = 1\n}\nv = 3\ne =\nx =\n"},
      {"a/x/y", true, nullptr, "a {\n  c = 1\n  x {\n    y =\n  }\n}\nv = 3\ne =\n"},
      {"e/c", true, nullptr, "a {\n  c = 1\n}\nv = 3\ne {\n  c =\n}\n"},
      {"a/c", true, nullptr, "a {\n  c = 1\n}\nv = 3\ne =\n"},
  };
  for (const Case &C : Cases) {
    vrk_CUtilPtr<vrk_CUtilSnkChunk> T = FromText("a {\n  c = 1\n}\nv = 3\ne =\n");
    // Both passes work on the same tree. For a row that creates, the first pass adds the field and
    // the second must find it instead of adding another, or the text in After would show it twice.
    for (bool Report : {false, true}) {
      vrk_CUtilMsgRecorder Rec;
      vrk_CUtilSnkField *F = vrk_CUtilSnkAccessTree::AccessFieldVal(&Rec, "ctx", T.Get(), C.Path, Report, C.Create);
      EXPECT_EQ(F == nullptr, C.Code != nullptr) << C.Path;
      if (C.Code == nullptr || !Report) {
        EXPECT_EQ(Rec.GetEntries().size(), 0u) << C.Path;
      } else {
        ASSERT_EQ(Rec.GetEntries().size(), 1u) << C.Path;
        EXPECT_EQ(Rec.GetEntries()[0].Msg.GetCode(), vrk_CUtilStr(std::string("util/snk/util_snkaccess.") + C.Code));
        EXPECT_EQ(Rec.GetEntries()[0].Msg.GetCtxInfo(), vrk_CUtilStr("ctx"));
        EXPECT_EQ(Rec.GetEntries()[0].Msg.GetInfo(1), vrk_CUtilStr(C.Path));
      }
    }
    if (C.After != nullptr) {
      EXPECT_EQ(ToText(T.Get()), C.After) << C.Path;
    }
  }
  vrk_CUtilMsgRecorder Rec;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> T = FromText("a = 1\n");
  // A null root or an empty path gives null without a message, even with reporting and creation
  // asked for. That differs from a malformed path such as "a//c", which is reported as bad_path.
  EXPECT_EQ(vrk_CUtilSnkAccessTree::AccessFieldVal(&Rec, "ctx", nullptr, "a", true, true), nullptr);
  EXPECT_EQ(vrk_CUtilSnkAccessTree::AccessFieldVal(&Rec, "ctx", T.Get(), "", true, true), nullptr);
  EXPECT_EQ(Rec.GetEntries().size(), 0u);
}

}  // namespace
