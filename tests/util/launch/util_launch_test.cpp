/*
 * Starts real child processes and checks what they were given, how they ended and what was
 * reported. The fixture writes a small shell script, makes it the opener and restores the former
 * opener afterwards. The script leaves its arguments as files, so a test has to wait for the child
 * before it reads them. Other tests cover refused or missing programs, which must give one error
 * and start nothing, and the reaping of finished children, where the context given at the start
 * has to come back in the report.
 */
#include "util/launch/util_launch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "util/file/util_file_testdir.h"
#include "util/msg/util_msg.h"

namespace {

using Launch = vrk_CUtilLaunchWork;

// A probe program in a temporary folder that notes its arguments there: one
// file per argument ("arg1", ...), written before "argc".
class UtilLaunchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Probe = Dir / "probe";
    Dir.WriteFile("probe",
                  "#!/bin/sh\n"
                  "d='" +
                      Dir.Get() +
                      "'\n"
                      "i=0\n"
                      "for a in \"$@\"; do i=$((i+1)); printf '%s' \"$a\" > \"$d/arg$i\"; done\n"
                      "printf '%s' \"$#\" > \"$d/argc\"\n"
                      "exit 7\n");
    // The script is started as a program of its own, so its owner needs the execute permission.
    // Without it the tests that run the probe could not start it.
    ASSERT_EQ(::chmod(Probe.c_str(), 0700), 0);
    // The opener outlives a single test, so the former one is kept here for TearDown to put back.
    PrevOpener = Launch::SetOpener(Probe);
  }
  void TearDown() override { Launch::SetOpener(PrevOpener); }

  // The arguments the probe got (without its own name).
  std::vector<std::string> GetArgs() const {
    // Call this after WaitProbe: "argc" is written last, so once the probe has ended all argument
    // files are there. The count also bounds the loop, so an "arg2" left by an earlier run in the
    // same folder is not read when the last run had one argument.
    std::vector<std::string> Args;
    int Cnt = std::stoi(Dir.ReadFile("argc"));
    for (int I = 1; I <= Cnt; ++I) Args.push_back(Dir.ReadFile("arg" + std::to_string(I)));
    return Args;
  }
  void WaitProbe(int Pid) {
    int Status = 0;
    ASSERT_TRUE(Launch::WaitFinished(Pid, &Status));
    ASSERT_TRUE(WIFEXITED(Status));
    // Status 7 comes from the script's last line, so it also shows that the script ran to its end.
    // A failed assertion in here leaves only this helper, not the calling test.
    EXPECT_EQ(WEXITSTATUS(Status), 7);
  }

  vrk_CTestDir Dir;
  std::string Probe;
  vrk_CUtilStr PrevOpener;
};

TEST_F(UtilLaunchTest, LaunchOpenPassesThePathAsOneArgumentUnchanged) {
  // The first path holds three commands that would create this file if a shell ever interpreted
  // the path. Its absence after the launch shows that the text went through as plain data.
  const std::string Trap = Dir / "trap";
  struct Case {
    std::string Path, Arg1, Arg2;
    std::vector<std::string> Expected;
  } Cases[] = {
      {Dir / "my file 'single' \"double\" $(touch " + Trap + ") `touch " + Trap + "`; touch " + Trap + " | & *",
       "",
       "",
       {Dir / "my file 'single' \"double\" $(touch " + Trap + ") `touch " + Trap + "`; touch " + Trap + " | & *"}},
      {"/p/a.snk", "--new window", "", {"--new window", "/p/a.snk"}},
      {"/p/a.snk", "", "-x", {"-x", "/p/a.snk"}},
      {"/p/a.snk", "-a", "-b", {"-a", "-b", "/p/a.snk"}},
      {"line\nbreak\ttab", "", "", {"line\nbreak\ttab"}},
      // A leading '-' would make the path an option.
      {"-rf", "", "", {"./-rf"}},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Path);
    vrk_CUtilMsgRecorder Rec;
    int Pid = 0;
    ASSERT_TRUE(Launch::LaunchOpen(&Rec, "ctx", C.Path, C.Arg1, C.Arg2, &Pid));
    EXPECT_GT(Pid, 0);
    WaitProbe(Pid);
    EXPECT_EQ(GetArgs(), C.Expected);
    EXPECT_EQ(Rec.GetEntries().size(), 0u);
    EXPECT_FALSE(std::filesystem::exists(Trap));
  }
}

// PATH while it lives.
class PathScope {
 public:
  explicit PathScope(const std::string &Path) {
    // The old value is copied into Prev before PATH is set, since setting the variable may
    // invalidate the pointer from getenv. HadOld keeps an unset PATH apart from an empty one, so
    // the destructor can restore either.
    const char *Old = std::getenv("PATH");
    HadOld = Old != nullptr;
    if (HadOld) Prev = Old;
    ::setenv("PATH", Path.c_str(), 1);
  }
  ~PathScope() {
    if (HadOld) {
      ::setenv("PATH", Prev.c_str(), 1);
    } else {
      ::unsetenv("PATH");
    }
  }

 private:
  bool HadOld;
  std::string Prev;
};

TEST_F(UtilLaunchTest, MissingOrUnusableOpenerIsOneError) {
  // Unlike the probe, this file gets no execute permission here. It exists, so the expected code
  // is spawn_failed and not program_missing.
  Dir.WriteFile("plain", "not a program");
  // A folder of PATH that cannot be searched would turn "missing" into
  // "permission denied".
  PathScope Path(Dir.Get());
  struct Case {
    std::string Opener;
    const char *Code;
  } Cases[] = {
      {Dir / "no-such-opener", "util/launch/util_launch.program_missing"},
      {"korvex-no-such-opener-in-path", "util/launch/util_launch.program_missing"},
      {Dir / "plain", "util/launch/util_launch.spawn_failed"},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Opener);
    Launch::SetOpener(C.Opener);
    vrk_CUtilMsgRecorder Rec;
    // Starts at -1 so that the 0 expected below proves that the failing call wrote it.
    int Pid = -1;
    EXPECT_FALSE(Launch::LaunchOpen(&Rec, "ctx", "/p/a.snk", "", "", &Pid));
    EXPECT_EQ(Pid, 0);
    ASSERT_EQ(Rec.GetEntries().size(), 1u);
    const vrk_CUtilMsg &Msg = Rec.GetEntries()[0].Msg;
    EXPECT_EQ(Rec.GetEntries()[0].Kind, vrk_CUtilMsg::KindError);
    EXPECT_EQ(Msg.GetCode(), vrk_CUtilStr(C.Code));
    EXPECT_EQ(Msg.GetCtxInfo(), vrk_CUtilStr("ctx"));
    EXPECT_EQ(Msg.GetInfo(1), vrk_CUtilStr(C.Opener));
  }
}

TEST_F(UtilLaunchTest, OpenerSetting) {
  EXPECT_EQ(Launch::GetOpener(), vrk_CUtilStr(Probe));
  // Setting an opener answers the one it replaces, and an empty name selects the default,
  // "xdg-open".
  EXPECT_EQ(Launch::SetOpener(""), vrk_CUtilStr(Probe));
  EXPECT_EQ(Launch::GetOpener(), vrk_CUtilStr("xdg-open"));
}

TEST_F(UtilLaunchTest, SpawnTakesEachElementAsOneArgument) {
  vrk_CUtilMsgRecorder Rec;
  int Pid = 0;
  // The first element is the program itself, so the probe sees four arguments. The empty one must
  // not be dropped, and "$HOME" and "*" must arrive unexpanded.
  ASSERT_TRUE(Launch::Spawn(&Rec, "", {Probe, "a b", "", "$HOME", "*"}, &Pid));
  WaitProbe(Pid);
  EXPECT_EQ(GetArgs(), (std::vector<std::string>{"a b", "", "$HOME", "*"}));
  EXPECT_EQ(Rec.GetEntries().size(), 0u);
  // Reaped already: no second wait.
  EXPECT_FALSE(Launch::WaitFinished(Pid));
}

TEST_F(UtilLaunchTest, RefusedArguments) {
  struct Case {
    std::vector<vrk_CUtilStr> Argv;
    const char *Code;
  } Cases[] = {
      {{}, "util/launch/util_launch.no_program"},
      {{""}, "util/launch/util_launch.no_program"},
      {{vrk_CUtilStr(Probe), vrk_CUtilStr(std::string("a\0b", 3))}, "util/launch/util_launch.zero_byte"},
  };
  for (const Case &C : Cases) {
    vrk_CUtilMsgRecorder Rec;
    EXPECT_FALSE(Launch::Spawn(&Rec, "ctx", C.Argv));
    EXPECT_EQ(Rec.CountCode(C.Code), 1) << C.Code;
    EXPECT_EQ(Rec.GetEntries().size(), 1u);
  }
  vrk_CUtilMsgRecorder Rec;
  EXPECT_FALSE(Launch::LaunchOpen(&Rec, "ctx", "", "", ""));
  EXPECT_EQ(Rec.CountCode("util/launch/util_launch.no_path"), 1);
  // Each run of the probe writes "argc", so its absence shows that none of the refused calls
  // started it.
  EXPECT_FALSE(std::filesystem::exists(Dir / "argc"));
}

TEST_F(UtilLaunchTest, ReapFinishedLeavesNoZombie) {
  int Pid = 0;
  ASSERT_TRUE(Launch::Spawn(nullptr, "", {Probe}, &Pid));
  // Wait for the end without reaping, so only ReapFinished can reap it.
  siginfo_t Info{};
  ASSERT_EQ(::waitid(P_PID, Pid, &Info, WEXITED | WNOWAIT), 0);
  // The result is 0 although one child has just been reaped, so it is not a count of reaped
  // children. The waitpid below then fails with ECHILD, as the process has no such child any more.
  EXPECT_EQ(Launch::ReapFinished(), 0);
  EXPECT_EQ(::waitpid(Pid, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
  EXPECT_FALSE(Launch::WaitFinished(Pid));
}

// A program that ends with a failure is named once, with its status and the
// context of its start; one that ends well is not mentioned.
TEST_F(UtilLaunchTest, AFailedEndIsOneErrorNamingTheProgramAndItsStatus) {
  struct Case {
    const char *Name;
    std::vector<vrk_CUtilStr> Argv;
    const char *Code;  // null: nothing reported
    const char *Status;
  } Cases[] = {
      {"ends well", {"sh", "-c", "exit 0"}, nullptr, nullptr},
      {"exit status", {"sh", "-c", "exit 3"}, "util/launch/util_launch.program_failed", "3"},
      {"signal", {"sh", "-c", "kill -9 $$"}, "util/launch/util_launch.program_killed", "9"},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    int Pid = 0;
    // The context is given only here. ReapFinished gets nothing but a recorder, so the report must
    // take context and program name from what was kept at the start.
    ASSERT_TRUE(Launch::Spawn(nullptr, "node.cfg:4:2", C.Argv, &Pid));
    siginfo_t Info{};
    ASSERT_EQ(::waitid(P_PID, Pid, &Info, WEXITED | WNOWAIT), 0);
    vrk_CUtilMsgRecorder Rec;
    EXPECT_EQ(Launch::ReapFinished(&Rec), 0);
    if (C.Code == nullptr) {
      EXPECT_TRUE(Rec.GetEntries().empty());
      continue;
    }
    ASSERT_EQ(Rec.GetEntries().size(), 1u);
    const vrk_CUtilMsg &Msg = Rec.GetEntries()[0].Msg;
    EXPECT_EQ(Msg.GetCode(), vrk_CUtilStr(C.Code));
    EXPECT_EQ(Msg.GetCtxInfo(), vrk_CUtilStr("node.cfg:4:2"));
    EXPECT_EQ(Msg.GetInfo(1), vrk_CUtilStr("sh"));
    EXPECT_EQ(Msg.GetInfo(2), vrk_CUtilStr(C.Status));
    EXPECT_EQ(Rec.GetEntries()[0].Kind, vrk_CUtilMsg::KindError);
  }
}

}  // namespace
