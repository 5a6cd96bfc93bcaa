/*
 * Checks the build tag comparison through its mismatch counter and what it prints to stderr.
 */
#include "sys/sys_version.h"

#include <gtest/gtest.h>

namespace {

TEST(SysVersion, MismatchWritesOneLineNamingSourceAndBothTags) {
  int Before = vrk_SysVersionMismatchCnt();
  testing::internal::CaptureStderr();
  // The matching tag must stay silent: two checks together raise the counter by one and print a
  // single line.
  vrk_SysVersionCheckWith("gui/stdnode/gui_stdnode_versioncheck", vrk_SysHeaderBuildTag);
  vrk_SysVersionCheckWith("some/module", "korvex_other");
  std::string Err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(vrk_SysVersionMismatchCnt(), Before + 1);
  EXPECT_EQ(std::count(Err.begin(), Err.end(), '\n'), 1);
  EXPECT_NE(Err.find("some/module"), std::string::npos);
  EXPECT_NE(Err.find("korvex_other"), std::string::npos);
  EXPECT_NE(Err.find(vrk_SysBuildTag()), std::string::npos);
}

}  // namespace
