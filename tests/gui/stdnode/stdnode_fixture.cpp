/*
 * Loads the gui_stdnode module into a test environment, makes its nodes there and reads back what
 * the tree and the menus show. SetUp must run first, since it registers the suppliers through
 * which MakeNode finds a node by its ident. Bind then ties the node to a tree item, and the label,
 * icon and menu helpers read the results from the control and the scripted user.
 */
#include "stdnode_fixture.h"

#include <wx/treectrl.h>

#include "support/support_leak.h"
#include "support/support_module.h"
#include "sys/sys_version.h"

namespace {
// After every test of this program: no block of the module's sources alive.
const bool LeakCheckInstalled = (vrk_TestInstallLeakCheck("gui/stdnode/"), true);
}  // namespace

void StdNodeTest::SetUp() {
  vrk_TestWxFixture::SetUp();
  (void)LeakCheckInstalled;
  vrk_TestModule &Module = vrk_TestLoadModule("gui_stdnode");
  ASSERT_TRUE(Module.IsLoaded()) << Module.Error;
  Env.Suppl->Register(Module.Cover->CoverCreateSuppl(nullptr, "", nullptr));
  Kinds = vrk_TestNewSuppl();
  Env.Suppl->Register(Kinds);
  Tree->SetEnv(&Env);
}

void StdNodeTest::TearDown() {
  // Nodes go with the items; editors and kinds after them.
  DestroyCtrl();
  vrk_TestEditors().clear();
  Kinds = nullptr;
  Env.Suppl->UnregisterAll();
  vrk_TestWxFixture::TearDown();
}

vrk_CUtilPtr<vrk_CGuiInterfNode> StdNodeTest::MakeNode(const std::string &Ident, const std::string &Param) {
  vrk_CUtilPtr<vrk_CGuiInterfNode> Node =
      vrk_CompSupplObjAs<vrk_CGuiInterfNode>(&Env.Msgs, "", Env.Suppl.Get(), Ident, vrk_SysCompVersion);
  // EXPECT, not ASSERT: gtest's fatal asserts need a function returning void. The test is marked
  // failed and the caller gets the null pointer.
  EXPECT_TRUE(Node) << Ident << "\n" << Env.Msgs.Dump();
  if (!Node) return Node;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> ParamChunk;
  if (!Param.empty()) ParamChunk = vrk_TestReadChunk(Param, "param_" + Ident + ".cfg");
  Node->NodeInit("cfg:" + Ident, &Env, ParamChunk.Get());
  return Node;
}

wxTreeItemId StdNodeTest::Bind(vrk_CGuiInterfNode *Node, vrk_CGuiInterfOwn *Own, wxTreeItemId Parent) {
  // A default-constructed Parent is not Ok and stands for the tree's root.
  if (!Parent.IsOk()) Parent = Root;
  wxTreeItemId Item = Tree->TreeInsertChildAt(Parent, Tree->TreeGetChildCnt(Parent));
  Node->NodeAttachItem(Tree, Item);
  vrk_CGuiInterfNode::NodeAssign(Tree, Item, Node);
  Node->DepSetOwn(Own);
  return Item;
}

std::string StdNodeTest::Label(const wxTreeItemId &Item) const { return Ctrl->GetItemText(Item).utf8_string(); }

std::vector<std::string> StdNodeTest::ChildLabels(const wxTreeItemId &Item) const {
  std::vector<std::string> Labels;
  for (wxTreeItemId C = Tree->TreeGetFirstChild(Item); C.IsOk(); C = Tree->TreeGetNextSibling(C))
    Labels.push_back(Label(C));
  return Labels;
}

int StdNodeTest::IconIdx(const wxTreeItemId &Item) const { return Ctrl->GetItemImage(Item); }

const std::vector<vrk_CTestMenuEntry> &StdNodeTest::LastMenu() const {
  // Static because a reference is returned: it must outlive the call when no menu has been shown
  // yet.
  static const std::vector<vrk_CTestMenuEntry> None;
  return User.GetMenus().empty() ? None : User.GetMenus().back();
}

// Walks submenus depth first. Entry 5, a separator, then submenu 7 holding 8 give 5, -1, 7, -2, 8,
// -3; an empty submenu still adds -2, -3.
std::vector<int> StdNodeTest::Ids(const std::vector<vrk_CTestMenuEntry> &Entries) {
  std::vector<int> Out;
  for (const vrk_CTestMenuEntry &E : Entries) {
    if (E.Kind == vrk_CTestMenuEntry::KindSeparator) {
      Out.push_back(-1);
      continue;
    }
    Out.push_back(E.Id);
    if (E.Kind != vrk_CTestMenuEntry::KindSubMenu) continue;
    Out.push_back(-2);
    for (int Id : Ids(E.SubEntries)) Out.push_back(Id);
    Out.push_back(-3);
  }
  return Out;
}
