// The host's tree, as nodes see it. Items are the toolkit's; a node may also
// append items itself with wxTreeCtrl::AppendItem on TreeGetWindow().
//
// An item that is invalid, or no longer in the tree, is ignored by every
// call: a query answers 0, false, null, -1 or an invalid id, an action does
// nothing. A removed item's id may not be kept: find the item again.
#pragma once

#include <wx/treebase.h>

#include "gui/interf/gui_interf_dep.h"
#include "sys/sys_api.h"
#include "util/cont/util_array.h"

class wxTreeCtrl;

VRK_API_BEGIN

class vrk_CGuiInterfNode;

class vrk_CGuiInterfTree : public virtual vrk_CUtilEyeBase {
 public:
  ~vrk_CGuiInterfTree() override;

  // The tree control; also the parent window of menus and dialogs.
  virtual wxTreeCtrl *TreeGetWindow() = 0;
  // The number of Item's child items (0 for an unknown item).
  virtual int TreeGetChildCnt(const wxTreeItemId &Item) = 0;
  // The child at Idx, or an invalid id when Idx is out of range.
  virtual wxTreeItemId TreeGetChildAt(const wxTreeItemId &Parent, int Idx) = 0;
  // A walk over Item's children in order; an invalid id ends it.
  virtual wxTreeItemId TreeGetFirstChild(const wxTreeItemId &Item) = 0;
  virtual wxTreeItemId TreeGetNextSibling(const wxTreeItemId &Item) = 0;
  // True while Item shows its children.
  virtual bool TreeIsExpanded(const wxTreeItemId &Item) = 0;
  // Shows or hides the expand button of an item that has no children yet.
  virtual void TreeSetHasChildren(const wxTreeItemId &Item, bool HasChildren) = 0;
  // The item's expanded state: false collapses it, so that expanding it
  // again asks its node to read.
  virtual void TreeSetItemState(const wxTreeItemId &Item, bool Expanded) = 0;
  // A new child item at Idx (clamped to the child count), without text.
  virtual wxTreeItemId TreeInsertChildAt(const wxTreeItemId &Parent, int Idx) = 0;
  // The item's text (UTF-8); an item not shown yet may take it later.
  virtual void TreeSetLabel(const wxTreeItemId &Item, const vrk_CUtilStr &Text) = 0;
  // Sets the icon by name; the image is loaded once per name through the
  // environment. An empty name clears the icon.
  virtual void TreeSetIcon(const wxTreeItemId &Item, const vrk_CUtilStr &IconInfo, const vrk_CUtilStr &IconName) = 0;
  // Selects Item and scrolls it into view (the hidden root: nothing).
  virtual void TreeSelectItem(const wxTreeItemId &Item) = 0;

  // The host's own side of the node statics (vrk_CGuiInterfNode::Node...).
  // The node bound to Item, or null. Borrowed: the item holds it.
  virtual vrk_CGuiInterfNode *TreeGetNode(const wxTreeItemId &Item) = 0;
  // Binds Node to Item; the item takes one counted reference and lets an
  // earlier node go (closing it). Null unbinds.
  virtual void TreeAssignNode(const wxTreeItemId &Item, vrk_CGuiInterfNode *Node) = 0;
  // The index of Dep's item among Parent's children, or -1.
  virtual int TreeGetIdxOfDep(const wxTreeItemId &Parent, vrk_CGuiInterfDep *Dep) = 0;
  // Removes Item, its children and their nodes; each node is closed first.
  virtual void TreeDestroyItem(const wxTreeItemId &Item) = 0;
  // New children of Parent showing Labels, at the places Idxs: ascending,
  // each one counted among the children as they are once all are made (the
  // i-th at most the count before plus i). Made learns the new items, in the
  // order of Idxs. The same as TreeInsertChildAt and TreeSetLabel for each
  // in turn, but a host may make many children of one parent at once, for
  // less than their count times the parent's. Places out of order or out of
  // range are clamped as TreeInsertChildAt clamps them.
  virtual void TreeInsertChildren(const wxTreeItemId &Parent, const vrk_CUtilArray<int> &Idxs,
                                  const vrk_CUtilArray<vrk_CUtilStr> &Labels, vrk_CUtilArray<wxTreeItemId> &Made);
  // Removes every item of Items as TreeDestroyItem would, one after the
  // other from the last: what stays, its order and the selection end as they
  // would. A host may remove many children of one parent at once, for less
  // than their count times the parent's. Unknown and repeated items, and
  // items below another of Items, are ignored.
  virtual void TreeDestroyItems(const vrk_CUtilArray<wxTreeItemId> &Items);
};

VRK_API_END
