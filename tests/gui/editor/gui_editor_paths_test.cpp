// Where the editor finds its own files: beside its program, in the layout
// the build folder shares with an installed prefix.
#include "gui/editor/gui_editor_paths.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(EditorPaths, AreFoundFromTheProgramsOwnFolder) {
  namespace fs = std::filesystem;
  std::string Exe = vrk_GuiEditorExeDir().Std();
  ASSERT_FALSE(Exe.empty());
  EXPECT_EQ(vrk_GuiEditorPrefix().Std(), fs::path(Exe).parent_path().string());
  // The build folder holds what an install holds.
  EXPECT_TRUE(fs::is_regular_file(vrk_GuiEditorDefaultCfgPath().Std())) << vrk_GuiEditorDefaultCfgPath();
  EXPECT_TRUE(fs::is_regular_file(vrk_GuiEditorDataDir().Std() + "/icons/folder.png"));
  EXPECT_TRUE(fs::is_directory(vrk_GuiEditorDemoDir().Std() + "/levels"));
  EXPECT_FALSE(fs::exists(vrk_GuiEditorDemoDir().Std() + "/korvex.cfg")) << "a copy opens with the default one";
  EXPECT_TRUE(fs::is_regular_file(vrk_GuiEditorModuleDir().Std() + "/libgui_stdnode.so"));
  EXPECT_TRUE(fs::is_regular_file(vrk_GuiEditorDocPath().Std()));
  // Another prefix moves everything with it.
  vrk_GuiEditorSetPrefix("/opt/elsewhere");
  EXPECT_EQ(vrk_GuiEditorDefaultCfgPath().Std().rfind("/opt/elsewhere/", 0), 0u);
  EXPECT_EQ(vrk_GuiEditorModuleDir().Std(), "/opt/elsewhere/lib");
  vrk_GuiEditorSetPrefix("");
  EXPECT_EQ(vrk_GuiEditorPrefix().Std(), fs::path(Exe).parent_path().string());
}

}  // namespace
