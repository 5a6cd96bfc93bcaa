/*
 * Keeps the configuration common to the kinds derived from it and makes nodes from it on request.
 * A derived kind calls ExtractShared from its own IlkInit; the getters and IlkCreateNode then
 * answer from the fields filled there. The environment is held weakly and looked up again on each
 * use.
 */
#include "gui/stdilk/gui_stdilk_kind.h"

#include "gui/stdilk/gui_stdilk_module.h"
#include "sys/sys_version.h"

vrk_CGuiStdIlkKind::vrk_CGuiStdIlkKind() = default;

vrk_CGuiStdIlkKind::~vrk_CGuiStdIlkKind() = default;

void vrk_CGuiStdIlkKind::ExtractShared(vrk_CGuiInterfEnv *Env, vrk_CUtilSnkChunk *Param, vrk_CUtilSnkExtract &Extract) {
  EnvRef.Attach(Env);
  // Without a chunk the place is emptied, so no place from an earlier call stays behind.
  CfgInfo = Param != nullptr ? Param->GetInfo() : vrk_CUtilStr();
  Desc = Extract.ExtractStr("desc", true, "");
  Extract.ExtractStr(IconInfo, IconName, "icon", false, "");
  Extract.ExtractStr(NodeIdentInfo, NodeIdent, "node_ident", true, "");
  NodeParam = Extract.ExtractChunk("node_param", false);
}

vrk_CUtilMsgHandler *vrk_CGuiStdIlkKind::GetMsgHandler() const { return vrk_GuiStdIlkMsgHandler(EnvRef.Get()); }

void vrk_CGuiStdIlkKind::IlkGetDesc(vrk_CUtilStr &Text) { Text = Desc; }

void vrk_CGuiStdIlkKind::IlkGetIcon(vrk_CUtilStr &Name, vrk_CUtilStr &Info) {
  Name = IconName;
  Info = IconInfo;
}

vrk_CUtilPtr<vrk_CGuiInterfNode> vrk_CGuiStdIlkKind::IlkCreateNode() {
  // Env is null before the first ExtractShared and once the environment is gone.
  vrk_CGuiInterfEnv *Env = EnvRef.Get();
  // A missing identifier was reported when the kind was read.
  if (Env == nullptr || NodeIdent.IsEmpty()) return nullptr;
  vrk_CUtilPtr<vrk_CGuiInterfNode> Node = vrk_CompSupplObjAs<vrk_CGuiInterfNode>(
      Env->EnvGetMsgHandler(), NodeIdentInfo, Env->EnvGetSuppl(), NodeIdent, vrk_SysCompVersion);
  if (!Node) return nullptr;
  Node->NodeInit(CfgInfo, Env, NodeParam.Get());
  return Node;
}
