// The toolkit for benchmark programs: started once under the display, with
// a hidden frame the trees of the benchmarks live in.
#pragma once

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <cstdio>

#include "bench_ratio.h"

inline wxFrame *&vrk_BenchWxFrame() {
  static wxFrame *Frame = nullptr;
  return Frame;
}

// Starts the toolkit, runs the benchmarks and prints their ratios last.
inline int vrk_BenchWxMain(int argc, char **argv, const std::vector<vrk_BenchRatio> &Ratios) {
  wxApp::SetInstance(new wxApp);
  int WxArgc = 1;
  char *WxArgv[] = {argv[0], nullptr};
  if (!wxEntryStart(WxArgc, WxArgv) || !wxTheApp->CallOnInit()) {
    std::fprintf(stderr, "the toolkit did not start (is there a display? tools/bench starts a virtual one)\n");
    return 1;
  }
  vrk_BenchWxFrame() = new wxFrame(nullptr, wxID_ANY, "bench");
  int Result = vrk_BenchMain(argc, argv, Ratios);
  delete vrk_BenchWxFrame();
  vrk_BenchWxFrame() = nullptr;
  wxTheApp->OnExit();
  wxEntryCleanup();
  return Result;
}
