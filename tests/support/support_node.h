// A node for tests: it records what its owner and the host ask of it and
// answers as the test says. Like a chunk node it labels its item from its
// owner when it is given a chunk.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "gui/interf/gui_interf_node.h"
#include "gui/interf/gui_interf_tree.h"
#include "util/snk/util_snkchunk.h"

class vrk_CTestNode : public vrk_CGuiInterfNode {
 public:
  bool PreventModify = true, WantClose = true, ShowCtxInfo = false;
  // Runs while DepPreventModify or DepWantClose "asks the person", as the
  // event loop runs the watcher, idle handlers and timers inside a dialog.
  std::function<void()> WhileAsked;
  // Runs inside DepClose, as an editor's question there runs the event loop.
  std::function<void()> WhileClosing;

  std::vector<std::string> Calls;  // "DepSetChunk", "DepClose", "DepMenuCmd 8", "DepResetDirty", ...
  vrk_CUtilEyePtr<vrk_CGuiInterfOwn> Own;
  vrk_CUtilEyePtr<vrk_CGuiInterfTree> Tree;
  wxTreeItemId Item;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Chunk;
  int CountCalls(const std::string &Prefix) const;
  // The owner is told this node changed its chunk.
  void ReportModified();

  void NodeInit(const vrk_CUtilStr &CfgInfo, vrk_CGuiInterfEnv *Env, vrk_CUtilSnkChunk *Param) override;
  void NodeAttachItem(vrk_CGuiInterfTree *NewTree, const wxTreeItemId &NewItem) override;
  bool DepPreventModify() override;
  bool DepWantClose() override;
  void DepClose() override;
  void DepSetOwn(vrk_CGuiInterfOwn *NewOwn) override;
  void DepSetChunk(vrk_CUtilSnkChunk *NewChunk) override;
  void DepResetDirty() override;
  bool DepShowCtxInfo(const vrk_CUtilStr &CtxInfo) override;
  void DepMenuCmd(int CmdId) override;
};

// A test node allocated through the hooks.
vrk_CUtilPtr<vrk_CTestNode> vrk_TestNewNode();
