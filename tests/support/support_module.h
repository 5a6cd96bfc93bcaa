// Loads a plug-in module from its shared library, as the host does: dlopen,
// the entry point, the cover, a supplier.
#pragma once

#include <string>
#include <vector>

#include "comp/comp_suppl.h"

struct vrk_TestModule {
  void *Handle = nullptr;
  vrk_CompModuleEntranceFunc Entrance = nullptr;
  vrk_CCompModuleCover *Cover = nullptr;
  std::string Tag;    // what the entry point answered
  std::string Error;  // why loading failed, or ""
  bool IsLoaded() const { return Cover != nullptr; }
};

// The folder the build puts shared libraries in.
std::string vrk_TestModuleDir();

// The names the dynamic symbol table of lib<Name>.so defines (read with nm),
// so a test can check that a module exports nothing but its entry point.
std::vector<std::string> vrk_TestModuleExports(const std::string &Name);

// Loads lib<Name>.so from vrk_TestModuleDir() once per process and keeps it
// loaded (as a host does until it exits); later calls give the same module.
vrk_TestModule &vrk_TestLoadModule(const std::string &Name);
