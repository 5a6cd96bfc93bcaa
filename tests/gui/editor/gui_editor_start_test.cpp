// What the editor remembers of recent projects, and the demo copied for the
// person to edit.
#include "gui/editor/gui_editor_start.h"

#include <gtest/gtest.h>
#include <wx/fileconf.h>

#include <filesystem>

#include "util/file/util_file_testdir.h"

namespace {

// Exercises the list of recent projects on a configuration file of its own, and the copying of a
// demo folder, both inside a temporary directory. Add stores a path, and Load leaves out folders
// that no longer exist, so one deleted between the two calls drops out without another Add.
// vrk_GuiEditorCopyDemo returns the folder it made, or an empty string with the reason in its last
// argument.
TEST(EditorRecent, NewestFirstOnceAndOnlyFoldersThatAreThere) {
  vrk_CTestDir Dir;
  for (const char *Name : {"a", "b", "c"}) std::filesystem::create_directories(Dir / Name);
  wxFileConfig Cfg("korvex_test", wxString(), wxString::FromUTF8(Dir / "editor.conf"), wxString(),
                   wxCONFIG_USE_LOCAL_FILE);
  vrk_CGuiEditorRecent Recent(&Cfg);
  EXPECT_TRUE(Recent.Load().empty());
  // Adding a again moves its entry to the front: the list goes from a to b a, then a b, then c a
  // b.
  for (const char *Name : {"a", "b", "a", "c"}) Recent.Add(vrk_CUtilStr(Dir / Name));
  EXPECT_EQ(Recent.Load(), (std::vector<std::string>{Dir / "c", Dir / "a", Dir / "b"}));
  std::filesystem::remove_all(Dir / "a");
  EXPECT_EQ(Recent.Load(), (std::vector<std::string>{Dir / "c", Dir / "b"}));
  for (int I = 0; I < 12; ++I) {
    std::filesystem::create_directories(Dir / ("p" + std::to_string(I)));
    Recent.Add(vrk_CUtilStr(Dir / ("p" + std::to_string(I))));
  }
  ASSERT_EQ(static_cast<int>(Recent.Load().size()), vrk_CGuiEditorRecent::MaxCnt);
  EXPECT_EQ(Recent.Load().front(), Dir / "p11");
  vrk_CGuiEditorRecent Nowhere(nullptr);
  // Without a configuration both calls must still work; the path is dropped and the list stays
  // empty.
  Nowhere.Add("/tmp");
  EXPECT_TRUE(Nowhere.Load().empty());
}

TEST(EditorDemoCopy, TakesAFreeNameAndNeverOverwrites) {
  vrk_CTestDir Dir;
  Dir.WriteFile("demo.txt", "");
  std::filesystem::create_directories(Dir / "demo/levels");
  Dir.WriteFile("demo/levels/a.lvl", "%snk 1\n");
  // The copy must not keep this read-only mode, or an ordinary user could not change the copied
  // level, as the write further down does.
  std::filesystem::permissions(Dir / "demo/levels/a.lvl", std::filesystem::perms::owner_read);
  std::filesystem::create_directories(Dir / "to");
  vrk_CUtilStr Error;
  vrk_CUtilStr First = vrk_GuiEditorCopyDemo(vrk_CUtilStr(Dir / "demo"), vrk_CUtilStr(Dir / "to"), Error);
  EXPECT_EQ(First.Std(), Dir / "to/korvex_demo") << Error;
  Dir.WriteFile("to/korvex_demo/levels/a.lvl", "mine\n");
  vrk_CUtilStr Second = vrk_GuiEditorCopyDemo(vrk_CUtilStr(Dir / "demo"), vrk_CUtilStr(Dir / "to"), Error);
  EXPECT_EQ(Second.Std(), Dir / "to/korvex_demo_2");
  EXPECT_EQ(Dir.ReadFile("to/korvex_demo/levels/a.lvl"), "mine\n");
  EXPECT_EQ(Dir.ReadFile("to/korvex_demo_2/levels/a.lvl"), "%snk 1\n");
  // No demo: a reason, and nothing made.
  EXPECT_TRUE(vrk_GuiEditorCopyDemo(vrk_CUtilStr(Dir / "nodemo"), vrk_CUtilStr(Dir / "to"), Error).IsEmpty());
  EXPECT_NE(Error.Std().find("nodemo"), std::string::npos);
  // The plain name and _2 are taken by now, so _3 is where a failed copy would have left a folder.
  EXPECT_FALSE(std::filesystem::exists(Dir / "to/korvex_demo_3"));
}

}  // namespace
