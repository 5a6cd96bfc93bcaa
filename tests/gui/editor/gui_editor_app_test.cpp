// The command line: how it is read, and the real program refusing what it
// cannot run with a clear message and exit code 2 (before any window).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include "editor_fixture.h"

extern char **environ;

namespace {

TEST(EditorArgs, ReadsConfigAndProjectFolder) {
  using A = vrk_CGuiEditorArgs;
  const std::string Default = vrk_GuiEditorDefaultCfgPath().Std();
  struct Case {
    std::vector<std::string> Args;
    A::EAction Action;
    std::string Cfg, Project;
  } Cases[] = {
      {{}, A::ActionRun, Default, ""},
      {{"proj"}, A::ActionRun, Default, "proj"},
      {{"--config", "my.cfg"}, A::ActionRun, "my.cfg", ""},
      {{"--config=my.cfg", "proj"}, A::ActionRun, "my.cfg", "proj"},
      {{"proj", "--config", "my cfg.cfg"}, A::ActionRun, "my cfg.cfg", "proj"},
      {{"--", "--config"}, A::ActionRun, Default, "--config"},
      {{"--help"}, A::ActionHelp, "", ""},
      {{"proj", "-h"}, A::ActionHelp, "", ""},
      {{"--config"}, A::ActionError, "", ""},
      {{"--config="}, A::ActionError, "", ""},
      {{"--config", "a", "--config", "b"}, A::ActionError, "", ""},
      {{"one", "two"}, A::ActionError, "", ""},
      {{"--colour"}, A::ActionError, "", ""},
  };
  for (const Case &C : Cases) {
    std::string Line;
    for (const std::string &Arg : C.Args) Line += "[" + Arg + "]";
    A Got = vrk_GuiEditorParseArgs(C.Args);
    EXPECT_EQ(Got.Action, C.Action) << Line;
    if (C.Action == A::ActionError) {
      EXPECT_FALSE(Got.Error.IsEmpty()) << Line;
      continue;
    }
    if (C.Action != A::ActionRun) continue;
    EXPECT_EQ(Got.CfgPath.Std(), C.Cfg) << Line;
    EXPECT_EQ(Got.ProjectDir.Std(), C.Project) << Line;
  }
  EXPECT_EQ(Default.substr(Default.size() - 24), "examples/demo/korvex.cfg");
}

struct RunResult {
  int Code = -1;
  std::string Out, Err;
};

// Runs the editor program with Args, without a shell and without a display.
RunResult RunEditor(const vrk_CTestDir &Dir, const std::vector<std::string> &Args) {
  std::vector<std::string> All = {KORVEX_EDITOR_EXE};
  All.insert(All.end(), Args.begin(), Args.end());
  std::vector<char *> Argv;
  for (std::string &A : All) Argv.push_back(A.data());
  Argv.push_back(nullptr);
  std::vector<std::string> Env = {"PATH=/usr/bin:/bin", "LANG=C"};
  std::vector<char *> Envp;
  for (std::string &E : Env) Envp.push_back(E.data());
  Envp.push_back(nullptr);
  posix_spawn_file_actions_t Actions;
  posix_spawn_file_actions_init(&Actions);
  std::string OutPath = Dir / "stdout", ErrPath = Dir / "stderr";
  posix_spawn_file_actions_addopen(&Actions, 1, OutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&Actions, 2, ErrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t Pid = 0;
  RunResult R;
  int Res = posix_spawn(&Pid, Argv[0], &Actions, nullptr, Argv.data(), Envp.data());
  posix_spawn_file_actions_destroy(&Actions);
  EXPECT_EQ(Res, 0) << "cannot start " << Argv[0];
  if (Res != 0) return R;
  int Status = 0;
  while (waitpid(Pid, &Status, 0) < 0) {
  }
  R.Code = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
  R.Out = Dir.ReadFile("stdout");
  R.Err = Dir.ReadFile("stderr");
  return R;
}

TEST(EditorProgram, RefusesWhatItCannotRun) {
  vrk_CTestDir Dir;
  Dir.WriteFile("broken.cfg", "texts {\n  menu_refresh = 3\n}\n");
  Dir.WriteFile("open.cfg", "roots {\n  ident = \"node_dir\"\n");
  Dir.WriteFile("good.cfg", "auto_update = 0\n");
  struct Case {
    std::vector<std::string> Args;
    int Code;
    std::string Out, Err;  // each is found in the stream
  } Cases[] = {
      {{"--help"}, 0, "Usage: korvex_editor [--config FILE] [PROJECT_DIR]", ""},
      {{"--config", Dir / "broken.cfg"}, 2, "", "error: " + Dir / "broken.cfg:2:3: "},
      {{"--config", Dir / "open.cfg"}, 2, "", "error: " + Dir / "open.cfg:1:7: "},
      {{"--config", Dir / "missing.cfg"}, 2, "", "error: " + Dir / "missing.cfg: "},
      {{"--config", Dir / "good.cfg", Dir / "nowhere"}, 2, "", Dir / "nowhere"},
      {{"--bogus"}, 2, "", "unknown option --bogus"},
  };
  for (const Case &C : Cases) {
    RunResult R = RunEditor(Dir, C.Args);
    EXPECT_EQ(R.Code, C.Code) << C.Args[0] << "\n" << R.Err;
    EXPECT_NE(R.Out.find(C.Out), std::string::npos) << R.Out;
    EXPECT_NE(R.Err.find(C.Err), std::string::npos) << R.Err;
  }
}

}  // namespace
