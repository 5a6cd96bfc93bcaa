// The fixture of the module's tests: the module loaded from its shared
// library, its supplier chained into a test environment together with a
// supplier of test kinds, a fresh tree in the hidden frame and the scripted
// user. Nodes are reached only through the interfaces.
#pragma once

#include <string>
#include <vector>

#include "gui/interf/gui_interf_node.h"
#include "gui/util/gui_util_tree.h"
#include "support/support_env.h"
#include "support/support_ilk.h"
#include "support/support_wx.h"
#include "util/file/util_file_testdir.h"

class StdNodeTest : public vrk_TestWxFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A node of the module, configured from a parameter chunk in the text
  // form ("" for none) with the context info "cfg:<Ident>".
  vrk_CUtilPtr<vrk_CGuiInterfNode> MakeNode(const std::string &Ident, const std::string &Param = "");
  // Binds Node to a new child item at the end of Parent, as an owner does:
  // NodeAttachItem, NodeAssign, DepSetOwn(Own).
  wxTreeItemId Bind(vrk_CGuiInterfNode *Node, vrk_CGuiInterfOwn *Own = nullptr, wxTreeItemId Parent = wxTreeItemId());

  std::string Label(const wxTreeItemId &Item) const;
  std::vector<std::string> ChildLabels(const wxTreeItemId &Item) const;
  int IconIdx(const wxTreeItemId &Item) const;
  // The menu entries the person saw last.
  const std::vector<vrk_CTestMenuEntry> &LastMenu() const;
  // Ids of the entries of a menu, separators as -1, submenus as their id
  // followed by their own entries in brackets (-2 ... -3).
  static std::vector<int> Ids(const std::vector<vrk_CTestMenuEntry> &Entries);
  // The reports of the environment with this code.
  int Reported(const std::string &Code) const { return Env.Msgs.CountCode(Code); }

  vrk_CTestEnv Env;
  vrk_CUtilPtr<vrk_CTestSuppl> Kinds;
  vrk_CTestDir Dir;
};
