// What every node class of the module shares: messages, menu entries,
// component creation, and the walks over child items.
#pragma once

#include <wx/treebase.h>
#include <wx/treectrl.h>

#include <functional>

#include "comp/comp_suppl.h"
#include "gui/interf/gui_interf_env.h"
#include "gui/interf/gui_interf_ilk.h"
#include "gui/interf/gui_interf_node.h"
#include "gui/interf/gui_interf_tree.h"
#include "gui/stdnode/gui_stdnode_nodepart.h"
#include "sys/sys_version.h"
#include "util/snk/util_snkchunk.h"

class wxMenu;

// The environment's message handler, or null without an environment.
vrk_CUtilMsgHandler *vrk_GuiStdNodeMsgHandler(vrk_CGuiInterfEnv *Env);

// Appends a plain item with the text of Key (the key itself when the host
// has none), an empty help text and the normal item kind.
void vrk_GuiStdNodeAppendItem(wxMenu *Menu, int CmdId, vrk_CGuiInterfEnv *Env, const char *Key);

// Asks the environment's supplier for the component Ident and casts it to T;
// a component of another type is reported and counts as none.
template <class T>
vrk_CUtilPtr<T> vrk_GuiStdNodeCreateComp(vrk_CGuiInterfEnv *Env, const vrk_CUtilStr &Info, const vrk_CUtilStr &Ident) {
  if (Env == nullptr) return nullptr;
  return vrk_CompSupplObjAs<T>(Env->EnvGetMsgHandler(), Info, Env->EnvGetSuppl(), Ident, vrk_SysCompVersion);
}

// A kind made from a kind descriptor: the component Ident, cast to a kind,
// then IlkInit with the environment and Param. Null when anything failed
// (the engine has reported why).
vrk_CUtilPtr<vrk_CGuiInterfIlk> vrk_GuiStdNodeCreateIlk(vrk_CGuiInterfEnv *Env, const vrk_CUtilStr &Info,
                                                        const vrk_CUtilStr &Ident, vrk_CUtilSnkChunk *Param);

// Asks Ask of the node of every child item of Item, in tree order, skipping
// items without a node. The first answer equal to StopAt ends the walk with
// StopAt; after the last child, or without a tree, the answer is !StopAt.
bool vrk_GuiStdNodeAskChildren(vrk_CGuiInterfTree *Tree, const wxTreeItemId &Item, bool StopAt,
                               const std::function<bool(vrk_CGuiInterfNode *)> &Ask);
// Asks every child, also after one answered false (each saves what it can and
// reports its own failures); true when all answered true.
bool vrk_GuiStdNodeAskEveryChild(vrk_CGuiInterfTree *Tree, const wxTreeItemId &Item,
                                 const std::function<bool(vrk_CGuiInterfNode *)> &Ask);

// Calls Visit with the index and node of every child item in tree order; the
// index counts items without a node too, which are skipped.
void vrk_GuiStdNodeEachChild(vrk_CGuiInterfTree *Tree, const wxTreeItemId &Item,
                             const std::function<void(int, vrk_CGuiInterfNode *)> &Visit);

// The history that Own keeps of the content Dep changes, or null.
inline vrk_CUtilSnkHistory *vrk_GuiStdNodeHistoryOf(vrk_CGuiInterfOwn *Own, vrk_CGuiInterfDep *Dep) {
  return Own != nullptr ? Own->OwnGetHistory(Dep) : nullptr;
}
// The name a step of the history shows in "Undo <name>": the host's text of
// Key, or Default.
vrk_CUtilStr vrk_GuiStdNodeStepName(vrk_CGuiInterfEnv *Env, const char *Key, const char *Default);

// Removes every child item of Item: while it has children, destroys the one at index 0.
void vrk_GuiStdNodeDestroyChildren(vrk_CGuiInterfTree *Tree, const wxTreeItemId &Item);
