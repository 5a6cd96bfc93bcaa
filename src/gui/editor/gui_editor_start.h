// What the editor remembers between runs and offers when it starts without
// a project: the recent projects, a folder to open, a copy of the demo.
#pragma once

#include <string>
#include <vector>

#include "util/str/util_str.h"

class wxConfigBase;
class wxWindow;

// The recent project folders, newest first, at most MaxCnt; folders that
// are gone are left out.
class vrk_CGuiEditorRecent {
 public:
  static constexpr int MaxCnt = 8;
  // Cfg may be null: nothing is remembered.
  explicit vrk_CGuiEditorRecent(wxConfigBase *InCfg) : Cfg(InCfg) {}
  std::vector<std::string> Load() const;
  // Puts Dir first, once, and stores the list.
  void Add(const vrk_CUtilStr &Dir);

 private:
  wxConfigBase *Cfg;
};

// Copies the demo (Demo) into a new folder "korvex_demo" under Parent, or
// "korvex_demo_2"... when that name is taken, so nothing is overwritten and
// the installed demo is never edited in place. The new folder, or "" when
// the copy failed, with Error saying why (nothing half copied is left).
vrk_CUtilStr vrk_GuiEditorCopyDemo(const vrk_CUtilStr &Demo, const vrk_CUtilStr &Parent, vrk_CUtilStr &Error);

// The start page: the recent projects, "Open folder..." and "Copy the
// demo...". The folder to open, or "" when the person quit.
vrk_CUtilStr vrk_GuiEditorAskProject(wxWindow *Parent, vrk_CGuiEditorRecent &Recent);
