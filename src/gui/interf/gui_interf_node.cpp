/*
 * Gives nodes their empty defaults and puts the static helpers in front of the tree's own calls.
 * Each helper stops at a null tree or an invalid item, so the tree is called with neither.
 */
#include "gui/interf/gui_interf_node.h"

#include "gui/interf/gui_interf_tree.h"
#include "gui/interf/gui_interf_wxstr.h"

vrk_CGuiInterfNode::~vrk_CGuiInterfNode() = default;

void vrk_CGuiInterfNode::NodeInit(const vrk_CUtilStr &, vrk_CGuiInterfEnv *, vrk_CUtilSnkChunk *) {}
void vrk_CGuiInterfNode::NodeAttachItem(vrk_CGuiInterfTree *, const wxTreeItemId &) {}

const char *vrk_CGuiInterfNode::RttiTypeName() const { return RttiStaticTypeName(); }

// A node has two bases, whose addresses within it may differ, so the untyped result may be cast
// back to the named class only.
void *vrk_CGuiInterfNode::RttiCast(const char *TypeName) {
  if (vrk_UtilRttiIsName(TypeName, RttiStaticTypeName())) return this;
  return vrk_CCompObj::RttiCast(TypeName);
}

vrk_CGuiInterfNode *vrk_CGuiInterfNode::NodeOfTreeItemId(vrk_CGuiInterfTree *Tree, const wxTreeItemId &ItemId) {
  if (Tree == nullptr || !ItemId.IsOk()) return nullptr;
  return Tree->TreeGetNode(ItemId);
}

int vrk_CGuiInterfNode::NodeIdxOfDep(vrk_CGuiInterfTree *Tree, const wxTreeItemId &Parent, vrk_CGuiInterfDep *Dep) {
  if (Tree == nullptr || !Parent.IsOk() || Dep == nullptr) return -1;
  return Tree->TreeGetIdxOfDep(Parent, Dep);
}

// A null Node is let through on purpose, since that is how an item is unbound.
void vrk_CGuiInterfNode::NodeAssign(vrk_CGuiInterfTree *Tree, const wxTreeItemId &ItemId, vrk_CGuiInterfNode *Node) {
  if (Tree == nullptr || !ItemId.IsOk()) return;
  Tree->TreeAssignNode(ItemId, Node);
}

void vrk_CGuiInterfNode::NodeDestroyItem(vrk_CGuiInterfTree *Tree, const wxTreeItemId &ItemId) {
  if (Tree == nullptr || !ItemId.IsOk()) return;
  Tree->TreeDestroyItem(ItemId);
}
