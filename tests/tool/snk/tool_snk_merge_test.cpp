/*
 * Tests the three-way merge, first as a command and then as git's merge driver. Each entry of
 * MergeCases gives OURS and THEIRS as edits of one common Base, and runs twice, once with text
 * files and once with binary sides. The merge writes its result into OURS; on a conflict it exits
 * with 1 and leaves OURS as it was. The git tests build a throwaway repository that calls the tool
 * for *.lvl files, make branches with the set command, and let git do the merging or the diffing.
 * A last fixture repeats that setup with GIT_DIR and GIT_WORK_TREE pointing at another repository,
 * which must come out untouched.
 */
#include "tool/snk/tool_snk_merge.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "tool/snk/tool_snk_run.h"

namespace {

// The base every case starts from, in the canonical layout.
const std::string Base =
    "%snk 1\n"
    "name = \"Forest\"\n"
    "ambient = 0.35 0.4 0.3\n"
    "objects {\n"
    "  kind = \"rock\"\n"
    "  name = \"boulder_01\"\n"
    "  pos = 12.0 0.0 -4.5\n"
    "  scale = 1.5\n"
    "} {\n"
    "  kind = \"tree\"\n"
    "  name = \"oak_01\"\n"
    "  height = 7.5\n"
    "} {\n"
    "  kind = \"tree\"\n"
    "  name = \"pine_01\"\n"
    "  height = 11.0\n"
    "}\n"
    "path {\n"
    "  x = 1\n"
    "} {\n"
    "  x = 2\n"
    "}\n";

// Base with each (old, new) pair replaced in turn.
std::string Edit(std::initializer_list<std::pair<std::string, std::string>> Edits) {
  // Each search runs over the text as already edited and takes the first match, so an old text
  // must be long enough to hit the right element: "height = " alone would find the oak's and never
  // the pine's.
  std::string Text = Base;
  for (const auto &E : Edits) {
    std::size_t At = Text.find(E.first);
    // An edit that no longer fits Base must not pass as "no change". For MergeCases this happens
    // before main and ends the program.
    if (At == std::string::npos) throw std::runtime_error("not in the base: " + E.first);
    Text.replace(At, E.first.size(), E.second);
  }
  return Text;
}

// Starts with the brace that closes the element before and stops short of its own closing brace.
// Cutting it out of Base therefore leaves the braces paired, and putting Sun in its place swaps
// one element for another.
const char *const Oak = "} {\n  kind = \"tree\"\n  name = \"oak_01\"\n  height = 7.5\n";
const char *const Sun = "} {\n  kind = \"light\"\n  name = \"sun\"\n";

// One merge with Base as the common ancestor. Where Conflicts is not empty, Result has to equal
// Ours.
struct MergeCase {
  const char *Name;
  std::string Ours;
  std::string Theirs;
  // OURS after the merge.
  std::string Result;
  // The conflicts reported, each after OURS' path; none: the merge is clean.
  std::vector<std::string> Conflicts;
};

const MergeCase MergeCases[] = {
    {"different_objects",
     Edit({{"scale = 1.5", "scale = 2.0"}}),
     Edit({{"height = 11.0", "height = 12.0"}}),
     Edit({{"scale = 1.5", "scale = 2.0"}, {"height = 11.0", "height = 12.0"}}),
     {}},
    {"different_values_of_one_field",
     Edit({{"pos = 12.0 0.0", "pos = 13.0 0.0"}}),
     Edit({{"0.0 -4.5", "0.0 -5.5"}}),
     Edit({{"pos = 12.0 0.0 -4.5", "pos = 13.0 0.0 -5.5"}}),
     {}},
    {"same_change_on_both_sides",
     Edit({{"scale = 1.5", "scale = 2.0"}}),
     Edit({{"scale = 1.5", "scale = 2.0"}}),
     Edit({{"scale = 1.5", "scale = 2.0"}}),
     {}},
    {"theirs_only",
     Base,
     Edit({{"name = \"Forest\"", "name = \"Woods\""}}),
     Edit({{"name = \"Forest\"", "name = \"Woods\""}}),
     {}},
    {"ours_only",
     Edit({{"name = \"Forest\"", "name = \"Woods\""}}),
     Base,
     Edit({{"name = \"Forest\"", "name = \"Woods\""}}),
     {}},
    {"theirs_add_an_element_ours_delete_another",
     Edit({{Oak, ""}}),
     Edit({{"} {\n  kind = \"tree\"\n  name = \"pine_01\"",
            "} {\n  kind = \"light\"\n  name = \"sun\"\n} {\n  kind = "
            "\"tree\"\n  name = \"pine_01\""}}),
     Edit({{Oak, Sun}}),
     {}},
    {"theirs_delete_an_element_ours_change_another",
     Edit({{"height = 11.0", "height = 12.0"}}),
     Edit({{Oak, ""}}),
     Edit({{Oak, ""}, {"height = 11.0", "height = 12.0"}}),
     {}},
    {"both_add_different_elements",
     Edit({{Oak, std::string(Oak) + "} {\n  name = \"a\"\n"}}),
     Edit({{Oak, std::string(Oak) + "} {\n  name = \"b\"\n"}}),
     Edit({{Oak, std::string(Oak) + "} {\n  name = \"a\"\n} {\n  name = \"b\"\n"}}),
     {}},
    {"theirs_add_a_field_after_its_neighbour",
     Edit({{"scale = 1.5", "scale = 2.0"}}),
     Edit({{"  kind = \"rock\"\n", "  kind = \"rock\"\n  mass = 120\n"}}),
     Edit({{"scale = 1.5", "scale = 2.0"}, {"  kind = \"rock\"\n", "  kind = \"rock\"\n  mass = 120\n"}}),
     {}},
    {"theirs_delete_a_field",
     Edit({{"height = 11.0", "height = 12.0"}}),
     Edit({{"ambient = 0.35 0.4 0.3\n", ""}}),
     Edit({{"ambient = 0.35 0.4 0.3\n", ""}, {"height = 11.0", "height = 12.0"}}),
     {}},
    {"elements_without_names_by_position",
     Edit({{"x = 1", "x = 10"}}),
     Edit({{"x = 2", "x = 20"}}),
     Edit({{"x = 1", "x = 10"}, {"x = 2", "x = 20"}}),
     {}},
    // Matched by name, a moved element still takes the other side's change.
    {"ours_move_an_element_theirs_change_it",
     Edit({{Oak, ""},
           {"height = 11.0\n}\n", "height = 11.0\n} {\n  kind = \"tree\"\n  name = \"oak_01\"\n  height = 7.5\n}\n"}}),
     Edit({{"height = 7.5", "height = 8.0"}}),
     Edit({{Oak, ""},
           {"height = 11.0\n}\n", "height = 11.0\n} {\n  kind = \"tree\"\n  name = \"oak_01\"\n  height = 8.0\n}\n"}}),
     {}},
    {"same_value_changed_differently",
     Edit({{"scale = 1.5", "scale = 2.0"}}),
     Edit({{"scale = 1.5", "scale = 3.0"}}),
     Edit({{"scale = 1.5", "scale = 2.0"}}),
     {":8:3: Conflict at \"objects/0/scale\": both sides changed it (ours 2.0, theirs 3.0)."}},
    {"one_value_of_several",
     Edit({{"0.0 -4.5", "1.0 -4.5"}}),
     Edit({{"0.0 -4.5", "2.0 -4.5"}}),
     Edit({{"0.0 -4.5", "1.0 -4.5"}}),
     {":7:3: Conflict at \"objects/0/pos/1\": both sides changed it (ours 1.0, theirs 2.0)."}},
    {"changed_here_deleted_there",
     Edit({{"height = 7.5", "height = 8.0"}}),
     Edit({{Oak, ""}}),
     Edit({{"height = 7.5", "height = 8.0"}}),
     {":9:3: Conflict at \"objects/1\": theirs deleted the element (\"oak_01\"), ours changed it."}},
    {"deleted_here_changed_there",
     Edit({{Oak, ""}}),
     Edit({{"height = 7.5", "height = 8.0"}}),
     Edit({{Oak, ""}}),
     {":4:1: Conflict at \"objects/1\": ours deleted the element (\"oak_01\"), theirs changed it."}},
    {"field_added_differently",
     Edit({{"name = \"Forest\"\n", "name = \"Forest\"\ntitle = \"A\"\n"}}),
     Edit({{"name = \"Forest\"\n", "name = \"Forest\"\ntitle = \"B\"\n"}}),
     Edit({{"name = \"Forest\"\n", "name = \"Forest\"\ntitle = \"A\"\n"}}),
     {":3:1: Conflict at \"title\": both sides added it, differently (ours \"A\", theirs \"B\")."}},
    // Every conflict is named, and OURS stays whole: nothing of THEIRS goes in.
    {"conflicts_and_clean_changes",
     Edit({{"scale = 1.5", "scale = 2.0"}, {"x = 1", "x = 10"}}),
     Edit({{"scale = 1.5", "scale = 3.0"}, {"x = 1", "x = 11"}, {"height = 11.0", "height = 12.0"}}),
     Edit({{"scale = 1.5", "scale = 2.0"}, {"x = 1", "x = 10"}}),
     {":8:3: Conflict at \"objects/0/scale\": both sides changed it (ours 2.0, theirs 3.0).",
      ":19:3: Conflict at \"path/0/x\": both sides changed it (ours 10, theirs 11)."}},
};

class ToolSnkMergeCases : public ::testing::TestWithParam<MergeCase>, protected vrk_CToolSnkFixture {};

TEST_P(ToolSnkMergeCases, MergesIntoOurs) {
  std::string B = Put("base.lvl", Base), O = Put("ours.lvl", GetParam().Ours), T = Put("theirs.lvl", GetParam().Theirs);
  vrk_CToolSnkRunResult R = vrk_ToolSnkRun({"merge", B, O, T});
  std::string Err;
  // Each entry begins with ":line:col:", so putting OURS' path in front gives the full line. With
  // no conflicts Err stays empty and the merge has to be silent.
  for (const std::string &C : GetParam().Conflicts) Err += O + C + "\n";
  EXPECT_EQ(R.Code, GetParam().Conflicts.empty() ? 0 : 1);
  EXPECT_EQ(R.Out, "");
  EXPECT_EQ(R.Err, Err);
  // On a conflict this is OURS unchanged, with no markers written into it.
  EXPECT_EQ(Get("ours.lvl"), GetParam().Result);
  // BASE and THEIRS are only read.
  EXPECT_EQ(Get("base.lvl"), Base);
  EXPECT_EQ(Get("theirs.lvl"), GetParam().Theirs);
}

// OURS keeps its form: a binary level merges into a binary level.
TEST_P(ToolSnkMergeCases, KeepsTheFormOfOurs) {
  // The base stays text while both sides are binary, so this also shows that one merge can mix the
  // forms.
  std::string B = Put("base.lvl", Base), O = PutBinary("ours.lvl", GetParam().Ours),
              T = PutBinary("theirs.lvl", GetParam().Theirs);
  vrk_CToolSnkRunResult R = vrk_ToolSnkRun({"merge", B, O, T});
  EXPECT_EQ(R.Code, GetParam().Conflicts.empty() ? 0 : 1);
  // The bytes must be those the fixture writes for the expected text. The messages are left to the
  // text run above.
  EXPECT_EQ(Get("ours.lvl"), BinaryOf(GetParam().Result));
}

INSTANTIATE_TEST_SUITE_P(Cases, ToolSnkMergeCases, ::testing::ValuesIn(MergeCases),
                         [](const auto &Info) { return std::string(Info.param.Name); });

class ToolSnkMerge : public ::testing::Test, protected vrk_CToolSnkFixture {};

// Without anything to take from THEIRS, OURS is not written at all, so a
// hand-written file keeps its comments and layout.
TEST_F(ToolSnkMerge, NothingToTakeLeavesOursAsWritten) {
  // No header line, comments, CRLF and no final newline: whatever a save would normalise is here,
  // so a rewrite of any kind shows in the comparison.
  std::string Written = "# mine\r\nname   = \"Woods\"  # renamed\r\nambient = 0.35 0.4 0.3";
  std::string O = Put("ours.lvl", Written);
  // THEIRS spells the same three numbers differently. Values are compared and not their text, so
  // it brings no change, and the renaming in OURS stands alone.
  vrk_CToolSnkRunResult R = vrk_ToolSnkRun({"merge", Put("base.lvl", "name = \"Forest\"\nambient = 0.35 0.4 0.3\n"), O,
                                            Put("theirs.lvl", "name = \"Forest\"\nambient = 0.350 0.40 0.30\n")});
  EXPECT_EQ(R.Code, 0) << R.Err;
  EXPECT_EQ(Get("ours.lvl"), Written);
}

// git hands an empty base when both sides added the file.
TEST_F(ToolSnkMerge, EmptyBaseForAFileBothAdded) {
  std::string O = Put("ours.lvl", "%snk 1\na = 1\n");
  // Against an empty base every field counts as added. Both sides add the same a, which is no
  // conflict, and b comes from THEIRS only.
  vrk_CToolSnkRunResult R =
      vrk_ToolSnkRun({"merge", Put("base.lvl", ""), O, Put("theirs.lvl", "%snk 1\na = 1\nb = 2\n")});
  EXPECT_EQ(R.Code, 0) << R.Err;
  EXPECT_EQ(Get("ours.lvl"), "%snk 1\na = 1\nb = 2\n");
  // OURS is now the result of the first merge. This time the two sides add a with different
  // values, 1 and 3, so the merge is refused and the earlier result stays.
  R = vrk_ToolSnkRun({"merge", Dir / "base.lvl", O, Put("theirs.lvl", "%snk 1\na = 3\n")});
  EXPECT_EQ(R.Code, 1);
  EXPECT_EQ(Get("ours.lvl"), "%snk 1\na = 1\nb = 2\n");
}

TEST_F(ToolSnkMerge, UnreadableSideLeavesOurs) {
  std::string O = Put("ours.lvl", Base);
  std::string T = Put("theirs.lvl", "%snk 1\nobjects {\n");
  vrk_CToolSnkRunResult R = vrk_ToolSnkRun({"merge", Put("base.lvl", Base), O, T});
  // 2 and not 1: a script has to be able to tell a merge that could not run from one with
  // conflicts.
  EXPECT_EQ(R.Code, 2);
  EXPECT_EQ(R.Err, T + ":2:9: This chunk is not closed before the end of the file.\n");
  EXPECT_EQ(Get("ours.lvl"), Base);
}

// A repository made here, with the tool as its merge driver and its text
// conversion, as docs/snk-tool.md tells a team to set it up.
class ToolSnkMergeGit : public ::testing::Test, protected vrk_CToolSnkFixture {
 protected:
  // The folders come first, because Git runs in repo and takes home as HOME. The driver settings
  // and .gitattributes are in place before the first commit, so every branch made from main
  // carries the attributes.
  void SetUp() override {
    Dir.MakeDir("repo");
    Dir.MakeDir("home");
    Git({"init", "-q", "-b", "main"});
    std::string Tool = vrk_ToolSnkProgram();
    Git({"config", "merge.korvex.name", "chunk files"});
    // git puts in the paths of files holding the ancestor, the current and the other version,
    // which is the tool's BASE OURS THEIRS order. It takes the merged content back from %A, the
    // file the tool writes, and reads a nonzero exit as a conflict.
    Git({"config", "merge.korvex.driver", Tool + " merge %O %A %B"});
    // git adds the path of the file to this command and diffs what it prints.
    Git({"config", "diff.korvex.textconv", Tool + " textconv"});
    // Ties the *.lvl files to the two settings above; without it git would use its built-in merge
    // and diff.
    Put("repo/.gitattributes", "*.lvl merge=korvex diff=korvex\n");
    Put("repo/forest.lvl", Base);
    Commit("the forest");
  }
  // Git in Dir / Where.
  vrk_CToolSnkRunResult Git(const std::vector<std::string> &Args, const std::string &Where = "repo") {
    std::vector<std::string> Argv{"git"};
    Argv.insert(Argv.end(), Args.begin(), Args.end());
    // Nobody's own settings take part, and no repository but this one: the
    // tests may run inside git (a hook, a rebase's exec), whose GIT_DIR
    // would make these commands work on the developer's repository.
    std::vector<std::string> Env{
        "HOME=" + Dir / "home", "GIT_CONFIG_NOSYSTEM=1", "GIT_CONFIG_GLOBAL=/dev/null", "GIT_AUTHOR_NAME=t",
        "GIT_AUTHOR_EMAIL=t@t", "GIT_COMMITTER_NAME=t",  "GIT_COMMITTER_EMAIL=t@t",     "LC_ALL=C"};
    // Adds the bare name of each GIT_ variable in the test's own environment, next to the
    // NAME=value entries. For "GIT_DIR=/x" strcspn gives 7, the place of the "=", so the entry is
    // "GIT_DIR".
    for (char **E = environ; *E != nullptr; ++E)
      if (std::string_view(*E).starts_with("GIT_")) Env.emplace_back(*E, std::strcspn(*E, "="));
    return vrk_ToolSnkRunProgram(Argv, Dir / Where, Env);
  }
  // A failed ASSERT leaves only this function, which is why it returns void; the caller goes on
  // with the failure recorded. The add takes in new, changed and deleted files alike.
  void Commit(const std::string &Msg) {
    ASSERT_EQ(Git({"add", "-A"}).Code, 0);
    vrk_CToolSnkRunResult R = Git({"commit", "-q", "-m", Msg});
    ASSERT_EQ(R.Code, 0) << R.Err;
  }
  // Sets a value on a new branch from main and commits it.
  void Branch(const std::string &Name, const std::string &Path, const std::string &Value) {
    // Naming main as the start keeps a branch free of the one made before it, so two calls give
    // two histories that part at the first commit. The new branch stays checked out, and a test
    // has to switch to the one it merges into.
    ASSERT_EQ(Git({"checkout", "-q", "-b", Name, "main"}).Code, 0);
    // Editing with the tool keeps the file canonical, so the commit differs from main in that one
    // value.
    vrk_CToolSnkRunResult R = vrk_ToolSnkRun({"set", Dir / "repo/forest.lvl", Path, Value});
    ASSERT_EQ(R.Code, 0) << R.Err;
    Commit(Name);
  }
};

TEST_F(ToolSnkMergeGit, BranchesEditingDifferentObjectsMergeCleanly) {
  Branch("rock", "objects/0/scale", "2.0");
  Branch("pine", "objects/2/height", "12.0");
  // Branch left pine checked out. Being on rock makes its version OURS and pine's THEIRS.
  ASSERT_EQ(Git({"checkout", "-q", "rock"}).Code, 0);
  vrk_CToolSnkRunResult R = Git({"merge", "-q", "--no-edit", "pine"});
  ASSERT_EQ(R.Code, 0) << R.Out << R.Err;
  EXPECT_EQ(Get("repo/forest.lvl"), Edit({{"scale = 1.5", "scale = 2.0"}, {"height = 11.0", "height = 12.0"}}));
  // Empty output means that the merge was committed and no stray file was left in the work tree.
  EXPECT_EQ(Git({"status", "--porcelain"}).Out, "");
}

TEST_F(ToolSnkMergeGit, SameValueOnBothBranchesIsAConflictLeftAsOurs) {
  Branch("big", "objects/0/scale", "2.0");
  Branch("huge", "objects/0/scale", "3.0");
  ASSERT_EQ(Git({"checkout", "-q", "big"}).Code, 0);
  vrk_CToolSnkRunResult R = Git({"merge", "-q", "--no-edit", "huge"});
  EXPECT_NE(R.Code, 0);
  // Git sets LC_ALL=C, so the message is not translated and the word can be searched for.
  EXPECT_NE(R.Out.find("CONFLICT"), std::string::npos) << R.Out;
  // Searched from the ":8:3:" on, since the path in front of it is a temporary name chosen by git.
  EXPECT_NE(R.Err.find(":8:3: Conflict at \"objects/0/scale\": both sides changed it (ours 2.0, theirs 3.0).\n"),
            std::string::npos)
      << R.Err;
  // The file is OURS in full, with none of the conflict markers that git's own text merge would
  // put in.
  EXPECT_EQ(Get("repo/forest.lvl"), Edit({{"scale = 1.5", "scale = 2.0"}}));
  // UU is git's mark for a file changed on both sides and still unmerged, so the conflict waits
  // for a person to settle it.
  EXPECT_EQ(Git({"status", "--porcelain"}).Out, "UU forest.lvl\n");
}

// The tests run inside git at times (a hook, a rebase's exec), with GIT_DIR
// and GIT_WORK_TREE naming the developer's repository: the fixture's git
// must still work on its own repository alone.
class ToolSnkMergeGitInsideGit : public ToolSnkMergeGit {
 protected:
  // The outer repository is built first and the variables are set after it. The base class's SetUp
  // comes last, so its init, config and commit all run with GIT_DIR pointing at the wrong
  // repository.
  void SetUp() override {
    Dir.MakeDir("outer");
    Put("outer/kept.txt", "kept\n");
    for (const std::vector<std::string> &Args :
         {std::vector<std::string>{"init", "-q", "-b", "main"}, {"add", "kept.txt"}, {"commit", "-q", "-m", "outer"}})
      ASSERT_EQ(Outer(Args).Code, 0);
    // Set in the test process itself, because Git looks for such variables in its environ.
    setenv("GIT_DIR", (Dir / "outer/.git").c_str(), 1);
    setenv("GIT_WORK_TREE", (Dir / "outer").c_str(), 1);
    ToolSnkMergeGit::SetUp();
  }
  // The environment belongs to the whole process, so variables left behind would reach the tests
  // that run after this one.
  void TearDown() override {
    unsetenv("GIT_DIR");
    unsetenv("GIT_WORK_TREE");
  }
  // Finds the outer repository by running in its folder, not through the variables.
  vrk_CToolSnkRunResult Outer(const std::vector<std::string> &Args) { return Git(Args, "outer"); }
};

TEST_F(ToolSnkMergeGitInsideGit, LeavesTheOuterRepositoryAsItWas) {
  Branch("rock", "objects/0/scale", "2.0");
  ASSERT_EQ(Git({"checkout", "-q", "main"}).Code, 0);
  // The commit on rock must not show on main, so the first commit is the only one listed.
  EXPECT_EQ(Git({"log", "--format=%s"}).Out, "the forest\n");
  // With --all, a commit that had gone astray onto any branch of the outer repository would be
  // listed too.
  EXPECT_EQ(Outer({"log", "--all", "--format=%s"}).Out, "outer\n");
  // The fixture also runs init and config, which write to a repository's settings, so those are
  // looked at as well as the history and the files.
  EXPECT_EQ(Outer({"config", "core.bare"}).Out, "false\n");
  EXPECT_EQ(Outer({"status", "--porcelain"}).Out, "");
}

// A binary level shows in git's diff as text, through textconv.
TEST_F(ToolSnkMergeGit, DiffShowsABinaryLevelAsText) {
  // Committing the binary form first makes both sides of the later diff binary. The second version
  // is left uncommitted, which is what a plain git diff shows.
  PutBinary("repo/forest.lvl", Base);
  Commit("binary");
  PutBinary("repo/forest.lvl", Edit({{"scale = 1.5", "scale = 2.0"}}));
  vrk_CToolSnkRunResult R = Git({"diff", "--no-color", "-U0"});
  EXPECT_EQ(R.Code, 0) << R.Err;
  // With -U0 there are no context lines, so the old and the new value stand directly one after the
  // other. Both sides are printed in the canonical layout, with the two spaces of indent seen
  // here.
  EXPECT_NE(R.Out.find("\n-  scale = 1.5\n+  scale = 2.0\n"), std::string::npos) << R.Out;
}

}  // namespace
