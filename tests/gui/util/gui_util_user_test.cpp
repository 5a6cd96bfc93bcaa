/*
 * Checks that user objects nest like a stack, each scope's end bringing back the one before it.
 */
#include "gui/util/gui_util_user.h"

#include <gtest/gtest.h>

#include "support/support_user.h"

namespace {

TEST(GuiUtilUser, InstallingAnswersThePreviousAndNullBringsTheRealOneBack) {
  vrk_CGuiUtilUser *Real = vrk_GuiUtilUserGet();
  ASSERT_NE(dynamic_cast<vrk_CGuiUtilWxUser *>(Real), nullptr);
  {
    vrk_CTestUser Outer;
    EXPECT_EQ(vrk_GuiUtilUserGet(), &Outer);
    {
      vrk_CTestUser Inner;
      EXPECT_EQ(vrk_GuiUtilUserGet(), &Inner);
    }
    EXPECT_EQ(vrk_GuiUtilUserGet(), &Outer);
    // Null selects the default object instead of leaving none installed.
    EXPECT_EQ(vrk_GuiUtilUserSet(nullptr), &Outer);
    EXPECT_EQ(vrk_GuiUtilUserGet(), Real);
    // Outer goes back in, so its scope ends with it current.
    EXPECT_EQ(vrk_GuiUtilUserSet(&Outer), Real);
  }
  EXPECT_EQ(vrk_GuiUtilUserGet(), Real);
}

}  // namespace
