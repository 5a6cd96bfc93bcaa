// What the file kinds of a table and the element kinds of a list share: a
// description, an icon, and the node their files or elements are shown by.
#pragma once

#include "gui/interf/gui_interf_env.h"
#include "gui/interf/gui_interf_ilk.h"
#include "gui/interf/gui_interf_node.h"
#include "util/snk/util_snkchunk.h"
#include "util/snk/util_snkextract.h"

class vrk_CGuiStdIlkKind : public vrk_CGuiInterfIlk {
 public:
  void IlkGetDesc(vrk_CUtilStr &Desc) override;
  void IlkGetIcon(vrk_CUtilStr &IconName, vrk_CUtilStr &IconInfo) override;
  // The node "node_ident" from the environment's supplier, initialised with
  // the kind's place and "node_param"; null when it cannot be made.
  vrk_CUtilPtr<vrk_CGuiInterfNode> IlkCreateNode() override;

 protected:
  vrk_CGuiStdIlkKind();
  ~vrk_CGuiStdIlkKind() override;

  // Starts over on Param: keeps Env weakly, the chunk's place, and reads
  // "desc", "icon", "node_ident" and "node_param" through Extract, which
  // the caller has assigned to Param and checks for unknown keys after.
  void ExtractShared(vrk_CGuiInterfEnv *Env, vrk_CUtilSnkChunk *Param, vrk_CUtilSnkExtract &Extract);
  vrk_CUtilMsgHandler *GetMsgHandler() const;

  vrk_CUtilEyePtr<vrk_CGuiInterfEnv> EnvRef;
  // The place of the kind's chunk in the configuration.
  vrk_CUtilStr CfgInfo;
  vrk_CUtilStr Desc;

 private:
  vrk_CUtilStr IconName;
  vrk_CUtilStr IconInfo;
  vrk_CUtilStr NodeIdentInfo;
  vrk_CUtilStr NodeIdent;
  // Shared by every node the kind makes; nodes read it and never change it.
  vrk_CUtilPtr<vrk_CUtilSnkChunk> NodeParam;
};
