// Where the editor's own files are: next to its program, in the installed
// layout (bin/, lib/korvex/, share/korvex/, share/doc/korvex/) or in the
// build folder's copy of it, so an installed prefix can move and nothing is
// looked up in the source tree.
#pragma once

#include "util/str/util_str.h"

// The folder of the running program (bin/); "" when the system does not
// tell it.
vrk_CUtilStr vrk_GuiEditorExeDir();
// The folder above the program's: the prefix. Tests and tools may put
// another in place (empty: the program's own again).
vrk_CUtilStr vrk_GuiEditorPrefix();
void vrk_GuiEditorSetPrefix(const vrk_CUtilStr &Prefix);
// <prefix>/share/korvex: the default host configuration, icons, the demo.
vrk_CUtilStr vrk_GuiEditorDataDir();
// The modules: <prefix>/lib/korvex, or <prefix>/lib where a build folder
// puts them.
vrk_CUtilStr vrk_GuiEditorModuleDir();
// The host configuration used where a project has none of its own.
vrk_CUtilStr vrk_GuiEditorDefaultCfgPath();
// The demo project installed with the editor (never edited in place).
vrk_CUtilStr vrk_GuiEditorDemoDir();
// The editor's documentation (docs/editor.md, installed).
vrk_CUtilStr vrk_GuiEditorDocPath();
