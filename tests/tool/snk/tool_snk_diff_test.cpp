/*
 * Compares pairs of small levels with the diff command and checks the lines it prints, one table
 * entry for each pair. Most entries take Level as A and an edited copy of it, made by With, as B.
 * A single parameterised test writes both files, runs the command in three mixes of text and
 * binary, and derives the expected exit code from the expected output. The strings are built
 * before main in the order they stand here, so Objects must stay above Level and Level above
 * DiffCases.
 */
#include "tool/snk/tool_snk_diff.h"

#include <gtest/gtest.h>

#include "tool/snk/tool_snk_run.h"

namespace {

// The paths in DiffCases count these elements from 0: boulder_01 is objects/0, oak_01 is objects/1
// and pine_01 is objects/2. Reordering them changes the expected output of many cases.
const std::string Objects =
    "objects {\n"
    "  kind = \"rock\"\n"
    "  name = \"boulder_01\"\n"
    "  scale = 1.5\n"
    "} {\n"
    "  kind = \"tree\"\n"
    "  name = \"oak_01\"\n"
    "} {\n"
    "  kind = \"tree\"\n"
    "  name = \"pine_01\"\n"
    "}\n";

// Replaces the first match only, in a copy. A missing Old throws instead of handing back the text
// unchanged; as the table is built before main, that stops the program before a test runs.
std::string With(std::string Text, const std::string &Old, const std::string &New) {
  std::size_t At = Text.find(Old);
  if (At == std::string::npos) throw std::runtime_error("not in the fixture: " + Old);
  return Text.replace(At, Old.size(), New);
}

struct DiffCase {
  const char *Name;
  std::string A;
  std::string B;
  // All of stdout. Empty stands for equal trees, and the test then expects exit code 0 instead of
  // 1.
  std::string Out;
};

const std::string Level = "%snk 1\nname = \"Forest\"\nambient = 0.35 0.4 0.3\n" + Objects;

// A removed item is named by its place in A, an added or changed one by its place in B. A repeated
// field name gets an index, so tag[1] is the second tag, and a value beside others gets its
// position: in "v = {} 3" the chunk is v/0 and the 3 is v/1. In fields_reordered_twice, a, c and d
// keep their order between the two files, so only b and e count as moved.
const DiffCase DiffCases[] = {
    {"same_tree_other_layout", Level,
     "# a comment\r\nname   = \"Forest\"\r\nambient = 0.350 4e-1 0.3\r\nobjects {\r\n      kind = \"rock\"\r\n name = "
     "\"boulder_01\"\r\n scale = 1.50\r\n} {\r\n kind = \"tree\"\r\n name = \"oak_01\"\r\n} {\r\n kind = \"tree\"\r\n "
     "name = \"pine_01\"\r\n}",
     ""},
    {"one_value", Level, With(Level, "scale = 1.5", "scale = 2.0"), "changed objects/0/scale: 1.5 -> 2.0\n"},
    {"several_values", Level, With(Level, "0.35 0.4 0.3", "0.35 0.5"), "changed ambient: 0.35 0.4 0.3 -> 0.35 0.5\n"},
    {"type", Level, With(Level, "scale = 1.5", "scale = 1"), "changed objects/0/scale: 1.5 -> 1\n"},
    {"field_added_and_removed", Level, With(Level, "ambient = 0.35 0.4 0.3\n", "title = \"Woods\"\n"),
     "removed ambient: 0.35 0.4 0.3\nadded title: \"Woods\"\n"},
    {"field_inside_an_element", Level, With(Level, "  scale = 1.5\n", ""), "removed objects/0/scale: 1.5\n"},
    {"element_added_by_name", Level,
     With(Level, "} {\n  kind = \"tree\"\n  name = \"pine_01\"",
          "} {\n  kind = \"light\"\n  name = \"sun\"\n} {\n  kind = \"tree\"\n  name = \"pine_01\""),
     "added objects/2: {\n  kind = \"light\"\n  name = \"sun\"\n}\n"},
    {"element_removed_by_name", Level, With(Level, "} {\n  kind = \"tree\"\n  name = \"oak_01\"\n", ""),
     "removed objects/1: {\n  kind = \"tree\"\n  name = \"oak_01\"\n}\n"},
    // Matched by name, the rock's change is named where it stands in B.
    {"element_moved_and_changed", Level,
     "%snk 1\nname = \"Forest\"\nambient = 0.35 0.4 0.3\nobjects {\n  kind = \"tree\"\n  name = \"oak_01\"\n} {\n  "
     "kind = \"tree\"\n  name = \"pine_01\"\n} {\n  kind = \"rock\"\n  name = \"boulder_01\"\n  scale = 3.0\n}\n",
     "changed objects/2/scale: 1.5 -> 3.0\nmoved objects/0 -> objects/2 (\"boulder_01\")\n"},
    // Without names, elements are matched by position.
    {"elements_by_position", "%snk 1\npath {\n  x = 1\n} {\n  x = 2\n}\n",
     "%snk 1\npath {\n  x = 1\n} {\n  x = 3\n} {\n  x = 4\n}\n",
     "changed path/1/x: 2 -> 3\nadded path/2: {\n  x = 4\n}\n"},
    {"repeated_names", "%snk 1\ntag = \"a\"\ntag = \"b\"\n", "%snk 1\ntag = \"a\"\ntag = \"c\"\ntag = \"d\"\n",
     "changed tag[1]: \"b\" -> \"c\"\nadded tag[2]: \"d\"\n"},
    {"fields_reordered", "%snk 1\na = 1\nb = 2\nc = 3\n", "%snk 1\nb = 2\nc = 3\na = 1\n", "moved a (field 0 -> 2)\n"},
    // The fewest moves that explain the new order are reported.
    {"fields_reordered_twice", "%snk 1\na = 1\nb = 2\nc = 3\nd = 4\ne = 5\n",
     "%snk 1\ne = 5\na = 1\nc = 3\nd = 4\nb = 2\n", "moved b (field 1 -> 4)\nmoved e (field 4 -> 0)\n"},
    {"nested_chunk", "%snk 1\nspawn {\n  at {\n    x = 1\n  }\n}\n", "%snk 1\nspawn {\n  at {\n    x = 2\n  }\n}\n",
     "changed spawn/0/at/0/x: 1 -> 2\n"},
    {"chunk_and_value_mixed", "%snk 1\nv = {} 3\n", "%snk 1\nv = {\n  a = 1\n} 4 5\n",
     "added v/0/a: 1\nchanged v/1: 3 -> 4\nadded v/2: 5\n"},
};

class ToolSnkDiffCases : public ::testing::TestWithParam<DiffCase>, protected vrk_CToolSnkFixture {};

TEST_P(ToolSnkDiffCases, PrintsTheDifferencesByPath) {
  // The forms do not matter: text against binary gives the same lines.
  for (int Forms = 0; Forms < 3; ++Forms) {
    // Round 0 is text against text, round 1 turns A into binary and round 2 turns B; the expected
    // lines are the same in all three.
    std::string A = Forms == 1 ? PutBinary("a.bin", GetParam().A) : Put("a.lvl", GetParam().A);
    std::string B = Forms == 2 ? PutBinary("b.bin", GetParam().B) : Put("b.lvl", GetParam().B);
    vrk_CToolSnkRunResult R = vrk_ToolSnkRun({"diff", A, B});
    // As in the usual diff tools, 0 means equal and 1 means different; a 2 for a file that could
    // not be read would fail here and show stderr.
    EXPECT_EQ(R.Code, GetParam().Out.empty() ? 0 : 1) << R.Err;
    EXPECT_EQ(R.Out, GetParam().Out) << "forms " << Forms;
    EXPECT_EQ(R.Err, "");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ToolSnkDiffCases, ::testing::ValuesIn(DiffCases),
                         [](const auto &Info) { return std::string(Info.param.Name); });

}  // namespace
