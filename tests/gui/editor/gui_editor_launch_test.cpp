// Launch templates: a probe program written by the test records the
// arguments it receives; every argument arrives as one string after the
// placeholders are filled, whatever the path holds.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <wx/event.h>

#include "editor_fixture.h"
#include "gui/util/gui_util_tree.h"
#include "util/launch/util_launch.h"
#include "util/text/util_textstreampos.h"

namespace {

// The probe writes each argument followed by a zero byte into "<itself>.args".
constexpr const char *Probe =
    "#!/bin/sh\n"
    "out=\"$0.args\"\n"
    ": > \"$out\"\n"
    "for a in \"$@\"; do printf '%s\\0' \"$a\" >> \"$out\"; done\n";

class EditorLaunch : public EditorTest {
 protected:
  void SetUp() override {
    Dir.WriteFile("probe", Probe);
    ::chmod((Dir / "probe").c_str(), 0755);
  }
  std::string Cfg() const {
    return "launch {\n  probe = \"" + Dir / "probe" +
           "\" \"--goto=$(path):$(line):$(col)\" \"$(path)\" \"$(name)\" \"$(dir)\" \"$$(path)\" \"-$(line)\"\n"
           "  missing = \"korvex-no-such-program\" \"$(path)\"\n"
           "  failing = \"sh\" \"-c\" \"exit 4\" \"$(path)\"\n}\n"
           "extern {\n  edit_probe = \"probe\"\n}\n"
           "modules {\n  name = \"gui_stdnode\"\n}\n";
  }
  // Waits until the launched probe ends and answers what it received.
  std::vector<std::string> ReceivedArgs() {
    int Pid = Env()->GetLastLaunchPid();
    EXPECT_GT(Pid, 0) << Dump();
    int Status = -1;
    EXPECT_TRUE(vrk_CUtilLaunchWork::WaitFinished(Pid, &Status));
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0);
    std::string Raw = Dir.ReadFile("probe.args");
    std::vector<std::string> Args;
    for (std::size_t Start = 0, End; (End = Raw.find('\0', Start)) != std::string::npos; Start = End + 1)
      Args.push_back(Raw.substr(Start, End - Start));
    return Args;
  }
};

TEST_F(EditorLaunch, EachArgumentArrivesAsOneString) {
  ASSERT_NE(OpenEnv(Cfg()), nullptr);
  struct Case {
    std::string Name;  // the file, in the project folder
    int Line, Col;
    std::string LineText, ColText;  // what the placeholders give
    std::string ShownName;          // what $(name) gives
  } Cases[] = {
      {"plain.txt", 12, 3, "12", "3", "plain.txt"},
      {"my dir/it's \"quoted\" $(line) $(path) `x` \\ ;|&.txt", 7, 1, "7", "1",
       "it's \"quoted\" $(line) $(path) `x` \\ ;|&.txt"},
      // An unknown place is the file's start; a name is never taken for an option.
      {"-dash and  two  spaces.txt", 0, 0, "1", "1", "./-dash and  two  spaces.txt"},
      {"--help.lua", 2, 2, "2", "2", "./--help.lua"},
  };
  for (const Case &C : Cases) {
    vrk_CUtilTextStreamPos Pos;
    Pos.FileName = Dir / C.Name;
    Pos.Line = C.Line;
    Pos.Col = C.Col;
    Env()->EnvLaunchTempl("node.cfg:2:3", "probe", Pos);
    std::string Path = Dir / C.Name;
    std::string Folder = Path.substr(0, Path.rfind('/'));
    EXPECT_EQ(ReceivedArgs(), (std::vector<std::string>{"--goto=" + Path + ":" + C.LineText + ":" + C.ColText, Path,
                                                        C.ShownName, Folder, "$(path)", "-" + C.LineText}))
        << C.Name;
  }
  EXPECT_EQ(Errors(), 0) << Dump();
}

TEST_F(EditorLaunch, MissingProgramOrTemplateIsOneError) {
  ASSERT_NE(OpenEnv(Cfg()), nullptr);
  vrk_CUtilTextStreamPos Pos;
  Pos.FileName = Dir / "a.txt";
  struct Case {
    const char *Templ, *Code;
  } Cases[] = {
      {"missing", "util/launch/util_launch.program_missing"},
      {"no_template", "gui/editor/gui_editor_env.no_templ"},
  };
  for (const Case &C : Cases) {
    int Before = Errors();
    Env()->EnvLaunchTempl("node.cfg:2:3", C.Templ, Pos);
    EXPECT_EQ(Errors() - Before, 1) << Dump();
    ASSERT_EQ(WithCode(C.Code).size(), 1u) << Dump();
    EXPECT_EQ(WithCode(C.Code)[0]->Msg.GetCtxInfo().Std(), "node.cfg:2:3");
    EXPECT_EQ(Env()->GetLastLaunchPid(), 0);
  }
}

// The real edit-file node names the template through an extern field; a
// double click on its item starts the probe on the file.
TEST_F(EditorLaunch, EditFileNodeStartsItsTemplate) {
  Dir.WriteFile("notes of 'the' level.txt", "x\n");
  vrk_CGuiEditorFrame *Frame = OpenFrame(Cfg() +
                                         "roots {\n  ident = \"node_editfile\"\n  path = \"notes of 'the' level.txt\"\n"
                                         "  param {\n    launch_templ_ident = \"edit_probe\"\n  }\n}\n");
  ASSERT_NE(Frame, nullptr);
  std::vector<vrk_CUtilPtr<vrk_CGuiInterfNode>> Roots = Frame->GetRootNodes();
  ASSERT_EQ(Roots.size(), 1u) << Dump();
  wxTreeEvent Activated(wxEVT_TREE_ITEM_ACTIVATED, Frame->GetTreeCtrl(),
                        Frame->GetTree()->TreeGetFirstChild(Frame->GetTree()->GetRootId()));
  Frame->GetTreeCtrl()->GetEventHandler()->ProcessEvent(Activated);
  std::vector<std::string> Args = ReceivedArgs();
  ASSERT_EQ(Args.size(), 6u);
  EXPECT_EQ(Args[1], Dir / "notes of 'the' level.txt");
  EXPECT_EQ(Errors(), 0) << Dump();
}

// A started program that has ended is reaped while the editor is idle, so
// none stays a zombie; one that failed is named in the message pane.
TEST_F(EditorLaunch, EndedProgramsAreReapedWhenIdleAndAFailureIsNamed) {
  vrk_CGuiEditorFrame *Frame = OpenFrame(Cfg());
  ASSERT_NE(Frame, nullptr);
  vrk_CUtilTextStreamPos Pos;
  Pos.FileName = Dir / "a.txt";
  Env()->EnvLaunchTempl("node.cfg:2:3", "failing", Pos);
  int Pid = Env()->GetLastLaunchPid();
  ASSERT_GT(Pid, 0) << Dump();
  siginfo_t Info{};
  ASSERT_EQ(::waitid(P_PID, Pid, &Info, WEXITED | WNOWAIT), 0);
  wxIdleEvent Idle;
  Frame->ProcessWindowEvent(Idle);
  EXPECT_EQ(::waitpid(Pid, nullptr, WNOHANG), -1) << "reaped";
  ASSERT_EQ(WithCode("util/launch/util_launch.program_failed").size(), 1u) << Dump();
  EXPECT_EQ(WithCode("util/launch/util_launch.program_failed")[0]->Msg.CalcFilledText().Std(),
            "The program \"sh\" ended with exit status 4.");
}

}  // namespace
