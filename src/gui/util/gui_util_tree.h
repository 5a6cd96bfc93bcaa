// The host's tree over a real tree control.
//
// Who holds what. The toolkit's control holds the items themselves: their
// parents and order, the data that carries each item's node, the expanded
// state, and every text and image that can be seen. The record
// (vrk_CGuiUtilTreeBook, one per control) holds, beside it:
// - every item's parent and its place among its siblings, in an order
//   statistics tree per parent, so a child count, the child at an index,
//   the index of a child, a sibling step, an insertion and a removal each
//   take O(log n) however many children a parent has (the toolkit's own
//   steps search the parent's children);
// - which item each node is found at (the later one, when a node was put on
//   two items);
// - the text and image of an item whose parent is collapsed, waiting until
//   the parent opens (the toolkit measures an item's text on every change),
//   and, in a window on the screen, those of many children made or opened
//   at once, waiting until their rows are painted (the toolkit measures
//   every item it lays out, whether it shows or not); the control's getters
//   answer these waiting values;
// - the items whose image the control shows on a guess (the image of the
//   last item whose label has the same suffix, given when an item is made
//   with a label), until their node gives theirs; a guess nobody confirmed is
//   taken back before the item can be seen, and the getter answers none;
// - the items whose nodes reported a change since the unsaved mark was last
//   worked out (each listed once; the list may still name items gone
//   since), and the items whose nodes were dirty then.
// The invariant between them: the record's items are exactly the control's,
// with the same parents in the same order; each node found at an item is the
// node its data holds; a waiting text or image belongs to an item under a
// collapsed parent or to one not painted since it was made or its parent
// opened, and a guessed image that is not taken back belongs to one under a
// collapsed parent
// (except until the next idle moment, for an item made where it is seen).
// Every item that appears or disappears updates the
// record, whether the tree object made it or a node called
// wxTreeCtrl::AppendItem, InsertItem, Delete... itself. CheckRecord tells
// whether the invariant holds; the tree's tests ask it after every change.
#pragma once

#include <wx/treectrl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/interf/gui_interf_tree.h"
#include "sys/sys_api.h"
#include "util/ptr/util_eye.h"

VRK_API_BEGIN

class vrk_CGuiInterfEnv;
class vrk_CGuiUtilTreeCtrl;
struct vrk_CGuiUtilTreeBook;
struct vrk_CGuiUtilTreeKeys;

// Lives as long as its control: weak references to it read null once the
// control is destroyed. Items the tree does not know (never made in its
// control, or deleted) are ignored: a query answers 0, -1, null or an
// invalid id, an action does nothing.
class vrk_CGuiUtilTree : public vrk_CGuiInterfTree {
 public:
  vrk_CGuiUtilTree(const vrk_CGuiUtilTree &) = delete;
  vrk_CGuiUtilTree &operator=(const vrk_CGuiUtilTree &) = delete;
  ~vrk_CGuiUtilTree() override;

  wxTreeCtrl *TreeGetWindow() override;
  int TreeGetChildCnt(const wxTreeItemId &Item) override;
  wxTreeItemId TreeGetChildAt(const wxTreeItemId &Parent, int Idx) override;
  wxTreeItemId TreeGetFirstChild(const wxTreeItemId &Item) override;
  wxTreeItemId TreeGetNextSibling(const wxTreeItemId &Item) override;
  bool TreeIsExpanded(const wxTreeItemId &Item) override;
  void TreeSetHasChildren(const wxTreeItemId &Item, bool HasChildren) override;
  // The hidden root stays expanded.
  void TreeSetItemState(const wxTreeItemId &Item, bool Expanded) override;
  // A negative Idx inserts first.
  wxTreeItemId TreeInsertChildAt(const wxTreeItemId &Parent, int Idx) override;
  void TreeSetLabel(const wxTreeItemId &Item, const vrk_CUtilStr &Text) override;
  // Loads through the environment of SetEnv, once per name (a name that did
  // not load is not asked again), scaled to 16x16. Without an environment
  // the icon is cleared and nothing is remembered.
  void TreeSetIcon(const wxTreeItemId &Item, const vrk_CUtilStr &IconInfo, const vrk_CUtilStr &IconName) override;
  // Also scrolls the item into view, expanding its ancestors. The hidden
  // root cannot be selected.
  void TreeSelectItem(const wxTreeItemId &Item) override;

  vrk_CGuiInterfNode *TreeGetNode(const wxTreeItemId &Item) override;
  // Does not call Node->NodeAttachItem: whoever binds the node does.
  void TreeAssignNode(const wxTreeItemId &Item, vrk_CGuiInterfNode *Node) override;
  // A node bound to two items is found at the later one.
  int TreeGetIdxOfDep(const wxTreeItemId &Parent, vrk_CGuiInterfDep *Dep) override;
  void TreeDestroyItem(const wxTreeItemId &Item) override;
  void TreeDestroyItems(const vrk_CUtilArray<wxTreeItemId> &Items) override;
  // Each item is made with its label, as InsertItem with a text makes it.
  void TreeInsertChildren(const wxTreeItemId &Parent, const vrk_CUtilArray<int> &Idxs,
                          const vrk_CUtilArray<vrk_CUtilStr> &Labels, vrk_CUtilArray<wxTreeItemId> &Made) override;

  vrk_CGuiUtilTreeCtrl *GetCtrl() const { return Ctrl; }
  // The hidden root, made again if somebody deleted every item; invalid
  // while the control is being destroyed.
  wxTreeItemId GetRootId();
  // The environment icons are loaded through; held weakly. Another
  // environment loads names again.
  void SetEnv(vrk_CGuiInterfEnv *Env);
  vrk_CGuiInterfEnv *GetEnv() const { return EnvRef.Get(); }
  // Called when an item is about to expand, by the person or by Expand();
  // the host asks the item's node to read its children then. The callback
  // must not delete the item itself. An empty function removes it.
  void SetOnExpanding(std::function<void(const wxTreeItemId &)> Func);
  // Whether a node of the tree holds modifications, from what the nodes
  // reported: every node whose item got a new label or node since the last
  // question is asked again, and so is every node that was dirty then. A
  // node shows a change of its state in its label, so the answer costs what
  // changed, not the size of the tree. AskAll asks every node instead.
  bool IsAnyDirty(bool AskAll = false);

 private:
  friend class vrk_CGuiUtilTreeCtrl;
  struct IconCache;
  explicit vrk_CGuiUtilTree(vrk_CGuiUtilTreeCtrl *Ctrl);
  int CalcIconIdx(const vrk_CUtilStr &IconInfo, const vrk_CUtilStr &IconName);

  vrk_CGuiUtilTreeCtrl *Ctrl;
  vrk_CUtilEyePtr<vrk_CGuiInterfEnv> EnvRef;
  std::unique_ptr<IconCache> Icons;
  std::function<void(const wxTreeItemId &)> OnExpanding;
};

// The control. Destroying it deletes every item first, releasing their
// nodes while the tree object is still there, then the tree object.
class vrk_CGuiUtilTreeCtrl : public wxTreeCtrl {
 public:
  vrk_CGuiUtilTreeCtrl(wxWindow *Parent, wxWindowID Id = wxID_ANY, const wxPoint &Pos = wxDefaultPosition,
                       const wxSize &Size = wxDefaultSize, long Style = wxTR_DEFAULT_STYLE | wxTR_HIDE_ROOT);
  ~vrk_CGuiUtilTreeCtrl() override;

  vrk_CGuiUtilTree *GetTree() const { return Tree.get(); }

  wxTreeItemId AddRoot(const wxString &Text, int Image = -1, int SelImage = -1,
                       wxTreeItemData *Data = nullptr) override;
  // Deleting an item lets the nodes of it and its descendants go once the
  // items are gone and the record is whole again, so a node's destructor may
  // use the tree. Unknown items are ignored.
  void Delete(const wxTreeItemId &Item) override;
  void DeleteChildren(const wxTreeItemId &Item) override;
  void DeleteAllItems() override;
  // Deletes every item of Items as Delete would, one after the other from
  // the last (the same items stay, in the same order, and the same item is
  // selected next), but many children of one parent in one pass over its
  // children: the toolkit searches a parent's children at every deletion.
  // The items that stay keep their ids. Unknown and repeated items, and
  // items below another of Items, are ignored.
  void DeleteMany(const std::vector<wxTreeItemId> &Items);
  void SortChildren(const wxTreeItemId &Item) override;
  // Expands Item (unless it is the hidden root) and everything below it, as
  // the toolkit's ExpandAllChildren does, but as one action of the person:
  // one busy cursor, the window painted throughout, and after a moment a
  // progress indication whose Cancel stops before the next item (what was
  // expanded stays so). Items that go meanwhile are skipped. The '*' key
  // does this too.
  void ExpandAllBelow(const wxTreeItemId &Item);
  // The text and image of an item whose parent is collapsed wait until the
  // parent expands: the toolkit measures an item on every change, while a
  // folder of thousands of entries is read without being seen. The getters
  // answer the waiting values.
  void SetItemText(const wxTreeItemId &Item, const wxString &Text) override;
  void SetItemImage(const wxTreeItemId &Item, int Image, wxTreeItemIcon Which = wxTreeItemIcon_Normal) override;
  wxString GetItemText(const wxTreeItemId &Item) const override;
  // The edit starts from the item's own text, whether it waits or not.
  wxTextCtrl *EditLabel(const wxTreeItemId &Item, wxClassInfo *TextCtrlClass = wxCLASSINFO(wxTextCtrl)) override;
  int GetItemImage(const wxTreeItemId &Item, wxTreeItemIcon Which = wxTreeItemIcon_Normal) const override;

  // Whether the record and the control agree (see the top of this file);
  // when not, Why says where first. Walks everything: for tests.
  bool CheckRecord(std::string &Why) const;
  // Takes back the images the control shows on a guess that no node
  // confirmed, for every item that can be seen; idle moments do it too.
  void DropGuesses();

 protected:
  // A position past the end appends; an unknown parent gets no item.
  wxTreeItemId DoInsertItem(const wxTreeItemId &Parent, size_t Pos, const wxString &Text, int Image, int SelImage,
                            wxTreeItemData *Data) override;
  // A Previous that is no child of Parent inserts first.
  wxTreeItemId DoInsertAfter(const wxTreeItemId &Parent, const wxTreeItemId &Previous, const wxString &Text, int Image,
                             int SelImage, wxTreeItemData *Data) override;

 private:
  friend class vrk_CGuiUtilTree;
  void OnItemExpanding(wxTreeEvent &Event);
  wxString ExpandingTitle() const;
  void OnChar(wxKeyEvent &Event);
  void OnIdle(wxIdleEvent &Event);
  void OnPaintSeen(wxPaintEvent &Event);
  // Gives the toolkit the waiting texts and images of the rows it is about
  // to paint.
  void PaintSeen();
  // While a batch orders children by the keys it gave them (SortKeys).
  int OnCompareItems(const wxTreeItemId &Item1, const wxTreeItemId &Item2) override;
  // The items are made at the end of Parent's children, then all put in
  // their places in one sort: the toolkit shifts the siblings after an item
  // at every insertion.
  void InsertKidsAtOnce(void *Parent, const std::vector<int> &Idxs, const std::vector<wxString> &Labels,
                        std::vector<wxTreeItemId> &Made);
  // The image an item made with Text and Image starts with: Image, or the
  // guess from its suffix (see the top of this file), or -1.
  int GuessImage(const wxString &Text, int Image) const;
  // Deletes the children of Parent that the record marks as going.
  void DeleteKidsAtOnce(void *Parent);

  std::unique_ptr<vrk_CGuiUtilTreeBook> Book;
  std::unique_ptr<vrk_CGuiUtilTree> Tree;
  bool Dying = false;
  // Items got their widths at a painting; the scrollbars follow at idle.
  bool WidthsMoved = false;
  // The places of the children a batch sorts, or null.
  const vrk_CGuiUtilTreeKeys *SortKeys = nullptr;
};

VRK_API_END
