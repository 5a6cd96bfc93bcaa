#include "gui/interf/gui_interf_tree.h"

vrk_CGuiInterfTree::~vrk_CGuiInterfTree() = default;

void vrk_CGuiInterfTree::TreeDestroyItems(const vrk_CUtilArray<wxTreeItemId> &Items) {
  for (int I = Items.GetCnt() - 1; I >= 0; --I) TreeDestroyItem(Items.FetchAt(I));
}
