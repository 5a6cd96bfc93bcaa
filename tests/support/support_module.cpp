#include "support_module.h"

#include <dlfcn.h>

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
  M.Entrance(&Len, 0, nullptr, nullptr);
  std::vector<char> Buf(Len > 0 ? Len : 1);
  M.Entrance(nullptr, static_cast<int>(Buf.size()), Buf.data(), &M.Cover);
  M.Tag = Buf.data();
  return M;
}
