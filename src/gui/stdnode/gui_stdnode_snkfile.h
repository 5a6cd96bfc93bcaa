// "node_snkfile": a file in the engine's chunk-file format.
#pragma once

#include "gui/stdnode/gui_stdnode_module.h"

// Not built yet: the supplier already names it, and until it is built it
// behaves as a node with the host's defaults.
class vrk_CGuiStdNodeSnkFile : public vrk_CGuiInterfNode, public vrk_CGuiInterfOwn {
 public:
  static vrk_CGuiStdNodeSnkFile *Create();

 protected:
  vrk_CGuiStdNodeSnkFile();
  ~vrk_CGuiStdNodeSnkFile() override;
};
