// The toolkit in tests: started once per test program under the virtual
// display, with a hidden frame, and a fixture that gives every test a fresh
// tree control in that frame and a scripted user.
//
// A program that links korvex_test_main (instead of gtest_main) gets a main
// that calls vrk_TestWxMain: it starts the toolkit, runs the tests and shuts
// the toolkit down. Listing the tests does not start the toolkit. A failed
// toolkit assertion fails the running test.
#pragma once

#include <gtest/gtest.h>
#include <wx/treebase.h>

#include "gui/util/gui_util_tree.h"
#include "support/support_user.h"

class wxFrame;

// The hidden frame; there while the tests run.
wxFrame *vrk_TestWxGetFrame();
// Handles what waits in the toolkit's queues (posted events, windows to
// delete) without waiting for anything new.
void vrk_TestWxYield();
// Starts the toolkit, runs every test and answers the test run's result.
int vrk_TestWxMain(int argc, char **argv);

class vrk_TestWxFixture : public testing::Test {
 public:
  // A new control in the hidden frame, its tree and hidden root.
  void SetUp() override;
  // Fails for scripted answers nobody asked for, then destroys the control
  // unless the test did.
  void TearDown() override;
  // Destroys the control now: its items go and their nodes are released,
  // then the tree object; Ctrl and Tree read null after.
  void DestroyCtrl();

  // Public, so helpers and tables of cases can take the fixture.
  vrk_CTestUser User;
  vrk_CGuiUtilTreeCtrl *Ctrl = nullptr;
  vrk_CGuiUtilTree *Tree = nullptr;
  wxTreeItemId Root;
};
