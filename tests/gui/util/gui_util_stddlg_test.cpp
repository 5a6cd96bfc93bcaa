/*
 * Drives the text and message dialogs with answers queued in User, then checks the results and the
 * dialogs recorded along the way.
 */
#include "gui/util/gui_util_stddlg.h"

#include <gtest/gtest.h>

#include "support/support_wx.h"
#include "util/str/util_str.h"

namespace {

class GuiUtilStdDlg : public vrk_TestWxFixture {};

TEST_F(GuiUtilStdDlg, TextDialogEditsInPlaceOnlyOnOk) {
  // The first answer goes to the first dialog and changes Text. The second dialog therefore opens
  // with "straße 2", and cancelling it leaves that value alone.
  User.AnswerTextOk("straße 2");
  User.AnswerTextCancel();
  vrk_CUtilStr Text = "straße";
  EXPECT_TRUE(vrk_CGuiUtilStdDlg::DoTextDlg(Ctrl, Text, "Umbenennen", "Neuer Name:"));
  EXPECT_EQ(Text, vrk_CUtilStr("straße 2"));
  EXPECT_FALSE(vrk_CGuiUtilStdDlg::DoTextDlg(nullptr, Text, "Rename", "Name:"));
  EXPECT_EQ(Text, vrk_CUtilStr("straße 2"));

  ASSERT_EQ(User.GetDlgs().size(), 2u);
  const vrk_CTestDlg &First = User.GetDlgs()[0];
  EXPECT_EQ(First.Kind, vrk_CTestDlg::KindText);
  EXPECT_EQ(First.Title, "Umbenennen");
  EXPECT_EQ(First.Text, "Neuer Name:");
  EXPECT_EQ(First.Value, "straße");
  EXPECT_EQ(User.GetDlgs()[1].Value, "straße 2");
}

TEST_F(GuiUtilStdDlg, MessageDialogAnswersTheButtonPressed) {
  const struct {
    long Style;
    int Button;
  } Cases[] = {
      {wxOK | wxCANCEL, wxID_OK},     {wxOK | wxCANCEL, wxID_CANCEL},     {wxYES_NO | wxCANCEL, wxID_YES},
      {wxYES_NO | wxCANCEL, wxID_NO}, {wxYES_NO | wxCANCEL, wxID_CANCEL},
  };
  for (const auto &C : Cases) {
    User.AnswerMsg(C.Button);
    EXPECT_EQ(vrk_CGuiUtilStdDlg::DoMsgDlg(Ctrl, "Save", "Save “a.txt”?", C.Style), C.Button);
    // Dialogs pile up over the cases, so back() is the one just shown; on an empty list it would
    // be undefined, hence the ASSERT.
    ASSERT_FALSE(User.GetDlgs().empty());
    EXPECT_EQ(User.GetDlgs().back().Style, C.Style);
    EXPECT_EQ(User.GetDlgs().back().Text, "Save “a.txt”?");
  }
}

}  // namespace
