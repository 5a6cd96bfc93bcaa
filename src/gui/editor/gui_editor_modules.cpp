/*
 * Brings plug-in libraries into the process in stages: open the library, find its entry function,
 * compare build tags, fetch the cover, create the supplier and register it. The same entry
 * function serves several stages, and its arguments select whether it gives the tag's length, the
 * tag's text or the cover. The tag comes before the cover because calling C++ objects from a
 * different build could go wrong on a differing class layout. A stage that fails reports one error
 * and ends the work on that module only.
 */
#include "gui/editor/gui_editor_modules.h"

#include <dlfcn.h>

#include <string>

#include "gui/editor/gui_editor_paths.h"
#include "sys/sys_version.h"
#include "util/file/util_filesystem.h"
#include "util/msg/util_msg.h"

namespace {

// A tag is a short name; a module answering a huge length is broken.
constexpr int MaxTagLen = 4096;

void Refuse(vrk_CUtilMsgHandler *Handler, const char *Code, const char *Text, const vrk_CUtilStr &Info,
            std::initializer_list<vrk_CUtilStr> Args) {
  vrk_UtilMsgReport(Handler, vrk_CUtilMsg::KindError, Code, Text, Info, Args);
}

}  // namespace

vrk_CUtilStr vrk_CGuiEditorModules::GetDefaultDir() { return vrk_GuiEditorModuleDir(); }

int vrk_CGuiEditorModules::LoadAll(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Dir,
                                   const std::vector<vrk_CGuiEditorModuleCfg> &Cfg, vrk_CCompSupplChain *Chain) {
  int Refused = 0;
  // Suppliers reach Chain in the order of Cfg, since each module is finished before the next one
  // starts.
  for (const vrk_CGuiEditorModuleCfg &ModuleCfg : Cfg)
    if (!Load(Handler, Dir, ModuleCfg, Chain)) ++Refused;
  return Refused;
}

bool vrk_CGuiEditorModules::Load(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Dir,
                                 const vrk_CGuiEditorModuleCfg &Cfg, vrk_CCompSupplChain *Chain) {
  const vrk_CUtilStr &Info = Cfg.Info;
  vrk_CUtilStr Path =
      vrk_CUtilFilesystem::GetCombinedPath(Dir.IsEmpty() ? GetDefaultDir() : Dir, "lib" + Cfg.Name + ".so");
  // Drops an error still pending from an earlier call, so the text read below belongs to this
  // dlopen.
  dlerror();
  // RTLD_NOW makes a missing symbol fail here and not at some later call; RTLD_LOCAL keeps the
  // symbols of one module from satisfying those of another.
  void *Handle = dlopen(Path.GetCStr(), RTLD_NOW | RTLD_LOCAL);
  if (Handle == nullptr) {
    // Reading the error also clears it, so it is fetched once and kept.
    const char *Why = dlerror();
    Refuse(Handler, "gui/editor/gui_editor_modules.load_failed", "The module \"[1]\" could not be loaded: [2]", Info,
           {Path, Why != nullptr ? vrk_CUtilStr(Why) : vrk_CUtilStr("unknown reason")});
    return false;
  }
  auto Entrance = reinterpret_cast<vrk_CompModuleEntranceFunc>(dlsym(Handle, "Korvex_Module_Entrance"));
  if (Entrance == nullptr) {
    Refuse(Handler, "gui/editor/gui_editor_modules.no_entrance",
           "The module \"[1]\" has no entry point Korvex_Module_Entrance.", Info, {Path});
    dlclose(Handle);
    return false;
  }
  int Len = 0;
  Entrance(&Len, 0, nullptr, nullptr);
  std::string Tag;
  // A length of 0, a negative one or one above MaxTagLen leaves Tag empty, and the comparison
  // below then decides.
  if (Len > 0 && Len <= MaxTagLen) {
    // One byte more than the length told to the module, for the closing zero.
    std::string Buf(static_cast<std::size_t>(Len) + 1, '\0');
    Entrance(nullptr, Len, Buf.data(), nullptr);
    // Whatever the module wrote, the tag ends at the buffer's end.
    Buf[static_cast<std::size_t>(Len)] = '\0';
    Tag = Buf.c_str();
  }
  const char *OwnTag = vrk_SysBuildTag();
  if (Tag != OwnTag) {
    Refuse(Handler, "gui/editor/gui_editor_modules.tag_mismatch",
           "The module \"[1]\" was built with the tag \"[2]\", the editor with \"[3]\"; it is not used.", Info,
           {Path, Tag, OwnTag});
    dlclose(Handle);
    return false;
  }
  vrk_CCompModuleCover *Cover = nullptr;
  Entrance(nullptr, 0, nullptr, &Cover);
  vrk_CUtilPtr<vrk_CCompSuppl> Suppl;
  if (Cover != nullptr) Suppl = Cover->CoverCreateSuppl(Handler, Info, Cfg.Param.Get());
  if (!Suppl) {
    Refuse(Handler, "gui/editor/gui_editor_modules.no_suppl", "The module \"[1]\" gave no supplier.", Info, {Path});
    // A cover may have handed out objects of its own: then the module stays loaded.
    if (Cover == nullptr) dlclose(Handle);
    return false;
  }
  // Without a chain the module still counts as loaded, but its supplier is registered nowhere.
  if (Chain != nullptr) Chain->Register(Suppl);
  Module M;
  M.Name = Cfg.Name;
  M.Path = Path;
  // Cover cannot be null here: without one Suppl stays empty and the method has already returned.
  M.Desc = Cover->CoverModuleDesc();
  M.Handle = Handle;
  M.Cover = Cover;
  Loaded.push_back(M);
  vrk_UtilMsgReport(Handler, vrk_CUtilMsg::KindProgress, "gui/editor/gui_editor_modules.loaded",
                    "The module \"[1]\" is loaded ([2]).", Info, {Path, M.Desc});
  return true;
}
