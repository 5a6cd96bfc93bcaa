// The command line: how it is read, and the real program refusing what it
// cannot run with a clear message and exit code 2 (before any window); the
// real program started on a desktop and quit with its key.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/fileconf.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "editor_fixture.h"
#include "gui/editor/gui_editor_paths.h"

namespace {

TEST(EditorArgs, ReadsConfigAndProjectFolder) {
  using A = vrk_CGuiEditorArgs;
  const std::string Default;  // the project's own or the installed one, chosen later
  struct Case {
    std::vector<std::string> Args;
    A::EAction Action;
    std::string Cfg, Project;
  } Cases[] = {
      {{}, A::ActionStart, Default, ""},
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
}

// Without --config: the project's own configuration, else the installed one.
TEST(EditorArgs, WithoutAConfigurationTheProjectsOwnIsTakenElseTheInstalledOne) {
  vrk_CTestDir Dir;
  std::filesystem::create_directories(Dir / "own");
  std::filesystem::create_directories(Dir / "bare");
  Dir.WriteFile("own/korvex.cfg", "auto_update = 0\n");
  EXPECT_EQ(vrk_GuiEditorCfgOfProject("", Dir / "own").Std(), Dir / "own/korvex.cfg");
  EXPECT_EQ(vrk_GuiEditorCfgOfProject("", Dir / "bare").Std(), vrk_GuiEditorDefaultCfgPath().Std());
  EXPECT_EQ(vrk_GuiEditorCfgOfProject("my.cfg", Dir / "own").Std(), "my.cfg");
}

struct RunResult {
  int Code = -1;
  std::string Out, Err;
};

// Starts Args[0] without a shell, with only the environment Env, its output
// and errors into files; answers its process, or 0 when it did not start.
pid_t Spawn(std::vector<std::string> Args, std::vector<std::string> Env, const std::string &OutPath,
            const std::string &ErrPath) {
  std::vector<char *> Argv, Envp;
  for (std::string &A : Args) Argv.push_back(A.data());
  Argv.push_back(nullptr);
  for (std::string &E : Env) Envp.push_back(E.data());
  Envp.push_back(nullptr);
  posix_spawn_file_actions_t Actions;
  posix_spawn_file_actions_init(&Actions);
  posix_spawn_file_actions_addopen(&Actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&Actions, 1, OutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&Actions, 2, ErrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t Pid = 0;
  int Res = posix_spawnp(&Pid, Argv[0], &Actions, nullptr, Argv.data(), Envp.data());
  posix_spawn_file_actions_destroy(&Actions);
  EXPECT_EQ(Res, 0) << "cannot start " << Args[0];
  return Res == 0 ? Pid : 0;
}

// Waits for Pid up to Seconds, then kills it; its exit code, or -1 when it was
// killed or ended by a signal.
int WaitFor(pid_t Pid, int Seconds = 60) {
  int Status = 0;
  for (int Tick = 0; Tick < Seconds * 20; ++Tick) {
    pid_t Got = waitpid(Pid, &Status, WNOHANG);
    if (Got == Pid) return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
    if (Got < 0 && errno != EINTR) return -1;
    usleep(50 * 1000);
  }
  kill(Pid, SIGKILL);
  waitpid(Pid, &Status, 0);
  return -1;
}

// A program's own environment: a short path and the C language, and the
// sanitizers' settings of the test run (the toolkit's caches live until exit).
std::vector<std::string> BaseEnv() {
  std::vector<std::string> Env = {"PATH=/usr/bin:/bin", "LANG=C"};
  for (const char *Name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
    if (const char *Value = std::getenv(Name)) Env.push_back(std::string(Name) + "=" + Value);
  return Env;
}

// Runs the editor program with Args, without a shell and without a display.
RunResult RunEditor(const vrk_CTestDir &Dir, const std::vector<std::string> &Args) {
  std::vector<std::string> All = {KORVEX_EDITOR_EXE};
  All.insert(All.end(), Args.begin(), Args.end());
  RunResult R;
  pid_t Pid = Spawn(All, BaseEnv(), Dir / "stdout", Dir / "stderr");
  if (Pid == 0) return R;
  R.Code = WaitFor(Pid);
  R.Out = Dir.ReadFile("stdout");
  R.Err = Dir.ReadFile("stderr");
  return R;
}

// A virtual display of its own with a window manager, as a person's desktop
// has: the window learns its decorations only there.
class PrivateDesktop {
 public:
  explicit PrivateDesktop(const vrk_CTestDir &InDir) : State(InDir / "desktop"), Dir(InDir) {
    pid_t Pid = Spawn({KORVEX_TEST_DISPLAY_SCRIPT, "start", State, "--wm"}, {"PATH=/usr/bin:/bin"}, Dir / "desktop.out",
                      Dir / "desktop.err");
    Started = Pid != 0 && WaitFor(Pid) == 0;
    EXPECT_TRUE(Started) << Dir.ReadFile("desktop.err");
  }
  ~PrivateDesktop() {
    pid_t Pid = Spawn({KORVEX_TEST_DISPLAY_SCRIPT, "stop", State}, {"PATH=/usr/bin:/bin"}, "/dev/null", "/dev/null");
    if (Pid != 0) WaitFor(Pid);
  }
  // The environment of a program on this desktop.
  std::vector<std::string> Env() const {
    std::string Name;
    std::ifstream(State + "/display") >> Name;
    std::vector<std::string> Env = BaseEnv();
    Env.insert(Env.end(), {"HOME=" + Dir.Get(), "DISPLAY=" + Name, "XAUTHORITY=" + State + "/auth"});
    return Env;
  }
  // Runs a tool on this desktop; its exit code.
  int Run(const std::vector<std::string> &Args, int Seconds = 30) const {
    pid_t Pid = Spawn(Args, Env(), Dir / "tool.out", Dir / "tool.err");
    return Pid != 0 ? WaitFor(Pid, Seconds) : -1;
  }

  bool Started = false;

 private:
  std::string State;
  const vrk_CTestDir &Dir;
};

// The lines in which the toolkit or its libraries complain.
std::string ToolkitComplaints(const std::string &Err) {
  std::istringstream In(Err);
  std::string Line, Found;
  while (std::getline(In, Line))
    if (Line.find("-CRITICAL") != std::string::npos || Line.find("-WARNING") != std::string::npos) Found += Line + "\n";
  return Found;
}

TEST(EditorProgram, StartsOnADesktopWithoutComplaintsAndQuitsOnItsKey) {
  vrk_CTestDir Dir;
  PrivateDesktop Desktop(Dir);
  ASSERT_TRUE(Desktop.Started);
  pid_t Editor = Spawn({KORVEX_EDITOR_EXE, KORVEX_EDITOR_DEMO}, Desktop.Env(), Dir / "stdout", Dir / "stderr");
  ASSERT_NE(Editor, 0);
  // Shown, then a moment for the tabs and the tree to settle, as a person looks.
  int Found = Desktop.Run({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^Korvex editor"});
  EXPECT_EQ(Found, 0) << Dir.ReadFile("stderr");
  usleep(800 * 1000);
  EXPECT_EQ(Desktop.Run({"xdotool", "key", "--clearmodifiers", "ctrl+q"}), 0) << Dir.ReadFile("tool.err");
  EXPECT_EQ(WaitFor(Editor, 30), 0) << "the editor did not quit on Ctrl+Q\n" << Dir.ReadFile("stderr");
  EXPECT_EQ(ToolkitComplaints(Dir.ReadFile("stderr")), "");
}

// The real program on a desktop of its own, through real X input, on a copy
// of the demo that has no configuration of its own (the installed one counts).
class EditorOnADesktop : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy(KORVEX_EDITOR_DEMO, Dir / "demo", std::filesystem::copy_options::recursive);
    std::filesystem::remove(Dir / "demo/korvex.cfg");
  }
  bool Start(const std::string &Exe) {
    if (!Desktop.Started) return false;
    Editor = Spawn({Exe, Dir / "demo"}, Desktop.Env(), Dir / "stdout", Dir / "stderr");
    if (Editor == 0) return false;
    int Found = Desktop.Run({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^Korvex editor"});
    EXPECT_EQ(Found, 0) << Dir.ReadFile("stderr");
    usleep(800 * 1000);
    // The keys go to the window in front, as a person's do.
    Desktop.Run({"xdotool", "search", "--onlyvisible", "--name", "^Korvex editor", "windowactivate", "--sync"});
    return Found == 0;
  }
  void Key(const std::string &Keys) {
    EXPECT_EQ(Desktop.Run({"xdotool", "key", "--clearmodifiers", Keys}), 0) << Dir.ReadFile("tool.err");
    usleep(300 * 1000);
  }
  void TypeText(const std::string &Text) {
    EXPECT_EQ(Desktop.Run({"xdotool", "type", "--delay", "30", Text}), 0) << Dir.ReadFile("tool.err");
    usleep(300 * 1000);
  }
  // Waits until a window titled Title shows.
  bool DialogShows(const std::string &Title) {
    return Desktop.Run({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^" + Title}, 15) == 0;
  }
  // Waits up to Seconds for Path to be there (or gone).
  bool Becomes(const std::string &Path, bool There, int Seconds = 10) {
    for (int Tick = 0; Tick < Seconds * 10; ++Tick) {
      if (std::filesystem::exists(Path) == There) return true;
      usleep(100 * 1000);
    }
    return false;
  }
  int Quit() {
    Key("ctrl+q");
    int Code = WaitFor(Editor, 30);
    Editor = 0;
    return Code;
  }
  void TearDown() override {
    if (Editor != 0) {
      kill(Editor, SIGKILL);
      WaitFor(Editor, 10);
    }
    EXPECT_EQ(ToolkitComplaints(Dir.ReadFile("stderr")), "");
  }

  vrk_CTestDir Dir;
  PrivateDesktop Desktop{Dir};
  pid_t Editor = 0;
};

// The editor remembers the selected file, so the test starts there as a
// person who comes back does.
void RememberSelected(const vrk_CTestDir &Dir, const std::string &Project, const std::string &Expanded,
                      const std::string &Selected) {
  std::filesystem::create_directories(Dir / ".config/korvex");
  wxFileConfig Cfg("korvex_editor", wxString(), wxString::FromUTF8(Dir / ".config/korvex/editor.conf"), wxString(),
                   wxCONFIG_USE_LOCAL_FILE);
  wxString Group = vrk_CGuiEditorFrame::StateGroup(vrk_CUtilStr(Project));
  Cfg.DeleteGroup(Group);
  Cfg.Write(Group + "/Project", wxString::FromUTF8(Project));
  Cfg.Write(Group + "/Expanded", wxString::FromUTF8(Expanded));
  Cfg.Write(Group + "/Selected", wxString::FromUTF8(Selected));
  Cfg.Flush();
}

TEST_F(EditorOnADesktop, F2RenamesInPlaceAndDeleteAsksFirst) {
  RememberSelected(Dir, Dir / "demo", "demo\ndemo/levels", "demo/levels/cave.lvl");
  ASSERT_TRUE(Start(KORVEX_EDITOR_EXE));
  Key("F2");
  Key("ctrl+a");
  TypeText("grotto.lvl");
  Key("Return");
  EXPECT_TRUE(Becomes(Dir / "demo/levels/grotto.lvl", true)) << Dir.ReadFile("stderr");
  EXPECT_FALSE(std::filesystem::exists(Dir / "demo/levels/cave.lvl"));
  EXPECT_EQ(Quit(), 0) << Dir.ReadFile("stderr");

  // Delete asks; Escape keeps the file, OK moves it to the trash.
  RememberSelected(Dir, Dir / "demo", "demo\ndemo/levels", "demo/levels/forest.lvl");
  ASSERT_TRUE(Start(KORVEX_EDITOR_EXE));
  Key("Delete");
  ASSERT_TRUE(DialogShows("Delete file")) << Dir.ReadFile("stderr");
  Key("Escape");
  usleep(500 * 1000);
  EXPECT_TRUE(std::filesystem::exists(Dir / "demo/levels/forest.lvl"));
  Key("Delete");
  ASSERT_TRUE(DialogShows("Delete file"));
  Key("Return");
  // Where the desktop has no trash for it, a second question says so.
  if (!Becomes(Dir / "demo/levels/forest.lvl", false, 3)) Key("Return");
  EXPECT_TRUE(Becomes(Dir / "demo/levels/forest.lvl", false)) << Dir.ReadFile("stderr");
  EXPECT_EQ(Quit(), 0) << Dir.ReadFile("stderr");
}

TEST_F(EditorOnADesktop, CtrlSSavesWhatWasTypedAndCtrlWAsksForUnappliedEdits) {
  RememberSelected(Dir, Dir / "demo", "demo\ndemo/props", "demo/props/crate.prop");
  ASSERT_TRUE(Start(KORVEX_EDITOR_EXE));
  // Enter opens the prop in a tab, and the keyboard goes to its first field.
  Key("Return");
  Key("ctrl+a");
  TypeText("Big crate");
  Key("ctrl+s");
  usleep(500 * 1000);
  EXPECT_NE(Dir.ReadFile("demo/props/crate.prop").find("name = \"Big crate\""), std::string::npos)
      << Dir.ReadFile("demo/props/crate.prop");
  // Typed again and not applied: Ctrl+W asks, and Yes applies before the tab goes.
  Key("ctrl+a");
  TypeText("Huge crate");
  Key("ctrl+w");
  ASSERT_TRUE(DialogShows("Unapplied changes")) << Dir.ReadFile("stderr");
  Key("Return");
  // The file now holds an unsaved change: quitting asks, and Yes saves it.
  Key("ctrl+q");
  ASSERT_TRUE(DialogShows("Unsaved changes")) << Dir.ReadFile("stderr");
  Key("Return");
  EXPECT_EQ(WaitFor(Editor, 30), 0) << Dir.ReadFile("stderr");
  Editor = 0;
  EXPECT_NE(Dir.ReadFile("demo/props/crate.prop").find("name = \"Huge crate\""), std::string::npos)
      << Dir.ReadFile("demo/props/crate.prop");
}

TEST_F(EditorOnADesktop, TheFindBoxLeadsToAFileInAFolderNotOpenedYet) {
  ASSERT_TRUE(Start(KORVEX_EDITOR_EXE));
  Key("ctrl+p");
  TypeText("forest");
  Key("Return");
  // The found file is selected in the tree: Delete asks about it.
  Key("Delete");
  ASSERT_TRUE(DialogShows("Delete file")) << Dir.ReadFile("stderr");
  Key("Return");
  if (!Becomes(Dir / "demo/levels/forest.lvl", false, 3)) Key("Return");
  EXPECT_TRUE(Becomes(Dir / "demo/levels/forest.lvl", false)) << Dir.ReadFile("stderr");
  EXPECT_TRUE(std::filesystem::exists(Dir / "demo/levels/cave.lvl"));
  EXPECT_EQ(Quit(), 0) << Dir.ReadFile("stderr");
}

// How often Part is in Text.
int CountOf(const std::string &Text, const std::string &Part) {
  int N = 0;
  for (size_t At = Text.find(Part); At != std::string::npos; At = Text.find(Part, At + 1)) ++N;
  return N;
}

// A level of many thousand elements: opening it takes long enough to show
// its progress, whose Cancel a person reaches with Escape; the item stays
// closed, and the next open shows the elements, which edit and save.
TEST_F(EditorOnADesktop, EscapeCancelsOpeningABigLevelAndTheNextOpenWorks) {
  {
    std::ofstream Out(Dir / "demo/levels/huge.lvl", std::ios::binary);
    Out << "%snk 1\nname = \"Huge\"\nobjects {\n";
    const char *const Kinds[] = {"rock", "tree", "light"};
    char Buf[160];
    // Long enough to show the progress and take the Escape while the
    // elements are made (their texts wait until they are painted, so making
    // them is all the open does): the sanitizer build takes about ten times
    // as long for each element.
#if defined(__SANITIZE_ADDRESS__)
    constexpr int ElemCnt = 60000;
#else
    constexpr int ElemCnt = 200000;
#endif
    for (int I = 0; I < ElemCnt; ++I) {
      std::snprintf(Buf, sizeof Buf, "%s    kind = \"%s\"\n    name = \"%s_%06d\"\n    pos = %d.0 0.0 1.5\n}",
                    I == 0 ? "" : " {\n", Kinds[I % 3], Kinds[I % 3], I, I % 977);
      Out << Buf;
    }
    Out << "\n";
  }
  RememberSelected(Dir, Dir / "demo", "demo\ndemo/levels", "demo/levels/huge.lvl");
  ASSERT_TRUE(Start(KORVEX_EDITOR_EXE));
  auto Showing = [this] { return Desktop.Run({"xdotool", "search", "--onlyvisible", "--name", "^Expanding"}) == 0; };
  Key("Right");
  ASSERT_TRUE(DialogShows("Expanding")) << Dir.ReadFile("stderr");
  Desktop.Run({"xdotool", "search", "--onlyvisible", "--name", "^Expanding", "windowactivate", "--sync"});
  Key("Escape");
  for (int Tick = 0; Tick < 300 && Showing(); ++Tick) usleep(100 * 1000);
  ASSERT_FALSE(Showing()) << "Escape cancels";
  // The keys go on to the tree. Opened again and left to end: the first
  // element is below the level.
  Key("Right");
  // The progress shows after half a second of work, which on a loaded
  // machine may start late: the keys after it must not come while it shows
  // (or before it), so it is given three seconds to show and then waited
  // out. This open mostly ends before it would show. The sanitizer build
  // takes its time.
  for (int Tick = 0; Tick < 30 && !Showing(); ++Tick) usleep(100 * 1000);
  for (int Tick = 0; Tick < 1200 && Showing(); ++Tick) usleep(100 * 1000);
  Key("Down");
  Key("ctrl+x");
  Key("ctrl+s");
  std::string Saved;
  for (int Tick = 0; Tick < 600; ++Tick) {
    Saved = Dir.ReadFile("demo/levels/huge.lvl");
    if (CountOf(Saved, "rock_000000") == 0) break;
    usleep(100 * 1000);
  }
  EXPECT_EQ(CountOf(Saved, "rock_000000"), 0) << "the first element was cut and the level saved";
  EXPECT_EQ(CountOf(Saved, "tree_000001"), 1);
  EXPECT_EQ(Quit(), 0) << Dir.ReadFile("stderr");
}

TEST_F(EditorOnADesktop, CtrlZTakesBackAPaste) {
  RememberSelected(Dir, Dir / "demo", "demo\ndemo/levels\ndemo/levels/forest.lvl", "demo/levels/forest.lvl/oak_01");
  ASSERT_TRUE(Start(KORVEX_EDITOR_EXE));
  Key("ctrl+c");
  Key("ctrl+v");
  Key("ctrl+s");
  usleep(500 * 1000);
  EXPECT_EQ(CountOf(Dir.ReadFile("demo/levels/forest.lvl"), "name = \"oak_01"), 2)
      << Dir.ReadFile("demo/levels/forest.lvl");
  Key("ctrl+z");
  Key("ctrl+s");
  usleep(500 * 1000);
  EXPECT_EQ(CountOf(Dir.ReadFile("demo/levels/forest.lvl"), "name = \"oak_01"), 1)
      << Dir.ReadFile("demo/levels/forest.lvl");
  EXPECT_EQ(Quit(), 0) << Dir.ReadFile("stderr");
}

// Where the tree shows its selection on the screen: the rows of the window's
// left pane (below FromY, the client area's top: the title bar is blue too),
// in a picture of the screen, that hold a stretch of the selection's blue.
// Top is -1 when there is none.
struct ScreenBand {
  int Top = -1, Bottom = -1, Left = -1;
  int Middle() const { return (Top + Bottom) / 2; }
};

ScreenBand SelectedBand(const std::string &PpmPath, int FromX, int ToX, int FromY) {
  ScreenBand Band;
  std::ifstream In(PpmPath, std::ios::binary);
  std::string Magic;
  int Width = 0, Height = 0, Max = 0;
  In >> Magic >> Width >> Height >> Max;
  In.get();
  if (Magic != "P6" || Width <= 0 || Height <= 0 || Max != 255) return Band;
  std::vector<unsigned char> Pixels(static_cast<size_t>(Width) * static_cast<size_t>(Height) * 3);
  if (!In.read(reinterpret_cast<char *>(Pixels.data()), static_cast<std::streamsize>(Pixels.size()))) return Band;
  FromX = std::max(FromX, 0);
  ToX = std::min(ToX, Width);
  for (int Y = std::max(FromY, 0); Y < Height; ++Y) {
    int Cnt = 0, First = -1;
    for (int X = FromX; X < ToX; ++X) {
      const unsigned char *P =
          &Pixels[(static_cast<size_t>(Y) * static_cast<size_t>(Width) + static_cast<size_t>(X)) * 3];
      if (P[2] > 170 && P[0] < 130 && P[2] - P[0] > 90) {
        ++Cnt;
        if (First < 0) First = X;
      }
    }
    // No icon is of that blue: the selection's background behind a label.
    if (Cnt < 12) continue;
    if (Band.Top < 0) {
      Band.Top = Y;
      Band.Left = First;
    }
    Band.Bottom = Y;
  }
  return Band;
}
// A list element dragged with the mouse, through real X input: pressed on
// the sun, moved onto the upper part of the oak and let go, it goes before
// the oak, and Ctrl+S writes the list so; Escape before letting go cancels.
TEST_F(EditorOnADesktop, AnElementDraggedWithTheMouseGoesBeforeTheOneItIsDroppedOn) {
  RememberSelected(Dir, Dir / "demo", "demo\ndemo/levels\ndemo/levels/forest.lvl", "demo/levels/forest.lvl/oak_01");
  ASSERT_TRUE(Start(KORVEX_EDITOR_EXE));
  ASSERT_EQ(Desktop.Run({"xdotool", "getactivewindow", "getwindowgeometry", "--shell"}), 0);
  std::istringstream Geometry(Dir.ReadFile("tool.out"));
  int WinX = -1, WinY = -1;
  for (std::string Line; std::getline(Geometry, Line);) {
    if (Line.rfind("X=", 0) == 0) WinX = std::stoi(Line.substr(2));
    if (Line.rfind("Y=", 0) == 0) WinY = std::stoi(Line.substr(2));
  }
  ASSERT_GE(WinX, 0) << Dir.ReadFile("tool.out");
  const std::string Shot = Dir / "shot.ppm";
  auto Selected = [&] {
    EXPECT_EQ(Desktop.Run({"import", "-window", "root", "-depth", "8", Shot}), 0) << Dir.ReadFile("tool.err");
    return SelectedBand(Shot, WinX, WinX + 300, WinY);
  };
  ScreenBand Oak = Selected();
  Key("Down");
  Key("Down");
  ScreenBand Sun = Selected();
  ASSERT_GE(Oak.Top, WinY) << "no selection seen in the tree";
  ASSERT_GT(Sun.Top, Oak.Bottom);
  auto Mouse = [&](std::vector<std::string> Args) {
    Args.insert(Args.begin(), "xdotool");
    EXPECT_EQ(Desktop.Run(Args), 0) << Dir.ReadFile("tool.err");
    usleep(60 * 1000);
  };
  int X = Sun.Left + 12;
  const int ToY = Oak.Top + 2;
  auto Drag = [&](bool Escape) {
    Mouse({"mousemove", std::to_string(X), std::to_string(Sun.Middle())});
    Mouse({"mousedown", "1"});
    // In steps, as a hand moves: the control starts its drag after a few.
    for (int Step = 1; Step <= 8; ++Step)
      Mouse({"mousemove", std::to_string(X + Step), std::to_string(Sun.Middle() + (ToY - Sun.Middle()) * Step / 8)});
    // The button stays down: the modifiers are not cleared for this key.
    if (Escape) Mouse({"key", "Escape"});
    Mouse({"mouseup", "1"});
    usleep(500 * 1000);
  };
  // Escape before the button is let go: nothing moves, nothing to save.
  const std::string Before = Dir.ReadFile("demo/levels/forest.lvl");
  Drag(/*Escape=*/true);
  Key("ctrl+s");
  usleep(500 * 1000);
  EXPECT_EQ(Dir.ReadFile("demo/levels/forest.lvl"), Before);
  Drag(/*Escape=*/false);
  Key("ctrl+s");
  usleep(500 * 1000);
  std::string Level = Dir.ReadFile("demo/levels/forest.lvl");
  size_t SunAt = Level.find("name = \"sun\""), OakAt = Level.find("name = \"oak_01\"");
  ASSERT_NE(SunAt, std::string::npos) << Level;
  ASSERT_NE(OakAt, std::string::npos) << Level;
  EXPECT_LT(SunAt, OakAt) << Level;
  EXPECT_EQ(CountOf(Level, "name = \"sun\""), 1) << Level;
  EXPECT_EQ(Quit(), 0) << Dir.ReadFile("stderr");
}

// Started from a launcher: without a project the start page comes, and a
// project that cannot be opened says why in a window (and on stderr, with
// the exit code of a refused start).
TEST_F(EditorOnADesktop, StartsOnItsStartPageAndShowsWhyAProjectCannotOpen) {
  ASSERT_TRUE(Desktop.Started);
  Editor = Spawn({KORVEX_EDITOR_EXE}, Desktop.Env(), Dir / "stdout", Dir / "stderr");
  ASSERT_NE(Editor, 0);
  ASSERT_TRUE(DialogShows("Korvex editor")) << Dir.ReadFile("stderr");
  usleep(500 * 1000);
  Desktop.Run({"xdotool", "search", "--onlyvisible", "--name", "^Korvex editor", "windowactivate", "--sync"});
  Key("Escape");
  EXPECT_EQ(WaitFor(Editor, 30), 0) << "quitting the start page is no failure\n" << Dir.ReadFile("stderr");
  Editor = 0;

  Dir.WriteFile("broken.cfg", "texts {\n  menu_refresh = 3\n}\n");
  Editor = Spawn({KORVEX_EDITOR_EXE, "--config", Dir / "broken.cfg", Dir / "demo"}, Desktop.Env(), Dir / "stdout",
                 Dir / "stderr");
  ASSERT_NE(Editor, 0);
  ASSERT_TRUE(DialogShows("Korvex editor: the project cannot be opened")) << Dir.ReadFile("stderr");
  Desktop.Run({"xdotool", "search", "--onlyvisible", "--name", "^Korvex editor", "windowactivate", "--sync"});
  Key("Return");
  EXPECT_EQ(WaitFor(Editor, 30), 2);
  Editor = 0;
  EXPECT_NE(Dir.ReadFile("stderr").find("error: " + Dir / "broken.cfg:2:3: "), std::string::npos)
      << Dir.ReadFile("stderr");
}

// Installed into a prefix, and the prefix moved: the editor comes up from
// there with its modules, configuration and icons, no build or source
// folder needed.
TEST_F(EditorOnADesktop, RunsInstalledFromAMovedPrefix) {
  pid_t Install = Spawn({"cmake", "--install", KORVEX_BUILD_DIR, "--prefix", Dir / "prefix"}, BaseEnv(),
                        Dir / "install.out", Dir / "install.err");
  ASSERT_EQ(WaitFor(Install, 120), 0) << Dir.ReadFile("install.err");
  std::filesystem::rename(Dir / "prefix", Dir / "moved");
  for (const char *Path :
       {"bin/korvex_editor", "bin/korvex_snk", "share/korvex/korvex.cfg", "share/korvex/icons/folder.png",
        "share/korvex/demo/levels/forest.lvl", "share/applications/korvex_editor.desktop"})
    EXPECT_TRUE(std::filesystem::exists(Dir / "moved/" + Path)) << Path;
  EXPECT_NE(Dir.ReadFile("moved/share/applications/korvex_editor.desktop").find("Exec="), std::string::npos);
  // The tool beside it finds the libraries of the moved prefix too.
  pid_t Tool = Spawn({Dir / "moved/bin/korvex_snk", "check", Dir / "moved/share/korvex/demo/levels/forest.lvl"},
                     BaseEnv(), Dir / "tool.out", Dir / "tool.err");
  EXPECT_EQ(WaitFor(Tool, 60), 0) << Dir.ReadFile("tool.err");
  ASSERT_TRUE(Start(Dir / "moved/bin/korvex_editor"));
  EXPECT_EQ(Quit(), 0) << Dir.ReadFile("stderr");
  // Nothing went wrong on the way: no module refused, no icon missing.
  EXPECT_EQ(Dir.ReadFile("stderr").find("error"), std::string::npos) << Dir.ReadFile("stderr");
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

// What a handler throws stops at the event boundary as one error; the
// program goes on.
class EditorBoundary : public EditorTest {};

TEST_F(EditorBoundary, WhatAHandlerThrowsIsOneErrorAndGoesNoFurther) {
  ASSERT_NE(OpenEnv("auto_update = 0\n"), nullptr);
  struct Case {
    const char *Name;
    std::function<void()> Handle;
    bool Ok;
    const char *Shown;  // found in the error's text
  } Cases[] = {
      {"nothing thrown", [] {}, true, nullptr},
      {"a standard exception", [] { throw std::runtime_error("the node broke"); }, false, "the node broke"},
      {"no memory", [] { throw std::bad_alloc(); }, false, "bad_alloc"},
      {"anything else", [] { throw 42; }, false, "an unknown failure"},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    int Before = Count("gui/editor/gui_editor_app.uncaught");
    bool Ok = false;
    EXPECT_NO_THROW(Ok = App.CallGuarded(C.Handle));
    EXPECT_EQ(Ok, C.Ok);
    std::vector<const vrk_CGuiEditorMsgLog::Entry *> Caught = WithCode("gui/editor/gui_editor_app.uncaught");
    ASSERT_EQ(static_cast<int>(Caught.size()), Before + (C.Ok ? 0 : 1));
    if (C.Shown != nullptr) {
      EXPECT_NE(Caught.back()->Msg.CalcFilledText().Std().find(C.Shown), std::string::npos)
          << Caught.back()->Msg.CalcFilledText();
      EXPECT_EQ(Caught.back()->Kind, vrk_CUtilMsg::KindError);
    }
  }
}

}  // namespace
