// Build targets: the rule table gives the targets of a source; making them
// reads the source chunk file and writes it in the rule's form; updating a
// target hands its content to the running game.
#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "util/snk/util_snkformat.h"
#include "util/snk/util_snkwork.h"

namespace {

// Takes sources through build rules in three steps: collecting targets, making them and passing a
// made one to the game. EnvCollectTargets gives identifiers of the form rule:source path,
// EnvGetTargetPath turns one into the file it stands for, and EnvMakeTargets makes a list of them.
// EnvUpdateTarget takes the file path instead, once the file has been made. The patterns overlap,
// so one source can have several targets, and the self rule names its own source as the target.
constexpr const char *Cfg = R"cfg(targets {
  name = "bin"
  source = "*.snk"
  target = "build/$(reldir)$(stem).snkb"
  format = "binary"
} {
  name = "copy"
  source = "data/*.snk;data/*.txt"
  target = "out/$(relpath)$(suffix)"
  format = "text"
} {
  name = "self"
  source = "self.snk"
  target = "$(relpath)"
  format = "text"
}
game_dir = "game"
)cfg";

// Compared byte for byte with what comes back as text, so it must already have the text writer's
// layout, down to the 0.0. The fractions 4.5, 12.5 and -3.25 are exact in binary floating point,
// so rounding cannot disturb the comparison.
constexpr const char *Level = "%snk 1\ntitle = \"The quarry\"\nsize = 3 4.5\nspawn {\n  pos = 12.5 -3.25 0.0\n}\n";

using EditorTargets = EditorTest;

TEST_F(EditorTargets, RulesGiveTheTargetsOfASource) {
  vrk_CGuiEditorEnv *E = OpenEnv(Cfg);
  ASSERT_NE(E, nullptr);
  const std::string D = Dir.Get();
  struct Case {
    std::string Source;
    // Identifier and file alternate, in the order of the rules. For data/a.snk, $(reldir) gives
    // data/ and $(stem) gives a, so bin yields build/data/a.snkb; for top.snk $(reldir) is empty.
    std::vector<std::string> Targets;  // and their files
  } Cases[] = {
      {D + "/data/a.snk",
       {"bin:" + D + "/data/a.snk", D + "/build/data/a.snkb", "copy:" + D + "/data/a.snk", D + "/out/data/a.snk.snk"}},
      {D + "/top.snk", {"bin:" + D + "/top.snk", D + "/build/top.snkb"}},
      {D + "/data/notes.txt", {"copy:" + D + "/data/notes.txt", D + "/out/data/notes.txt.txt"}},
      {D + "/notes.txt", {}},
      // Outside the project folder nothing is a source.
      {"/elsewhere/a.snk", {}},
      {D + "/../a.snk", {}},
  };
  for (const Case &C : Cases) {
    vrk_CUtilArray<vrk_CUtilStr> Targets;
    // Collecting must append and keep what the array already holds, so the loop below starts at 1
    // and this entry is checked separately.
    Targets.InsertBack("earlier");
    E->EnvCollectTargets(Targets, C.Source);
    std::vector<std::string> Got;
    for (int I = 1; I < Targets.GetCnt(); ++I) {
      vrk_CUtilStr Path;
      E->EnvGetTargetPath(Path, Targets.FetchAt(I));
      Got.push_back(Targets.FetchAt(I).Std());
      Got.push_back(Path.Std());
    }
    EXPECT_EQ(Targets.FetchAt(0).Std(), "earlier");
    EXPECT_EQ(Got, C.Targets) << C.Source;
  }
  // Starts non-empty because an unknown rule has to clear the path, not just leave it untouched.
  vrk_CUtilStr Path = "stale";
  E->EnvGetTargetPath(Path, "nosuchrule:" + D + "/top.snk");
  EXPECT_EQ(Path.Std(), "");
}

TEST_F(EditorTargets, MakeWritesTheRulesFormAndReadsBackEqual) {
  Dir.MakeDir("data");
  Dir.WriteFile("data/level.snk", Level);
  vrk_CGuiEditorEnv *E = OpenEnv(Cfg);
  ASSERT_NE(E, nullptr);
  vrk_CUtilArray<vrk_CUtilStr> Targets;
  E->EnvCollectTargets(Targets, Dir / "data/level.snk");
  ASSERT_EQ(Targets.GetCnt(), 2);
  E->EnvMakeTargets(Targets);
  EXPECT_EQ(Errors(), 0) << Dump();
  std::string Binary = Dir.ReadFile("build/data/level.snkb");
  ASSERT_FALSE(Binary.empty());
  // Looks at the bytes themselves, since the text comparison after it does not show which form the
  // file is in.
  EXPECT_EQ(vrk_CUtilSnkWork::DetectFormat(Binary.data(), Binary.size()), vrk_UtilSnkFormatBinary);
  EXPECT_EQ(vrk_TestReadFileChunkText(Dir / "build/data/level.snkb"), Level);
  EXPECT_EQ(Dir.ReadFile("out/data/level.snk.snk"), Level);
  // Each target is announced, then reported made.
  EXPECT_EQ(WithCode("gui/editor/gui_editor_env.making_target").size(), 2u);
  std::vector<const vrk_CGuiEditorMsgLog::Entry *> Made = WithCode("gui/editor/gui_editor_env.made_target");
  ASSERT_EQ(Made.size(), 2u);
  EXPECT_EQ(Made[0]->Kind, vrk_CUtilMsg::KindProgress);
  EXPECT_EQ(Made[0]->Msg.GetInfo(1).Std(), Dir / "build/data/level.snkb");

  // Updating a target hands its content to the running game under its name.
  E->EnvUpdateTarget(Dir / "build/data/level.snkb");
  // The game knows the resource by its path relative to the project folder, while the file on disk
  // has the slashes written as %2F.
  const vrk_CGuiEditorGame::Res *R = E->GetGame().Find("build/data/level.snkb");
  ASSERT_NE(R, nullptr);
  EXPECT_EQ(R->Text.Std(), Level);
  EXPECT_EQ(Dir.ReadFile("game/build%2Fdata%2Flevel.snkb"), Level);
}

TEST_F(EditorTargets, AFailedMakeLeavesTheTargetAlone) {
  Dir.WriteFile("broken.snk", "title = \"not closed\n");
  Dir.WriteFile("self.snk", Level);
  Dir.MakeDir("build");
  Dir.WriteFile("build/broken.snkb", "old");
  vrk_CGuiEditorEnv *E = OpenEnv(Cfg);
  ASSERT_NE(E, nullptr);
  struct Case {
    // An empty Ctx means the place is not checked. In 1:9 the column is that of the opening quote:
    // the word title and the equals sign end at column 7, and a space follows.
    std::string Target, Code, Ctx;
  } Cases[] = {
      {"bin:" + Dir / "broken.snk", "util/snk/util_snktext.open_string", Dir / "broken.snk:1:9"},
      {"bin:" + Dir / "gone.snk", "util/file/util_cachedfile.open_failed", ""},
      {"self:" + Dir / "self.snk", "gui/editor/gui_editor_env.target_is_source", ""},
      {"nosuchrule:" + Dir / "self.snk", "gui/editor/gui_editor_env.unknown_target", ""},
  };
  for (const Case &C : Cases) {
    // Errors add up over the cases, so each case is judged by the difference.
    int Before = Errors();
    vrk_CUtilArray<vrk_CUtilStr> Targets;
    Targets.InsertBack(C.Target);
    E->EnvMakeTargets(Targets);
    EXPECT_EQ(Errors() - Before, 1) << Dump();
    ASSERT_EQ(WithCode(C.Code).size(), 1u) << C.Code << "\n" << Dump();
    if (!C.Ctx.empty()) {
      EXPECT_EQ(WithCode(C.Code)[0]->Msg.GetCtxInfo().Std(), C.Ctx);
    }
  }
  EXPECT_EQ(Dir.ReadFile("build/broken.snkb"), "old");
  EXPECT_EQ(Dir.ReadFile("self.snk"), Level);
  // The listing also shows that no partial file stays behind and that the missing gone.snk
  // produced no gone.snkb.
  EXPECT_EQ(Dir.List("build"), std::vector<std::string>{"broken.snkb"});
}

}  // namespace
