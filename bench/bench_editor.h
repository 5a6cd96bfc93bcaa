// The real editor for benchmark programs: the demo's host configuration (its
// kinds, icons and modules) on a project folder made for the benchmark, the
// application built in process, its window shown.
#pragma once

#include <stdlib.h>
#include <wx/app.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "gui/editor/gui_editor_app.h"
#include "gui/interf/gui_interf_cmd.h"
#include "gui/interf/gui_interf_node.h"
#include "gui/util/gui_util_tree.h"

namespace vrk_bench {

namespace fs = std::filesystem;

// A fresh folder under the temporary folder; removed by RemoveAll.
inline std::string MakeTempDir(const char *Stem) {
  std::string Templ = (fs::temp_directory_path() / (std::string(Stem) + "_XXXXXX")).string();
  if (::mkdtemp(Templ.data()) == nullptr) std::abort();
  return Templ;
}

inline void WriteFile(const std::string &Path, const std::string &Text) {
  std::ofstream Out(Path, std::ios::binary);
  Out << Text;
}

// The kinds of the demo, in turn: a prop (chunk file), a mesh (plain file),
// notes (text editor), a script (launched).
inline std::string EntryName(int I) {
  static const char *const Suffixes[] = {".prop", ".mesh", ".txt", ".lua"};
  char Buf[32];
  std::snprintf(Buf, sizeof Buf, "e%06d%s", I, Suffixes[I % 4]);
  return Buf;
}

// The demo's configuration with its icons found from anywhere.
inline std::string DemoCfg() {
  std::ifstream In(KORVEX_BENCH_DEMO "/korvex.cfg");
  std::stringstream Text;
  Text << In.rdbuf();
  std::string Cfg = Text.str();
  const std::string Rel = "\"../../src/", Abs = "\"" KORVEX_BENCH_SOURCE "/src/";
  for (size_t At = Cfg.find(Rel); At != std::string::npos; At = Cfg.find(Rel, At + Abs.size()))
    Cfg.replace(At, Rel.size(), Abs);
  return Cfg;
}

// The editor on Project, its window shown and the project folder read.
struct Editor {
  vrk_CGuiEditorApp App;
  vrk_CGuiEditorFrame *Frame = nullptr;

  explicit Editor(const std::string &Project) {
    WriteFile(Project + "/korvex.cfg", DemoCfg());
    if (!App.Open(vrk_CUtilStr(Project + "/korvex.cfg"), vrk_CUtilStr(Project)) || App.LoadModules() != 0) {
      std::fprintf(stderr, "the editor did not open on %s\n", Project.c_str());
      std::abort();
    }
    Frame = App.CreateFrame();
    Frame->Show();
    Paint();
  }
  ~Editor() { App.Close(); }

  vrk_CGuiUtilTreeCtrl *Ctrl() const { return Frame->GetTreeCtrl(); }
  vrk_CGuiUtilTree *Tree() const { return Frame->GetTree(); }
  wxTreeItemId Top() const { return Tree()->TreeGetFirstChild(Tree()->GetRootId()); }
  // The child of Parent labelled Label.
  wxTreeItemId Child(const wxTreeItemId &Parent, const std::string &Label) const {
    for (wxTreeItemId C = Tree()->TreeGetFirstChild(Parent); C.IsOk(); C = Tree()->TreeGetNextSibling(C))
      if (Ctrl()->GetItemText(C).utf8_string() == Label) return C;
    return wxTreeItemId();
  }
  vrk_CGuiInterfNode *Node(const wxTreeItemId &Item) const { return Tree()->TreeGetNode(Item); }
  // What the toolkit does before a person sees the window: the idle moment
  // (the tree lays its items out) and the painting.
  void Paint() const {
    wxTheApp->ProcessIdle();
    Frame->Update();
  }
};

inline void Paint(wxWindow *Window) {
  wxTheApp->ProcessIdle();
  Window->Update();
}

}  // namespace vrk_bench
