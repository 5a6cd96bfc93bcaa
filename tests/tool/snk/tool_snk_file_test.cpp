/*
 * Checks the commands that work on whole files: fmt, check, textconv and convert.
 * ToolSnkFileLayout takes each hand-written text in LayoutCases through all of them and compares
 * the result with the canonical text beside it. ToolSnkFile covers what a single good file cannot
 * show: several files in one call, broken input, and a target that is also the source. Its binary
 * tests borrow LayoutCases[0], so the first entry must remain one whose written and canonical
 * texts differ.
 */
#include "tool/snk/tool_snk_file.h"

#include <gtest/gtest.h>

#include "tool/snk/tool_snk_run.h"

namespace {

// Hand-written files and the canonical layout the writer gives them.
struct LayoutCase {
  const char *Name;
  std::string Written;
  std::string Canonical;
};

// Numbers keep their kind when respelled: 1e3 becomes 1000.0, still with a point, while 007
// becomes 7. The sign of a zero survives in -0.0 but not in the whole number -0. Comments and
// blank lines go, and a missing "%snk 1" line is added. In "escapes" and "canonical" both texts
// are the same, which gives the tests input that fmt has nothing to change in.
const LayoutCase LayoutCases[] = {
    {"comment_and_wide_indent",
     "%snk 1\n# The forest level.\nname = \"Forest\"\nobjects {\n    kind = \"rock\"\n    scale = 1.5\n} {\n    kind = "
     "\"tree\"\n}\n",
     "%snk 1\nname = \"Forest\"\nobjects {\n  kind = \"rock\"\n  scale = 1.5\n} {\n  kind = \"tree\"\n}\n"},
    {"crlf", "%snk 1\r\nname = \"Forest\"\r\nsize = 3 4\r\n", "%snk 1\nname = \"Forest\"\nsize = 3 4\n"},
    {"no_final_newline", "%snk 1\nname = \"Forest\"\nempty =", "%snk 1\nname = \"Forest\"\nempty =\n"},
    {"number_spellings", "%snk 1\na = 12.50 1e3 -0.0 0.000\nb = 007 -0\nc = nan -inf\n",
     "%snk 1\na = 12.5 1000.0 -0.0 0.0\nb = 7 0\nc = nan -inf\n"},
    {"odd_spacing_and_tail_comments", "%snk 1\n  a   =\t1   2 # two\n\n\nbody{\n d = \"x\\ty\"  # tab\n   }\n",
     "%snk 1\na = 1 2\nbody {\n  d = \"x\\ty\"\n}\n"},
    {"no_header", "name = \"Forest\"\n", "%snk 1\nname = \"Forest\"\n"},
    {"escapes", "%snk 1\ns = \"q\\\"b\\\\n\\x01\"\n", "%snk 1\ns = \"q\\\"b\\\\n\\x01\"\n"},
    {"canonical", "%snk 1\nname = \"Forest\"\nlist {} {\n  a = 1\n}\n",
     "%snk 1\nname = \"Forest\"\nlist {} {\n  a = 1\n}\n"},
};

class ToolSnkFileLayout : public ::testing::TestWithParam<LayoutCase>, protected vrk_CToolSnkFixture {};

TEST_P(ToolSnkFileLayout, FmtWritesTheCanonicalLayout) {
  std::string F = Put("a.lvl", GetParam().Written);
  vrk_CToolSnkRunResult R = vrk_ToolSnkRun({"fmt", F});
  EXPECT_EQ(R.Code, 0) << R.Err;
  // A successful fmt is silent even when it rewrote the file; joining both streams checks them at
  // once.
  EXPECT_EQ(R.Out + R.Err, "");
  EXPECT_EQ(Get("a.lvl"), GetParam().Canonical);
  // Formatted once, it stays as it is.
  EXPECT_EQ(vrk_ToolSnkRun({"fmt", "--check", F}).Code, 0);
}

TEST_P(ToolSnkFileLayout, FmtCheckOnlySaysWhichFilesAreNotCanonical) {
  std::string F = Put("a.lvl", GetParam().Written);
  // Worked out from the table instead of stored in it, so a new case cannot contradict itself.
  bool Canonical = GetParam().Written == GetParam().Canonical;
  vrk_CToolSnkRunResult R = vrk_ToolSnkRun({"fmt", "--check", F});
  EXPECT_EQ(R.Code, Canonical ? 0 : 1);
  // The path is printed as it was given, one to a line, and only for a file that fmt would change.
  EXPECT_EQ(R.Out, Canonical ? "" : F + "\n");
  EXPECT_EQ(R.Err, "");
  // With --check the file must keep its old bytes even when the answer is 1.
  EXPECT_EQ(Get("a.lvl"), GetParam().Written);
}

// An unusual layout is no error: check is about whether a file can be read, and leaves the layout
// to "fmt --check".
TEST_P(ToolSnkFileLayout, CheckAcceptsIt) {
  vrk_CToolSnkRunResult R = vrk_ToolSnkRun({"check", Put("a.lvl", GetParam().Written)});
  EXPECT_EQ(R.Code, 0);
  EXPECT_EQ(R.Out + R.Err, "");
}

// textconv shows a text-form file as it is written, comments and all.
TEST_P(ToolSnkFileLayout, TextconvPrintsATextFileAsWritten) {
  vrk_CToolSnkRunResult R = vrk_ToolSnkRun({"textconv", Put("a.lvl", GetParam().Written)});
  EXPECT_EQ(R.Code, 0);
  EXPECT_EQ(R.Out, GetParam().Written);
}

// A binary file shows as the canonical text of its tree, for git's diff.
TEST_P(ToolSnkFileLayout, TextconvPrintsABinaryFileInTheCanonicalLayout) {
  vrk_CToolSnkRunResult R = vrk_ToolSnkRun({"textconv", PutBinary("a.bin", GetParam().Written)});
  EXPECT_EQ(R.Code, 0) << R.Err;
  EXPECT_EQ(R.Out, GetParam().Canonical);
}

TEST_P(ToolSnkFileLayout, ConvertToBinaryAndBack) {
  std::string Text = Put("a.lvl", GetParam().Written);
  vrk_CToolSnkRunResult R = vrk_ToolSnkRun({"convert", "--to", "binary", Text, Dir / "a.bin"});
  // The second conversion reads a.bin, so nothing after this makes sense if the first one failed.
  ASSERT_EQ(R.Code, 0) << R.Err;
  // Compared byte for byte with the fixture's own binary of the same text.
  EXPECT_EQ(Get("a.bin"), BinaryOf(GetParam().Written));
  // From the binary form, the text is written in the canonical layout.
  R = vrk_ToolSnkRun({"convert", "--to", "text", Dir / "a.bin", Dir / "b.lvl"});
  ASSERT_EQ(R.Code, 0) << R.Err;
  EXPECT_EQ(Get("b.lvl"), GetParam().Canonical);
  // Converting to another path leaves the source alone, comments included.
  EXPECT_EQ(Get("a.lvl"), GetParam().Written);
}

INSTANTIATE_TEST_SUITE_P(Cases, ToolSnkFileLayout, ::testing::ValuesIn(LayoutCases),
                         [](const auto &Info) { return std::string(Info.param.Name); });

class ToolSnkFile : public ::testing::Test, protected vrk_CToolSnkFixture {};

// Every file is looked at, whatever an earlier one gave; the worst result
// is the exit code.
TEST_F(ToolSnkFile, CheckReportsEveryBrokenFileAndGoesOn) {
  std::string Good = Put("good.lvl", "%snk 1\na = 1\n");
  std::string Bin = PutBinary("good.bin", "%snk 1\na = 1\n");
  std::string Bad1 = Put("bad1.lvl", "%snk 1\na = 1x\n");
  std::string Bad2 = Put("bad2.lvl", "%snk 1\n}\n");
  std::string Empty = Put("empty.lvl", "");
  // Good files stand between and after the broken ones, so a run that stopped at the first error
  // would lose Bad2's line. The empty file is valid and adds nothing to stderr.
  vrk_CToolSnkRunResult R = vrk_ToolSnkRun({"check", Good, Bad1, Bin, Bad2, Empty});
  EXPECT_EQ(R.Code, 1);
  EXPECT_EQ(R.Out, "");
  // Columns count from 1: in "a = 1x" the x is the sixth character, hence 2:6.
  EXPECT_EQ(R.Err, Bad1 + ":2:6: The number ends in an unexpected character.\n" + Bad2 +
                       ":2:1: This \"}\" closes no chunk.\n");
  // A file that cannot be read at all is an error of the call: 2.
  R = vrk_ToolSnkRun({"check", Bad1, Dir / "none.lvl", Good});
  EXPECT_EQ(R.Code, 2);
  EXPECT_EQ(vrk_ToolSnkRun({"check", Good, Bin, Empty}).Code, 0);
}

TEST_F(ToolSnkFile, FmtGoesOnPastABrokenFile) {
  std::string A = Put("a.lvl", "%snk 1\n# c\na = 1\n");
  std::string Bad = Put("bad.lvl", "%snk 1\na = \"\n");
  std::string B = Put("b.lvl", "%snk 1\nb = 2\n");
  // Not canonical for two reasons, the missing first line and the double space, so fmt has to name
  // it and later rewrite it.
  std::string C = Put("c.lvl", "b  = 2\n");
  vrk_CToolSnkRunResult R = vrk_ToolSnkRun({"fmt", "--check", A, Bad, B, C});
  // A broken file is 2 for fmt, where check gives 1 for it, and it outweighs the 1 for files that
  // are not canonical.
  EXPECT_EQ(R.Code, 2);
  // B is already canonical and so is not listed; C comes after the broken file and still is.
  EXPECT_EQ(R.Out, A + "\n" + C + "\n");
  EXPECT_EQ(R.Err, Bad + ":2:5: The string is not closed on its line.\n");
  R = vrk_ToolSnkRun({"fmt", A, Bad, C});
  EXPECT_EQ(R.Code, 2);
  // The files on both sides of the broken one are rewritten, and the broken one keeps its bytes.
  EXPECT_EQ(Get("a.lvl"), "%snk 1\na = 1\n");
  EXPECT_EQ(Get("bad.lvl"), "%snk 1\na = \"\n");
  EXPECT_EQ(Get("c.lvl"), "%snk 1\nb = 2\n");
}

// The binary writer's output is its form's canonical layout.
TEST_F(ToolSnkFile, FmtLeavesABinaryFileFromTheWriter) {
  // The text has a comment and a wide indent, but neither is part of the binary made from it, so
  // fmt finds nothing to change.
  std::string F = PutBinary("a.bin", LayoutCases[0].Written);
  vrk_CToolSnkRunResult R = vrk_ToolSnkRun({"fmt", "--check", F});
  EXPECT_EQ(R.Code, 0);
  EXPECT_EQ(R.Out, "");
}

TEST_F(ToolSnkFile, ConvertInPlace) {
  // Binary content under the .lvl name used for text elsewhere: the form is told from the bytes,
  // not from the name.
  std::string F = PutBinary("a.lvl", LayoutCases[0].Written);
  // Source and target are one file, so it has to be read in full before it is replaced.
  vrk_CToolSnkRunResult R = vrk_ToolSnkRun({"convert", "--to", "text", F, F});
  ASSERT_EQ(R.Code, 0) << R.Err;
  EXPECT_EQ(Get("a.lvl"), LayoutCases[0].Canonical);
  // The list is exact, so a temporary file left by the save would fail the test.
  EXPECT_EQ(Dir.List(), std::vector<std::string>{"a.lvl"});
}

TEST_F(ToolSnkFile, ConvertOfABrokenFileWritesNothing) {
  std::string F = Put("a.lvl", "%snk 1\na = {\n");
  vrk_CToolSnkRunResult R = vrk_ToolSnkRun({"convert", "--to", "binary", F, Dir / "a.bin"});
  EXPECT_EQ(R.Code, 2);
  // Reading fails before a target is made: there is no a.bin, not even an empty one.
  EXPECT_EQ(Dir.List(), std::vector<std::string>{"a.lvl"});
}

// A broken text file still shows in a diff as it is; a broken binary one
// cannot be shown and says why.
TEST_F(ToolSnkFile, TextconvOfBrokenFiles) {
  vrk_CToolSnkRunResult R = vrk_ToolSnkRun({"textconv", Put("a.lvl", "%snk 1\na = {\n")});
  EXPECT_EQ(R.Code, 0);
  EXPECT_EQ(R.Out, "%snk 1\na = {\n");
  EXPECT_EQ(R.Err, "");
  std::string Bin = BinaryOf("%snk 1\nname = \"Forest\"\nsize = 3 4\n");
  // Dropping the last three bytes makes the file end in the middle of its data.
  std::string F = Put("a.bin", Bin.substr(0, Bin.size() - 3));
  R = vrk_ToolSnkRun({"textconv", F});
  EXPECT_EQ(R.Code, 2);
  EXPECT_EQ(R.Out, "");
  EXPECT_EQ(R.Err.rfind(F + ":0:", 0), 0u) << R.Err;
}

}  // namespace
