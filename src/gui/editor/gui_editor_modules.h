// Loading the plug-in modules: lib<name>.so from the module folder, its
// entry point, the build tag compared with the host's own, the cover, and
// the supplier registered in the environment's chain.
#pragma once

#include <vector>

#include "comp/comp_suppl.h"
#include "gui/editor/gui_editor_cfg.h"
#include "util/str/util_str.h"

class vrk_CUtilMsgHandler;

class vrk_CGuiEditorModules {
 public:
  struct Module {
    vrk_CUtilStr Name;
    vrk_CUtilStr Path;
    vrk_CUtilStr Desc;  // what the cover says of itself
    void *Handle = nullptr;
    vrk_CCompModuleCover *Cover = nullptr;
  };

  // The folder of the build's shared libraries, where the modules are built.
  static vrk_CUtilStr GetDefaultDir();

  // Loads every module of Cfg from Dir ("" for the default folder) and
  // registers its supplier in Chain. A module that cannot be loaded, has no
  // entry point, answers another build tag or gives no supplier is refused
  // with one error naming the file (and both tags, or the loader's reason);
  // the others load all the same. Answers the number refused.
  int LoadAll(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Dir, const std::vector<vrk_CGuiEditorModuleCfg> &Cfg,
              vrk_CCompSupplChain *Chain);
  bool Load(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Dir, const vrk_CGuiEditorModuleCfg &Cfg,
            vrk_CCompSupplChain *Chain);

  // The modules loaded, in order. They stay loaded until the process ends:
  // their components and covers may be in use until then.
  const std::vector<Module> &GetLoaded() const { return Loaded; }

 private:
  std::vector<Module> Loaded;
};
