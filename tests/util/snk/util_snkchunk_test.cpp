/*
 * Exercises the tree of chunks, fields and values that the text and binary readers build and that
 * code can edit. One group of tests edits in place and compares the written text; another holds a
 * part of a tree, releases the rest and checks that the part is whole and that the count of live
 * blocks returns to its start. A random run compares edits with a plain model. The later part
 * looks at how values are stored: strings at the edges of the inline size, 64-bit numbers, line
 * limits and alignment. Read and Write are the common way in and out.
 */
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
#include "util/snk/util_snkformat.h"
#include "util/snk/util_snkinner.h"
#include "util/snk/util_snkwork.h"

namespace {

// The reader tells the format from the bytes, so this takes binary input as well, as ReadAndWipe
// uses it. The fixed path turns up in the expected places below. On a failed read the test is
// marked as failed and the result is what the reader left in Root.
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
  // The two inserts go in front of what was appended, so the order becomes 2.5, "short", -5, the
  // long string and then the chunk.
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
  // The insert at 0 made the list "short", 2.5, "short", -5, the cut string and the chunk, and its
  // first value is now 7. Deleting index 1 twice takes 2.5 and then the second "short", which has
  // moved down to 1, and four values stay.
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
  // With one value an insert may go to index 0 or 1, so 2 is the first one refused. Setting and
  // deleting need an existing value, so there 1 and -1 are refused. Reading a field past the end
  // does not throw but gives null.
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
  // Starting from a, b, a this gives a, new, b, a. The copy of index 2 at the front makes b, a,
  // new, b, a, and deleting index 2 removes "new". The source lies in the list that is growing, so
  // it has to be read correctly even if the insert moves the fields.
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
  // The text has five lines that all end in a line break, so the root ends at 6:1. A chunk's place
  // is its opening brace: column 6 in "body {" and column 3 in "} {}". Its end is the place of the
  // closing brace.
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
    // This copy holds on to the inner chunk itself, so the chunk has to live on after the tree.
    // CreateFieldCopy below makes chunks of its own, which is why its chunk pointer differs while
    // the contents are equal.
    Kept = new ("test", __LINE__) vrk_CUtilSnkField(*C->GetFieldAt(0));
  }
  ASSERT_EQ(Kept->GetValCnt(), 2);
  EXPECT_EQ(Kept->GetInfo(), vrk_CUtilStr("/p/a.snk:1:1"));
  EXPECT_EQ(Kept->GetChunkAt(0)->GetFieldAt(0)->GetStrAt(0), vrk_CUtilStr("a long string of thirty bytes."));
  vrk_CUtilPtr<vrk_CUtilSnkField> Deep = vrk_CUtilSnkWork::CreateFieldCopy(Kept.Get());
  EXPECT_NE(Deep->GetChunkAt(0), Kept->GetChunkAt(0));
  EXPECT_TRUE(vrk_CUtilSnkWork::IsFieldEqual(Deep.Get(), Kept.Get()));
  // Both copies must go before the count is taken, as the blocks they hold are included in it.
  Kept = nullptr;
  Deep = nullptr;
  EXPECT_EQ(vrk_SysLiveBlockCntWithPrefix("util/snk"), Before);
}

// Fills freshly allocated memory of the sizes a small read's arena uses, so
// that a part read after its arena went shows garbage, not its old bytes.
struct Scribble {
  // The blocks are kept until the object dies, so each allocation must take other memory. Were
  // they freed at once, the repeated size 4096 might fill the same block again and again.
  std::vector<void *> Blocks;
  Scribble() {
    for (std::size_t Size : {4096, 8192, 4096, 16384, 56, 48, 64, 4096})
      Blocks.push_back(std::memset(std::malloc(Size), 0xEE, Size));
  }
  ~Scribble() {
    for (void *B : Blocks) std::free(B);
  }
};

// Places in this text are checked by number: the brace of "empty" is at 2:9, the first one of
// "objects" at 3:9 and the note of element "a" at 5:3. A line added or indented differently means
// changing those expectations too.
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
  // Called when the tree has been released and fresh memory filled, so it may use only what Keep
  // stored, never a pointer into the tree.
  void (*Check)(vrk_CUtilSnkChunk *C, vrk_CUtilSnkField *F);
};

// Covers a short string, a long one, a nested chunk and the places, as each of these may depend on
// different memory of the released tree.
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
    {"AFieldMovedOutOfTheTree",
     [](vrk_CUtilSnkChunk *Root, vrk_CUtilPtr<vrk_CUtilSnkChunk> &, vrk_CUtilPtr<vrk_CUtilSnkField> &F) {
       // The move takes the values out of a field that stays in the tree. The tree is released
       // right afterwards, so the moved field must not depend on the memory it came from.
       F = new ("test", __LINE__) vrk_CUtilSnkField(std::move(*Root->FindField("objects")));
     },
     [](vrk_CUtilSnkChunk *, vrk_CUtilSnkField *F) {
       EXPECT_EQ(F->GetName(), vrk_CUtilStr("objects"));
       CheckElemA(F->GetChunkAt(0));
     }},
    {"AFieldOfStringsMovedOutOfTheTree",
     [](vrk_CUtilSnkChunk *Root, vrk_CUtilPtr<vrk_CUtilSnkChunk> &, vrk_CUtilPtr<vrk_CUtilSnkField> &F) {
       F = new ("test", __LINE__) vrk_CUtilSnkField(std::move(*Root->FindField("name")));
     },
     [](vrk_CUtilSnkChunk *, vrk_CUtilSnkField *F) {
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
  // Taken before anything is read, so that the last check covers the blocks of the tree, of the
  // kept part and of the copies made on the way.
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
    // The second reading gives other places, since the kept part now starts the text, so equality
    // has to rest on names and values and not on places.
    EXPECT_TRUE(vrk_CUtilSnkWork::IsChunkEqual(Read(Write(C.Get())).Get(), C.Get()));
  }
  C = nullptr;
  F = nullptr;
  EXPECT_EQ(vrk_SysLiveBlockCntWithPrefix("util/snk"), Before);
}

// The row's name becomes part of the test's name, so it has to be unique and made of letters,
// digits or underscores, without spaces.
INSTANTIATE_TEST_SUITE_P(Cases, UtilSnkChunkKept, ::testing::ValuesIn(KeptParts),
                         [](const ::testing::TestParamInfo<KeptPart> &I) { return std::string(I.param.Name); });

TEST(UtilSnkChunk, AChunkMovedBetweenTreesOutlivesTheTreeItCameFrom) {
  vrk_CUtilPtr<vrk_CUtilSnkChunk> To = Read("objects {\n  name = \"z\"\n}\n");
  {
    vrk_CUtilPtr<vrk_CUtilSnkChunk> From = Read(Level);
    vrk_CUtilSnkField *List = From->FindField("objects");
    // The first chunk of From goes to the end of the list in To and is then deleted at its source,
    // so "b" moves down to index 0. The next append takes "b" without deleting it. The list in To
    // is then "z", "a", "b", which is why the checks below use indexes 1 and 2.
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
  // Three fields were read, name, note and parts, and six were appended, so the last one is at
  // index 8 and holds 5. The note has its one value from the read and five appended, so index 5 is
  // its last.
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
  // A field inside a chunk belongs to the chunk. The counted pointer below is the only one to the
  // field, and yet letting it go must leave the field in place.
  vrk_CUtilPtr<vrk_CUtilSnkChunk> C = Read("a = 1\n");
  { vrk_CUtilPtr<vrk_CUtilSnkField> Ref = C->GetFieldAt(0); }
  EXPECT_EQ(C->GetFieldAt(0)->GetIntAt(0), 1);
}

// A plain model of a chunk's fields, written out the way the text writer
// writes a chunk whose chunk values each hold one field "k = id".
struct ModelVal {
  int Type;
  std::string Str;
  // Serves three types: the value of an integer, the whole part of a real that ends in .5, and the
  // number held by field "k" of a chunk.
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
    // The equals sign is left out only if the first value is a chunk, so the text is "c {" but "c
    // = 1 {" when an integer comes first.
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
  // A fixed seed gives the same edits in each run, so a failing step can be repeated. The
  // multiplication wraps, which is defined for unsigned numbers. The shift drops the low bits,
  // which vary least in such a generator, and leaves 31 bits, so the result fits an int. N must
  // not be 0.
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
      // Copied before the insert, which may move the elements of M. The edits change a field's
      // list of values but never the inside of a chunk, so the flat model holds whether or not the
      // two fields share their chunks.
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
      // Relies on the four value types being numbered 1 to 4; whatever is not a string, an integer
      // or a real is inserted as a chunk below. A type number added in between would need a branch
      // of its own.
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
    // Comparing whole texts is slow, so it is done at every 97th step. The last step is named
    // because 2999 leaves 89 when divided by 97 and would be passed over.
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
    // The integer makes the next chunk the second value of "n", so each field on the chain holds
    // two values.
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
  // The assignment drops the only reference to the root at once, so the whole chain goes in this
  // line. With 100000 levels, one nested destructor call per level could use up the stack.
  DeepChain(100000) = nullptr;
  EXPECT_EQ(vrk_SysLiveBlockCntWithPrefix("util/snk"), Before);
}

}  // namespace

// ---- the value layout: inline strings, long ones, 64-bit payloads

std::string Binary(const vrk_CUtilSnkChunk *C) {
  std::string Out;
  EXPECT_TRUE(vrk_CUtilSnkWork::WriteBuffer(nullptr, vrk_UtilSnkFormatBinary, C, Out));
  return Out;
}

// Reads Bytes, then wipes them: the tree may rely on nothing of the
// caller's buffer.
vrk_CUtilPtr<vrk_CUtilSnkChunk> ReadAndWipe(std::string Bytes) {
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Root = Read(Bytes);
  // Bytes is this function's own copy and the very buffer that was read, so wiping it reaches a
  // view the tree may have kept, while the caller's string stays whole for later comparison.
  std::memset(Bytes.data(), 'X', Bytes.size());
  return Root;
}

// A string of Len bytes that shows a shifted or cut copy: no two
// neighbouring bytes are the same.
std::string Pattern(std::size_t Len, char First = 'a') {
  std::string S(Len, ' ');
  // The letters run from 'a' to 'w' and start again at index 23, so no quote or backslash comes
  // in. As 23 is not a divisor of 8 or 16, a copy shifted by such a step shows other letters.
  for (std::size_t I = 0; I < Len; ++I) S[I] = static_cast<char>(First + I % 23);
  return S;
}

// The tree the layout cases check: the string alone, twice in a list after
// an integer, and once more at the end of a chunk, so that bytes after it in
// the text (the closing quote, the next line) are right behind it.
vrk_CUtilPtr<vrk_CUtilSnkChunk> StrTree(const std::string &S) {
  vrk_CUtilPtr<vrk_CUtilSnkChunk> C = new ("test", __LINE__) vrk_CUtilSnkChunk();
  C->AppendField("one")->AppendStr(S);
  vrk_CUtilSnkField *List = C->AppendField("list");
  List->AppendInt(-1);
  List->AppendStr(S);
  // Goes between -1 and the string appended before, so the list holds -1 and twice the same
  // string. The earlier string has to move up by one without losing bytes.
  List->InsertStrAt(1, S);
  C->AppendField("sub")->AppendChunk(nullptr)->AppendField("last")->AppendStr(S);
  return C;
}

void CheckStrTree(const vrk_CUtilSnkChunk *C, const std::string &S) {
  ASSERT_NE(C, nullptr);
  EXPECT_EQ(C->FindField("one")->GetValType(0), vrk_UtilSnkValStr);
  EXPECT_EQ(C->FindField("one")->GetStrViewAt(0), S);
  const vrk_CUtilSnkField *List = C->FindField("list");
  ASSERT_EQ(List->GetValCnt(), 3);
  EXPECT_EQ(List->GetIntAt(0), -1);
  EXPECT_EQ(List->GetStrViewAt(1), S);
  EXPECT_EQ(List->GetStrViewAt(2), S);
  EXPECT_EQ(C->FindField("sub")->GetChunkAt(0)->FindField("last")->GetStrViewAt(0), S);
}

struct StrCase {
  const char *Name;
  std::string Str;
};

std::string WithEscape(std::size_t Len) {
  std::string S = Pattern(Len);
  // The line break replaces a byte, at index 5 for a length of 11 and 6 for 12. The length stays
  // the same, so the string remains on its side of the inline limit.
  if (Len != 0) S[Len / 2] = '\n';
  return S;
}

// The lengths gather around the limit: 11 bytes are the most that fit in the value itself, 12 the
// fewest kept outside it. Zeros and high bits at full length would show a string that is ended by
// a zero byte or mixed up with the value's other bits.
const StrCase StrCases[] = {
    {"Empty", ""},
    {"OneByte", Pattern(1)},
    {"SevenBytes", Pattern(7)},
    {"EightBytes", Pattern(8)},
    {"ElevenBytesTheLongestInline", Pattern(11)},
    {"TwelveBytesTheShortestLong", Pattern(12)},
    {"FifteenBytes", Pattern(15)},
    {"SixteenBytes", Pattern(16)},
    {"ALongOne", Pattern(70)},
    {"ElevenBytesWithAnEscape", WithEscape(11)},
    {"TwelveBytesWithAnEscape", WithEscape(12)},
    {"ElevenBytesOfZeros", std::string(11, '\0')},
    {"ElevenBytesOfHighBits", std::string(11, '\xFF')},
    {"TwelveBytesOfHighBits", std::string(12, '\xFF')},
};

class UtilSnkChunkStr : public ::testing::TestWithParam<StrCase> {};

TEST_P(UtilSnkChunkStr, KeepsItsBytesInEveryFormAndCopy) {
  const std::string &S = GetParam().Str;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Made = StrTree(S);
  CheckStrTree(Made.Get(), S);
  std::string Text = Write(Made.Get());
  vrk_CUtilPtr<vrk_CUtilSnkChunk> FromText = ReadAndWipe(Text);
  CheckStrTree(FromText.Get(), S);
  vrk_CUtilPtr<vrk_CUtilSnkChunk> FromBinary = ReadAndWipe(Binary(Made.Get()));
  CheckStrTree(FromBinary.Get(), S);
  EXPECT_EQ(Write(FromBinary.Get()), Text);
  // A copy owns its strings: the tree it came from may change and go.
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Copy = vrk_CUtilSnkWork::CreateChunkCopy(FromText.Get());
  vrk_CUtilSnkField Field(*FromText->FindField("list"));
  // Both copies exist by now, so these changes and the release after them must not reach the deep
  // copy or the copied field.
  FromText->FindField("one")->SetStrAt(0, "changed");
  FromText->FindField("list")->SetStrAt(1, "changed as well, and long");
  FromText = nullptr;
  CheckStrTree(Copy.Get(), S);
  EXPECT_EQ(Field.GetStrViewAt(1), S);
  EXPECT_EQ(Field.GetStrViewAt(2), S);
}

INSTANTIATE_TEST_SUITE_P(Cases, UtilSnkChunkStr, ::testing::ValuesIn(StrCases),
                         [](const ::testing::TestParamInfo<StrCase> &I) { return std::string(I.param.Name); });

TEST(UtilSnkChunk, StringsTooLongForALengthInTheValueKeepTheirBytes) {
  // Long strings keep a length of up to 24 bits in the value; longer ones
  // keep it with their bytes.
  constexpr std::size_t Big = std::size_t(1) << 24;
  // 24 bits hold at most 16777215, which is Big - 1. That length still fits in the value, while
  // Big and Big + 5 do not, so both ways of keeping the length are met, right at their border.
  for (std::size_t Len : {Big - 1, Big, Big + 5}) {
    SCOPED_TRACE(Len);
    std::string S = Pattern(Len);
    vrk_CUtilPtr<vrk_CUtilSnkChunk> C = new ("test", __LINE__) vrk_CUtilSnkChunk();
    vrk_CUtilSnkField *F = C->AppendField("big");
    F->AppendStr(S);
    // The short string is then replaced by the long one, so the list ends as the long string
    // twice: once set over an inline value and once moved up by the insert.
    F->InsertStrAt(0, "x");
    F->SetStrAt(0, S);
    EXPECT_EQ(F->GetStrViewAt(0), S);
    EXPECT_EQ(F->GetStrViewAt(1), S);
    std::string Text = Write(C.Get());
    vrk_CUtilPtr<vrk_CUtilSnkChunk> FromText = ReadAndWipe(Text);
    EXPECT_EQ(FromText->GetFieldAt(0)->GetStrViewAt(0), S);
    EXPECT_EQ(FromText->GetFieldAt(0)->GetStrViewAt(1), S);
    vrk_CUtilPtr<vrk_CUtilSnkChunk> FromBinary = ReadAndWipe(Binary(C.Get()));
    EXPECT_TRUE(vrk_CUtilSnkWork::IsChunkEqual(FromBinary.Get(), C.Get()));
    vrk_CUtilSnkField Copy(*FromBinary->GetFieldAt(0));
    FromBinary = nullptr;
    EXPECT_EQ(Copy.GetStrViewAt(1), S);
    F->DeleteValAt(0);
    EXPECT_EQ(Write(C.Get()), "%snk 1\nbig = \"" + S + "\"\n");
  }
}

TEST(UtilSnkChunk, SixtyFourBitExtremesSurviveEveryFormAndEveryMove) {
  // The last number, 2 to the power 53 plus 1, has no exact double, so a detour through a floating
  // point number would change it.
  const std::int64_t Ints[] = {INT64_MIN, INT64_MAX, -1, 0, (std::int64_t(1) << 53) + 1};
  const double Reals[] = {
      1.7976931348623157e308, -2.2250738585072014e-308, 4.9406564584124654e-324, -0.0, INFINITY, -INFINITY};
  vrk_CUtilPtr<vrk_CUtilSnkChunk> C = new ("test", __LINE__) vrk_CUtilSnkChunk();
  for (std::int64_t I : Ints) C->AppendField("i")->AppendInt(I);
  for (double R : Reals) C->AppendField("r")->AppendReal(R);
  vrk_CUtilSnkField *All = C->AppendField("all");
  for (std::int64_t I : Ints) All->AppendInt(I);
  for (double R : Reals) All->AppendReal(R);
  All->AppendReal(NAN);
  // Shift is the number of values put in front of those in "all". N runs through the integers and
  // on through the reals, so it serves both as the index in "all" and as that of the field holding
  // the same number alone: 0 to 4 are integers, 5 to 10 reals. With the NaN at the end, "all" has
  // 12 values when nothing is shifted.
  auto Check = [&](const vrk_CUtilSnkChunk *T, int Shift) {
    ASSERT_NE(T, nullptr);
    const vrk_CUtilSnkField *A = T->FindField("all");
    int N = 0;
    for (std::int64_t I : Ints) {
      EXPECT_EQ(A->GetIntAt(Shift + N), I) << N;
      EXPECT_EQ(T->GetFieldAt(N++)->GetIntAt(0), I);
    }
    for (double R : Reals) {
      double Got = A->GetRealAt(Shift + N);
      // The bytes are compared because -0.0 equals 0.0 as a number, so a lost sign would go
      // unseen. The NaN is checked apart by isnan alone, as it equals nothing and its bits are not
      // compared.
      EXPECT_EQ(std::memcmp(&Got, &R, sizeof R), 0) << N;
      Got = T->GetFieldAt(N++)->GetRealAt(0);
      EXPECT_EQ(std::memcmp(&Got, &R, sizeof R), 0) << N;
    }
    EXPECT_TRUE(std::isnan(A->GetRealAt(Shift + N)));
    EXPECT_EQ(A->GetValCnt(), Shift + N + 1);
  };
  Check(C.Get(), 0);
  vrk_CUtilPtr<vrk_CUtilSnkChunk> FromText = ReadAndWipe(Write(C.Get()));
  Check(FromText.Get(), 0);
  vrk_CUtilPtr<vrk_CUtilSnkChunk> FromBinary = ReadAndWipe(Binary(C.Get()));
  Check(FromBinary.Get(), 0);
  // Values moved up and down in the read's arrays keep their bits.
  for (vrk_CUtilSnkChunk *T : {C.Get(), FromText.Get(), FromBinary.Get()}) {
    vrk_CUtilSnkField *A = T->FindField("all");
    // Two values go in at the front, so each number in "all" is found two places further up, which
    // is the Shift of 2 below. The two deletions bring them back to where they were.
    A->InsertStrAt(0, "twelve bytes");
    A->InsertIntAt(0, 3);
    Check(T, 2);
    A->DeleteValAt(0);
    A->DeleteValAt(0);
    Check(T, 0);
    Check(vrk_CUtilSnkWork::CreateChunkCopy(T).Get(), 0);
  }
}

// The value at each index of a field, as the getters answer it.
std::string Describe(const vrk_CUtilSnkField &F) {
  std::string Out;
  for (int I = 0; I < F.GetValCnt(); ++I) {
    switch (F.GetValType(I)) {
      case vrk_UtilSnkValStr:
        Out += "s:" + std::string(F.GetStrViewAt(I));
        break;
      case vrk_UtilSnkValInt:
        Out += "i:" + std::to_string(F.GetIntAt(I));
        break;
      case vrk_UtilSnkValReal:
        Out += "r:" + std::to_string(F.GetRealAt(I));
        break;
      case vrk_UtilSnkValChunk:
        // A chunk is shown by the first string of its first field, so a chunk given to this
        // function needs at least one field.
        Out += "c:" + std::string(F.GetChunkAt(I)->GetFieldAt(0)->GetStrViewAt(0));
        break;
      default:
        Out += "?";
    }
    Out += ';';
  }
  return Out;
}

TEST(UtilSnkChunk, ValuesOfEveryTypeInAReadArrayMoveWithInsertsAndDeletes) {
  vrk_CUtilPtr<vrk_CUtilSnkChunk> C =
      ReadAndWipe("v = -9223372036854775808 \"eleven byte\" \"twelve bytes\" 2.5 {\n  k = \"c1\"\n}\n");
  vrk_CUtilSnkField *F = C->GetFieldAt(0);
  // Kept to show that moving values does not replace the chunk: after two inserts ahead of it the
  // same pointer must be at index 6.
  vrk_CUtilSnkChunk *C1 = F->GetChunkAt(4);
  EXPECT_EQ(Describe(*F), "i:-9223372036854775808;s:eleven byte;s:twelve bytes;r:2.500000;c:c1;");
  vrk_CUtilPtr<vrk_CUtilSnkChunk> C2 = new ("test", __LINE__) vrk_CUtilSnkChunk();
  C2->AppendField("k")->AppendStr("c2");
  // The read's array is full: the first insert moves the values to the heap.
  F->InsertChunkAt(0, C2);
  F->InsertStrAt(3, "a long string in the middle");
  F->InsertRealAt(F->GetValCnt(), -0.25);
  // Inserted at the count less one, so it lands just ahead of the -0.25 appended before and not at
  // the end.
  F->InsertIntAt(F->GetValCnt() - 1, INT64_MAX);
  EXPECT_EQ(Describe(*F),
            "c:c2;i:-9223372036854775808;s:eleven byte;s:a long string in the middle;s:twelve bytes;r:2.500000;c:c1;"
            "i:9223372036854775807;r:-0.250000;");
  EXPECT_EQ(F->GetChunkAt(6), C1);
  // Removes the chunk c2. The long string has then moved from index 3 to 2, where the next line
  // deletes it, and the last line takes -0.25. The reference count of 1 checked below shows that
  // the deletion gave back the list's hold on c2.
  F->DeleteValAt(0);
  F->DeleteValAt(2);
  F->DeleteValAt(F->GetValCnt() - 1);
  EXPECT_EQ(Describe(*F), "i:-9223372036854775808;s:eleven byte;s:twelve bytes;r:2.500000;c:c1;i:9223372036854775807;");
  EXPECT_EQ(C2->RefGetCnt(), 1);
  // Deleting in the read's own array, then inserting again.
  vrk_CUtilPtr<vrk_CUtilSnkChunk> D = ReadAndWipe("v = 1 \"twelve bytes\" 3\n");
  vrk_CUtilSnkField *G = D->GetFieldAt(0);
  // Two values are left, "twelve bytes" and 3, so index 2 in the next line is the end of the list.
  G->DeleteValAt(0);
  G->InsertStrAt(2, "thirteen byte");
  G->InsertIntAt(0, -1);
  EXPECT_EQ(Describe(*G), "i:-1;s:twelve bytes;i:3;s:thirteen byte;");
  EXPECT_EQ(Write(D.Get()), "%snk 1\nv = -1 \"twelve bytes\" 3 \"thirteen byte\"\n");
}

struct FieldCase {
  const char *Name;
  const char *Text;  // the field "f", read
  const char *Described;
};

const FieldCase FieldCases[] = {
    {"ALongString", "f = \"a string of twelve\"\n", "s:a string of twelve;"},
    {"AnInlineString", "f = \"elevenbytes\"\n", "s:elevenbytes;"},
    {"TheSmallestInteger", "f = -9223372036854775808\n", "i:-9223372036854775808;"},
    {"AReal", "f = -1500.25\n", "r:-1500.250000;"},
    {"AChunk", "f {\n  k = \"inner chunk's string\"\n}\n", "c:inner chunk's string;"},
    {"NoValue", "f =\n", ""},
    {"EveryType", "f = 1 \"elevenbytes\" \"a string of twelve\" 2.5 {\n  k = \"c\"\n}\n",
     "i:1;s:elevenbytes;s:a string of twelve;r:2.500000;c:c;"},
};

class UtilSnkChunkFieldCopy : public ::testing::TestWithParam<FieldCase> {};

TEST_P(UtilSnkChunkFieldCopy, CopiesAndMovesKeepTheValuesAndTheirOwners) {
  const FieldCase &P = GetParam();
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Root = ReadAndWipe(P.Text);
  vrk_CUtilSnkField *F = Root->GetFieldAt(0);
  ASSERT_EQ(Describe(*F), P.Described);
  vrk_CUtilSnkField Copied(*F);
  vrk_CUtilSnkField Assigned("other");
  // Gives the target a long string and an integer, which the assignment must release and replace.
  // The assignment to itself after it must not release the values it is about to take.
  Assigned.AppendStr("a value that the assignment releases");
  Assigned.AppendInt(1);
  Assigned = *F;
  Assigned = Assigned;
  for (int I = 0; I < F->GetValCnt(); ++I)
    if (vrk_CUtilSnkChunk *Sub = F->GetChunkAt(I)) {
      // Copying a field copies its hold on a chunk and not the chunk, so both lead to the same
      // object.
      EXPECT_EQ(Copied.GetChunkAt(I), Sub);
    }
  // Moved out of the read tree: the values go along as they are.
  vrk_CUtilSnkField Moved(std::move(*F));
  // The moved-from field stays in the tree without values, and must still take new ones and be
  // released along with the tree.
  EXPECT_EQ(F->GetValCnt(), 0);
  F->AppendStr("the moved-from field is usable");
  EXPECT_EQ(Describe(*F), "s:the moved-from field is usable;");
  vrk_CUtilSnkField MovedAgain(std::move(Copied));
  EXPECT_EQ(Copied.GetValCnt(), 0);
  // The tree goes; what was copied or moved out keeps its values.
  Root = nullptr;
  Scribble S;
  EXPECT_EQ(Describe(Moved), P.Described);
  EXPECT_EQ(Describe(MovedAgain), P.Described);
  EXPECT_EQ(Describe(Assigned), P.Described);
  EXPECT_EQ(Moved.GetName(), vrk_CUtilStr("f"));
  EXPECT_EQ(Moved.GetInfo(), vrk_CUtilStr("/p/a.snk:1:1"));
  // Assigning takes over the place of the source as well, although the target was made in code and
  // had none.
  EXPECT_EQ(Assigned.GetInfo(), vrk_CUtilStr("/p/a.snk:1:1"));
}

INSTANTIATE_TEST_SUITE_P(Cases, UtilSnkChunkFieldCopy, ::testing::ValuesIn(FieldCases),
                         [](const ::testing::TestParamInfo<FieldCase> &I) { return std::string(I.param.Name); });

TEST(UtilSnkChunk, PlacesSaturateWithoutTouchingWhatSharesTheirWords) {
  using Inner = vrk_CUtilSnkInner;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> C = ReadAndWipe("a = 1 2\nb = \"twelve bytes\"\nc {\n  k = 1\n}\n");
  vrk_CUtilSnkOrigin *Org = Inner::ChunkOrg(C.Get());
  struct {
    // A field's line is capped at 2 to the power 29 less one, which is 536870911: the second row
    // gives one more and must read back as that limit. The column keeps all its 32 bits, so it is
    // expected unchanged.
    std::uint32_t Line, Col, WantLine;
  } Places[] = {
      {(1u << 29) - 1, 1, (1u << 29) - 1},
      {1u << 29, 2, (1u << 29) - 1},
      {UINT32_MAX, UINT32_MAX, (1u << 29) - 1},
  };
  for (const auto &P : Places) {
    SCOPED_TRACE(P.Line);
    for (int I = 0; I < C->GetFieldCnt(); ++I) Inner::FieldSetPlace(*C->GetFieldAt(I), Org, P.Line, P.Col);
    Inner::ChunkSetPlace(C.Get(), Org, UINT32_MAX, UINT32_MAX, UINT32_MAX, UINT32_MAX);
    for (int I = 0; I < C->GetFieldCnt(); ++I) {
      EXPECT_EQ(C->GetFieldAt(I)->GetLine(), P.WantLine);
      EXPECT_EQ(C->GetFieldAt(I)->GetCol(), P.Col);
    }
    // The cap holds for fields only: a chunk's line and columns come back at the full 32 bits.
    EXPECT_EQ(C->GetLine(), UINT32_MAX);
    EXPECT_EQ(C->GetEndCol(), UINT32_MAX);
    EXPECT_EQ(C->GetFieldCnt(), 3);
    EXPECT_EQ(Describe(*C->GetFieldAt(0)), "i:1;i:2;");
    EXPECT_EQ(Describe(*C->GetFieldAt(1)), "s:twelve bytes;");
    // Still a field of its chunk: its last counted pointer does not destroy it.
    vrk_CUtilPtr<vrk_CUtilSnkField> Held = C->GetFieldAt(2);
    Held = nullptr;
    EXPECT_EQ(C->GetFieldAt(2)->GetChunkAt(0)->GetFieldAt(0)->GetIntAt(0), 1);
  }
  EXPECT_EQ(C->GetFieldAt(0)->GetInfo(), vrk_CUtilStr("/p/a.snk:536870911:4294967295"));
}

TEST(UtilSnkChunk, TheValuesOfAReadOfAnySizeAreAligned) {
  // A read's blocks are sized after the text, so every remainder of their
  // size is met; the bytes of "a", "b" and "c" are their values' own.
  for (std::size_t Pad = 0; Pad < 8; ++Pad) {
    // Eight lengths of padding, 0 to 7, move the size of the text through each remainder of 8.
    std::string Text = "pad = \"" + std::string(Pad, '-') + "\"\n";
    // Small values take more room in the tree than in the text: the read
    // needs further blocks.
    for (int I = 0; I < 400; ++I) Text += "v = \"a\" \"b\" " + std::string(I % 3 * 2, '1') + " \"c\"\n";
    vrk_CUtilPtr<vrk_CUtilSnkChunk> FromText = Read(Text);
    vrk_CUtilPtr<vrk_CUtilSnkChunk> FromBinary = ReadAndWipe(Binary(FromText.Get()));
    for (const vrk_CUtilSnkChunk *C : {FromText.Get(), FromBinary.Get()}) {
      for (int I = 0; I < C->GetFieldCnt(); ++I)
        for (int J = 0; J < C->GetFieldAt(I)->GetValCnt(); ++J)
          if (std::string_view S = C->GetFieldAt(I)->GetStrViewAt(J); S.size() == 1) {
            auto At = reinterpret_cast<std::uintptr_t>(S.data());
            ASSERT_EQ(At % alignof(vrk_CUtilSnkVal), 0u) << Pad << " " << I << " " << J;
          }
    }
  }
}
