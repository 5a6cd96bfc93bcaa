/*
 * A node that logs each call in Calls and answers from fields the test sets. Own and Tree arrive
 * through DepSetOwn and NodeAttachItem; the label is set and changes are reported through them, so
 * both are checked for null at each use.
 */
#include "support_node.h"

int vrk_CTestNode::CountCalls(const std::string &Prefix) const {
  int N = 0;
  // Each comparison adds 0 or 1. A prefix also matches longer entries: "DepMenuCmd 1" counts
  // "DepMenuCmd 12" too.
  for (const std::string &C : Calls) N += C.compare(0, Prefix.size(), Prefix) == 0;
  return N;
}

void vrk_CTestNode::ReportModified() {
  if (vrk_CGuiInterfOwn *O = Own.Get()) {
    O->OwnModified(this);
    O->OwnMakeDirty(this);
  }
}

void vrk_CTestNode::NodeInit(const vrk_CUtilStr &, vrk_CGuiInterfEnv *, vrk_CUtilSnkChunk *) {
  Calls.push_back("NodeInit");
}

void vrk_CTestNode::NodeAttachItem(vrk_CGuiInterfTree *NewTree, const wxTreeItemId &NewItem) {
  Calls.push_back("NodeAttachItem");
  Tree.Attach(NewTree);
  Item = NewItem;
}

bool vrk_CTestNode::DepPreventModify() {
  Calls.push_back("DepPreventModify");
  if (WhileAsked) WhileAsked();
  return PreventModify;
}

bool vrk_CTestNode::DepWantClose() {
  Calls.push_back("DepWantClose");
  if (WhileAsked) WhileAsked();
  return WantClose;
}

void vrk_CTestNode::DepClose() {
  Calls.push_back("DepClose");
  // Moved into a local, the callback stays alive while it runs, even if it replaces WhileClosing
  // or releases this node.
  if (std::function<void()> Run = std::move(WhileClosing)) Run();
}

void vrk_CTestNode::DepSetOwn(vrk_CGuiInterfOwn *NewOwn) {
  Calls.push_back("DepSetOwn");
  Own.Attach(NewOwn);
}

void vrk_CTestNode::DepSetChunk(vrk_CUtilSnkChunk *NewChunk) {
  Calls.push_back("DepSetChunk");
  Chunk = NewChunk;
  vrk_CGuiInterfOwn *O = Own.Get();
  vrk_CGuiInterfTree *T = Tree.Get();
  // A chunk given before the owner or the tree is there is kept, but the item's label stays as it
  // was.
  if (O != nullptr && T != nullptr)
    T->TreeSetLabel(Item, O->OwnGetDepLabel(this, /*WithDesc=*/false, /*WithMarks=*/false));
}

void vrk_CTestNode::DepResetDirty() { Calls.push_back("DepResetDirty"); }

bool vrk_CTestNode::DepShowCtxInfo(const vrk_CUtilStr &CtxInfo) {
  Calls.push_back("DepShowCtxInfo " + CtxInfo.Std());
  return ShowCtxInfo;
}

void vrk_CTestNode::DepMenuCmd(int CmdId) { Calls.push_back("DepMenuCmd " + std::to_string(CmdId)); }

vrk_CUtilPtr<vrk_CTestNode> vrk_TestNewNode() {
  return vrk_CUtilPtr<vrk_CTestNode>(new ("tests/support/support_node", __LINE__) vrk_CTestNode);
}
