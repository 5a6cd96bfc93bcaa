#include "support/support_wx.h"

// Built twice: korvex_test_support without VRK_TEST_WX_MAIN (everything but
// main), korvex_test_main with it (main only).
#ifdef VRK_TEST_WX_MAIN

int main(int argc, char **argv) { return vrk_TestWxMain(argc, argv); }

#else

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/log.h>

#include <cstdio>

#include "gui/util/gui_util_tree.h"

namespace {

wxFrame *HiddenFrame = nullptr;

class TestApp : public wxApp {
 public:
  // The test program's arguments are gtest's; the toolkit gets none.
  bool OnInit() override { return true; }
};

void AssertToFailure(const wxString &File, int Line, const wxString &Func, const wxString &Cond,
                     const wxString &Msg) {
  ADD_FAILURE() << "toolkit assertion at " << File.utf8_str() << ":" << Line << " in " << Func.utf8_str() << ": "
                << Cond.utf8_str() << " " << Msg.utf8_str();
}

}  // namespace

wxFrame *vrk_TestWxGetFrame() { return HiddenFrame; }

void vrk_TestWxYield() {
  if (wxTheApp == nullptr) return;
  wxTheApp->ProcessPendingEvents();
  if (wxEventLoopBase *Loop = wxEventLoopBase::GetActive()) Loop->YieldFor(wxEVT_CATEGORY_ALL);
}

int vrk_TestWxMain(int argc, char **argv) {
  testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();

  wxApp::SetInstance(new TestApp);
  int WxArgc = 1;
  char *WxArgv[] = {argv[0], nullptr};
  if (!wxEntryStart(WxArgc, WxArgv) || !wxTheApp->CallOnInit()) {
    std::fprintf(stderr, "the toolkit did not start (is there a display? run under xvfb-run -a)\n");
    return 1;
  }
  wxSetAssertHandler(AssertToFailure);
  // A log window would wait for a person.
  delete wxLog::SetActiveTarget(new wxLogStderr);
  wxInitAllImageHandlers();
  HiddenFrame = new wxFrame(nullptr, wxID_ANY, "korvex tests", wxDefaultPosition, wxSize(400, 600));

  int Result;
  {
    // An active loop lets vrk_TestWxYield and the toolkit's own yields work.
    wxGUIEventLoop Loop;
    wxEventLoopActivator Activator(&Loop);
    Result = RUN_ALL_TESTS();
  }

  delete HiddenFrame;
  HiddenFrame = nullptr;
  wxTheApp->OnExit();
  wxEntryCleanup();
  return Result;
}

void vrk_TestWxFixture::SetUp() {
  ASSERT_NE(HiddenFrame, nullptr) << "the toolkit is not running";
  Ctrl = new vrk_CGuiUtilTreeCtrl(HiddenFrame, wxID_ANY, wxDefaultPosition, wxSize(300, 500),
                                  wxTR_DEFAULT_STYLE | wxTR_HIDE_ROOT);
  Tree = Ctrl->GetTree();
  Root = Tree->GetRootId();
}

void vrk_TestWxFixture::TearDown() {
  User.ExpectAllAnswered();
  DestroyCtrl();
}

void vrk_TestWxFixture::DestroyCtrl() {
  delete Ctrl;
  Ctrl = nullptr;
  Tree = nullptr;
  Root = wxTreeItemId();
}

#endif
