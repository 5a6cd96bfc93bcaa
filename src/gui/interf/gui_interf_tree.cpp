/*
 * Builds the bulk calls from the single-item ones, one item after the other, for a host that has
 * no faster way.
 */
#include "gui/interf/gui_interf_tree.h"

vrk_CGuiInterfTree::~vrk_CGuiInterfTree() = default;

void vrk_CGuiInterfTree::TreeDestroyItems(const vrk_CUtilArray<wxTreeItemId> &Items) {
  for (int I = Items.GetCnt() - 1; I >= 0; --I) TreeDestroyItem(Items.FetchAt(I));
}

void vrk_CGuiInterfTree::TreeInsertChildren(const wxTreeItemId &Parent, const vrk_CUtilArray<int> &Idxs,
                                            const vrk_CUtilArray<vrk_CUtilStr> &Labels,
                                            vrk_CUtilArray<wxTreeItemId> &Made) {
  Made.DeleteAll();
  for (int I = 0; I < Idxs.GetCnt(); ++I) {
    wxTreeItemId Item = TreeInsertChildAt(Parent, Idxs.FetchAt(I));
    if (Item.IsOk() && I < Labels.GetCnt()) TreeSetLabel(Item, Labels.FetchAt(I));
    // A failed insertion leaves its invalid id here, so Made keeps one entry for each of Idxs.
    Made.InsertBack(Item);
  }
}
