/*
 * Loads plug-in modules with dlopen for tests and lists what they export by running nm. Each name
 * is tried once per process: its entry stays in a static map, so a failed load is remembered with
 * its Error and not tried again. The handle is left open, which keeps Entrance and Cover usable.
 */
#include "support_module.h"

#include <dlfcn.h>

#include <cstdio>
#include <map>
#include <vector>

#ifndef KORVEX_MODULE_DIR
#error "KORVEX_MODULE_DIR names the folder of the built modules"
#endif

std::string vrk_TestModuleDir() { return KORVEX_MODULE_DIR; }

vrk_TestModule &vrk_TestLoadModule(const std::string &Name) {
  static std::map<std::string, vrk_TestModule> Loaded;
  auto [It, New] = Loaded.try_emplace(Name);
  vrk_TestModule &M = It->second;
  if (!New) return M;
  std::string Path = vrk_TestModuleDir() + "/lib" + Name + ".so";
  // RTLD_NOW resolves the undefined functions here, so a missing one becomes Error and not a crash
  // at its first call.
  M.Handle = dlopen(Path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (M.Handle == nullptr) {
    M.Error = dlerror();
    return M;
  }
  M.Entrance = reinterpret_cast<vrk_CompModuleEntranceFunc>(dlsym(M.Handle, "Korvex_Module_Entrance"));
  if (M.Entrance == nullptr) {
    M.Error = "no Korvex_Module_Entrance in " + Path;
    return M;
  }
  int Len = 0;
  // Two calls: the first asks only for the tag's length, the second fills the buffer and fetches
  // the cover. A length of 0 still gives a buffer of one byte.
  M.Entrance(&Len, 0, nullptr, nullptr);
  std::vector<char> Buf(Len > 0 ? Len : 1);
  M.Entrance(nullptr, static_cast<int>(Buf.size()), Buf.data(), &M.Cover);
  M.Tag = Buf.data();
  return M;
}

std::vector<std::string> vrk_TestModuleExports(const std::string &Name) {
  std::vector<std::string> Defined;
  std::string Cmd = "nm -D --defined-only '" + vrk_TestModuleDir() + "/lib" + Name + ".so'";
  FILE *Pipe = popen(Cmd.c_str(), "r");
  if (Pipe == nullptr) return Defined;
  char Line[1024];
  while (std::fgets(Line, sizeof Line, Pipe) != nullptr) {
    std::string L(Line);
    while (!L.empty() && (L.back() == '\n' || L.back() == '\r')) L.pop_back();
    std::size_t Sp = L.find_last_of(' ');
    Defined.push_back(Sp == std::string::npos ? L : L.substr(Sp + 1));
  }
  // A failed nm answers nothing, which no module passes as "only the entry point".
  if (pclose(Pipe) != 0) Defined.clear();
  return Defined;
}
