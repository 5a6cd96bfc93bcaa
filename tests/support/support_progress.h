// What the person sees of a long action, as tests script it: counts the
// indication's showing and hiding, notes what each step says, and answers
// Cancel at the step a test names. Every toolkit test program has one
// installed (support_wx.cpp), fresh for each test, so no test waits on a
// real progress dialog.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "gui/util/gui_util_busy.h"

class vrk_CTestProgress : public vrk_CGuiUtilProgressView {
 public:
  int Shown = 0, Updates = 0, Hidden = 0;
  int CancelAt = -1;               // the update (counted from 1) that answers Cancel
  std::vector<std::string> Texts;  // what each update said
  std::string Title;               // of the last showing
  // Runs at each update, before its answer: what the event loop could run
  // while the work goes on.
  std::function<void()> OnUpdate;

  void ProgressShow(wxWindow *, const wxString &T) override {
    ++Shown;
    Title = T.utf8_string();
  }
  bool ProgressUpdate(const wxString &Text) override {
    Texts.push_back(Text.utf8_string());
    if (OnUpdate) OnUpdate();
    return ++Updates != CancelAt;
  }
  void ProgressHide() override { ++Hidden; }
  void Reset() { *this = vrk_CTestProgress(); }
};

// The one the test program has installed.
vrk_CTestProgress &vrk_TestProgress();
