#include "gui/util/gui_util_busy.h"

#include <gtest/gtest.h>
#include <wx/utils.h>

#include <string>
#include <vector>

#include "support/support_progress.h"
#include "support/support_wx.h"

namespace {

class GuiUtilBusy : public vrk_TestWxFixture {
 public:
  vrk_CTestProgress &View = vrk_TestProgress();
};

// Each file an action reads opens a scope of its own: only the action's
// outermost one changes the cursor.
TEST_F(GuiUtilBusy, OneBusyCursorPerActionHoweverManyStepsItTakes) {
  long Before = vrk_CGuiUtilBusy::GetCursorCnt();
  EXPECT_FALSE(vrk_CGuiUtilBusy::IsBusy());
  {
    vrk_CGuiUtilBusy Action(nullptr, "Expanding");
    EXPECT_TRUE(wxIsBusy());
    for (int File = 0; File < 20; ++File) {
      vrk_CGuiUtilBusy Read;
      EXPECT_TRUE(vrk_CGuiUtilBusy::Tick());
    }
    EXPECT_TRUE(vrk_CGuiUtilBusy::IsBusy());
    EXPECT_TRUE(wxIsBusy());
  }
  EXPECT_FALSE(wxIsBusy());
  EXPECT_EQ(vrk_CGuiUtilBusy::GetCursorCnt(), Before + 1);
  { vrk_CGuiUtilBusy Next; }
  EXPECT_EQ(vrk_CGuiUtilBusy::GetCursorCnt(), Before + 2);
  EXPECT_TRUE(vrk_CGuiUtilBusy::Tick()) << "outside an action nothing can be cancelled";
}

// Short work shows nothing; long work shows the indication once, names its
// steps, and Cancel holds until the action ends.
TEST_F(GuiUtilBusy, ProgressShowsAfterTheDelayAndCancelHoldsUntilTheActionEnds) {
  vrk_CGuiUtilBusy::SetTiming(60000, 50);
  {
    vrk_CGuiUtilBusy Short(nullptr, "Reading");
    EXPECT_TRUE(vrk_CGuiUtilBusy::Tick("one"));
  }
  EXPECT_EQ(View.Shown, 0) << "the delay has not passed";

  vrk_CGuiUtilBusy::SetTiming(0, 0);
  View.CancelAt = 3;
  {
    vrk_CGuiUtilBusy Long(nullptr, "Reading");
    EXPECT_TRUE(vrk_CGuiUtilBusy::Tick("a"));
    {
      vrk_CGuiUtilBusy Inner(nullptr, "inner title");
      EXPECT_TRUE(vrk_CGuiUtilBusy::Tick("b"));
      EXPECT_FALSE(vrk_CGuiUtilBusy::Tick("c"));
    }
    EXPECT_TRUE(vrk_CGuiUtilBusy::IsCancelled());
    EXPECT_FALSE(vrk_CGuiUtilBusy::Tick("d")) << "cancelled for the rest of the action";
    EXPECT_EQ(View.Hidden, 0);
  }
  EXPECT_EQ(View.Shown, 1);
  EXPECT_EQ(View.Title, "Reading");
  EXPECT_EQ(View.Texts, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(View.Hidden, 1);
  EXPECT_FALSE(vrk_CGuiUtilBusy::IsCancelled());
  vrk_CGuiUtilBusy Again;
  EXPECT_TRUE(vrk_CGuiUtilBusy::Tick("e")) << "the next action starts afresh";
}

// A step whose text costs work asks for it only when the indication shows
// it: before the delay, and between two updates, nobody asks.
TEST_F(GuiUtilBusy, ATextWorkedOutLateIsAskedOnlyWhenShown) {
  int Asked = 0;
  auto TextOf = [&Asked](const char *Text) {
    return [&Asked, Text] {
      ++Asked;
      return wxString(Text);
    };
  };
  vrk_CGuiUtilBusy::SetTiming(60000, 50);
  {
    vrk_CGuiUtilBusy Short(nullptr, "Reading");
    for (int I = 0; I < 100; ++I) EXPECT_TRUE(vrk_CGuiUtilBusy::TickWith(TextOf("early")));
  }
  EXPECT_EQ(Asked, 0);
  vrk_CGuiUtilBusy::SetTiming(0, 60000);
  {
    vrk_CGuiUtilBusy Long(nullptr, "Reading");
    for (int I = 0; I < 100; ++I) EXPECT_TRUE(vrk_CGuiUtilBusy::TickWith(TextOf(I == 0 ? "first" : "later")));
  }
  EXPECT_EQ(Asked, 1) << "one update within the interval";
  EXPECT_EQ(View.Texts, (std::vector<std::string>{"first"}));
  EXPECT_TRUE(vrk_CGuiUtilBusy::TickWith(TextOf("outside"))) << "outside an action";
  EXPECT_EQ(Asked, 1);
}

// The dialog of the application: shown, pulsed and taken away without
// leaving a window behind.
TEST_F(GuiUtilBusy, TheProgressDialogComesAndGoes) {
  vrk_CGuiUtilWxProgressView Dialog;
  size_t Windows = wxTopLevelWindows.GetCount();
  Dialog.ProgressShow(nullptr, "Reading");
  EXPECT_EQ(wxTopLevelWindows.GetCount(), Windows + 1);
  EXPECT_TRUE(Dialog.ProgressUpdate("a file"));
  Dialog.ProgressHide();
  vrk_TestWxYield();
  EXPECT_EQ(wxTopLevelWindows.GetCount(), Windows);
}

}  // namespace
