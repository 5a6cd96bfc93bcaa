// The host's tree, as nodes see it. Items are the toolkit's; a node may also
// append items itself with wxTreeCtrl::AppendItem on TreeGetWindow().
#pragma once

#include <wx/treebase.h>

#include "gui/interf/gui_interf_dep.h"
#include "sys/sys_api.h"

class wxTreeCtrl;

VRK_API_BEGIN

class vrk_CGuiInterfNode;

class vrk_CGuiInterfTree : public virtual vrk_CUtilEyeBase {
 public:
  ~vrk_CGuiInterfTree() override;

  // The tree control; also the parent window of menus and dialogs.
  virtual wxTreeCtrl *TreeGetWindow() = 0;
  virtual int TreeGetChildCnt(const wxTreeItemId &Item) = 0;
  // The child at Idx, or an invalid id when Idx is out of range.
  virtual wxTreeItemId TreeGetChildAt(const wxTreeItemId &Parent, int Idx) = 0;
  // An invalid id ends a walk.
  virtual wxTreeItemId TreeGetFirstChild(const wxTreeItemId &Item) = 0;
  virtual wxTreeItemId TreeGetNextSibling(const wxTreeItemId &Item) = 0;
  virtual bool TreeIsExpanded(const wxTreeItemId &Item) = 0;
  // Shows or hides the expand button of an item that has no children yet.
  virtual void TreeSetHasChildren(const wxTreeItemId &Item, bool Flag) = 0;
  // The item's expanded state: false collapses it, so that expanding it
  // again asks its node to read.
  virtual void TreeSetItemState(const wxTreeItemId &Item, bool Expanded) = 0;
  // A new child item at Idx (clamped to the child count), without text.
  virtual wxTreeItemId TreeInsertChildAt(const wxTreeItemId &Parent, int Idx) = 0;
  virtual void TreeSetLabel(const wxTreeItemId &Item, const vrk_CUtilStr &Text) = 0;
  // Sets the icon by name; the image is loaded once per name through the
  // environment. An empty name clears the icon.
  virtual void TreeSetIcon(const wxTreeItemId &Item, const vrk_CUtilStr &IconInfo, const vrk_CUtilStr &IconName) = 0;
  virtual void TreeSelectItem(const wxTreeItemId &Item) = 0;

  // The host's own side of the node statics (vrk_CGuiInterfNode::Node...).
  virtual vrk_CGuiInterfNode *TreeGetNode(const wxTreeItemId &Item) = 0;
  virtual void TreeAssignNode(const wxTreeItemId &Item, vrk_CGuiInterfNode *Node) = 0;
  virtual int TreeGetIdxOfDep(const wxTreeItemId &Parent, vrk_CGuiInterfDep *Dep) = 0;
  virtual void TreeDestroyItem(const wxTreeItemId &Item) = 0;
};

VRK_API_END
