// The node: a component of the host's tree, bound to one tree item.
#pragma once

#include <wx/treebase.h>

#include "comp/comp_obj.h"
#include "gui/interf/gui_interf_dep.h"
#include "sys/sys_api.h"

VRK_API_BEGIN

class vrk_CGuiInterfEnv;
class vrk_CGuiInterfTree;

class vrk_CGuiInterfNode : public vrk_CCompObj, public vrk_CGuiInterfDep {
 public:
  VRK_UTIL_RTTI_NAME(vrk_CGuiInterfNode)
  ~vrk_CGuiInterfNode() override;

  // Configures a new node from its parameter chunk (may be null).
  virtual void NodeInit(const vrk_CUtilStr &CfgInfo, vrk_CGuiInterfEnv *Env, vrk_CUtilSnkChunk *Param);
  // Binds the node to its tree item.
  virtual void NodeAttachItem(vrk_CGuiInterfTree *Tree, const wxTreeItemId &ItemId);

  const char *RttiTypeName() const override;
  void *RttiCast(const char *TypeName) override;

  // The node bound to ItemId, or null (no tree, invalid item, no node).
  static vrk_CGuiInterfNode *NodeOfTreeItemId(vrk_CGuiInterfTree *Tree, const wxTreeItemId &ItemId);
  // The index of Dep's item among the children of Parent, or -1 when Dep has
  // no item there.
  static int NodeIdxOfDep(vrk_CGuiInterfTree *Tree, const wxTreeItemId &Parent, vrk_CGuiInterfDep *Dep);
  // Binds Node to ItemId; the item then holds the node's one tree reference
  // and lets an earlier node go. Null unbinds.
  static void NodeAssign(vrk_CGuiInterfTree *Tree, const wxTreeItemId &ItemId, vrk_CGuiInterfNode *Node);
  // Removes the item, its children and their nodes.
  static void NodeDestroyItem(vrk_CGuiInterfTree *Tree, const wxTreeItemId &ItemId);
};

VRK_API_END
