/*
 * Gives the node classes common helpers for texts, messages, component creation and walks over
 * child items. The helpers keep no state and accept a missing environment or tree, mostly by
 * answering null, a default or nothing done. The walks go from first child to next sibling and
 * look up each item's node; the ask-every-child walk is built on the one that can stop early.
 */
#include "gui/stdnode/gui_stdnode_nodeutil.h"

#include <wx/menu.h>

#include "gui/util/gui_util_ctxmenu.h"

// EnvGetText takes the default text first and the key second, the reverse of the order here.
vrk_CUtilStr vrk_GuiStdNodeStepName(vrk_CGuiInterfEnv *Env, const char *Key, const char *Default) {
  return Env != nullptr ? Env->EnvGetText(Default, Key) : vrk_CUtilStr(Default);
}

vrk_CUtilMsgHandler *vrk_GuiStdNodeMsgHandler(vrk_CGuiInterfEnv *Env) {
  return Env != nullptr ? Env->EnvGetMsgHandler() : nullptr;
}

void vrk_GuiStdNodeAppendItem(wxMenu *Menu, int CmdId, vrk_CGuiInterfEnv *Env, const char *Key) {
  vrk_CGuiUtilCtxMenu::AppendEntry(Env, Menu, CmdId, Key);
}

vrk_CUtilPtr<vrk_CGuiInterfIlk> vrk_GuiStdNodeCreateIlk(vrk_CGuiInterfEnv *Env, const vrk_CUtilStr &Info,
                                                        const vrk_CUtilStr &Ident, vrk_CUtilSnkChunk *Param) {
  vrk_CUtilPtr<vrk_CGuiInterfIlk> Ilk = vrk_GuiStdNodeCreateComp<vrk_CGuiInterfIlk>(Env, Info, Ident);
  // Initialised before it is returned, so callers never receive a kind that still needs IlkInit.
  // Without an environment the component is null and this is skipped.
  if (Ilk) Ilk->IlkInit(Env, Param);
  return Ilk;
}

// With StopAt false this asks whether all agree: answers true, false end the walk at the second
// child with false. With StopAt true it asks whether one agrees. An item without children gives
// !StopAt.
bool vrk_GuiStdNodeAskChildren(vrk_CGuiInterfTree *Tree, const wxTreeItemId &Item, bool StopAt,
                               const std::function<bool(vrk_CGuiInterfNode *)> &Ask) {
  if (Tree == nullptr) return !StopAt;
  for (wxTreeItemId Child = Tree->TreeGetFirstChild(Item); Child.IsOk(); Child = Tree->TreeGetNextSibling(Child)) {
    // Held for the call, so a node that lets its own item go survives its answer.
    vrk_CUtilPtr<vrk_CGuiInterfNode> Node(vrk_CGuiInterfNode::NodeOfTreeItemId(Tree, Child));
    if (Node && Ask(Node.Get()) == StopAt) return StopAt;
  }
  return !StopAt;
}

bool vrk_GuiStdNodeAskEveryChild(vrk_CGuiInterfTree *Tree, const wxTreeItemId &Item,
                                 const std::function<bool(vrk_CGuiInterfNode *)> &Ask) {
  bool All = true;
  vrk_GuiStdNodeAskChildren(Tree, Item, /*StopAt=*/true, [&](vrk_CGuiInterfNode *N) {
    // Ask stands left of && so that it still runs once All is false: answers true, false, true ask
    // all three children and give false. The lambda's own false never equals StopAt, so the walk
    // goes on.
    All = Ask(N) && All;
    return false;
  });
  return All;
}

void vrk_GuiStdNodeEachChild(vrk_CGuiInterfTree *Tree, const wxTreeItemId &Item,
                             const std::function<void(int, vrk_CGuiInterfNode *)> &Visit) {
  if (Tree == nullptr) return;
  int Idx = 0;
  for (wxTreeItemId Child = Tree->TreeGetFirstChild(Item); Child.IsOk();
       Child = Tree->TreeGetNextSibling(Child), ++Idx) {
    vrk_CGuiInterfNode *Node = vrk_CGuiInterfNode::NodeOfTreeItemId(Tree, Child);
    if (Node != nullptr) Visit(Idx, Node);
  }
}

// Index 0 is taken each time because the remaining children move down: three children are removed
// by three passes. The count is read afresh on each pass, so the loop ends only because each
// destroy lowers it.
void vrk_GuiStdNodeDestroyChildren(vrk_CGuiInterfTree *Tree, const wxTreeItemId &Item) {
  if (Tree == nullptr) return;
  while (Tree->TreeGetChildCnt(Item) >= 1) vrk_CGuiInterfNode::NodeDestroyItem(Tree, Tree->TreeGetChildAt(Item, 0));
}
