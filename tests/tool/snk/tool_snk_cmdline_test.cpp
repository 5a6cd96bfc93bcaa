/*
 * Drives the korvex_snk command line through vrk_ToolSnkRun and checks the exit code, stdout and
 * stderr of each run. Two tables cover help and usage errors: help comes on stdout with code 0, a
 * usage error on stderr with code 2. The operand tests work on real files from
 * vrk_CToolSnkFixture, because they must show that a dashed argument reaches the command as a
 * value or a file name.
 */
#include "tool/snk/tool_snk_cmdline.h"

#include <gtest/gtest.h>

#include "tool/snk/tool_snk_run.h"

namespace {

struct HelpCase {
  // gtest makes this the end of the test's name, so it must be unique in its table and hold only
  // letters, digits and underscores.
  const char *Name;
  std::vector<std::string> Args;
  // A piece that stdout must contain, not the whole of it, so the rest of the help can grow
  // without touching the table.
  const char *Says;
};

class ToolSnkCmdLineHelp : public ::testing::TestWithParam<HelpCase> {};

TEST_P(ToolSnkCmdLineHelp, PrintsOnStdoutAndSucceeds) {
  vrk_CToolSnkRunResult R = vrk_ToolSnkRun(GetParam().Args);
  EXPECT_EQ(R.Code, 0);
  EXPECT_NE(R.Out.find(GetParam().Says), std::string::npos) << R.Out;
  EXPECT_EQ(R.Err, "");
}

// "set -h f p" has an operand too few and names a file nobody made, and still succeeds: help is
// answered before the operands are looked at.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolSnkCmdLineHelp,
    ::testing::Values(HelpCase{"program", {"--help"}, "Usage: korvex_snk COMMAND ARGS..."},
                      HelpCase{"program_short", {"-h"}, "  merge BASE OURS THEIRS\n"},
                      HelpCase{"command", {"merge", "--help"}, "Usage: korvex_snk merge BASE OURS THEIRS\n"},
                      HelpCase{"command_before_operands", {"set", "-h", "f", "p"}, "Usage: korvex_snk set FILE"},
                      HelpCase{"help_command", {"help", "diff"}, "Usage: korvex_snk diff A B\n"}),
    [](const auto &Info) { return std::string(Info.param.Name); });

struct UsageCase {
  const char *Name;
  std::vector<std::string> Args;
  // The reason alone; the test adds the "korvex_snk: " in front and the newline, then compares the
  // whole of stderr.
  const char *Err;
};

class ToolSnkCmdLineUsage : public ::testing::TestWithParam<UsageCase> {};

// A usage error names what is wrong on stderr, prints nothing else and
// exits with 2, before any file is touched.
TEST_P(ToolSnkCmdLineUsage, IsExitCodeTwoWithTheReason) {
  vrk_CToolSnkRunResult R = vrk_ToolSnkRun(GetParam().Args);
  EXPECT_EQ(R.Code, 2);
  EXPECT_EQ(R.Out, "");
  EXPECT_EQ(R.Err, std::string("korvex_snk: ") + GetParam().Err + "\n");
}

// Options belong to a command: "--check" is known to fmt but refused for get. The two convert
// cases without a usable "--to" give both file names, so the missing form is the only thing left
// to report.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolSnkCmdLineUsage,
    ::testing::Values(
        UsageCase{"no_command", {}, "No command given; \"korvex_snk --help\" lists them."},
        UsageCase{"unknown_command", {"frob", "a"}, "Unknown command \"frob\"; \"korvex_snk --help\" lists them."},
        UsageCase{"unknown_option", {"check", "--verbose", "a"}, "Unknown option \"--verbose\" for \"check\"."},
        UsageCase{"option_of_another_command", {"get", "--check", "a", "b"}, "Unknown option \"--check\" for \"get\"."},
        UsageCase{"check_without_files", {"check"}, "Usage: korvex_snk check FILE..."},
        UsageCase{"get_with_too_many", {"get", "a", "b", "c"}, "Usage: korvex_snk get FILE PATH"},
        UsageCase{"merge_with_two", {"merge", "a", "b"}, "Usage: korvex_snk merge BASE OURS THEIRS"},
        UsageCase{"convert_without_to", {"convert", "a", "b"}, "\"convert\" needs \"--to text|binary\"."},
        UsageCase{"convert_unknown_form",
                  {"convert", "--to", "xml", "a", "b"},
                  "Unknown form \"xml\"; \"--to\" takes text or binary."},
        UsageCase{"convert_to_at_the_end", {"convert", "a", "b", "--to"}, "\"--to\" needs a form: text or binary."}),
    [](const auto &Info) { return std::string(Info.param.Name); });

class ToolSnkCmdLineOperands : public ::testing::Test, protected vrk_CToolSnkFixture {};

// Scripts pass negative numbers and odd file names; neither is an option.
TEST_F(ToolSnkCmdLineOperands, NegativeValueIsAValue) {
  std::string F = Put("a.lvl", "%snk 1\nx = 1.0\n");
  vrk_CToolSnkRunResult R = vrk_ToolSnkRun({"set", F, "x", "-4.5"});
  EXPECT_EQ(R.Code, 0) << R.Err;
  EXPECT_EQ(Get("a.lvl"), "%snk 1\nx = -4.5\n");
}

TEST_F(ToolSnkCmdLineOperands, DoubleDashEndsTheOptions) {
  Put("--check", "%snk 1\nx = 1\n");
  // Runs in the fixture's folder so that the file can be named by a bare "--check"; a path through
  // Dir would not begin with a dash and would prove nothing.
  vrk_CToolSnkRunResult R = vrk_ToolSnkRun({"get", "--", "--check", "x"}, Dir.Get());
  EXPECT_EQ(R.Code, 0) << R.Err;
  EXPECT_EQ(R.Out, "1\n");
}

TEST_F(ToolSnkCmdLineOperands, ToTakesTheFormJoinedToo) {
  std::string In = Put("a.lvl", "%snk 1\nx = 1\n");
  vrk_CToolSnkRunResult R = vrk_ToolSnkRun({"convert", "--to=binary", In, Dir / "b.lvl"});
  EXPECT_EQ(R.Code, 0) << R.Err;
  // The length is needed because the literal begins with a zero byte: without it the expected
  // string would be empty.
  EXPECT_EQ(Get("b.lvl").substr(0, 5), std::string("\0SNKB", 5));
}

}  // namespace
