// "node_editchunk": one chunk of a loaded chunk file, edited by an editor.
#pragma once

#include "gui/stdnode/gui_stdnode_module.h"

// Not built yet: the supplier already names it, and until it is built it
// behaves as a node with the host's defaults.
class vrk_CGuiStdNodeEditChunk : public vrk_CGuiInterfNode, public vrk_CGuiInterfOwn {
 public:
  static vrk_CGuiStdNodeEditChunk *Create();

 protected:
  vrk_CGuiStdNodeEditChunk();
  ~vrk_CGuiStdNodeEditChunk() override;
};
