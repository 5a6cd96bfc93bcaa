/*
 * Runs the tool's get and set commands as a child process on one shared level text, then checks
 * the exit code, what was printed and the bytes left in the file. The suites pair a case struct
 * with a table of values, and the fixture base gives the tests a temporary folder to put the level
 * in. Expected files are made by editing the level text in memory, so a change to Level has to be
 * matched in the tables.
 */
#include "tool/snk/tool_snk_path.h"

#include <gtest/gtest.h>

#include "tool/snk/tool_snk_run.h"

namespace {

// A level in the canonical layout: a save changes only what was edited.
const std::string Level =
    "%snk 1\n"
    "name = \"Forest\"\n"
    "ambient = 0.35 0.4 0.3\n"
    "spawn {\n"
    "  pos = 1.0 2.0 3.0\n"
    "}\n"
    "objects {\n"
    "  kind = \"rock\"\n"
    "  name = \"boulder_01\"\n"
    "  pos = 12.0 0.0 -4.5\n"
    "  scale = 1.5\n"
    "} {\n"
    "  kind = \"tree\"\n"
    "  name = \"oak_01\"\n"
    "  height = 7\n"
    "}\n"
    "\"3\" = \"a field named by a number\"\n"
    "empty =\n";

// Out is the whole of standard output, with the final line end. Name becomes the test's suffix,
// where gtest takes letters, digits and underscores.
struct GetCase {
  const char *Name;
  const char *Path;
  std::string Out;
};

// gtest builds a new object for each case and form of run, so the folder held by the fixture base
// is not shared between cases.
class ToolSnkPathGet : public ::testing::TestWithParam<GetCase>, protected vrk_CToolSnkFixture {};

TEST_P(ToolSnkPathGet, PrintsTheValuesInTheTextForm) {
  // One expected text serves both forms, so the binary form has to keep the kind of a number: 1.0
  // must not come back as 1, nor 7 as 7.0.
  for (bool Binary : {false, true}) {
    std::string F = Binary ? PutBinary("a.bin", Level) : Put("a.lvl", Level);
    vrk_CToolSnkRunResult R = vrk_ToolSnkRun({"get", F, GetParam().Path});
    EXPECT_EQ(R.Code, 0) << R.Err;
    EXPECT_EQ(R.Out, GetParam().Out) << (Binary ? "binary" : "text");
    EXPECT_EQ(R.Err, "");
  }
}

// A path alternates between field names and indexes from 0. In objects/0/pos/2 the 0 picks the
// rock, pos its field and 2 the third value, -4.5. Without an index the first chunk is entered, so
// objects/scale gives the rock's 1.5. At the top there is nothing to index, so 3 is taken as a
// field name. A field without values still prints its line end.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolSnkPathGet,
    ::testing::Values(GetCase{"string", "name", "\"Forest\"\n"}, GetCase{"several_values", "ambient", "0.35 0.4 0.3\n"},
                      GetCase{"through_the_first_chunk", "spawn/pos", "1.0 2.0 3.0\n"},
                      GetCase{"element_by_index", "objects/1/height", "7\n"},
                      GetCase{"first_element_without_index", "objects/scale", "1.5\n"},
                      GetCase{"one_of_several_values", "objects/0/pos/2", "-4.5\n"},
                      GetCase{"a_whole_element", "objects/1",
                              "{\n  kind = \"tree\"\n  name = \"oak_01\"\n  height = 7\n}\n"},
                      GetCase{"number_as_a_name_at_the_top", "3", "\"a field named by a number\"\n"},
                      GetCase{"field_without_values", "empty", "\n"}),
    [](const auto &Info) { return std::string(Info.param.Name); });

// Why is the part after the colon; the test adds the full stop and the line end.
struct MissingCase {
  const char *Name;
  const char *Path;
  const char *Why;
};

class ToolSnkPathMissing : public ::testing::TestWithParam<MissingCase>, protected vrk_CToolSnkFixture {};

// get answers 1 (not there); set answers 2 and leaves the file alone.
TEST_P(ToolSnkPathMissing, IsReportedWithWhatIsMissing) {
  std::string F = Put("a.lvl", Level);
  // The message starts with the file's path, which depends on the temporary folder, so the
  // expected text is put together at run time.
  std::string Err = F + ": The path \"" + GetParam().Path + "\" is not in the file: " + GetParam().Why + ".\n";
  vrk_CToolSnkRunResult R = vrk_ToolSnkRun({"get", F, GetParam().Path});
  EXPECT_EQ(R.Code, 1);
  EXPECT_EQ(R.Out, "");
  EXPECT_EQ(R.Err, Err);
  // The path goes one step deeper because set adds a missing last field: "title" alone would
  // succeed, while "title/deeper" has to pass through something that is not there.
  R = vrk_ToolSnkRun({"set", F, std::string(GetParam().Path) + "/deeper", "1"});
  EXPECT_EQ(R.Code, 2);
  EXPECT_EQ(Get("a.lvl"), Level);
}

// The reason names the path up to the step that fails. For objects/2/scale that is "objects" with
// its 2 values (indexes 0 and 1), and scale is not reached.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolSnkPathMissing,
    ::testing::Values(MissingCase{"top_field", "title", "\"title\" is missing"},
                      MissingCase{"inside_an_element", "objects/1/scale", "\"objects/1/scale\" is missing"},
                      MissingCase{"element_past_the_end", "objects/2/scale", "\"objects\" has 2 values"},
                      MissingCase{"value_past_the_end", "objects/0/pos/3", "\"objects/0/pos\" has 3 values"},
                      MissingCase{"through_a_value", "name/x", "\"name\" is not a chunk"},
                      MissingCase{"through_no_values", "empty/x", "\"empty\" is not a chunk"},
                      MissingCase{"empty_name", "objects//scale", "it has an empty name in it"}),
    [](const auto &Info) { return std::string(Info.param.Name); });

struct SetCase {
  const char *Name;
  const char *Path;
  const char *Value;
  // The file as saved: Level with OldLine replaced by NewLine (OldLine ""
  // appends NewLine after AfterLine).
  const char *OldLine;
  const char *NewLine;
};

class ToolSnkPathSet : public ::testing::TestWithParam<SetCase>, protected vrk_CToolSnkFixture {};

// set goes through the editor's read-edit-write path and changes no line
// but the value's own.
TEST_P(ToolSnkPathSet, ChangesOnlyTheValuesLine) {
  // The level is put in the canonical layout, so the whole file can be compared with an edited
  // copy of Level.
  std::string F = Put("a.lvl", Level);
  vrk_CToolSnkRunResult R = vrk_ToolSnkRun({"set", F, GetParam().Path, GetParam().Value});
  ASSERT_EQ(R.Code, 0) << R.Err;
  EXPECT_EQ(R.Out + R.Err, "");
  std::string Want = Level;
  // The search takes the first match, so an OldLine must not also occur earlier in the level.
  // Leading spaces and the line end belong to it, so a whole line is swapped.
  std::size_t At = Want.find(GetParam().OldLine);
  // Stops a case whose OldLine is not in the level; replace would throw on that position.
  ASSERT_NE(At, std::string::npos);
  Want.replace(At, std::string(GetParam().OldLine).size(), GetParam().NewLine);
  EXPECT_EQ(Get("a.lvl"), Want);
  // What get gives back is what set was given.
  R = vrk_ToolSnkRun({"get", F, GetParam().Path});
  // This holds only for values written as get prints them, so a case needs "2.0" and not "2.00".
  // The empty value comes back as a bare line end.
  EXPECT_EQ(R.Out, std::string(GetParam().Value) + "\n");
}

// The same edits on a file written by hand (comments, blank lines, a
// comment inside an element): every byte but the value's own stays.
TEST_P(ToolSnkPathSet, ChangesOnlyTheValuesCharactersInAHandWrittenFile) {
  std::string Written = Level;
  // The three searches run on the text as changed so far. That works because no inserted comment
  // holds a text searched for later, nor an OldLine of the table.
  Written.insert(Written.find("name = \"Forest\""), "# written by hand\n\n");
  Written.insert(Written.find("objects {"), "\n# what stands in the forest\n");
  Written.insert(Written.find("  kind = \"rock\""), "  # the big one\n");
  std::string F = Put("a.lvl", Written);
  vrk_CToolSnkRunResult R = vrk_ToolSnkRun({"set", F, GetParam().Path, GetParam().Value});
  ASSERT_EQ(R.Code, 0) << R.Err;
  std::string Want = Written;
  std::size_t At = Want.find(GetParam().OldLine);
  ASSERT_NE(At, std::string::npos);
  Want.replace(At, std::string(GetParam().OldLine).size(), GetParam().NewLine);
  // The whole file is compared, so a save that dropped a comment or a blank line, or laid out the
  // other lines anew, would fail here.
  EXPECT_EQ(Get("a.lvl"), Want);
}

// A new field is written as a change of the line before it: OldLine is that line, and NewLine
// repeats it and adds the new one. So note lands after height, the last field of objects/1, and
// title after empty, the last field at the top. The values may change in number and type, since a
// path without a final index names the whole list.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolSnkPathSet,
    ::testing::Values(
        SetCase{"real", "objects/0/scale", "2.0", "  scale = 1.5\n", "  scale = 2.0\n"},
        SetCase{"int", "objects/1/height", "-12", "  height = 7\n", "  height = -12\n"},
        SetCase{"one_of_several", "objects/0/pos/1", "0.25", "  pos = 12.0 0.0 -4.5\n", "  pos = 12.0 0.25 -4.5\n"},
        SetCase{"all_values_fewer", "ambient", "1.0 0.5", "ambient = 0.35 0.4 0.3\n", "ambient = 1.0 0.5\n"},
        SetCase{"all_values_more", "spawn/pos", "1.0 2.0 3.0 4.0", "  pos = 1.0 2.0 3.0\n",
                "  pos = 1.0 2.0 3.0 4.0\n"},
        SetCase{"type_changes", "objects/0/scale", "\"big\"", "  scale = 1.5\n", "  scale = \"big\"\n"},
        SetCase{"string_with_escapes", "name", "\"The \\\"old\\\" wood\\n\"", "name = \"Forest\"\n",
                "name = \"The \\\"old\\\" wood\\n\"\n"},
        SetCase{"values_to_none", "ambient", "", "ambient = 0.35 0.4 0.3\n", "ambient =\n"},
        SetCase{"none_to_values", "empty", "1 2", "empty =\n", "empty = 1 2\n"},
        SetCase{"new_field_at_the_end_of_its_chunk", "objects/1/note", "\"new\"", "  height = 7\n",
                "  height = 7\n  note = \"new\"\n"},
        SetCase{"new_top_field", "title", "\"Quarry\"", "empty =\n", "empty =\ntitle = \"Quarry\"\n"},
        SetCase{"new_field_without_values", "marker", "", "empty =\n", "empty =\nmarker =\n"}),
    [](const auto &Info) { return std::string(Info.param.Name); });

class ToolSnkPath : public ::testing::Test, protected vrk_CToolSnkFixture {};

// Nothing to change, nothing saved: a hand-written file keeps every byte.
TEST_F(ToolSnkPath, SetToTheSameValueLeavesTheFile) {
  // 1.50 in the file and 1.5 in the command are the same number, so the comparison must be of
  // values and not of characters. The CR LF line ends, odd spacing and comments would give away a
  // rewrite.
  const std::string Written = "%snk 1\r\n# keep me\r\n   scale   =  1.50  # and me\r\n";
  std::string F = Put("a.lvl", Written);
  vrk_CToolSnkRunResult R = vrk_ToolSnkRun({"set", F, "scale", "1.5"});
  EXPECT_EQ(R.Code, 0) << R.Err;
  EXPECT_EQ(Get("a.lvl"), Written);
}

TEST_F(ToolSnkPath, SetKeepsTheBinaryForm) {
  std::string F = PutBinary("a.bin", Level);
  ASSERT_EQ(vrk_ToolSnkRun({"set", F, "objects/1/height", "9"}).Code, 0);
  std::string Want = Level;
  // 10 is the length of "height = 7". The expected bytes come from writing the edited text afresh,
  // so set must give the same bytes as that.
  Want.replace(Want.find("height = 7"), 10, "height = 9");
  EXPECT_EQ(Get("a.bin"), BinaryOf(Want));
}

// A value that does not parse is reported under the program's name; a value that parses but does
// not fit the path is reported under the file's.
struct BadValueCase {
  const char *Name;
  const char *Path;
  const char *Value;
  // After "korvex_snk: ", or after the file's path when OnFile.
  bool OnFile;
  // Without the prefix and the final line end, which the test adds.
  const char *Err;
};

class ToolSnkPathBadValue : public ::testing::TestWithParam<BadValueCase>, protected vrk_CToolSnkFixture {};

TEST_P(ToolSnkPathBadValue, IsAnErrorAndChangesNothing) {
  std::string F = Put("a.lvl", Level);
  vrk_CToolSnkRunResult R = vrk_ToolSnkRun({"set", F, GetParam().Path, GetParam().Value});
  EXPECT_EQ(R.Code, 2);
  EXPECT_EQ(R.Out, "");
  EXPECT_EQ(R.Err, (GetParam().OnFile ? F : std::string("korvex_snk")) + ": " + GetParam().Err + "\n");
  EXPECT_EQ(Get("a.lvl"), Level);
}

// The line end case would add a second field, other, if its text went into the file as given. In
// the last case the final 1 names a single value, so two are refused, whereas spawn/pos without an
// index takes four in the set cases.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolSnkPathBadValue,
    ::testing::Values(
        BadValueCase{"bare_word", "name", "Quarry", false,
                     "The value \"Quarry\" is not in the text form: a value is expected here (a string, number or "
                     "chunk); a string is written in double quotes."},
        BadValueCase{"string_not_closed", "name", "\"Quarry", false,
                     "The value \"\"Quarry\" is not in the text form: the string is not closed on its line."},
        BadValueCase{"line_end", "name", "\"a\"\nother = 1", false,
                     "The value \"\"a\"\nother = 1\" is not in the text form: it holds a line end."},
        BadValueCase{"chunk_not_closed", "name", "{", false,
                     "The value \"{\" is not in the text form: this chunk is not closed before the end of the file."},
        BadValueCase{"several_for_one", "objects/0/pos/1", "1.0 2.0", true,
                     "The path \"objects/0/pos/1\" names one value; \"1.0 2.0\" is 2 values."}),
    [](const auto &Info) { return std::string(Info.param.Name); });

}  // namespace
