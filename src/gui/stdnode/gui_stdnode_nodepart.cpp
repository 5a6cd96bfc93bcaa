/*
 * Connects a node to its tree item and to the editor it opens. Label, icon and selection calls go
 * through the bound item, which checks on each call that the tree still exists and the item id is
 * valid. An editor starts from a description read once from the configuration; the slot turns it
 * into a kind, lets the kind make the editor and sets the owner.
 */
#include "gui/stdnode/gui_stdnode_nodepart.h"

#include <wx/treectrl.h>

#include "gui/stdnode/gui_stdnode_nodeutil.h"
#include "util/snk/util_snkchunk.h"
#include "util/snk/util_snkextract.h"

void vrk_CGuiStdNodeBoundItem::Bind(vrk_CGuiInterfTree *Tree, const wxTreeItemId &Id) {
  TreeRef.Attach(Tree);
  ItemId = Id;
}

vrk_CGuiInterfTree *vrk_CGuiStdNodeBoundItem::GetBoundTree() const {
  vrk_CGuiInterfTree *Tree = TreeRef.Get();
  return Tree != nullptr && ItemId.IsOk() ? Tree : nullptr;
}

// Asks for the tree only, not for a valid item, so it can answer a window before GetBoundTree
// answers a tree.
wxTreeCtrl *vrk_CGuiStdNodeBoundItem::GetWindow() const {
  vrk_CGuiInterfTree *Tree = TreeRef.Get();
  return Tree != nullptr ? Tree->TreeGetWindow() : nullptr;
}

void vrk_CGuiStdNodeBoundItem::SetLabel(const vrk_CUtilStr &Label) const {
  if (vrk_CGuiInterfTree *Tree = GetBoundTree()) Tree->TreeSetLabel(ItemId, Label);
}

void vrk_CGuiStdNodeBoundItem::SetIcon(const vrk_CUtilStr &IconInfo, const vrk_CUtilStr &IconName) const {
  if (vrk_CGuiInterfTree *Tree = GetBoundTree()) Tree->TreeSetIcon(ItemId, IconInfo, IconName);
}

void vrk_CGuiStdNodeBoundItem::Select() const {
  if (vrk_CGuiInterfTree *Tree = GetBoundTree()) Tree->TreeSelectItem(ItemId);
}

void vrk_CGuiStdNodeBoundItem::SetUnread() const {
  vrk_CGuiInterfTree *Tree = GetBoundTree();
  if (Tree == nullptr) return;
  Tree->TreeSetHasChildren(ItemId, true);
  Tree->TreeSetItemState(ItemId, false);
}

// Info is kept because CreateIlk runs later, without the extract. An optional identifier that is
// absent becomes the empty default, which IsConfigured takes as no editor.
void vrk_CGuiStdNodeEditorDesc::Configure(vrk_CUtilSnkExtract &Extract, bool Required) {
  Info = Extract.GetInfo();
  Ident = Extract.ExtractStr("editor_ident", Required, "");
  Param = Extract.ExtractChunk("editor_param", Required);
}

vrk_CUtilPtr<vrk_CGuiInterfIlk> vrk_CGuiStdNodeEditorDesc::CreateIlk(vrk_CGuiInterfEnv *Env) const {
  return vrk_GuiStdNodeCreateIlk(Env, Info, Ident, Param.Get());
}

vrk_CGuiInterfDep *vrk_CGuiStdNodeEditorSlot::Open(const vrk_CGuiStdNodeEditorDesc &Desc, vrk_CGuiInterfEnv *Env,
                                                   vrk_CGuiInterfOwn *Own, bool *IsNew) {
  if (IsNew != nullptr) *IsNew = false;
  // An editor already open is returned as it is: Desc, Env and Own are not applied to it.
  if (vrk_CGuiInterfDep *Ed = Editor.Get()) return Ed;
  // The kind is released once it has made the editor; only the editor stays.
  vrk_CUtilPtr<vrk_CGuiInterfIlk> Ilk = Desc.CreateIlk(Env);
  if (!Ilk) return nullptr;
  Editor.Attach(Ilk->IlkCreateEditor());
  vrk_CGuiInterfDep *Ed = Editor.Get();
  // IsNew is still false here, as it is for a reused editor, so a caller has to test the returned
  // pointer as well.
  if (Ed == nullptr) return nullptr;
  Ed->DepSetOwn(Own);
  if (IsNew != nullptr) *IsNew = true;
  return Ed;
}
