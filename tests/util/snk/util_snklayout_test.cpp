/*
 * Checks that a tree read from text can be edited and written back with the comments, spacing and
 * spellings of the parts left alone. A text is parsed into a tree, edited through chunk and field
 * calls, written with its layout, and compared byte for byte or read again. Further tests hand the
 * written bytes back to the tree, which then takes its places and layout from them; this needs the
 * write to come first and the tree to stay equal to it in between. The last ones hold chunks,
 * moved fields and undo steps across several saves and the release of their trees, to check that
 * strings outlive the text they came from.
 */
#include "util/snk/util_snklayout.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "util/msg/util_msg.h"
#include "util/snk/util_snkchunk.h"
#include "util/snk/util_snkformat.h"
#include "util/snk/util_snkhistory.h"
#include "util/snk/util_snkwork.h"

namespace {

using Work = vrk_CUtilSnkWork;
using ChunkPtr = vrk_CUtilPtr<vrk_CUtilSnkChunk>;

ChunkPtr Read(const std::string &Text, const char *Path = "/d/f.snk") {
  vrk_CUtilMsgRecorder Rec;
  ChunkPtr Root;
  int Format = 0;
  EXPECT_TRUE(Work::ReadBuffer(&Rec, Path, Text.data(), Text.size(), Format, Root)) << Text;
  return Root;
}

// A refused write is recorded as a failure and gives an empty string, which Save checks for before
// it goes on.
std::string Kept(const vrk_CUtilSnkChunk *Root) {
  std::string Out;
  EXPECT_TRUE(vrk_UtilSnkLayoutWrite(Root, Out));
  return Out;
}

// The two notes differ, so a value that ends up with the bytes of the other shows in a comparison.
const std::string LongA = "the first note of an element, long enough to stand in the text";
const std::string LongB = "the second note of an element, long enough to stand in the text";

// Each step looks a field up by name; a value index of 0 or more then goes down into that chunk,
// while -1 stays at the field. {"objects", 0}, {"pos", -1} ends at the field pos of the first
// element. A missing name gives null, but an index is not checked against the number of values.
vrk_CUtilSnkField *Path(vrk_CUtilSnkChunk *Root, std::initializer_list<std::pair<const char *, int>> Steps) {
  vrk_CUtilSnkChunk *C = Root;
  vrk_CUtilSnkField *F = nullptr;
  for (auto [Name, Val] : Steps) {
    F = C->FindField(Name);
    if (F == nullptr) return nullptr;
    if (Val >= 0) C = F->GetChunkAt(Val);
  }
  return F;
}

// A level as people write it: a comment above all, odd spacing, a trailing
// comment, spellings the writer would not choose, four spaces of indentation.
const std::string Level =
    "%snk 1\n"
    "# The forest level.\n"
    "name   =  \"Forest\"   # shown in the menu\n"
    "ambient = 0.35 0.40 3e-1\n"
    "\n"
    "objects {\n"
    "    kind = \"rock\"\n"
    "    pos = 12.0 0.0 -4.5\n"
    "} {\n"
    "    # the old oak\n"
    "    kind = \"tree\"\n"
    "    pos = 3.0 0.0 8.0\n"
    "} {\n"
    "    kind = \"light\"\n"
    "    color = 1.0 0.95 0.8\n"
    "}\n"
    "\n"
    "# Where the player starts.\n"
    "spawn = 1e3 -0.0 \"x\"\n";

// One row of the table: Edit is applied to the tree read from In, and Out is the exact text
// expected, line endings and byte order mark included. Name becomes part of the test's name, so it
// must be unique and hold just letters, digits and underscores.
struct EditCase {
  const char *Name;
  std::string In;
  std::function<void(vrk_CUtilSnkChunk *)> Edit;
  std::string Out;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EditCase. Without it a failure would print the parameter as raw bytes.
void PrintTo(const EditCase &C, std::ostream *Os) { *Os << C.Name; }

class UtilSnkLayoutEdits : public testing::TestWithParam<EditCase> {};

TEST_P(UtilSnkLayoutEdits, TheSaveChangesOnlyWhatWasEdited) {
  const EditCase &C = GetParam();
  ChunkPtr Root = Read(C.In);
  // Stops here on a failed read, since the edits dereference the root without a check.
  ASSERT_TRUE(Root);
  C.Edit(Root.Get());
  std::string Out = Kept(Root.Get());
  EXPECT_EQ(Out, C.Out);
  // What is written is the edited tree.
  EXPECT_TRUE(Work::IsChunkEqual(Read(Out).Get(), Root.Get()));
}

// Replaces the first occurrence and no later one, so From must be long enough to name a single
// spot in the text. If From is missing the text comes back unchanged.
std::string Replace(std::string S, const std::string &From, const std::string &To) {
  std::size_t At = S.find(From);
  EXPECT_NE(At, std::string::npos) << From;
  if (At != std::string::npos) S.replace(At, From.size(), To);
  return S;
}

// The table below copies this string while it is being initialized. Globals of one source file are
// initialized in the order they are defined, so this has to stay after Level and before EditCases.
const std::string LevelOk = Level;

const EditCase EditCases[] = {
    {"NothingChanged", LevelOk, [](vrk_CUtilSnkChunk *) {}, LevelOk},
    {"NothingChangedCrlfNoFinalNewline", "%snk 1\r\n# c\r\na = 1\r\nb {\r\n\tc = 2\r\n}", [](vrk_CUtilSnkChunk *) {},
     "%snk 1\r\n# c\r\na = 1\r\nb {\r\n\tc = 2\r\n}"},
    {"NothingChangedBomNoHeaderQuotes", "\xEF\xBB\xBF\"odd name\" = \"a\\x41\\t\"  {}  # end",
     [](vrk_CUtilSnkChunk *) {}, "\xEF\xBB\xBF\"odd name\" = \"a\\x41\\t\"  {}  # end"},
    {"ARealChangesOnlyItsOwnCharacters", LevelOk,
     [](vrk_CUtilSnkChunk *R) {
       // Index 2 is the third number of "12.0 0.0 -4.5". The expected text differs in that number
       // alone, although the new one is a character longer.
       Path(R, {{"objects", 0}, {"pos", -1}})->SetRealAt(2, -5.25);
     },
     Replace(LevelOk, "12.0 0.0 -4.5", "12.0 0.0 -5.25")},
    {"AStringKeepsTheTrailingComment", LevelOk, [](vrk_CUtilSnkChunk *R) { R->FindField("name")->SetStrAt(0, "Wood"); },
     Replace(LevelOk, "\"Forest\"", "\"Wood\"")},
    {"AnEqualValueKeepsItsSpelling", LevelOk,
     [](vrk_CUtilSnkChunk *R) {
       // 0.40 is set to 0.4 and 1e3 to 1000.0. Both are the values already held, so the spellings
       // in the file stay, where writing them afresh would change the text.
       R->FindField("ambient")->SetRealAt(1, 0.4);
       R->FindField("spawn")->SetRealAt(0, 1000.0);
     },
     LevelOk},
    {"AnIntegerBecomesAReal", "hp = 10   # full\n", [](vrk_CUtilSnkChunk *R) { R->FindField("hp")->SetRealAt(0, 12); },
     "hp = 12.0   # full\n"},
    {"CrlfStaysOnEditedAndNewLines", "a = 1\r\nb {\r\n  c = 2\r\n}\r\n",
     [](vrk_CUtilSnkChunk *R) {
       // One edit changes a line that exists and the other adds one. The added line has to take
       // both the CRLF ending and the two-space indentation of its neighbour c.
       R->FindField("a")->SetIntAt(0, 5);
       R->FindField("b")->GetChunkAt(0)->AppendField("d")->AppendStr("new");
     },
     "a = 5\r\nb {\r\n  c = 2\r\n  d = \"new\"\r\n}\r\n"},
    {"AFieldAppendedWithoutAFinalNewline", "a = 1", [](vrk_CUtilSnkChunk *R) { R->AppendField("b")->AppendInt(2); },
     "a = 1\nb = 2"},
    {"ANewFieldTakesItsNeighboursSpacing", "x=1\n\t\ty  =  2\n",
     [](vrk_CUtilSnkChunk *R) { R->InsertFieldAt(2, "z")->AppendInt(3); }, "x=1\n\t\ty  =  2\n\t\tz  =  3\n"},
    {"ANewNestedChunkTakesTheFilesIndentation", "a {\n\tb = 1\n}\n",
     [](vrk_CUtilSnkChunk *R) { R->AppendField("c")->AppendChunk(nullptr)->AppendField("d")->AppendInt(4); },
     "a {\n\tb = 1\n}\nc {\n\td = 4\n}\n"},
    {"ADeletedFieldTakesItsCommentAndBlankLine", "a = 1\n\n# about b\nb = 2\n\nc = 3\n",
     [](vrk_CUtilSnkChunk *R) { R->DeleteFieldAt(1); }, "a = 1\n\nc = 3\n"},
    {"DeletingTheFirstFieldKeepsTheHeader", "%snk 1\n\n# about a\na = 1\nb = 2\n",
     [](vrk_CUtilSnkChunk *R) { R->DeleteFieldAt(0); }, "%snk 1\n\nb = 2\n"},
    {"DeletingAFieldKeepsACommentSetApart", "a = 1\n# section\n\nb = 2\nc = 3\n",
     [](vrk_CUtilSnkChunk *R) { R->DeleteFieldAt(1); }, "a = 1\n# section\n\nc = 3\n"},
    {"AMiddleElementDeleted", LevelOk, [](vrk_CUtilSnkChunk *R) { R->FindField("objects")->DeleteValAt(1); },
     Replace(LevelOk,
             "} {\n"
             "    # the old oak\n"
             "    kind = \"tree\"\n"
             "    pos = 3.0 0.0 8.0\n",
             "")},
    {"TheFirstElementDeleted", LevelOk, [](vrk_CUtilSnkChunk *R) { R->FindField("objects")->DeleteValAt(0); },
     Replace(LevelOk,
             "objects {\n"
             "    kind = \"rock\"\n"
             "    pos = 12.0 0.0 -4.5\n"
             "} {\n",
             "objects {\n")},
    {"AnElementCopiedToTheEndTakesItsNeighboursIndentation", LevelOk,
     [](vrk_CUtilSnkChunk *R) {
       // The copy goes after the light, so the closing brace of that element must turn into "} {"
       // and a new closing brace must follow the copy.
       vrk_CUtilSnkField *F = R->FindField("objects");
       F->AppendChunk(Work::CreateChunkCopy(F->GetChunkAt(0)));
     },
     Replace(LevelOk, "    color = 1.0 0.95 0.8\n}\n",
             "    color = 1.0 0.95 0.8\n} {\n    kind = \"rock\"\n    pos = 12.0 0.0 -4.5\n}\n")},
    {"ACopyPastedBeforeItsOriginal", "l {\n  a = 1.50\n}\n",
     [](vrk_CUtilSnkChunk *R) {
       // The copy is written as 1.5 and the original keeps 1.50. A copied chunk is thus spelled by
       // the writer, and the original keeps its own text even though its index moved from 0 to 1.
       vrk_CUtilSnkField *F = R->FindField("l");
       F->InsertChunkAt(0, Work::CreateChunkCopy(F->GetChunkAt(0)));
     },
     "l {\n  a = 1.5\n} {\n  a = 1.50\n}\n"},
    {"ARenamedField", "# c\n  old = 1 # n\n", [](vrk_CUtilSnkChunk *R) { R->FindField("old")->SetName("new name"); },
     "# c\n  \"new name\" = 1 # n\n"},
    {"AValueAppendedAndOneDeleted", "v = 1  2  3\n",
     [](vrk_CUtilSnkChunk *R) {
       // After the delete the field holds 2 and 3, with the two spaces that stood between them.
       // The appended 4 has no spacing of its own and gets a single space, which gives "2  3 4".
       R->FindField("v")->DeleteValAt(0);
       R->FindField("v")->AppendInt(4);
     },
     "v = 2  3 4\n"},
    {"AllValuesDeleted", "v = 1 2 # c\nw {\n  x = 1\n}\n",
     [](vrk_CUtilSnkChunk *R) {
       // A field without values still needs its equals sign. v keeps the one it had along with its
       // comment, while w, which held a chunk and had none, gains one.
       R->FindField("v")->DeleteAllVals();
       R->FindField("w")->DeleteAllVals();
     },
     "v = # c\nw =\n"},
    {"AFieldWithoutValuesGetsOne", "v =   # c\n", [](vrk_CUtilSnkChunk *R) { R->FindField("v")->AppendStr("s"); },
     "v = \"s\"   # c\n"},
    {"AChunkReplacedByANumber", "b {\n  x = 1\n}\n", [](vrk_CUtilSnkChunk *R) { R->FindField("b")->SetIntAt(0, 3); },
     "b = 3\n"},
    {"AnEmptyChunkGainsAField", "  e {}  # c\n",
     [](vrk_CUtilSnkChunk *R) { R->FindField("e")->GetChunkAt(0)->AppendField("k")->AppendInt(1); },
     "  e {\n    k = 1\n  }  # c\n"},
    {"AChunkLosesAllFieldsAndKeepsItsComments", "b {\n  x = 1\n  # last\n}\n",
     [](vrk_CUtilSnkChunk *R) { R->FindField("b")->GetChunkAt(0)->DeleteAllFields(); }, "b {\n  # last\n}\n"},
    {"AFieldAddedToAFileOfOnlyComments", "%snk 1\n# nothing yet",
     [](vrk_CUtilSnkChunk *R) { R->AppendField("a")->AppendInt(1); }, "%snk 1\n# nothing yet\na = 1"},
    {"AFieldAddedToAChunkOfOnlyComments", "b {\n    # to do\n}\n",
     [](vrk_CUtilSnkChunk *R) { R->FindField("b")->GetChunkAt(0)->AppendField("a")->AppendInt(1); },
     "b {\n    # to do\n  a = 1\n}\n"},
    {"AFieldBeforeTheFirstLinesFieldAfterAByteOrderMark",
     "\xEF\xBB\xBF"
     "a = 1\n",
     [](vrk_CUtilSnkChunk *R) { R->InsertFieldAt(0, "b")->AppendInt(2); },
     "\xEF\xBB\xBF"
     "b = 2\na = 1\n"},
    {"TheLastLineDeletedWithoutAFinalNewline", "a = 1\r\nb = 2", [](vrk_CUtilSnkChunk *R) { R->DeleteFieldAt(1); },
     "a = 1"},
    {"FieldsSwapped", "# a\na = 1\n# b\nb = 2\n",
     [](vrk_CUtilSnkChunk *R) {
       // Inserting the copy first makes the fields b, a, b, so the original b is now at index 2,
       // not 1. The expected text shows that a field copied this way brings its comment along.
       R->InsertFieldCopyAt(0, *R->GetFieldAt(1));
       R->DeleteFieldAt(2);
     },
     "# b\nb = 2\n# a\na = 1\n"},
};

// The case name is the suffix of each test, so one row can be run alone, for example as
// Cases/UtilSnkLayoutEdits.TheSaveChangesOnlyWhatWasEdited/ARenamedField.
INSTANTIATE_TEST_SUITE_P(Cases, UtilSnkLayoutEdits, testing::ValuesIn(EditCases),
                         [](const testing::TestParamInfo<EditCase> &I) { return std::string(I.param.Name); });

TEST(UtilSnkLayout, OnlyTheRootOfATextReadHasALayout) {
  std::string Binary;
  ChunkPtr Text = Read("a = 1 # c\n");
  ASSERT_TRUE(Work::WriteBuffer(nullptr, vrk_UtilSnkFormatBinary, Text.Get(), Binary));
  // Starts with other content to show that a refused write empties the output instead of leaving
  // it as it was.
  std::string Out = "old";
  EXPECT_FALSE(vrk_UtilSnkLayoutWrite(Read(Binary).Get(), Out));
  EXPECT_EQ(Out, "");
  ChunkPtr Made = new ("test", __LINE__) vrk_CUtilSnkChunk();
  EXPECT_FALSE(vrk_UtilSnkLayoutWrite(Made.Get(), Out));
  EXPECT_FALSE(vrk_UtilSnkLayoutWrite(nullptr, Out));
  // The chunk of a comes from a text, but the layout belongs to the root of the tree, so asking
  // for a nested chunk is refused.
  ChunkPtr Nested = Read("a {\n  b = 1\n}\n");
  EXPECT_FALSE(vrk_UtilSnkLayoutWrite(Nested->GetFieldAt(0)->GetChunkAt(0), Out));
  // An empty file has nothing to keep: the canonical form starts with the header.
  EXPECT_FALSE(vrk_UtilSnkLayoutWrite(Read("").Get(), Out));
}

TEST(UtilSnkLayout, ATreeTooDeepForTheReadersIsNotHandedOut) {
  ChunkPtr Root = Read("a {}\n");
  vrk_CUtilSnkChunk *C = Root->GetFieldAt(0)->GetChunkAt(0);
  // Each pass hangs an empty chunk under the last and moves C down to it. With the chunk of a,
  // that makes 211 chunks nested below the root, and the write must refuse rather than give out a
  // text that could not be read back.
  for (int I = 0; I < 210; ++I) C = C->AppendField("d")->AppendChunk(nullptr);
  std::string Out;
  EXPECT_FALSE(vrk_UtilSnkLayoutWrite(Root.Get(), Out));
  EXPECT_EQ(Out, "");
}

TEST(UtilSnkLayout, AfterASaveThePlacesNameTheSavedLines) {
  ChunkPtr Root = Read(LevelOk);
  vrk_CUtilSnkField *Objects = Root->FindField("objects");
  // Takes out the old oak, so the light moves to index 1 and the chunk appended below lands at
  // index 2.
  Objects->DeleteValAt(1);
  // Taken from another file: its places name that file until the save.
  ChunkPtr Other = Read("x {\n  y = 1\n}\n", "/d/other.snk");
  Objects->AppendChunk(Work::CreateChunkCopy(Other->GetFieldAt(0)->GetChunkAt(0)));
  Root->InsertFieldAt(0, "made")->AppendInt(1);
  std::string Saved = Kept(Root.Get());
  // Root has not changed since Kept wrote Saved, which is what lets the tree take its places from
  // these bytes.
  ASSERT_TRUE(vrk_UtilSnkLayoutAdopt(Root.Get(), vrk_UtilSnkFormatText, Saved));
  ChunkPtr Back = Read(Saved);
  EXPECT_EQ(Root->FindField("spawn")->GetInfo(), Back->FindField("spawn")->GetInfo());
  EXPECT_EQ(Root->FindField("made")->GetInfo(), "/d/f.snk:2:1");
  // Inserting a field moved the others.
  vrk_CUtilSnkChunk *Pasted = Root->FindField("objects")->GetChunkAt(2);
  EXPECT_EQ(Pasted->GetInfo(), Back->FindField("objects")->GetChunkAt(2)->GetInfo());
  EXPECT_EQ(Pasted->GetEndInfo(), Back->FindField("objects")->GetChunkAt(2)->GetEndInfo());
  EXPECT_EQ(Pasted->GetFieldAt(0)->GetInfo(), Back->FindField("objects")->GetChunkAt(2)->GetFieldAt(0)->GetInfo());
  EXPECT_TRUE(Work::ChunkHasInfo(Pasted, Pasted->GetFieldAt(0)->GetInfo()));
  // The next save keeps the layout just saved.
  EXPECT_EQ(Kept(Root.Get()), Saved);
  Root->FindField("made")->SetIntAt(0, 2);
  // The new field took the spacing of its neighbour name, three spaces before the equals sign and
  // two after. That spacing is now part of the adopted layout and stays when the value changes.
  EXPECT_EQ(Kept(Root.Get()), Replace(Saved, "made   =  1", "made   =  2"));
}

// A tree changed between the write and the save that takes its text is
// not what the text holds: the save leaves its places and layout alone,
// whatever the change and wherever it is.
TEST(UtilSnkLayout, ATreeChangedAfterItsWriteDoesNotTakeTheWrittenText) {
  const std::string Text = "name = \"level\"\nobjects {\n  kind = \"rock\"\n  note = \"" + LongA + "\"\n}\n";
  struct Case {
    const char *What;
    // True if the tree still equals what was written after Change, in which case the saved text
    // must be accepted.
    bool Same;
    std::function<void(vrk_CUtilSnkChunk *)> Change;
  } Cases[] = {
      {"nothing", true, [](vrk_CUtilSnkChunk *) {}},
      {"a nested string", false,
       [](vrk_CUtilSnkChunk *R) { R->FindField("objects")->GetChunkAt(0)->FindField("kind")->SetStrAt(0, "tree"); }},
      {"a long string set to a copy of its bytes", true,
       [](vrk_CUtilSnkChunk *R) {
         vrk_CUtilSnkField *F = R->FindField("objects")->GetChunkAt(0)->FindField("note");
         // The same bytes at another address must count as no change. The temporary string also
         // keeps the new value apart from the storage that is being set.
         F->SetStrAt(0, std::string(F->GetStrViewAt(0)));
       }},
      {"a field added", false, [](vrk_CUtilSnkChunk *R) { R->AppendField("more")->AppendInt(1); }},
      {"a field renamed", false, [](vrk_CUtilSnkChunk *R) { R->FindField("name")->SetName("title"); }},
      {"a nested field deleted", false,
       [](vrk_CUtilSnkChunk *R) { R->FindField("objects")->GetChunkAt(0)->DeleteFieldAt(0); }},
      {"a chunk put in the place of another", false,
       [](vrk_CUtilSnkChunk *R) { R->FindField("objects")->SetChunkAt(0, Read("kind = \"rock\"\n")); }},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.What);
    ChunkPtr Root = Read(Text);
    // A field made in code has no place until a save is adopted, so its place tells afterwards
    // whether the adoption happened.
    Root->AppendField("made")->AppendInt(1);
    std::string Saved = Kept(Root.Get());
    C.Change(Root.Get());
    EXPECT_EQ(vrk_UtilSnkLayoutAdopt(Root.Get(), vrk_UtilSnkFormatText, Saved), C.Same);
    EXPECT_EQ(Root->FindField("made")->GetInfo(), C.Same ? "/d/f.snk:6:1" : "");
  }
}

// A tree released after its write, and another read in its place: the
// save of the other does not take the first one's text (the allocator may
// well give the new root the address of the old).
TEST(UtilSnkLayout, ATreeReadAfterAnotherWasWrittenAndReleasedDoesNotTakeItsText) {
  // Repeated to give the allocator more chances to reuse the address of the first root.
  for (int I = 0; I < 4; ++I) {
    ChunkPtr First = Read("a = 1\nb {\n  c = 2\n}\n");
    std::string Saved = Kept(First.Get());
    // Has to come before the second read, or the old address could not be given out again.
    First = nullptr;
    ChunkPtr Second = Read("a = 1\nb = 2\nc = 3\n");
    EXPECT_FALSE(vrk_UtilSnkLayoutAdopt(Second.Get(), vrk_UtilSnkFormatText, Saved));
    // The place from its own read is kept. In the text of the first tree c stands at 3:3, so a
    // wrong adoption would show in the column.
    EXPECT_EQ(Second->FindField("c")->GetInfo(), "/d/f.snk:3:1");
  }
}

TEST(UtilSnkLayout, ABinarySaveLeavesNoLayoutAndBytesThatDifferChangeNothing) {
  ChunkPtr Root = Read("a = 1 # c\n");
  std::string Binary;
  ASSERT_TRUE(Work::WriteBuffer(nullptr, vrk_UtilSnkFormatBinary, Root.Get(), Binary));
  // Neither other text nor binary bytes offered as text are accepted, and the two checks after
  // them show that a refusal leaves layout and places untouched.
  EXPECT_FALSE(vrk_UtilSnkLayoutAdopt(Root.Get(), vrk_UtilSnkFormatText, "a = 2\n"));
  EXPECT_FALSE(vrk_UtilSnkLayoutAdopt(Root.Get(), vrk_UtilSnkFormatText, Binary));
  EXPECT_EQ(Kept(Root.Get()), "a = 1 # c\n");
  EXPECT_EQ(Root->GetFieldAt(0)->GetInfo(), "/d/f.snk:1:1");
  ASSERT_TRUE(vrk_UtilSnkLayoutAdopt(Root.Get(), vrk_UtilSnkFormatBinary, Binary));
  EXPECT_EQ(Root->GetFieldAt(0)->GetLine(), 0u);
  std::string Out;
  EXPECT_FALSE(vrk_UtilSnkLayoutWrite(Root.Get(), Out));
  ChunkPtr Made = new ("test", __LINE__) vrk_CUtilSnkChunk();
  EXPECT_FALSE(vrk_UtilSnkLayoutAdopt(Made.Get(), vrk_UtilSnkFormatText, ""));
}

// The strings a read takes from its text stay with its chunks however often
// the tree is saved and whatever holds them.
TEST(UtilSnkLayout, ChunksHeldThroughSavesKeepTheStringsOfTheTextTheyWereReadFrom) {
  const std::string Note = "a note long enough to stand in the text itself";
  std::string Text = "name = \"the level with a long name\"\nobjects {\n  note = \"" + Note + "\"\n  tags = \"" + Note +
                     " too\" \"short\"\n}\n";
  ChunkPtr Root = Read(Text);
  // Overwrites the source at the same length, so a chunk still pointing into this buffer would
  // read X characters instead of its strings.
  Text.assign(Text.size(), 'X');
  // Held apart, as the undo history or the clipboard holds a chunk.
  ChunkPtr Held = Root->FindField("objects")->GetChunkAt(0);
  // The field moved out has to keep its string without its chunk, through both saves and the
  // release of the tree.
  vrk_CUtilSnkField Moved(std::move(*Root->FindField("name")));
  // Two rounds, so that the text taken from the first save is itself replaced by that of the
  // second.
  for (const char *Made : {"first", "second"}) {
    Root->AppendField(Made)->AppendStr("a value set in code before the save");
    std::string Saved = Kept(Root.Get());
    Work::AdoptSaved(Root.Get(), vrk_UtilSnkFormatText, std::move(Saved));
    // "/d/f.snk:" is nine characters long. The check is that the new field has a place in the
    // file, whatever its line.
    EXPECT_EQ(Root->FindField(Made)->GetInfo().Std().substr(0, 9), "/d/f.snk:");
  }
  // Empties the list and then drops the root, so that Held and Moved no longer have the tree to
  // lean on.
  Root->FindField("objects")->DeleteAllVals();
  Root = nullptr;
  EXPECT_EQ(Held->FindField("note")->GetStrViewAt(0), Note);
  EXPECT_EQ(Held->FindField("tags")->GetStrViewAt(0), Note + " too");
  EXPECT_EQ(Held->FindField("tags")->GetStrViewAt(1), "short");
  EXPECT_EQ(Moved.GetStrViewAt(0), "the level with a long name");
  EXPECT_EQ(Work::CreateChunkCopy(Held.Get())->FindField("note")->GetStrViewAt(0), Note);
}

// Saves Root as the file node does: written with its layout, then the
// places and the layout of the saved text taken.
void Save(vrk_CUtilSnkChunk *Root) {
  std::string Saved = Kept(Root);
  // A fatal assertion returns from this function alone and the calling test runs on. It also needs
  // the function to return void.
  ASSERT_FALSE(Saved.empty());
  Work::AdoptSaved(Root, vrk_UtilSnkFormatText, std::move(Saved));
}

// Gives three elements whose first string carries the tag and the index, so each can be told from
// the others and from those of another file. The number 3 at the end of each note adds a value
// that is not a string.
std::string Elems(const char *Tag) {
  std::string Out = "objects {\n";
  for (int I = 0; I < 3; ++I)
    Out += std::string(I == 0 ? "" : "} {\n") + "  note = \"" + Tag + std::to_string(I) + " " + LongA + "\" \"" +
           LongB + "\" 3\n";
  return Out + "}\n";
}

// Joins the strings of the field note, each followed by a semicolon, and passes over values of
// other types. A chunk without that field gives an empty string.
std::string Notes(const vrk_CUtilSnkChunk *C) {
  std::string Out;
  const vrk_CUtilSnkField *F = C->FindField("note");
  for (int I = 0; F != nullptr && I < F->GetValCnt(); ++I)
    if (F->GetValType(I) == vrk_UtilSnkValStr) Out += std::string(F->GetStrViewAt(I)) + ";";
  return Out;
}

std::string Note(const char *Tag, int I) {
  return std::string(Tag) + std::to_string(I) + " " + LongA + ";" + LongB + ";";
}

// An undo history keeps the elements a delete took and the elements a paste
// brought (a copy from the clipboard, the root of another file): undone
// after saves and after the tree and the other file are gone, they keep
// their strings.
TEST(UtilSnkLayout, TheHistoryKeepsTheStringsOfItsElementsThroughSavesAndReleases) {
  vrk_CUtilSnkHistory History;
  ChunkPtr Root = Read(Elems("a"));
  ChunkPtr Copy = Work::CreateChunkCopy(Root->FindField("objects")->GetChunkAt(2));
  {
    vrk_CUtilSnkField *List = Root->FindField("objects");
    vrk_CUtilPtrArray<vrk_CUtilSnkChunk> Removed;
    // The element must be held here before the list lets go of it, so that it is still alive when
    // the history records it.
    Removed.InsertBack(ChunkPtr(List->GetChunkAt(1)));
    List->DeleteValAt(1);
    History.RecordSplice("Delete", Root.Get(), "objects", 1, Removed, {});
  }
  Save(Root.Get());
  {
    ChunkPtr Other = Read(Elems("b"), "/d/other.snk");
    vrk_CUtilSnkField *List = Root->FindField("objects");
    vrk_CUtilPtrArray<vrk_CUtilSnkChunk> Inserted;
    Inserted.InsertBack(ChunkPtr(List->InsertChunkAt(0, Copy)));
    // The element itself goes in, not a copy, so it has to outlive Other, which is released at the
    // end of this block. The list is now a2, b1, a0, a2.
    Inserted.InsertBack(ChunkPtr(List->InsertChunkAt(1, Other->FindField("objects")->GetChunkAt(1))));
    History.RecordSplice("Paste", Root.Get(), "objects", 0, {}, Inserted);
  }
  Copy = nullptr;
  Save(Root.Get());
  Save(Root.Get());
  EXPECT_EQ(Notes(Root->FindField("objects")->GetChunkAt(0)), Note("a", 2));
  EXPECT_EQ(Notes(Root->FindField("objects")->GetChunkAt(1)), Note("b", 1));
  EXPECT_EQ(Notes(Root->FindField("objects")->GetChunkAt(2)), Note("a", 0));
  // The first undo takes the paste back, leaving a0, a2; the second returns the deleted element,
  // giving a0, a1, a2.
  ASSERT_TRUE(History.Undo());
  ASSERT_TRUE(History.Undo());
  EXPECT_EQ(Notes(Root->FindField("objects")->GetChunkAt(1)), Note("a", 1));
  // Saves stand between the undo and redo steps too, so the steps must still fit a tree whose text
  // was replaced meanwhile.
  Save(Root.Get());
  ASSERT_TRUE(History.Redo());
  Save(Root.Get());
  ASSERT_TRUE(History.Redo());
  // The tree goes, as when its file is closed: the history holds its root.
  vrk_CUtilSnkChunk *Held = Root.Get();
  Root = nullptr;
  // Works through the raw pointer's tree, which the steps alone keep alive. The list goes back to
  // a0, a1, a2, and the two redos then bring b1 to index 1 again.
  ASSERT_TRUE(History.Undo());
  ASSERT_TRUE(History.Undo());
  vrk_CUtilSnkField *List = Held->FindField("objects");
  ASSERT_EQ(List->GetValCnt(), 3);
  for (int I = 0; I < 3; ++I) EXPECT_EQ(Notes(List->GetChunkAt(I)), Note("a", I));
  ASSERT_TRUE(History.Redo());
  ASSERT_TRUE(History.Redo());
  EXPECT_EQ(Notes(Held->FindField("objects")->GetChunkAt(1)), Note("b", 1));
}

// A chunk of one file put into the tree of another keeps its origin; the
// save of that tree gives its fields places in the saved file. A field
// moved out of it afterwards keeps its strings once both trees are gone.
TEST(UtilSnkLayout, AFieldMovedOutOfAChunkFromAnotherFileKeepsItsValuesAfterTheSave) {
  ChunkPtr From = Read(Elems("a"), "/d/from.snk");
  ChunkPtr Into = Read("name = \"the level the chunk goes into\"\n");
  ChunkPtr Elem(From->FindField("objects")->GetChunkAt(1));
  // Both trees share this chunk, as it is not copied. Its strings come from the text of From,
  // which is released on the next line.
  Into->AppendField("moved")->AppendChunk(Elem);
  From = nullptr;
  Save(Into.Get());
  // The save replaced the place in from.snk by one in the saved file, though the strings were read
  // from the other text.
  EXPECT_EQ(Elem->FindField("note")->GetInfo().Std().substr(0, 9), "/d/f.snk:");
  // Moved before both trees and the chunk are released, so the field has to keep its strings alive
  // without its former owner.
  vrk_CUtilSnkField Moved(std::move(*Elem->FindField("note")));
  Into = nullptr;
  Elem = nullptr;
  EXPECT_EQ(Moved.GetValCnt(), 3);
  EXPECT_EQ(Moved.GetStrViewAt(0), "a1 " + LongA);
  EXPECT_EQ(Moved.GetStrViewAt(1), LongB);
  EXPECT_EQ(Moved.GetIntAt(2), 3);
}

// A value changed to another of the same length is written as it is now,
// whether it is short, stands in the kept text or was written with escapes;
// one set again to the same bytes keeps how it was written.
TEST(UtilSnkLayout, AStringChangedToOneOfTheSameLengthIsSavedAsItIsNow) {
  const std::string Text = "short = \"abc\"\nlong = \"" + LongA + "\"\nesc = \"a \\\"quoted\\\" word, long enough\"\n";
  struct Case {
    const char *Field;
    std::string Now;
    // A piece that the saved text must contain. In the last case it is the whole text, as setting
    // the same bytes changes nothing.
    std::string Written;
  } Cases[] = {
      {"short", "xyz", "short = \"xyz\"\n"},
      {"long", "X" + LongA.substr(1), "long = \"X" + LongA.substr(1) + "\"\n"},
      {"esc", "a \"quoted\" word, long enouGH", "esc = \"a \\\"quoted\\\" word, long enouGH\"\n"},
      {"long", LongA, Text},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Field);
    ChunkPtr Root = Read(Text);
    // The new value is as long as the old one, so comparing lengths would miss the change. In esc
    // just the last two letters differ, after quotes that take two characters each in the text.
    Root->FindField(C.Field)->SetStrAt(0, C.Now);
    std::string Saved = Kept(Root.Get());
    EXPECT_NE(Saved.find(C.Written), std::string::npos) << Saved;
    // Once the saved text is adopted, the field must still give the new value and not the bytes of
    // the text read first.
    Save(Root.Get());
    EXPECT_EQ(Root->FindField(C.Field)->GetStrViewAt(0), C.Now);
  }
}

}  // namespace
