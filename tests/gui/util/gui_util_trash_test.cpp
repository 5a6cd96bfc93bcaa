// The desktop's trash, for real: the test program's data folder is its own
// (XDG_DATA_HOME, set by the test main), so nothing reaches a person's trash.
#include "gui/util/gui_util_trash.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/support_trash.h"
#include "util/file/util_file_testdir.h"

namespace {

TEST(GuiUtilTrash, TheDesktopTrashTakesTheFileOrSaysWhyNot) {
  const char *Data = std::getenv("XDG_DATA_HOME");
  ASSERT_NE(Data, nullptr);
  vrk_CTestDir Dir;
  Dir.WriteFile("a \xE9.txt", "kept for the person");
  vrk_CGuiUtilDesktopTrash Trash;
  vrk_CUtilStr Why;
  ASSERT_TRUE(Trash.TrashMove(Dir / "a \xE9.txt", Why)) << Why;
  EXPECT_TRUE(Dir.List().empty());
  EXPECT_TRUE(std::filesystem::exists(std::string(Data) + "/Trash/files/a \xE9.txt"));
  EXPECT_TRUE(std::filesystem::exists(std::string(Data) + "/Trash/info/a \xE9.txt.trashinfo"));
  EXPECT_FALSE(Trash.TrashMove(Dir / "missing.txt", Why));
  EXPECT_FALSE(Why.IsEmpty());
}

TEST(GuiUtilTrash, TheInstalledTrashIsTheOneEveryDeleteGoesTo) {
  vrk_CGuiUtilTrash *Before = vrk_GuiUtilTrashGet();
  EXPECT_EQ(Before, &vrk_TestTrash()) << "the test programs never reach a person's trash";
  vrk_CGuiUtilTrash *Prev = vrk_GuiUtilTrashSet(nullptr);
  EXPECT_EQ(Prev, Before);
  EXPECT_NE(dynamic_cast<vrk_CGuiUtilDesktopTrash *>(vrk_GuiUtilTrashGet()), nullptr);
  vrk_GuiUtilTrashSet(Before);
}

}  // namespace
