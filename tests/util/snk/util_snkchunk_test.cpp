#include "util/snk/util_snkchunk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "sys/sys_mem.h"
#include "util/cont/util_array.h"
#include "util/msg/util_msg.h"
#include "util/snk/util_snkwork.h"

namespace {

vrk_CUtilPtr<vrk_CUtilSnkChunk> Read(const std::string &Text) {
  vrk_CUtilMsgRecorder Rec;
  int Format = 0;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Root;
  EXPECT_TRUE(vrk_CUtilSnkWork::ReadBuffer(&Rec, "/p/a.snk", Text.data(), Text.size(), Format, Root)) << Text;
  return Root;
}

std::string Write(const vrk_CUtilSnkChunk *C) {
  std::string Out;
  EXPECT_TRUE(vrk_CUtilSnkWork::WriteBuffer(nullptr, 1, C, Out));
  return Out;
}

TEST(UtilSnkChunk, ValuesOfEveryTypeAreInsertedReadSetAndDeletedInPlace) {
  vrk_CUtilPtr<vrk_CUtilSnkChunk> C = new ("test", __LINE__) vrk_CUtilSnkChunk();
  vrk_CUtilSnkField *F = C->AppendField("v");
  F->AppendInt(-5);
  F->AppendStr("a string longer than fifteen bytes");
  F->InsertRealAt(0, 2.5);
  F->InsertStrAt(1, "short");
  vrk_CUtilSnkChunk *Sub = F->AppendChunk(nullptr);
  ASSERT_NE(Sub, nullptr);
  Sub->AppendField("x")->AppendInt(1);
  ASSERT_EQ(F->GetValCnt(), 5);
  const int Types[] = {vrk_UtilSnkValReal, vrk_UtilSnkValStr, vrk_UtilSnkValInt, vrk_UtilSnkValStr,
                       vrk_UtilSnkValChunk};
  for (int I = 0; I < 5; ++I) EXPECT_EQ(F->GetValType(I), Types[I]) << I;
  EXPECT_EQ(F->GetRealAt(0), 2.5);
  EXPECT_EQ(F->GetStrAt(1), vrk_CUtilStr("short"));
  EXPECT_EQ(F->GetIntAt(2), -5);
  EXPECT_EQ(F->GetStrViewAt(3), "a string longer than fifteen bytes");
  EXPECT_EQ(F->GetChunkAt(4), Sub);
  // Another type at an index reads as the neutral value.
  EXPECT_EQ(F->GetIntAt(0), 0);
  EXPECT_EQ(F->GetChunkAt(1), nullptr);
  EXPECT_EQ(F->GetValType(5), vrk_UtilSnkValNone);
  EXPECT_EQ(F->GetValType(-1), vrk_UtilSnkValNone);

  // A value set from a view of itself survives the replacement.
  F->SetStrAt(3, F->GetStrViewAt(3).substr(2));
  EXPECT_EQ(F->GetStrAt(3), vrk_CUtilStr("string longer than fifteen bytes"));
  F->InsertStrAt(0, F->GetStrViewAt(1));
  EXPECT_EQ(F->GetStrAt(0), vrk_CUtilStr("short"));
  F->SetIntAt(0, 7);
  F->DeleteValAt(1);
  F->DeleteValAt(1);
  EXPECT_EQ(F->GetValCnt(), 4);
  EXPECT_EQ(F->GetIntAt(0), 7);
  EXPECT_EQ(F->GetIntAt(1), -5);
  EXPECT_EQ(Write(C.Get()), "%snk 1\nv = 7 -5 \"string longer than fifteen bytes\" {\n  x = 1\n}\n");
  F->DeleteAllVals();
  EXPECT_EQ(F->GetValCnt(), 0);
  EXPECT_EQ(Write(C.Get()), "%snk 1\nv =\n");
}

TEST(UtilSnkChunk, ChangesOutsideTheRangeThrowAndChangeNothing) {
  vrk_CUtilPtr<vrk_CUtilSnkChunk> C = Read("a = 1\n");
  vrk_CUtilSnkField *F = C->GetFieldAt(0);
  EXPECT_THROW(F->InsertIntAt(2, 0), vrk_CUtilArrayOutOfRange);
  EXPECT_THROW(F->SetIntAt(1, 0), vrk_CUtilArrayOutOfRange);
  EXPECT_THROW(F->DeleteValAt(-1), vrk_CUtilArrayOutOfRange);
  EXPECT_THROW(C->InsertFieldAt(3, "x"), vrk_CUtilArrayOutOfRange);
  EXPECT_THROW(C->DeleteFieldAt(1), vrk_CUtilArrayOutOfRange);
  EXPECT_EQ(C->GetFieldAt(1), nullptr);
  EXPECT_EQ(Write(C.Get()), "%snk 1\na = 1\n");
}

TEST(UtilSnkChunk, FieldsOfAReadChunkAreInsertedDeletedAndFound) {
  vrk_CUtilPtr<vrk_CUtilSnkChunk> C = Read("a = 1\nb = \"x\" 2\na = 3\n");
  EXPECT_EQ(C->FindFieldIdx("a"), 0);
  EXPECT_EQ(C->FindFieldIdx("a", 1), 2);
  EXPECT_EQ(C->FindField("zz"), nullptr);
  C->InsertFieldAt(1, "new")->AppendReal(1.0);
  C->InsertFieldCopyAt(0, *C->GetFieldAt(2));  // a field of the same chunk
  C->DeleteFieldAt(2);
  EXPECT_EQ(Write(C.Get()), "%snk 1\nb = \"x\" 2\na = 1\nb = \"x\" 2\na = 3\n");
  // The copy keeps the place of the field it was copied from.
  EXPECT_EQ(C->GetFieldAt(0)->GetInfo(), vrk_CUtilStr("/p/a.snk:2:1"));
  C->GetFieldAt(0)->SetName("renamed");
  EXPECT_EQ(C->GetFieldAt(0)->GetInfo(), vrk_CUtilStr("/p/a.snk:2:1"));
  EXPECT_EQ(C->GetFieldAt(0)->GetName(), vrk_CUtilStr("renamed"));
  C->DeleteAllFields();
  EXPECT_EQ(C->GetFieldCnt(), 0);
}

TEST(UtilSnkChunk, PlacesOfChunksAndFields) {
  vrk_CUtilPtr<vrk_CUtilSnkChunk> C = Read("%snk 1\n# c\nbody {\n  m = 1\n} {}\n");
  EXPECT_EQ(C->GetInfo(), vrk_CUtilStr("/p/a.snk:1:1"));
  EXPECT_EQ(C->GetEndInfo(), vrk_CUtilStr("/p/a.snk:6:1"));
  const vrk_CUtilSnkField *Body = C->GetFieldAt(0);
  EXPECT_EQ(Body->GetInfo(), vrk_CUtilStr("/p/a.snk:3:1"));
  EXPECT_EQ(Body->GetChunkAt(0)->GetInfo(), vrk_CUtilStr("/p/a.snk:3:6"));
  EXPECT_EQ(Body->GetChunkAt(0)->GetEndInfo(), vrk_CUtilStr("/p/a.snk:5:1"));
  EXPECT_EQ(Body->GetChunkAt(0)->GetFieldAt(0)->GetInfo(), vrk_CUtilStr("/p/a.snk:4:3"));
  EXPECT_EQ(Body->GetChunkAt(1)->GetInfo(), vrk_CUtilStr("/p/a.snk:5:3"));
  EXPECT_EQ(Body->GetPath(), vrk_CUtilStr("/p/a.snk"));
  // Made in code: no place.
  vrk_CUtilSnkField Own("x");
  EXPECT_EQ(Own.GetInfo(), vrk_CUtilStr());
  EXPECT_EQ(vrk_CUtilSnkChunk().GetInfo(), vrk_CUtilStr());
}

TEST(UtilSnkChunk, AStandaloneFieldOutlivesTheTreeItWasCopiedFrom) {
  long Before = vrk_SysLiveBlockCntWithPrefix("util/snk");
  vrk_CUtilPtr<vrk_CUtilSnkField> Kept;
  {
    vrk_CUtilPtr<vrk_CUtilSnkChunk> C = Read("list = {\n  a = \"a long string of thirty bytes.\"\n} 4\n");
    Kept = new ("test", __LINE__) vrk_CUtilSnkField(*C->GetFieldAt(0));
  }
  ASSERT_EQ(Kept->GetValCnt(), 2);
  EXPECT_EQ(Kept->GetInfo(), vrk_CUtilStr("/p/a.snk:1:1"));
  EXPECT_EQ(Kept->GetChunkAt(0)->GetFieldAt(0)->GetStrAt(0), vrk_CUtilStr("a long string of thirty bytes."));
  vrk_CUtilPtr<vrk_CUtilSnkField> Deep = vrk_CUtilSnkWork::CreateFieldCopy(Kept.Get());
  EXPECT_NE(Deep->GetChunkAt(0), Kept->GetChunkAt(0));
  EXPECT_TRUE(vrk_CUtilSnkWork::IsFieldEqual(Deep.Get(), Kept.Get()));
  Kept = nullptr;
  Deep = nullptr;
  EXPECT_EQ(vrk_SysLiveBlockCntWithPrefix("util/snk"), Before);
}

// Fills freshly allocated memory of the sizes a small read's arena uses, so
// that a part read after its arena went shows garbage, not its old bytes.
struct Scribble {
  std::vector<void *> Blocks;
  Scribble() {
    for (std::size_t Size : {4096, 8192, 4096, 16384, 56, 48, 64, 4096})
      Blocks.push_back(std::memset(std::malloc(Size), 0xEE, Size));
  }
  ~Scribble() {
    for (void *B : Blocks) std::free(B);
  }
};

constexpr const char *Level = R"(name = "the level with a long name"
empty = {}
objects {
  name = "a"
  note = "element a, with a note longer than sixteen bytes"
  parts {
    name = "a1"
  }
} {
  name = "b"
  pos = 1.5 2.5 3.5
}
)";

// The ways a part of a tree read and left untouched can be held from outside
// while the tree is released: each row keeps something and then checks that
// it is whole.
struct KeptPart {
  const char *Name;
  // Answers what is kept (a counted chunk or field; the other stays null).
  void (*Keep)(vrk_CUtilSnkChunk *Root, vrk_CUtilPtr<vrk_CUtilSnkChunk> &C, vrk_CUtilPtr<vrk_CUtilSnkField> &F);
  void (*Check)(vrk_CUtilSnkChunk *C, vrk_CUtilSnkField *F);
};

void CheckElemA(vrk_CUtilSnkChunk *A) {
  ASSERT_NE(A, nullptr);
  EXPECT_EQ(A->FindField("name")->GetStrAt(0), vrk_CUtilStr("a"));
  EXPECT_EQ(A->FindField("note")->GetStrAt(0), vrk_CUtilStr("element a, with a note longer than sixteen bytes"));
  EXPECT_EQ(A->FindField("parts")->GetChunkAt(0)->FindField("name")->GetStrAt(0), vrk_CUtilStr("a1"));
  EXPECT_EQ(A->GetInfo(), vrk_CUtilStr("/p/a.snk:3:9"));
  EXPECT_EQ(A->FindField("note")->GetInfo(), vrk_CUtilStr("/p/a.snk:5:3"));
}

const KeptPart KeptParts[] = {
    {"AnInnerChunkByCountedPointer",
     [](vrk_CUtilSnkChunk *Root, vrk_CUtilPtr<vrk_CUtilSnkChunk> &C, vrk_CUtilPtr<vrk_CUtilSnkField> &) {
       C = Root->FindField("objects")->GetChunkAt(0);
     },
     [](vrk_CUtilSnkChunk *C, vrk_CUtilSnkField *) { CheckElemA(C); }},
    {"AChunkTwoLevelsDown",
     [](vrk_CUtilSnkChunk *Root, vrk_CUtilPtr<vrk_CUtilSnkChunk> &C, vrk_CUtilPtr<vrk_CUtilSnkField> &) {
       C = Root->FindField("objects")->GetChunkAt(0)->FindField("parts")->GetChunkAt(0);
     },
     [](vrk_CUtilSnkChunk *C, vrk_CUtilSnkField *) {
       EXPECT_EQ(C->FindField("name")->GetStrAt(0), vrk_CUtilStr("a1"));
       EXPECT_EQ(C->GetPath(), vrk_CUtilStr("/p/a.snk"));
     }},
    {"AFieldCopySharingTheChunks",
     [](vrk_CUtilSnkChunk *Root, vrk_CUtilPtr<vrk_CUtilSnkChunk> &, vrk_CUtilPtr<vrk_CUtilSnkField> &F) {
       F = new ("test", __LINE__) vrk_CUtilSnkField(*Root->FindField("objects"));
     },
     [](vrk_CUtilSnkChunk *, vrk_CUtilSnkField *F) {
       EXPECT_EQ(F->GetName(), vrk_CUtilStr("objects"));
       CheckElemA(F->GetChunkAt(0));
       EXPECT_EQ(F->GetChunkAt(1)->FindField("pos")->GetRealAt(2), 3.5);
     }},
    {"AFieldCopyOfStringsOnly",
     [](vrk_CUtilSnkChunk *Root, vrk_CUtilPtr<vrk_CUtilSnkChunk> &, vrk_CUtilPtr<vrk_CUtilSnkField> &F) {
       F = new ("test", __LINE__) vrk_CUtilSnkField(*Root->FindField("name"));
     },
     [](vrk_CUtilSnkChunk *, vrk_CUtilSnkField *F) {
       EXPECT_EQ(F->GetName(), vrk_CUtilStr("name"));
       EXPECT_EQ(F->GetStrAt(0), vrk_CUtilStr("the level with a long name"));
       EXPECT_EQ(F->GetInfo(), vrk_CUtilStr("/p/a.snk:1:1"));
     }},
    {"ADeepCopyOfAnInnerChunk",
     [](vrk_CUtilSnkChunk *Root, vrk_CUtilPtr<vrk_CUtilSnkChunk> &C, vrk_CUtilPtr<vrk_CUtilSnkField> &) {
       C = vrk_CUtilSnkWork::CreateChunkCopy(Root->FindField("objects")->GetChunkAt(0));
     },
     [](vrk_CUtilSnkChunk *C, vrk_CUtilSnkField *) { CheckElemA(C); }},
    {"ADeepCopyOfAnEmptyChunk",
     [](vrk_CUtilSnkChunk *Root, vrk_CUtilPtr<vrk_CUtilSnkChunk> &C, vrk_CUtilPtr<vrk_CUtilSnkField> &) {
       C = vrk_CUtilSnkWork::CreateChunkCopy(Root->FindField("empty")->GetChunkAt(0));
     },
     [](vrk_CUtilSnkChunk *C, vrk_CUtilSnkField *) { EXPECT_EQ(C->GetInfo(), vrk_CUtilStr("/p/a.snk:2:9")); }},
    {"AChunkInsertedIntoATreeMadeInCode",
     [](vrk_CUtilSnkChunk *Root, vrk_CUtilPtr<vrk_CUtilSnkChunk> &C, vrk_CUtilPtr<vrk_CUtilSnkField> &) {
       C = new ("test", __LINE__) vrk_CUtilSnkChunk();
       C->AppendField("moved")->AppendChunk(Root->FindField("objects")->GetChunkAt(0));
     },
     [](vrk_CUtilSnkChunk *C, vrk_CUtilSnkField *) { CheckElemA(C->FindField("moved")->GetChunkAt(0)); }},
};

class UtilSnkChunkKept : public ::testing::TestWithParam<KeptPart> {};

TEST_P(UtilSnkChunkKept, OutlivesTheReleasedTreeUntouched) {
  long Before = vrk_SysLiveBlockCntWithPrefix("util/snk");
  vrk_CUtilPtr<vrk_CUtilSnkChunk> C;
  vrk_CUtilPtr<vrk_CUtilSnkField> F;
  {
    vrk_CUtilPtr<vrk_CUtilSnkChunk> Root = Read(Level);
    GetParam().Keep(Root.Get(), C, F);
  }
  {
    Scribble S;
    GetParam().Check(C.Get(), F.Get());
  }
  // What was kept still writes, and reads back the same.
  if (C) {
    EXPECT_TRUE(vrk_CUtilSnkWork::IsChunkEqual(Read(Write(C.Get())).Get(), C.Get()));
  }
  C = nullptr;
  F = nullptr;
  EXPECT_EQ(vrk_SysLiveBlockCntWithPrefix("util/snk"), Before);
}

INSTANTIATE_TEST_SUITE_P(Cases, UtilSnkChunkKept, ::testing::ValuesIn(KeptParts),
                         [](const ::testing::TestParamInfo<KeptPart> &I) { return std::string(I.param.Name); });

TEST(UtilSnkChunk, AChunkMovedBetweenTreesOutlivesTheTreeItCameFrom) {
  vrk_CUtilPtr<vrk_CUtilSnkChunk> To = Read("objects {\n  name = \"z\"\n}\n");
  {
    vrk_CUtilPtr<vrk_CUtilSnkChunk> From = Read(Level);
    vrk_CUtilSnkField *List = From->FindField("objects");
    To->FindField("objects")->AppendChunk(List->GetChunkAt(0));
    List->DeleteValAt(0);
    // The one left behind is shared by both trees.
    To->FindField("objects")->AppendChunk(List->GetChunkAt(0));
  }
  Scribble S;
  vrk_CUtilSnkField *List = To->FindField("objects");
  ASSERT_EQ(List->GetValCnt(), 3);
  CheckElemA(List->GetChunkAt(1));
  EXPECT_EQ(List->GetChunkAt(2)->FindField("pos")->GetRealAt(0), 1.5);
  EXPECT_EQ(Write(To.Get()),
            "%snk 1\nobjects {\n  name = \"z\"\n} {\n  name = \"a\"\n"
            "  note = \"element a, with a note longer than sixteen bytes\"\n  parts {\n"
            "    name = \"a1\"\n  }\n} {\n  name = \"b\"\n  pos = 1.5 2.5 3.5\n}\n");
}

TEST(UtilSnkChunk, AnEditedTreeReleasedWithNothingHeldFreesWhatTheEditsMade) {
  long Before = vrk_SysLiveBlockCntWithPrefix("util/snk");
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Other = Read("other {\n  k = 1\n}\n");
  {
    vrk_CUtilPtr<vrk_CUtilSnkChunk> Root = Read(Level);
    vrk_CUtilSnkChunk *A = Root->FindField("objects")->GetChunkAt(0);
    A->FindField("parts")->AppendChunk(nullptr)->AppendField("made")->AppendStr("in code, and long as well");
    A->FindField("note")->SetStrAt(0, "a note set in code, long enough to live on the heap");
    Root->AppendField("borrowed")->AppendChunk(Other->FindField("other")->GetChunkAt(0));
  }
  // The chunk borrowed from the other tree is its own again.
  EXPECT_EQ(Other->FindField("other")->GetChunkAt(0)->RefGetCnt(), 1);
  Other = nullptr;
  EXPECT_EQ(vrk_SysLiveBlockCntWithPrefix("util/snk"), Before);
}

TEST(UtilSnkChunk, EditedChunksOfAReadTreeStayValidAndAreReleased) {
  long Before = vrk_SysLiveBlockCntWithPrefix("util/snk");
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Kept;
  {
    vrk_CUtilPtr<vrk_CUtilSnkChunk> Root = Read(Level);
    vrk_CUtilSnkChunk *A = Root->FindField("objects")->GetChunkAt(0);
    // The field list and a value list grow past what the read gave them, a
    // long string is set, a name changes, a chunk made in code goes in.
    for (int I = 0; I < 6; ++I) A->AppendField("extra")->AppendInt(I);
    vrk_CUtilSnkField *Note = A->FindField("note");
    Note->SetStrAt(0, "a note set in code, long enough to live on the heap");
    for (int I = 0; I < 5; ++I) Note->AppendStr("another long string appended to the note");
    A->FindField("name")->SetName("title");
    A->FindField("parts")->AppendChunk(nullptr)->AppendField("made")->AppendStr("in code, and long as well");
    Root->FindField("objects")->GetChunkAt(1)->FindField("pos")->AppendReal(4.5);
    Kept = A;
  }
  Scribble S;
  EXPECT_EQ(Kept->GetFieldCnt(), 9);
  EXPECT_EQ(Kept->GetFieldAt(0)->GetName(), vrk_CUtilStr("title"));
  EXPECT_EQ(Kept->FindField("note")->GetStrAt(0), vrk_CUtilStr("a note set in code, long enough to live on the heap"));
  EXPECT_EQ(Kept->FindField("note")->GetStrAt(5), vrk_CUtilStr("another long string appended to the note"));
  EXPECT_EQ(Kept->FindField("parts")->GetChunkAt(1)->FindField("made")->GetStrAt(0),
            vrk_CUtilStr("in code, and long as well"));
  EXPECT_EQ(Kept->GetFieldAt(8)->GetIntAt(0), 5);
  EXPECT_EQ(Kept->FindField("note")->GetInfo(), vrk_CUtilStr("/p/a.snk:5:3"));
  Kept = nullptr;
  EXPECT_EQ(vrk_SysLiveBlockCntWithPrefix("util/snk"), Before);
}

TEST(UtilSnkChunk, ACountedPointerToAFieldInsideAChunkDoesNotDestroyIt) {
  vrk_CUtilPtr<vrk_CUtilSnkChunk> C = Read("a = 1\n");
  { vrk_CUtilPtr<vrk_CUtilSnkField> Ref = C->GetFieldAt(0); }
  EXPECT_EQ(C->GetFieldAt(0)->GetIntAt(0), 1);
}

// A plain model of a chunk's fields, written out the way the text writer
// writes a chunk whose chunk values each hold one field "k = id".
struct ModelVal {
  int Type;
  std::string Str;
  std::int64_t Int;
};
struct ModelField {
  std::string Name;
  std::vector<ModelVal> Vals;
};

std::string ModelText(const std::vector<ModelField> &Fields) {
  std::string Out = "%snk 1\n";
  for (const ModelField &F : Fields) {
    Out += F.Name;
    if (F.Vals.empty() || F.Vals[0].Type != vrk_UtilSnkValChunk) Out += " =";
    for (const ModelVal &V : F.Vals) {
      Out += ' ';
      if (V.Type == vrk_UtilSnkValStr) Out += '"' + V.Str + '"';
      if (V.Type == vrk_UtilSnkValInt) Out += std::to_string(V.Int);
      if (V.Type == vrk_UtilSnkValReal) Out += std::to_string(V.Int) + ".5";
      if (V.Type == vrk_UtilSnkValChunk) Out += "{\n  k = " + std::to_string(V.Int) + "\n}";
    }
    Out += '\n';
  }
  return Out;
}

TEST(UtilSnkChunk, RandomEditsOfAReadTreeMatchAPlainModel) {
  // Starts from a read tree, whose fields and values sit in the read's
  // arena, so edits move them to the heap on the way.
  vrk_CUtilPtr<vrk_CUtilSnkChunk> C = Read("a = 1 2 3\nb = \"a string longer than fifteen\"\nc {\n  k = 0\n}\n");
  std::vector<ModelField> M = {
      {"a", {{vrk_UtilSnkValInt, "", 1}, {vrk_UtilSnkValInt, "", 2}, {vrk_UtilSnkValInt, "", 3}}},
      {"b", {{vrk_UtilSnkValStr, "a string longer than fifteen", 0}}},
      {"c", {{vrk_UtilSnkValChunk, "", 0}}},
  };
  std::uint64_t Seed = 12345;
  auto Rand = [&](std::uint64_t N) {
    Seed = Seed * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<int>((Seed >> 33) % N);
  };
  for (int Step = 0; Step < 3000; ++Step) {
    int FieldCnt = static_cast<int>(M.size());
    int Op = Rand(9);
    if (FieldCnt == 0) Op = 0;
    int Fi = FieldCnt != 0 ? Rand(FieldCnt) : 0;
    if (Op == 0) {
      int At = Rand(FieldCnt + 1);
      std::string Name = "f" + std::to_string(Step);
      C->InsertFieldAt(At, Name);
      M.insert(M.begin() + At, ModelField{Name, {}});
    } else if (Op == 1 && FieldCnt > 3) {
      C->DeleteFieldAt(Fi);
      M.erase(M.begin() + Fi);
    } else if (Op == 2) {
      int At = Rand(FieldCnt + 1);
      C->InsertFieldCopyAt(At, *C->GetFieldAt(Fi));
      ModelField Copy = M[Fi];
      M.insert(M.begin() + At, Copy);
    } else if (Op == 3) {
      std::string Name = "r" + std::to_string(Step);
      C->GetFieldAt(Fi)->SetName(Name);
      M[Fi].Name = Name;
    } else if (Op <= 6) {
      vrk_CUtilSnkField *F = C->GetFieldAt(Fi);
      std::vector<ModelVal> &Vals = M[Fi].Vals;
      int At = Rand(Vals.size() + 1);
      ModelVal V{1 + Rand(4), "", Step};
      if (V.Type == vrk_UtilSnkValStr) {
        V.Str = Rand(2) == 0 ? "s" + std::to_string(Step) : "a longer string, step " + std::to_string(Step);
        F->InsertStrAt(At, V.Str);
      } else if (V.Type == vrk_UtilSnkValInt) {
        F->InsertIntAt(At, Step);
      } else if (V.Type == vrk_UtilSnkValReal) {
        F->InsertRealAt(At, Step + 0.5);
      } else {
        F->InsertChunkAt(At, nullptr)->AppendField("k")->AppendInt(Step);
      }
      Vals.insert(Vals.begin() + At, V);
    } else if (Op == 7 && !M[Fi].Vals.empty()) {
      int At = Rand(M[Fi].Vals.size());
      C->GetFieldAt(Fi)->DeleteValAt(At);
      M[Fi].Vals.erase(M[Fi].Vals.begin() + At);
    } else if (Op == 8 && !M[Fi].Vals.empty()) {
      int At = Rand(M[Fi].Vals.size());
      C->GetFieldAt(Fi)->SetIntAt(At, -Step);
      M[Fi].Vals[At] = ModelVal{vrk_UtilSnkValInt, "", -Step};
    }
    if (Step % 97 == 0 || Step == 2999) {
      ASSERT_EQ(Write(C.Get()), ModelText(M)) << "step " << Step;
      ASSERT_TRUE(vrk_CUtilSnkWork::IsChunkEqual(vrk_CUtilSnkWork::CreateChunkCopy(C.Get()).Get(), C.Get()));
    }
  }
}

// A chain of Depth chunks, each the only value of field "n" of its parent.
vrk_CUtilPtr<vrk_CUtilSnkChunk> DeepChain(int Depth) {
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Root = new ("test", __LINE__) vrk_CUtilSnkChunk();
  vrk_CUtilSnkChunk *Cur = Root.Get();
  for (int I = 0; I < Depth; ++I) {
    vrk_CUtilSnkField *F = Cur->AppendField("n");
    F->AppendInt(I);
    Cur = F->AppendChunk(nullptr);
  }
  return Root;
}

// Released by the static destructors, after the thread's own objects are gone.
vrk_CUtilPtr<vrk_CUtilSnkChunk> KeptUntilExit;

TEST(UtilSnkChunk, ATreeReleasedAtExitIsDestroyedCleanly) {
  KeptUntilExit = DeepChain(1000);
  EXPECT_EQ(KeptUntilExit->GetFieldCnt(), 1);
}

TEST(UtilSnkChunk, ADeepTreeIsDestroyedWithoutRecursion) {
  long Before = vrk_SysLiveBlockCntWithPrefix("util/snk");
  DeepChain(100000) = nullptr;
  EXPECT_EQ(vrk_SysLiveBlockCntWithPrefix("util/snk"), Before);
}

}  // namespace
