// One busy cursor per action of the person, and the progress indication of
// long work with its Cancel.
#pragma once

#include <wx/string.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include "sys/sys_api.h"

VRK_API_BEGIN

// What shows the progress of long work and offers its Cancel. One
// replaceable object, as the user seam is: the application's is a progress
// dialog, the tests' answers Cancel when told.
class vrk_CGuiUtilProgressView {
 public:
  virtual ~vrk_CGuiUtilProgressView();
  // Work has run longer than the delay. Parent may be null.
  virtual void ProgressShow(wxWindow *Parent, const wxString &Title) = 0;
  // Text says what is being done; false once the person chose Cancel.
  virtual bool ProgressUpdate(const wxString &Text) = 0;
  virtual void ProgressHide() = 0;
};

// A modal progress dialog that pulses and has a Cancel button; while it is
// up, the other windows take no input but keep painting. Gone, it gives the
// keyboard back to the window that had it, so the person's keys go on there.
class vrk_CGuiUtilWxProgressView : public vrk_CGuiUtilProgressView {
 public:
  ~vrk_CGuiUtilWxProgressView() override;
  void ProgressShow(wxWindow *Parent, const wxString &Title) override;
  bool ProgressUpdate(const wxString &Text) override;
  void ProgressHide() override;

 private:
  wxWindow *Dlg = nullptr;
  wxWeakRef<wxWindow> Focused;
};

// The view every action shows its progress in; never null.
vrk_CGuiUtilProgressView *vrk_GuiUtilProgressGet();
// Installs View (borrowed) and answers the one it replaces; null installs
// the dialog again.
vrk_CGuiUtilProgressView *vrk_GuiUtilProgressSet(vrk_CGuiUtilProgressView *View);

// One action of the person, from the outermost scope alive to its end. That
// scope sets the busy cursor once and takes it away at its end; the scopes
// inside it (each folder or file the action reads) add nothing, so an action
// costs one cursor change however many files it reads. Main thread only.
class vrk_CGuiUtilBusy {
 public:
  // Title names the action in its progress indication (an inner scope's
  // title is not used). Parent (may be null) is the indication's parent.
  explicit vrk_CGuiUtilBusy(wxWindow *Parent = nullptr, const wxString &Title = wxString());
  ~vrk_CGuiUtilBusy();
  vrk_CGuiUtilBusy(const vrk_CGuiUtilBusy &) = delete;
  vrk_CGuiUtilBusy &operator=(const vrk_CGuiUtilBusy &) = delete;

  // Long work calls this between two steps, at a point where it could stop
  // and leave everything consistent; Text says what comes next. Once the
  // action has run longer than the delay the progress indication shows;
  // before that the windows repaint (no input is taken). False once the
  // person cancelled the action, and from then on until it ends. Outside an
  // action: true.
  static bool Tick(const wxString &Text = wxString());
  // The same, TextOf asked only when the text is shown: for a step per entry
  // of thousands, whose text costs more than the step.
  static bool TickWith(const std::function<wxString()> &TextOf);
  // Whether the next Tick repaints or asks the indication: work that holds
  // a window frozen thaws it for that step.
  static bool IsStepDue();
  static bool IsCancelled();
  static bool IsBusy();
  // How often an action set the busy cursor since the program started.
  static long GetCursorCnt();
  // When the progress shows (500 ms into an action by default) and how often
  // it, or the repaint before it, runs (50 ms). Tests set both to 0: the
  // indication shows at the first step and is asked at every one.
  static void SetTiming(int DelayMs, int IntervalMs);
};

VRK_API_END
