// The file node: icon, label, selection, menu and command routing.
#include <gtest/gtest.h>
#include <wx/treectrl.h>

#include "gui/interf/gui_interf_cmd.h"
#include "stdnode_fixture.h"

namespace {

// The owner's kind supplies the icon name, so the nodes here get their icon through Own. As a
// fixture member, Own outlives the nodes, which are locals of the tests.
class StdNodeFile : public StdNodeTest {
 protected:
  void SetUp() override {
    StdNodeTest::SetUp();
    Own.Ilk = vrk_TestNewIlk("text", "Text file");
    // IconName exists only in the test class, while Own.Ilk is held by a more general type.
    static_cast<vrk_CTestIlk *>(Own.Ilk.Get())->IconName = "icon_text";
  }
  vrk_CTestOwn Own;
};

TEST_F(StdNodeFile, EveryParameterIsUnknown) {
  vrk_CUtilPtr<vrk_CGuiInterfNode> Node = MakeNode("node_file", "a = 1\nb = \"x\"\n");
  auto Unknown = Env.Msgs.WithCode("util/snk/util_snkextract.unknown_key");
  // One message for each key, in the order of the text, rather than a stop at the first.
  ASSERT_EQ(Unknown.size(), 2u) << Env.Msgs.Dump();
  EXPECT_NE(Unknown[0].Filled.find("a"), std::string::npos);
  EXPECT_NE(Unknown[1].Filled.find("b"), std::string::npos);
}

TEST_F(StdNodeFile, IconIsRightWhicheverOfAttachAndOwnerComesFirst) {
  // The icon needs both the tree item and the owner's kind. Whichever arrives second must set it,
  // so both orders are run.
  for (bool AttachFirst : {true, false}) {
    SCOPED_TRACE(AttachFirst ? "attach first" : "owner first");
    vrk_CUtilPtr<vrk_CGuiInterfNode> Node = MakeNode("node_file");
    wxTreeItemId Item = Tree->TreeInsertChildAt(Root, 0);
    if (AttachFirst) Node->NodeAttachItem(Tree, Item);
    Node->DepSetOwn(&Own);
    if (!AttachFirst) Node->NodeAttachItem(Tree, Item);
    vrk_CGuiInterfNode::NodeAssign(Tree, Item, Node.Get());
    EXPECT_GE(IconIdx(Item), 0);
  }
  // Loaded once for both items.
  EXPECT_EQ(Env.IconLoads["icon_text"], 1);
}

TEST_F(StdNodeFile, AnOwnerWithoutKindKeepsTheIconNames) {
  vrk_CUtilPtr<vrk_CGuiInterfNode> Node = MakeNode("node_file");
  wxTreeItemId Item = Bind(Node.Get(), &Own);
  ASSERT_GE(IconIdx(Item), 0);
  vrk_CTestOwn NoKind;
  // NoKind has no Ilk set, so the node asks for a kind, gets none and must not clear what it
  // learned from Own.
  Node->DepSetOwn(&NoKind);
  EXPECT_EQ(NoKind.CountCalls("OwnGetDepIlk"), 1);
  EXPECT_GE(IconIdx(Item), 0) << "the earlier icon names stay and are set again";
  Node->DepSetPath(Dir / "a.txt");
  // A null owner is accepted too, and leaves both icon and label as they were.
  Node->DepSetOwn(nullptr);
  EXPECT_GE(IconIdx(Item), 0);
  EXPECT_EQ(Label(Item), "a.txt");
}

TEST_F(StdNodeFile, LabelIsTheFileNameAndNeverModified) {
  vrk_CUtilPtr<vrk_CGuiInterfNode> Node = MakeNode("node_file");
  wxTreeItemId Item = Bind(Node.Get(), &Own);
  // Only the part after the last slash becomes the label, with its space kept: "sub/rock wall.txt"
  // gives "rock wall.txt".
  Node->DepSetPath(Dir / "sub/rock wall.txt");
  EXPECT_EQ(Label(Item), "rock wall.txt");
  EXPECT_FALSE(Node->DepIsDirty());
  // With no editor behind it, this node has nothing to save or to object to, so each query answers
  // true.
  for (auto Query : {&vrk_CGuiInterfDep::DepWantLeave, &vrk_CGuiInterfDep::DepWantClose,
                     &vrk_CGuiInterfDep::DepSaveDirty, &vrk_CGuiInterfDep::DepUpdateCurrent})
    EXPECT_TRUE((Node.Get()->*Query)());
}

TEST_F(StdNodeFile, ShowCtxInfoSelectsOnlyForThisVeryFile) {
  vrk_CUtilPtr<vrk_CGuiInterfNode> Other = MakeNode("node_file");
  wxTreeItemId OtherItem = Bind(Other.Get(), &Own);
  Other->DepSetPath(Dir / "b.txt");
  vrk_CUtilPtr<vrk_CGuiInterfNode> Node = MakeNode("node_file");
  wxTreeItemId Item = Bind(Node.Get(), &Own);
  Node->DepSetPath(Dir / "a.txt");
  // Another item is selected first, so a refused place can be seen to leave the selection alone.
  Ctrl->SelectItem(OtherItem);
  struct Case {
    std::string Info;
    bool Expected;
  } Cases[] = {{Dir / "b.txt:3:4", false}, {Dir / "a.txt.bak:1:1", false}, {Dir / "a.txt:12:5", true}};
  // The matching case must stay last: nothing resets the selection, so a refused case after it
  // would still find Item selected. "a.txt.bak" is there because it begins with this node's file
  // name, which a mere prefix comparison would accept.
  for (const Case &C : Cases) {
    EXPECT_EQ(Node->DepShowCtxInfo(C.Info), C.Expected) << C.Info;
    EXPECT_EQ(Ctrl->GetSelection() == Item, C.Expected) << C.Info;
  }
}

TEST_F(StdNodeFile, MenuHasTheOwnersItemsFirstAndShowCfgIsTheNodesOwn) {
  vrk_CUtilPtr<vrk_CGuiInterfNode> Node = MakeNode("node_file");
  Bind(Node.Get(), &Own);
  // The choice is set up before the menu is opened, because DepCtxMenu shows the menu and carries
  // out the chosen command in one call.
  User.ChooseId(vrk_GuiInterfCmdShowCfg);
  Node->DepCtxMenu(wxPoint(1, 1));
  EXPECT_EQ(Ids(LastMenu()), (std::vector<int>{777, -1, 25}));
  EXPECT_EQ(LastMenu()[2].Text, "menu_show_cfg");
  // The node passes on the place of its own configuration, not the path of its file.
  EXPECT_EQ(Env.ShownCfgs, std::vector<std::string>{"cfg:node_file"});
  EXPECT_TRUE(Own.Cmds.empty()) << "command 25 is the node's own";
}

TEST_F(StdNodeFile, AnOwnersEntryChosenReachesTheOwner) {
  vrk_CUtilPtr<vrk_CGuiInterfNode> Node = MakeNode("node_file");
  Bind(Node.Get(), &Own);
  User.ChooseId(777);
  Node->DepCtxMenu(wxPoint(1, 1));
  // The node does not know 777, so it hands the command up unchanged.
  EXPECT_EQ(Own.Cmds, std::vector<int>{777});
  EXPECT_TRUE(Env.ShownCfgs.empty());
}

TEST_F(StdNodeFile, NothingChosenNothingIsDone) {
  vrk_CUtilPtr<vrk_CGuiInterfNode> Node = MakeNode("node_file");
  Bind(Node.Get(), &Own);
  User.ChooseNone();
  Node->DepCtxMenu(wxPoint(1, 1));
  // The menu was shown, so the empty lists below mean a dismissed menu and not a missing one.
  EXPECT_EQ(User.GetMenus().size(), 1u);
  EXPECT_TRUE(Own.Cmds.empty());
  EXPECT_TRUE(Env.ShownCfgs.empty());
}

TEST_F(StdNodeFile, WithoutOwnerTheMenuHoldsOnlyShowCfgAndOtherIdsAreDropped) {
  vrk_CUtilPtr<vrk_CGuiInterfNode> Node = MakeNode("node_file");
  Bind(Node.Get());
  User.ChooseNone();
  Node->DepCtxMenu(wxPoint(0, 0));
  // With no owner's items above it, the -1 entry disappears as well.
  EXPECT_EQ(Ids(LastMenu()), std::vector<int>{25});
  // Sent directly, since this menu does not offer 777. There is no owner to pass it to, so it ends
  // here.
  Node->DepMenuCmd(777);
  EXPECT_TRUE(Env.ShownCfgs.empty());
}

// The node holds its environment weakly: a command after the environment
// went must reach nothing freed (the sanitizer build would see it), and
// nothing reaches another environment either.
TEST_F(StdNodeFile, ShowCfgWithTheEnvironmentGoneDoesNotCrash) {
  // Allocated by hand so that it can be deleted while the node is still alive.
  auto *Gone = new vrk_CTestEnv;
  vrk_CUtilPtr<vrk_CGuiInterfNode> Node = MakeNode("node_file");
  // Initializes the node a second time, moving it from Env to Gone. Env stays alive, so the last
  // check can show that the node does not fall back to it.
  Node->NodeInit("cfg:gone", Gone, nullptr);
  delete Gone;
  Node->DepMenuCmd(vrk_GuiInterfCmdShowCfg);
  EXPECT_TRUE(Env.ShownCfgs.empty());
}

TEST_F(StdNodeFile, WithoutTreeNoMenuIsShown) {
  vrk_CUtilPtr<vrk_CGuiInterfNode> Node = MakeNode("node_file");
  Bind(Node.Get(), &Own);
  // The tree goes after binding, so the node had one and must notice the loss. The owner is still
  // there, so only the missing tree keeps the menu away.
  DestroyCtrl();
  Node->DepCtxMenu(wxPoint(0, 0));
  EXPECT_TRUE(User.GetMenus().empty());
}

}  // namespace
