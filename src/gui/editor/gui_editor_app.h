// The editor application without its main loop: the command line, the
// environment from the configuration, the modules and the frame. A test
// builds it in process and drives the frame; the program's main runs the
// loop around it.
#pragma once

#include <wx/frame.h>
#include <wx/weakref.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/editor/gui_editor_env.h"
#include "gui/editor/gui_editor_frame.h"
#include "gui/editor/gui_editor_modules.h"
#include "util/str/util_str.h"

struct vrk_CGuiEditorArgs {
  // ActionStart: neither a configuration nor a project folder was given.
  enum EAction { ActionRun, ActionStart, ActionHelp, ActionError };
  EAction Action = ActionRun;
  vrk_CUtilStr CfgPath;     // "" when not given
  vrk_CUtilStr ProjectDir;  // "" for the configuration's folder
  vrk_CUtilStr Error;       // why the command line was refused
};

// Reads "korvex_editor [--config FILE] [PROJECT_DIR]" and "--help" (Args
// without the program's name).
vrk_CGuiEditorArgs vrk_GuiEditorParseArgs(const std::vector<std::string> &Args);
// The configuration a project opens with: CfgPath when given, else the
// project's own korvex.cfg when it has one, else the one installed with the
// editor.
vrk_CUtilStr vrk_GuiEditorCfgOfProject(const vrk_CUtilStr &CfgPath, const vrk_CUtilStr &ProjectDir);
// The usage text --help prints.
vrk_CUtilStr vrk_GuiEditorUsage();

class vrk_CGuiEditorApp {
 public:
  vrk_CGuiEditorApp();
  // Destroys the frame if it is still there, then the environment.
  ~vrk_CGuiEditorApp();
  vrk_CGuiEditorApp(const vrk_CGuiEditorApp &) = delete;
  vrk_CGuiEditorApp &operator=(const vrk_CGuiEditorApp &) = delete;

  // Reads the configuration into a new environment; false when it has any
  // error (in the log).
  bool Open(const vrk_CUtilStr &CfgPath, const vrk_CUtilStr &ProjectDir);
  // Loads the configured modules into the environment's supplier; answers
  // the number refused (each reported once).
  int LoadModules();
  // The frame with the root nodes, not shown yet.
  vrk_CGuiEditorFrame *CreateFrame();
  // Destroys the frame now, then lets the environment go.
  void Close();

  vrk_CGuiEditorEnv *GetEnv() const { return Env.get(); }
  // Null once the frame is destroyed.
  vrk_CGuiEditorFrame *GetFrame() const { return Frame.get(); }
  const vrk_CGuiEditorModules &GetModules() const { return Modules; }

  // The event boundary: runs Handle, and what it throws (a node's fault, no
  // memory) is reported as one error and goes no further, so the window and
  // what the person has open stay. False when something was caught.
  bool CallGuarded(const std::function<void()> &Handle);

 private:
  std::unique_ptr<vrk_CGuiEditorEnv> Env;
  vrk_CGuiEditorModules Modules;
  wxWeakRef<vrk_CGuiEditorFrame> Frame;
};
