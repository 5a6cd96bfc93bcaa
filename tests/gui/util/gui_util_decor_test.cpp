/*
 * Checks the labels vrk_CGuiUtilDecor makes from a name or a path, with " *" appended when the
 * thing is modified.
 */
#include "gui/util/gui_util_decor.h"

#include <gtest/gtest.h>

namespace {

TEST(GuiUtilDecor, DirtyMarkIsAddedOnlyWhenModified) {
  EXPECT_EQ(vrk_CGuiUtilDecor::CalcDirty("level", false), vrk_CUtilStr("level"));
  EXPECT_EQ(vrk_CGuiUtilDecor::CalcDirty("level", true), vrk_CUtilStr("level *"));
  EXPECT_EQ(vrk_CGuiUtilDecor::CalcDirty("", true), vrk_CUtilStr(" *"));
}

TEST(GuiUtilDecor, PathNameIsTheLastComponent) {
  // Trailing slashes are dropped before the last component is taken, so "/game/data//" gives
  // "data". A path of just "/" has no component and stays "/", and the mark still follows it: "/
  // *".
  const struct {
    const char *Path;
    bool Dirty;
    const char *Label;
  } Cases[] = {
      {"/game/data/level.snk", false, "level.snk"},
      {"/game/data/level.snk", true, "level.snk *"},
      {"/game/data/", false, "data"},
      {"/game/data//", false, "data"},
      {"level.snk", false, "level.snk"},
      {"/", false, "/"},
      {"/", true, "/ *"},
      {"", false, ""},
      {"/grün/ä b", false, "ä b"},
  };
  for (const auto &C : Cases)
    EXPECT_EQ(vrk_CGuiUtilDecor::CalcPathName(nullptr, C.Path, C.Dirty), vrk_CUtilStr(C.Label))
        << "path \"" << C.Path << "\" dirty " << C.Dirty;
}

}  // namespace
