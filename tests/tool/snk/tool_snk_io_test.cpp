#include "tool/snk/tool_snk_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tool/snk/tool_snk_run.h"

namespace {

const char *const Level =
    "%snk 1\n"
    "name = \"Forest\"\n"
    "objects {\n"
    "  name = \"boulder_01\"\n"
    "  scale = 1.5\n"
    "}\n";

struct BrokenCase {
  const char *Name;
  std::string Bytes;
  // What follows the path on stderr: "line:col: reason".
  const char *Err;
};

std::string CutBinary() { return vrk_CToolSnkFixture::BinaryOf(Level).substr(0, 20); }

class ToolSnkIoBroken : public ::testing::TestWithParam<BrokenCase>, protected vrk_CToolSnkFixture {};

// Every command that reads reports the reader's place as the compilers'
// "path:line:col: reason", so editors and CI logs jump to it.
TEST_P(ToolSnkIoBroken, EveryReadingCommandNamesThePlace) {
  std::string F = Put("broken.lvl", GetParam().Bytes);
  std::string Line = F + ":" + GetParam().Err + "\n";
  struct {
    std::vector<std::string> Args;
    int Code;
  } Calls[] = {
      {{"check", F}, 1},
      {{"get", F, "name"}, 2},
      {{"set", F, "name", "\"x\""}, 2},
      {{"fmt", F}, 2},
      {{"convert", "--to", "text", F, Dir / "out.lvl"}, 2},
      {{"diff", F, F}, 2},
      {{"merge", F, F, F}, 2},
  };
  for (const auto &C : Calls) {
    vrk_CToolSnkRunResult R = vrk_ToolSnkRun(C.Args);
    EXPECT_EQ(R.Code, C.Code) << C.Args[0];
    EXPECT_EQ(R.Out, "") << C.Args[0];
    // diff and merge read the file more than once and name it each time.
    EXPECT_EQ(R.Err.substr(0, Line.size()), Line) << C.Args[0];
    EXPECT_EQ(Get("broken.lvl"), GetParam().Bytes) << C.Args[0];
  }
  EXPECT_EQ(Dir.List(), std::vector<std::string>{"broken.lvl"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToolSnkIoBroken,
    ::testing::Values(BrokenCase{"string_not_closed", "%snk 1\nname = \"abc\n",
                                 "2:8: The string is not closed on its line."},
                      BrokenCase{"chunk_not_closed", "%snk 1\nobj {\n  x = 1\n",
                                 "2:5: This chunk is not closed before the end of the file."},
                      BrokenCase{"crlf_not_closed", "%snk 1\r\n# c\r\nobj {\r\n  x = 1\r\n",
                                 "3:5: This chunk is not closed before the end of the file."},
                      BrokenCase{"other_version", "%snk 7\n", "1:6: Text form version 7 is not supported (only 1)."},
                      BrokenCase{"binary_cut", CutBinary(), "0:14: The count 7 does not fit in the rest of the file."}),
    [](const auto &Info) { return std::string(Info.param.Name); });

class ToolSnkIo : public ::testing::Test, protected vrk_CToolSnkFixture {};

TEST_F(ToolSnkIo, MissingFileIsAReadError) {
  std::string F = Dir / "none.lvl";
  for (const std::vector<std::string> &Args :
       {std::vector<std::string>{"check", F}, {"get", F, "x"}, {"textconv", F}}) {
    vrk_CToolSnkRunResult R = vrk_ToolSnkRun(Args);
    EXPECT_EQ(R.Code, 2) << Args[0];
    EXPECT_EQ(R.Err, "korvex_snk: Opening \"" + F + "\" failed: No such file or directory.\n") << Args[0];
  }
}

TEST_F(ToolSnkIo, FolderIsNotRead) {
  Dir.MakeDir("levels");
  vrk_CToolSnkRunResult R = vrk_ToolSnkRun({"check", Dir / "levels"});
  EXPECT_EQ(R.Code, 2);
  EXPECT_EQ(R.Err, "korvex_snk: Reading \"" + Dir / "levels" + "\" failed: Is a directory.\n");
}

// A save that cannot replace its target says so, fails, and leaves nothing
// behind: no half-written file, no temporary one.
TEST_F(ToolSnkIo, FailedSaveLeavesNothingBehind) {
  std::string In = Put("a.lvl", Level);
  Dir.MakeDir("out.lvl");
  vrk_CToolSnkRunResult R = vrk_ToolSnkRun({"convert", "--to", "binary", In, Dir / "out.lvl"});
  EXPECT_EQ(R.Code, 2);
  EXPECT_EQ(R.Err, "korvex_snk: Writing \"" + Dir / "out.lvl" + "\" is not possible: Is a directory.\n");
  EXPECT_EQ(Dir.List(), (std::vector<std::string>{"a.lvl", "out.lvl"}));
  EXPECT_EQ(Dir.List("out.lvl"), std::vector<std::string>{});
}

// The save goes through the atomic save of the engine: the file keeps its
// permissions and is a new file put in place, not one written over.
TEST_F(ToolSnkIo, SaveReplacesTheFileAndKeepsItsPermissions) {
  std::string F = Put("a.lvl", Level);
  ASSERT_EQ(::chmod(F.c_str(), 0640), 0);
  struct stat Before;
  ASSERT_EQ(::stat(F.c_str(), &Before), 0);
  vrk_CToolSnkRunResult R = vrk_ToolSnkRun({"set", F, "objects/0/scale", "2.0"});
  ASSERT_EQ(R.Code, 0) << R.Err;
  struct stat After;
  ASSERT_EQ(::stat(F.c_str(), &After), 0);
  EXPECT_EQ(After.st_mode & 07777, 0640u);
  EXPECT_NE(After.st_ino, Before.st_ino);
  EXPECT_EQ(Dir.List(), std::vector<std::string>{"a.lvl"});
}

// A script must not take a lost answer for an empty one.
TEST_F(ToolSnkIo, OutputThatCannotBeWrittenIsAnError) {
  std::string F = Put("a.lvl", Level);
  for (const std::vector<std::string> &Args : {std::vector<std::string>{"get", F, "name"},
                                               {"textconv", F},
                                               {"diff", F, Put("b.lvl", "%snk 1\n")},
                                               {"--help"}}) {
    std::vector<std::string> Argv{vrk_ToolSnkProgram()};
    Argv.insert(Argv.end(), Args.begin(), Args.end());
    vrk_CToolSnkRunResult R = vrk_ToolSnkRunProgram(Argv, "", {}, "/dev/full");
    EXPECT_EQ(R.Code, 2) << Args[0];
    EXPECT_EQ(R.Err, "korvex_snk: Writing the output failed: No space left on device.\n") << Args[0];
  }
}

}  // namespace
