#include "support/support_wx.h"

// Built twice: korvex_test_support without VRK_TEST_WX_MAIN (everything but
// main), korvex_test_main with it (main only).
#ifdef VRK_TEST_WX_MAIN

int main(int argc, char **argv) { return vrk_TestWxMain(argc, argv); }

#else

#include <glib.h>
#include <stdlib.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/log.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "gui/util/gui_util_tree.h"
#include "support/support_progress.h"
#include "support/support_trash.h"

namespace {

wxFrame *HiddenFrame = nullptr;

class TestApp : public wxApp {
 public:
  // The test program's arguments are gtest's; the toolkit gets none.
  bool OnInit() override { return true; }
};

void AssertToFailure(const wxString &File, int Line, const wxString &Func, const wxString &Cond, const wxString &Msg) {
  ADD_FAILURE() << "toolkit assertion at " << File.utf8_str() << ":" << Line << " in " << Func.utf8_str() << ": "
                << Cond.utf8_str() << " " << Msg.utf8_str();
}

// The display of the test run (tests/support/test_display): its name and
// cookie, when the run started one. Without it the toolkit takes DISPLAY.
void UseTestRunDisplay() {
  const char *Dir = std::getenv("KORVEX_TEST_DISPLAY_DIR");
  if (Dir == nullptr || *Dir == '\0') return;
  std::string Name;
  std::ifstream(std::string(Dir) + "/display") >> Name;
  if (Name.empty()) {
    std::fprintf(stderr, "no test display in %s (run the tests with ctest, which starts it)\n", Dir);
    return;
  }
  setenv("DISPLAY", Name.c_str(), 1);
  std::string Auth = std::string(Dir) + "/auth";
  if (std::ifstream(Auth).good()) setenv("XAUTHORITY", Auth.c_str(), 1);
}

// The toolkit's data folder (the desktop trash among it) in a folder of the
// test program's own, set before the toolkit reads it, and gone at exit.
void IsolateUserData() {
  const char *Tmp = std::getenv("TMPDIR");
  static std::string Data = std::string(Tmp != nullptr && *Tmp != '\0' ? Tmp : "/tmp") + "/korvex_data_XXXXXX";
  if (::mkdtemp(Data.data()) == nullptr) return;
  setenv("XDG_DATA_HOME", Data.c_str(), 1);
  std::atexit([] {
    std::error_code Ec;
    std::filesystem::remove_all(Data, Ec);
  });
}

// The toolkit's own warnings and criticals are faults of ours (a size it
// cannot meet, a widget used wrongly): each fails the test it happens in.
void ToolkitLogToFailure(const gchar *Domain, GLogLevelFlags Level, const gchar *Text, gpointer) {
  std::fprintf(stderr, "%s-%s: %s\n", Domain != nullptr ? Domain : "?",
               (Level & G_LOG_LEVEL_CRITICAL) != 0 ? "CRITICAL" : "WARNING", Text);
  if (testing::UnitTest::GetInstance()->current_test_info() != nullptr)
    ADD_FAILURE() << "the toolkit logged: " << (Domain != nullptr ? Domain : "?") << ": " << Text;
}

void CatchToolkitLog() {
  for (const char *Domain : {"Gtk", "Gdk", "GLib", "GLib-GObject", "GLib-GIO", "Pango"})
    g_log_set_handler(Domain, GLogLevelFlags(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL), ToolkitLogToFailure, nullptr);
}

}  // namespace

wxFrame *vrk_TestWxGetFrame() { return HiddenFrame; }

vrk_CTestTrash &vrk_TestTrash() {
  // Under the system's temporary folder, away from any person's trash.
  static vrk_CTestTrash Trash = [] {
    const char *Tmp = std::getenv("TMPDIR");
    std::string Templ = std::string(Tmp != nullptr && *Tmp != '\0' ? Tmp : "/tmp") + "/korvex_trash_XXXXXX";
    if (::mkdtemp(Templ.data()) == nullptr) Templ = "/tmp/korvex_trash";
    return vrk_CTestTrash(Templ);
  }();
  return Trash;
}

vrk_CTestProgress &vrk_TestProgress() {
  static vrk_CTestProgress Progress;
  return Progress;
}

void vrk_TestWxYield() {
  if (wxTheApp == nullptr) return;
  wxTheApp->ProcessPendingEvents();
  if (wxEventLoopBase *Loop = wxEventLoopBase::GetActive()) Loop->YieldFor(wxEVT_CATEGORY_ALL);
}

int vrk_TestWxMain(int argc, char **argv) {
  testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();

  UseTestRunDisplay();
  IsolateUserData();
  CatchToolkitLog();
  // Nothing a test deletes reaches a person's trash.
  vrk_GuiUtilTrashSet(&vrk_TestTrash());
  // Nor does a long action wait on a progress dialog.
  vrk_GuiUtilProgressSet(&vrk_TestProgress());
  wxApp::SetInstance(new TestApp);
  int WxArgc = 1;
  char *WxArgv[] = {argv[0], nullptr};
  if (!wxEntryStart(WxArgc, WxArgv) || !wxTheApp->CallOnInit()) {
    std::fprintf(stderr, "the toolkit did not start on the display \"%s\" (ctest starts a virtual one)\n",
                 std::getenv("DISPLAY") != nullptr ? std::getenv("DISPLAY") : "");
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
  vrk_TestTrash().Refuse = false;
  vrk_TestTrash().Trashed.clear();
  vrk_TestProgress().Reset();
  vrk_GuiUtilProgressSet(&vrk_TestProgress());
  vrk_CGuiUtilBusy::SetTiming(500, 50);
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
