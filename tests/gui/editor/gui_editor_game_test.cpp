// The running game: every resource name becomes one safe file name in the
// game folder, so nothing handed to the game lands outside it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "editor_fixture.h"
#include "support/support_env.h"

namespace {

namespace fs = std::filesystem;

// Checks how a resource name turns into a file name and what lands on disk when content is handed
// over. CalcFileName is first tested alone against a table. Then an open project is used, where
// Hand writes the file and Find returns the record of it, and last the content goes in through
// EnvUpdateCurrent, which reaches the same game object. The project has to be open before that,
// since its game_dir setting decides where the files go.
TEST(EditorGameFileName, IsOneSafeNamePerResource) {
  struct Case {
    std::string Res, File;
  } Cases[] = {
      {"data/level.snk", "data%2Flevel.snk"},
      {"data_level.snk", "data_level.snk"},
      {"data%2Flevel.snk", "data%252Flevel.snk"},
      {"..", "%2E."},
      {".", "%2E"},
      {".hidden", "%2Ehidden"},
      {"", "%"},
      {"../../etc/passwd", "%2E.%2F..%2Fetc%2Fpasswd"},
      {"/abs/path", "%2Fabs%2Fpath"},
      {"a b\tc", "a%20b%09c"},
      {std::string("nul\0byte", 8), "nul%00byte"},
      {"caf\xc3\xa9", "caf%C3%A9"},
  };
  // Collects the table's names and then the cut long ones, so a shortened name must also differ
  // from the short ones. Distinct names depend on % being escaped too: data%2Flevel.snk becomes
  // data%252Flevel.snk and cannot meet the result for data/level.snk.
  std::set<std::string> Seen;
  for (const Case &C : Cases) {
    EXPECT_EQ(vrk_CGuiEditorGame::CalcFileName(C.Res).Std(), C.File);
    EXPECT_TRUE(Seen.insert(C.File).second) << "two resources share " << C.File;
  }
  // Long names are cut, stay distinct, and still fit a file system.
  std::string Long(300, 'a');
  // The names of a pair differ in their last character, so cutting off the end alone would make
  // them equal. The slash names have 151 characters but would grow to 451 with every slash written
  // as %2F, so the limit has to hold for the escaped length.
  std::string Names[] = {Long + "1", Long + "2", std::string(150, '/') + "x", std::string(150, '/') + "y"};
  for (const std::string &Name : Names) {
    std::string File = vrk_CGuiEditorGame::CalcFileName(Name).Std();
    EXPECT_LE(File.size(), 200u);
    EXPECT_EQ(File.find('/'), std::string::npos);
    EXPECT_TRUE(Seen.insert(File).second) << File;
  }
}

using EditorGame = EditorTest;

TEST_F(EditorGame, WritesOnlyIntoTheGameFolder) {
  Dir.MakeDir("project");
  Dir.WriteFile("outside.txt", "keep");
  Dir.WriteFile("project/korvex.cfg", "game_dir = \"build/game\"\n");
  ASSERT_TRUE(App.Open(Dir / "project/korvex.cfg", "")) << Dump();
  vrk_CGuiEditorGame &Game = Env()->GetGame();
  const std::string GameDir = Dir / "project/build/game";
  // A link planted in the folder under a resource's file name points outside.
  fs::create_directories(GameDir);
  // The name "planted" needs no escaping, so that resource maps exactly onto this link, and
  // writing through it would change outside.txt.
  fs::create_symlink(Dir / "outside.txt", GameDir + "/planted");
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Chunk = vrk_TestReadChunk("hp = 3\n");
  const std::string Names[] = {"../escape", "../../escape", "/tmp/escape",         "a/../../escape",   "..", ".",
                               "",          "planted",      std::string(400, '.'), "sub/dir/level.snk"};
  for (const std::string &Name : Names) {
    Game.Hand(Env()->EnvGetMsgHandler(), Name, "source.snk", Chunk.Get());
    const vrk_CGuiEditorGame::Res *R = Game.Find(Name);
    ASSERT_NE(R, nullptr);
    EXPECT_EQ(R->File.Std(), GameDir + "/" + vrk_CGuiEditorGame::CalcFileName(Name).Std());
  }
  EXPECT_EQ(Errors(), 0) << Dump();
  // Every file there is lies directly in the game folder; nothing else changed.
  int Files = 0;
  // Walking from the test's root instead of the game folder also finds strays above it: ../escape
  // taken literally would land in project/build.
  for (const fs::directory_entry &E : fs::recursive_directory_iterator(Dir.Get())) {
    if (E.is_directory()) continue;
    std::string Path = E.path().string();
    if (Path == Dir / "outside.txt" || Path == Dir / "project/korvex.cfg") continue;
    EXPECT_EQ(E.path().parent_path().string(), GameDir) << Path;
    EXPECT_FALSE(E.is_symlink()) << Path;
    // ReadFile takes a path relative to the test's root, so the root and the slash after it are
    // cut off.
    EXPECT_EQ(Dir.ReadFile(Path.substr(Dir.Get().size() + 1)), "%snk 1\nhp = 3\n") << Path;
    ++Files;
  }
  // Ten names must give ten files; two resources sharing one would leave fewer.
  EXPECT_EQ(Files, static_cast<int>(std::size(Names)));
  EXPECT_EQ(Dir.ReadFile("outside.txt"), "keep");
}

TEST_F(EditorGame, TheLatestContentWins) {
  ASSERT_NE(OpenEnv("game_dir = \"game\"\n"), nullptr);
  vrk_CUtilPtr<vrk_CUtilSnkChunk> First = vrk_TestReadChunk("hp = 3\n");
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Second = vrk_TestReadChunk("hp = 4\n");
  Env()->EnvUpdateCurrent("level", Dir / "level.snk", First.Get());
  Env()->EnvUpdateCurrent("other", Dir / "other.snk", First.Get());
  Env()->EnvUpdateCurrent("level", Dir / "level.snk", Second.Get());
  const vrk_CGuiEditorGame::Res *R = Env()->GetGame().Find("level");
  ASSERT_NE(R, nullptr);
  // The number runs across resources: level takes 1, other 2 and level again 3. Counted per
  // resource it would be 2.
  EXPECT_EQ(R->Seq, 3);
  EXPECT_EQ(R->Text.Std(), "%snk 1\nhp = 4\n");
  EXPECT_EQ(Dir.ReadFile("game/level"), "%snk 1\nhp = 4\n");
  EXPECT_EQ(Env()->GetGame().GetResources().size(), 2u);
  // Each hand-over is a progress report naming the resource.
  std::vector<const vrk_CGuiEditorMsgLog::Entry *> Handed = WithCode("gui/editor/gui_editor_game.handed");
  ASSERT_EQ(Handed.size(), 3u);
  EXPECT_EQ(Handed[2]->Kind, vrk_CUtilMsg::KindProgress);
  EXPECT_EQ(Handed[2]->Msg.GetInfo(1).Std(), "level");
}

}  // namespace
