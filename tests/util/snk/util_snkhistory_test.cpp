#include "util/snk/util_snkhistory.h"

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
  vrk_CUtilMsgRecorder Rec;
  EXPECT_TRUE(vrk_CUtilSnkWork::ReadBuffer(&Rec, "/d/h.snk", Text.data(), Text.size(), Format, Root)) << Text;
  return Root;
}

// The names of the elements of the list "objects", in order.
std::string Names(vrk_CUtilSnkChunk *Root) {
  std::string Out;
  vrk_CUtilSnkField *List = Root->FindField("objects");
  for (int I = 0; List != nullptr && I < List->GetValCnt(); ++I) {
    if (!Out.empty()) Out += ' ';
    Out += List->GetChunkAt(I)->FindField("name")->GetStrAt(0).Std();
  }
  return Out;
}

vrk_CUtilSnkChunk *Elem(vrk_CUtilSnkChunk *Root, int Idx) { return Root->FindField("objects")->GetChunkAt(Idx); }

constexpr const char *Level = R"(objects {
  name = "a"
} {
  name = "b"
  parts {
    name = "b1"
  }
} {
  name = "c"
}
)";

class UtilSnkHistory : public ::testing::Test {
 protected:
  // Deletes the element at Idx as a list command does, and records it.
  void Delete(int Idx, const char *Label = "Delete", bool WithPrev = false, vrk_CUtilSnkHistory *To = nullptr) {
    vrk_CUtilSnkField *List = Root->FindField("objects");
    vrk_CUtilPtrArray<vrk_CUtilSnkChunk> Removed;
    Removed.InsertBack(vrk_CUtilPtr<vrk_CUtilSnkChunk>(List->GetChunkAt(Idx)));
    List->DeleteValAt(Idx);
    (To != nullptr ? *To : History).RecordSplice(Label, Root.Get(), "objects", Idx, Removed, {}, WithPrev);
  }
  // Moves the element at From before the one at Before as a drop does: a
  // copy goes in, then the element goes, the two recorded as one action.
  void Move(int From, int Before, vrk_CUtilSnkHistory *To = nullptr) {
    vrk_CUtilSnkField *List = Root->FindField("objects");
    vrk_CUtilPtrArray<vrk_CUtilSnkChunk> Inserted;
    Inserted.InsertBack(vrk_CUtilPtr<vrk_CUtilSnkChunk>(
        List->InsertChunkAt(Before, vrk_CUtilSnkWork::CreateChunkCopy(List->GetChunkAt(From)))));
    (To != nullptr ? *To : History).RecordSplice("Drop", Root.Get(), "objects", Before, {}, Inserted);
    Delete(From < Before ? From : From + 1, "Move", /*WithPrev=*/true, To);
  }
  // Pastes copies of Texts' roots at Pos, and records it.
  void Paste(int Pos, std::initializer_list<const char *> Texts) {
    vrk_CUtilSnkField *List = Root->FindField("objects");
    vrk_CUtilPtrArray<vrk_CUtilSnkChunk> Inserted;
    int At = Pos;
    for (const char *T : Texts)
      Inserted.InsertBack(vrk_CUtilPtr<vrk_CUtilSnkChunk>(List->InsertChunkAt(At++, FromText(T))));
    History.RecordSplice("Paste", Root.Get(), "objects", Pos, {}, Inserted);
  }
  // Renames the element at Idx in place, and records it.
  void Rename(int Idx, const char *Name) {
    vrk_CUtilSnkChunk *E = Elem(Root.Get(), Idx);
    vrk_CUtilPtr<vrk_CUtilSnkChunk> Before = vrk_CUtilSnkWork::CreateChunkCopy(E);
    E->FindField("name")->SetStrAt(0, Name);
    History.RecordEdit("Rename", E, Before);
  }

  vrk_CUtilPtr<vrk_CUtilSnkChunk> Root = FromText(Level);
  vrk_CUtilSnkHistory History;
};

TEST_F(UtilSnkHistory, EachCommandIsTakenBackAndDoneAgainInOrder) {
  vrk_CUtilSnkChunk *B = Elem(Root.Get(), 1);
  Delete(1);
  Paste(0, {"name = \"p\"\n", "name = \"q\"\n"});
  Rename(3, "c2");
  EXPECT_EQ(Names(Root.Get()), "p q a c2");
  EXPECT_EQ(History.GetUndoLabel(), vrk_CUtilStr("Rename"));

  const struct {
    bool Undo;
    const char *After;
  } Moves[] = {{true, "p q a c"},  {true, "a c"},       {true, "a b c"},  {false, "a c"},
               {false, "p q a c"}, {false, "p q a c2"}, {true, "p q a c"}};
  for (const auto &M : Moves) {
    SCOPED_TRACE(M.After);
    ASSERT_TRUE(M.Undo ? History.Undo() : History.Redo());
    EXPECT_EQ(Names(Root.Get()), M.After);
  }
  EXPECT_FALSE(History.CanRedo() && History.GetRedoLabel() != vrk_CUtilStr("Rename"));
  // The deleted element came back as itself, with what it holds.
  ASSERT_TRUE(History.Undo());
  ASSERT_TRUE(History.Undo());
  EXPECT_EQ(Elem(Root.Get(), 1), B);
  EXPECT_EQ(B->FindField("parts")->GetChunkAt(0)->FindField("name")->GetStrAt(0), vrk_CUtilStr("b1"));
  EXPECT_FALSE(History.CanUndo());
  EXPECT_FALSE(History.Undo());
}

TEST_F(UtilSnkHistory, AnEditKeepsTheChunkAndANewStepForgetsWhatCouldBeRedone) {
  vrk_CUtilSnkChunk *A = Elem(Root.Get(), 0);
  Rename(0, "a2");
  ASSERT_TRUE(History.Undo());
  EXPECT_EQ(Elem(Root.Get(), 0), A) << "an edit is taken back in place";
  EXPECT_EQ(Names(Root.Get()), "a b c");
  Delete(2);
  EXPECT_FALSE(History.CanRedo());
  EXPECT_EQ(History.GetStepCnt(), 1);
}

TEST_F(UtilSnkHistory, StepsInsideAnElementSurviveItsDeleteAndReturn) {
  // An edit deep inside b, then b deleted: undoing both brings back b as it
  // was, the edit's chunk being the very chunk that came back.
  vrk_CUtilSnkChunk *Part = Elem(Root.Get(), 1)->FindField("parts")->GetChunkAt(0);
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Before = vrk_CUtilSnkWork::CreateChunkCopy(Part);
  Part->FindField("name")->SetStrAt(0, "b1x");
  History.RecordEdit("Edit", Part, Before);
  Delete(1);
  ASSERT_TRUE(History.Undo());
  ASSERT_TRUE(History.Undo());
  EXPECT_EQ(Elem(Root.Get(), 1)->FindField("parts")->GetChunkAt(0)->FindField("name")->GetStrAt(0), vrk_CUtilStr("b1"));
}

TEST(UtilSnkHistoryAlone, StepsKeepTheirChunksAfterTheTreeIsReleased) {
  // The steps' list is a chunk inside the tree, and the tree goes (the file
  // is closed): what the steps hold stays whole, and can still be undone.
  vrk_CUtilSnkHistory History;
  vrk_CUtilSnkChunk *Inner = nullptr;
  {
    vrk_CUtilPtr<vrk_CUtilSnkChunk> Root = FromText(std::string("level {\n") + R"(  objects {
    name = "a"
  } {
    name = "b, whose name is longer than sixteen bytes"
  }
}
)");
    Inner = Root->FindField("level")->GetChunkAt(0);
    vrk_CUtilSnkField *List = Inner->FindField("objects");
    vrk_CUtilPtrArray<vrk_CUtilSnkChunk> Removed;
    Removed.InsertBack(vrk_CUtilPtr<vrk_CUtilSnkChunk>(List->GetChunkAt(1)));
    List->DeleteValAt(1);
    History.RecordSplice("Delete", Inner, "objects", 1, Removed, {});
  }
  ASSERT_TRUE(History.Undo());
  EXPECT_EQ(Names(Inner), "a b, whose name is longer than sixteen bytes");
  EXPECT_EQ(Elem(Inner, 1)->FindField("name")->GetInfo(), vrk_CUtilStr("/d/h.snk:5:5"));
  ASSERT_TRUE(History.Redo());
  EXPECT_EQ(Names(Inner), "a");
  History.Clear();
}

TEST_F(UtilSnkHistory, ATreeChangedBehindItsBackIsLeftAloneAndTheStepsForgotten) {
  const struct {
    const char *Name;
    void (*Change)(vrk_CUtilSnkChunk *Root);
    bool Record;  // what is recorded: a delete of element 1 (else a rename of element 0)
  } Cases[] = {
      {"the inserted element went", [](vrk_CUtilSnkChunk *R) { R->FindField("objects")->DeleteValAt(0); }, true},
      {"the edited chunk changed again",
       [](vrk_CUtilSnkChunk *R) { Elem(R, 0)->FindField("name")->SetStrAt(0, "other"); }, false},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Name);
    Root = FromText(Level);
    History.Clear();
    if (C.Record) {
      Paste(0, {"name = \"p\"\n"});
    } else {
      Rename(0, "a2");
      ASSERT_TRUE(History.Undo());
    }
    C.Change(Root.Get());
    std::string Before = Names(Root.Get());
    EXPECT_FALSE(C.Record ? History.Undo() : History.Redo());
    EXPECT_EQ(Names(Root.Get()), Before);
    EXPECT_EQ(History.GetStepCnt(), 0);
  }
}

TEST_F(UtilSnkHistory, OnlyTheNewestStepsAreKept) {
  vrk_CUtilSnkHistory Short(2);
  for (const char *N : {"x", "y", "z"}) {
    vrk_CUtilSnkChunk *E = Elem(Root.Get(), 0);
    vrk_CUtilPtr<vrk_CUtilSnkChunk> Before = vrk_CUtilSnkWork::CreateChunkCopy(E);
    E->FindField("name")->SetStrAt(0, N);
    Short.RecordEdit(N, E, Before);
  }
  EXPECT_EQ(Short.GetStepCnt(), 2);
  ASSERT_TRUE(Short.Undo());
  ASSERT_TRUE(Short.Undo());
  EXPECT_FALSE(Short.CanUndo());
  EXPECT_EQ(Names(Root.Get()), "x b c");
}

TEST_F(UtilSnkHistory, AMoveOfTwoSplicesIsTakenBackAndDoneAgainAsOne) {
  Delete(1);
  Move(0, 2);  // c a
  EXPECT_EQ(Names(Root.Get()), "c a");
  EXPECT_EQ(History.GetUndoLabel(), "Move");
  ASSERT_TRUE(History.Undo());
  EXPECT_EQ(Names(Root.Get()), "a c");
  EXPECT_EQ(History.GetRedoLabel(), "Move");
  EXPECT_EQ(History.GetUndoLabel(), "Delete");
  ASSERT_TRUE(History.Redo());
  EXPECT_EQ(Names(Root.Get()), "c a");
  EXPECT_FALSE(History.CanRedo());
  ASSERT_TRUE(History.Undo());
  ASSERT_TRUE(History.Undo());
  EXPECT_EQ(Names(Root.Get()), "a b c");
  EXPECT_FALSE(History.CanUndo());
}

TEST_F(UtilSnkHistory, TheOldestActionGoesWholeWhenStepsRunOut) {
  vrk_CUtilSnkHistory Short(3);
  Move(0, 3, &Short);  // b c a
  Move(0, 3, &Short);  // c a b: four steps, and the first move goes whole
  EXPECT_EQ(Short.GetStepCnt(), 2);
  ASSERT_TRUE(Short.Undo());
  EXPECT_EQ(Names(Root.Get()), "b c a");
  EXPECT_FALSE(Short.CanUndo()) << "half an action is never taken back";
}

}  // namespace
