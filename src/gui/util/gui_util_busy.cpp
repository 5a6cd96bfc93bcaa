/*
 * Counts nested busy scopes in one shared action state, so that the outermost scope alone sets and
 * removes the cursor. Ticks from the work inside compare the clock with that state: early ones
 * only let windows repaint, and after the delay they open the current progress view and pass it
 * text. A refusal from the view is remembered and makes later ticks answer false until the action
 * ends.
 */
#include "gui/util/gui_util_busy.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/progdlg.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <chrono>

vrk_CGuiUtilProgressView::~vrk_CGuiUtilProgressView() = default;

vrk_CGuiUtilWxProgressView::~vrk_CGuiUtilWxProgressView() { ProgressHide(); }

void vrk_CGuiUtilWxProgressView::ProgressShow(wxWindow *Parent, const wxString &Title) {
  ProgressHide();
  if (Parent == nullptr && wxTheApp != nullptr) Parent = wxTheApp->GetTopWindow();
  // Read before the dialog exists, since the dialog takes the focus. The weak reference turns null
  // if that window is destroyed while the work runs.
  Focused = wxWindow::FindFocus();
  Dlg = new wxProgressDialog(Title, wxString(' ', 60), 100, Parent,
                             wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_ELAPSED_TIME | wxPD_SMOOTH);
}

bool vrk_CGuiUtilWxProgressView::ProgressUpdate(const wxString &Text) {
  auto *Progress = static_cast<wxProgressDialog *>(Dlg);
  if (Progress == nullptr) return true;
  // Pulsing runs the dialog's events: its Cancel button, and the repaint of
  // every window.
  return Progress->Pulse(Text);
}

void vrk_CGuiUtilWxProgressView::ProgressHide() {
  // Deleted now, not when idle: the other windows take input again at once.
  if (Dlg == nullptr) return;
  delete static_cast<wxProgressDialog *>(Dlg);
  Dlg = nullptr;
  wxWindow *Back = Focused.get();
  Focused = nullptr;
  if (Back != nullptr && Back->IsShownOnScreen()) Back->SetFocus();
}

namespace {

using Clock = std::chrono::steady_clock;

vrk_CGuiUtilProgressView &DialogView() {
  static vrk_CGuiUtilWxProgressView View;
  return View;
}
vrk_CGuiUtilProgressView *CurrentView = nullptr;

// The action running now; the toolkit runs on one thread.
struct Action {
  int Depth = 0;
  bool Shown = false;
  bool Cancelled = false;
  Clock::time_point Start, LastStep;
  wxWeakRef<wxWindow> Parent;
  wxString Title;
};
Action Now;
long CursorCnt = 0;
Clock::duration Delay = std::chrono::milliseconds(500);
Clock::duration Interval = std::chrono::milliseconds(50);

}  // namespace

vrk_CGuiUtilProgressView *vrk_GuiUtilProgressGet() { return CurrentView != nullptr ? CurrentView : &DialogView(); }

vrk_CGuiUtilProgressView *vrk_GuiUtilProgressSet(vrk_CGuiUtilProgressView *View) {
  // With nothing installed this is the built-in dialog view, so passing the answer back in later
  // restores the earlier behaviour in either case.
  vrk_CGuiUtilProgressView *Prev = vrk_GuiUtilProgressGet();
  CurrentView = View;
  return Prev;
}

vrk_CGuiUtilBusy::vrk_CGuiUtilBusy(wxWindow *Parent, const wxString &Title) {
  // A nested scope finds the depth at 1 or more and leaves, keeping the start time, title and
  // cancel state of the running action.
  if (Now.Depth++ > 0) return;
  Now.Shown = false;
  Now.Cancelled = false;
  Now.Start = Now.LastStep = Clock::now();
  Now.Parent = Parent;
  Now.Title = Title;
  ++CursorCnt;
  wxBeginBusyCursor(wxHOURGLASS_CURSOR);
}

vrk_CGuiUtilBusy::~vrk_CGuiUtilBusy() {
  if (--Now.Depth > 0) return;
  if (Now.Shown) vrk_GuiUtilProgressGet()->ProgressHide();
  Now.Shown = false;
  Now.Parent = nullptr;
  wxEndBusyCursor();
}

bool vrk_CGuiUtilBusy::Tick(const wxString &Text) {
  return TickWith([&Text] { return Text; });
}

bool vrk_CGuiUtilBusy::TickWith(const std::function<wxString()> &TextOf) {
  if (Now.Depth == 0) return true;
  if (Now.Cancelled) return false;
  Clock::time_point At = Clock::now();
  if (!Now.Shown && At - Now.Start >= Delay) {
    Now.Shown = true;
    // Set back by one interval so the check below passes in this same call and the new view gets
    // its text at once: opened at 500 ms, the last step counts as 450, and 50 is not less than 50.
    Now.LastStep = At - Interval;
    vrk_GuiUtilProgressGet()->ProgressShow(Now.Parent.get(), Now.Title);
  }
  if (At - Now.LastStep < Interval) return true;
  Now.LastStep = At;
  if (Now.Shown) {
    if (!vrk_GuiUtilProgressGet()->ProgressUpdate(TextOf())) Now.Cancelled = true;
  } else if (wxEventLoopBase *Loop = wxEventLoopBase::GetActive()) {
    // Only painting and sizing: the person's input waits until the action
    // is over, so nothing else runs in the middle of it.
    Loop->YieldFor(wxEVT_CATEGORY_UI);
  }
  return !Now.Cancelled;
}

bool vrk_CGuiUtilBusy::IsStepDue() {
  if (Now.Depth == 0 || Now.Cancelled) return false;
  Clock::time_point At = Clock::now();
  return (!Now.Shown && At - Now.Start >= Delay) || At - Now.LastStep >= Interval;
}

// Cancelled stays set after the action ends; the depth test makes the answer false between
// actions.
bool vrk_CGuiUtilBusy::IsCancelled() { return Now.Depth > 0 && Now.Cancelled; }

bool vrk_CGuiUtilBusy::IsBusy() { return Now.Depth > 0; }

long vrk_CGuiUtilBusy::GetCursorCnt() { return CursorCnt; }

void vrk_CGuiUtilBusy::SetTiming(int DelayMs, int IntervalMs) {
  Delay = std::chrono::milliseconds(DelayMs);
  Interval = std::chrono::milliseconds(IntervalMs);
}
