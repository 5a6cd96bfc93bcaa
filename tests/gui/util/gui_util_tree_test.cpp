#include "gui/util/gui_util_tree.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gui/interf/gui_interf_node.h"
#include "gui/util/gui_util_busy.h"
#include "gui_util_testenv.h"
#include "support/support_progress.h"
#include "support/support_wx.h"
#include "sys/sys_mem.h"

namespace {

constexpr const char *Src = "tests/gui/util";

// Can be told what to do when it goes.
struct TestNode : vrk_CGuiInterfNode {
  std::function<void()> OnDestroy;
  vrk_CUtilPtr<vrk_CGuiInterfNode> Held;
  std::string Name;
  std::vector<std::string> *Closed = nullptr;  // notes Name on each DepClose
  ~TestNode() override {
    if (OnDestroy) OnDestroy();
  }
  void DepClose() override {
    if (Closed != nullptr) Closed->push_back(Name);
  }
};

TestNode *NewNode() { return new (Src, __LINE__) TestNode; }

class GuiUtilTree : public vrk_TestWxFixture {
 public:
  void TearDown() override {
    vrk_TestWxFixture::TearDown();
    EXPECT_EQ(vrk_SysLiveBlockCnt(Src), 0) << "nodes outlived their tree";
  }

  // A child at Idx with a label and, unless told otherwise, a node.
  wxTreeItemId Add(const wxTreeItemId &Parent, int Idx, const char *Label, bool WithNode = true) {
    wxTreeItemId Item = Tree->TreeInsertChildAt(Parent, Idx);
    Tree->TreeSetLabel(Item, Label);
    if (WithNode) vrk_CGuiInterfNode::NodeAssign(Tree, Item, NewNode());
    return Item;
  }
  wxTreeItemId Append(const wxTreeItemId &Parent, const char *Label) { return Add(Parent, 1 << 20, Label); }

  // The tree as the tree object walks it: "a(a1 a2) b".
  std::string Render(const wxTreeItemId &Parent) {
    std::string Out;
    int Steps = 0;
    for (wxTreeItemId C = Tree->TreeGetFirstChild(Parent); C.IsOk() && ++Steps < 1000;
         C = Tree->TreeGetNextSibling(C)) {
      if (!Out.empty()) Out += ' ';
      Out += Ctrl->GetItemText(C).utf8_str();
      if (Tree->TreeGetChildCnt(C) > 0) Out += "(" + Render(C) + ")";
    }
    return Out;
  }

  void ExpectRecordWhole() {
    std::string Why;
    EXPECT_TRUE(Ctrl->CheckRecord(Why)) << Why;
  }

  // Compares every answer of the record under Parent with the control's own
  // walk of its children.
  void ExpectRecordMatchesCtrl(const wxTreeItemId &Parent) {
    if (Parent == Root) ExpectRecordWhole();
    std::vector<wxTreeItemId> Truth;
    wxTreeItemIdValue Cookie;
    for (wxTreeItemId C = Ctrl->GetFirstChild(Parent, Cookie); C.IsOk(); C = Ctrl->GetNextChild(Parent, Cookie))
      Truth.push_back(C);
    int Cnt = static_cast<int>(Truth.size());
    ASSERT_EQ(Tree->TreeGetChildCnt(Parent), Cnt);
    EXPECT_TRUE(Tree->TreeGetFirstChild(Parent) == (Cnt > 0 ? Truth[0] : wxTreeItemId()));
    EXPECT_FALSE(Tree->TreeGetChildAt(Parent, -1).IsOk());
    EXPECT_FALSE(Tree->TreeGetChildAt(Parent, Cnt).IsOk());
    for (int I = 0; I < Cnt; ++I) {
      std::string Label(Ctrl->GetItemText(Truth[I]).utf8_str());
      EXPECT_TRUE(Tree->TreeGetChildAt(Parent, I) == Truth[I]) << Label << " at " << I;
      EXPECT_TRUE(Tree->TreeGetNextSibling(Truth[I]) == (I + 1 < Cnt ? Truth[I + 1] : wxTreeItemId())) << Label;
      if (vrk_CGuiInterfNode *Node = Tree->TreeGetNode(Truth[I])) {
        EXPECT_EQ(vrk_CGuiInterfNode::NodeIdxOfDep(Tree, Parent, Node), I) << Label;
      }
      ExpectRecordMatchesCtrl(Truth[I]);
    }
  }
};

TEST_F(GuiUtilTree, IndexesAndWalksFollowEveryChangeHoweverItIsMade) {
  // Each case starts from "a(a1 a2) b c d e"; Items holds a, b, c, d, e, a1.
  using Items = std::vector<wxTreeItemId>;
  const struct {
    const char *Name;
    std::function<void(GuiUtilTree &, const Items &)> Change;
    const char *Expected;
  } Cases[] = {
      {"insert in the middle", [](GuiUtilTree &T, const Items &) { T.Add(T.Root, 2, "x"); }, "a(a1 a2) b x c d e"},
      {"insert past the end", [](GuiUtilTree &T, const Items &) { T.Add(T.Root, 99, "x"); }, "a(a1 a2) b c d e x"},
      {"insert before the start", [](GuiUtilTree &T, const Items &) { T.Add(T.Root, -3, "x"); }, "x a(a1 a2) b c d e"},
      {"destroy in the middle", [](GuiUtilTree &T, const Items &I) { T.Tree->TreeDestroyItem(I[2]); },
       "a(a1 a2) b d e"},
      {"destroy first and last",
       [](GuiUtilTree &T, const Items &I) {
         T.Tree->TreeDestroyItem(I[0]);
         T.Tree->TreeDestroyItem(I[4]);
       },
       "b c d"},
      {"append directly", [](GuiUtilTree &T, const Items &) { T.Ctrl->AppendItem(T.Root, "x"); }, "a(a1 a2) b c d e x"},
      {"append directly below a child", [](GuiUtilTree &T, const Items &I) { T.Ctrl->AppendItem(I[0], "a3"); },
       "a(a1 a2 a3) b c d e"},
      {"prepend directly", [](GuiUtilTree &T, const Items &) { T.Ctrl->PrependItem(T.Root, "x"); },
       "x a(a1 a2) b c d e"},
      {"insert after an item directly", [](GuiUtilTree &T, const Items &I) { T.Ctrl->InsertItem(T.Root, I[1], "x"); },
       "a(a1 a2) b x c d e"},
      {"insert at a position directly", [](GuiUtilTree &T, const Items &) { T.Ctrl->InsertItem(T.Root, 4, "x"); },
       "a(a1 a2) b c d x e"},
      {"delete directly", [](GuiUtilTree &T, const Items &I) { T.Ctrl->Delete(I[1]); }, "a(a1 a2) c d e"},
      {"delete a parent directly", [](GuiUtilTree &T, const Items &I) { T.Ctrl->Delete(I[0]); }, "b c d e"},
      {"delete the children directly", [](GuiUtilTree &T, const Items &) { T.Ctrl->DeleteChildren(T.Root); }, ""},
      {"collapse and reset", [](GuiUtilTree &T, const Items &I) { T.Ctrl->CollapseAndReset(I[0]); }, "a b c d e"},
      {"sort",
       [](GuiUtilTree &T, const Items &) {
         T.Add(T.Root, 99, "0");
         T.Add(T.Root, 2, "f");
         T.Ctrl->SortChildren(T.Root);
       },
       "0 a(a1 a2) b c d e f"},
      {"indexes asked between changes",
       [](GuiUtilTree &T, const Items &I) {
         wxTreeItemId X = T.Add(T.Root, 1, "x");
         EXPECT_EQ(vrk_CGuiInterfNode::NodeIdxOfDep(T.Tree, T.Root, T.Tree->TreeGetNode(I[3])), 4);
         T.Tree->TreeDestroyItem(I[1]);
         EXPECT_EQ(vrk_CGuiInterfNode::NodeIdxOfDep(T.Tree, T.Root, T.Tree->TreeGetNode(I[3])), 3);
         T.Ctrl->AppendItem(T.Root, "y");
         T.Ctrl->InsertItem(T.Root, X, "z");
         EXPECT_EQ(vrk_CGuiInterfNode::NodeIdxOfDep(T.Tree, T.Root, T.Tree->TreeGetNode(I[4])), 5);
       },
       "a(a1 a2) x z c d e y"},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Name);
    Items I;
    for (const char *L : {"a", "b", "c", "d", "e"}) I.push_back(Append(Root, L));
    I.push_back(Append(I[0], "a1"));
    Append(I[0], "a2");
    C.Change(*this, I);
    EXPECT_EQ(Render(Root), C.Expected);
    ExpectRecordMatchesCtrl(Root);
    DestroyCtrl();
    EXPECT_EQ(vrk_SysLiveBlockCnt(Src), 0);
    vrk_TestWxFixture::SetUp();
  }
}

TEST_F(GuiUtilTree, IndexOfADependentNeedsItsOwnParent) {
  wxTreeItemId A = Append(Root, "a");
  wxTreeItemId A1 = Append(A, "a1");
  vrk_CGuiInterfNode *Node = Tree->TreeGetNode(A1);
  EXPECT_EQ(Tree->TreeGetIdxOfDep(A, Node), 0);
  EXPECT_EQ(Tree->TreeGetIdxOfDep(Root, Node), -1);
  EXPECT_EQ(Tree->TreeGetIdxOfDep(A1, Node), -1);
  TestNode Unbound;
  EXPECT_EQ(Tree->TreeGetIdxOfDep(A, &Unbound), -1);
}

TEST_F(GuiUtilTree, DestroyingAnItemReleasesTheNodesOfItsWholeSubtree) {
  wxTreeItemId A = Append(Root, "a");
  wxTreeItemId A1 = Append(A, "a1");
  Append(A1, "a11");
  Append(A, "a2");
  wxTreeItemId B = Append(Root, "b");
  Append(B, "b1");
  vrk_CUtilEyePtr<vrk_CGuiInterfNode> NodeB(Tree->TreeGetNode(B));
  EXPECT_EQ(vrk_SysLiveBlockCnt(Src), 6);

  Tree->TreeDestroyItem(A);
  EXPECT_EQ(vrk_SysLiveBlockCnt(Src), 2);
  ExpectRecordWhole();
  Ctrl->DeleteChildren(B);
  EXPECT_EQ(vrk_SysLiveBlockCnt(Src), 1);
  ExpectRecordWhole();
  EXPECT_TRUE(NodeB);
  EXPECT_EQ(Render(Root), "b");
  DestroyCtrl();
  EXPECT_FALSE(NodeB);
}

// A node that leaves the tree is closed (so it closes its editor) before it
// goes, whichever way it leaves: its item destroyed, its parent's children
// destroyed, the whole control going, or another node put on its item.
TEST_F(GuiUtilTree, EveryNodeThatLeavesTheTreeIsClosedOnceChildrenFirst) {
  std::vector<std::string> Closed;
  auto Named = [&](const wxTreeItemId &Item, const char *Name) {
    auto *N = dynamic_cast<TestNode *>(Tree->TreeGetNode(Item));
    N->Name = Name;
    N->Closed = &Closed;
    return Item;
  };
  wxTreeItemId A = Named(Append(Root, "a"), "a");
  wxTreeItemId A1 = Named(Append(A, "a1"), "a1");
  Named(Append(A1, "a11"), "a11");
  wxTreeItemId B = Named(Append(Root, "b"), "b");
  Named(Append(B, "b1"), "b1");
  wxTreeItemId C = Named(Append(Root, "c"), "c");

  Tree->TreeDestroyItem(A);
  EXPECT_EQ(Closed, (std::vector<std::string>{"a11", "a1", "a"}));
  Closed.clear();
  Ctrl->DeleteChildren(B);
  EXPECT_EQ(Closed, std::vector<std::string>{"b1"});
  Closed.clear();
  vrk_CGuiInterfNode::NodeAssign(Tree, C, Tree->TreeGetNode(C));
  EXPECT_TRUE(Closed.empty()) << "the same node again stays";
  Named(C, "c");
  vrk_CGuiInterfNode::NodeAssign(Tree, C, NewNode());
  EXPECT_EQ(Closed, std::vector<std::string>{"c"});
  Closed.clear();
  DestroyCtrl();
  EXPECT_EQ(Closed, std::vector<std::string>{"b"});
}

// Node destructors run while items are deleted: they may use the tree,
// delete other items and let other nodes go.
TEST_F(GuiUtilTree, NodeDestructorsMayUseTheTreeWhileItemsGo) {
  wxTreeItemId A = Append(Root, "a");
  wxTreeItemId B = Append(Root, "b");
  wxTreeItemId C = Append(Root, "c");
  Append(C, "c1");
  Append(A, "a1");
  // a's node also holds b's node, and deletes c when it goes.
  auto *NodeA = static_cast<TestNode *>(Tree->TreeGetNode(A));
  NodeA->Held = Tree->TreeGetNode(B);
  vrk_CUtilEyePtr<vrk_CGuiInterfTree> TreeRef(Tree);
  bool OwnItemStillBound = true;
  NodeA->OnDestroy = [&] {
    OwnItemStillBound = TreeRef->TreeGetNode(A) != nullptr;
    vrk_CGuiInterfNode::NodeDestroyItem(TreeRef.Get(), C);
  };

  Tree->TreeDestroyItem(A);
  EXPECT_FALSE(OwnItemStillBound);
  EXPECT_EQ(Render(Root), "b");
  ExpectRecordMatchesCtrl(Root);
  EXPECT_EQ(vrk_SysLiveBlockCnt(Src), 1);
  EXPECT_NE(Tree->TreeGetNode(B), nullptr);
}

TEST_F(GuiUtilTree, NodesGoWithTheControlWhileTheTreeIsThereThenWeakReferencesReadNull) {
  wxTreeItemId A = Append(Root, "a");
  Append(A, "a1");
  Append(Root, "b");
  vrk_CUtilEyePtr<vrk_CGuiInterfTree> TreeRef(Tree);
  int SawTree = 0;
  for (wxTreeItemId Item : {A, Tree->TreeGetChildAt(A, 0), Tree->TreeGetChildAt(Root, 1)}) {
    static_cast<TestNode *>(Tree->TreeGetNode(Item))->OnDestroy = [&] {
      // The record answers without crashing for whatever is left.
      if (TreeRef && TreeRef->TreeGetChildCnt(Root) >= 0) ++SawTree;
    };
  }
  DestroyCtrl();
  EXPECT_EQ(SawTree, 3);
  EXPECT_FALSE(TreeRef);
  EXPECT_EQ(vrk_SysLiveBlockCnt(Src), 0);
}

TEST_F(GuiUtilTree, UnknownItemsAreIgnored) {
  wxTreeItemId A = Append(Root, "a");
  Append(A, "a1");
  Append(Root, "b");
  vrk_CGuiInterfNode *NodeA = Tree->TreeGetNode(A);
  Tree->TreeDestroyItem(A);

  vrk_CUtilPtr<vrk_CGuiInterfNode> Spare = NewNode();
  for (const wxTreeItemId &Gone : {A, wxTreeItemId()}) {
    EXPECT_EQ(Tree->TreeGetChildCnt(Gone), 0);
    EXPECT_FALSE(Tree->TreeGetChildAt(Gone, 0).IsOk());
    EXPECT_FALSE(Tree->TreeGetFirstChild(Gone).IsOk());
    EXPECT_FALSE(Tree->TreeGetNextSibling(Gone).IsOk());
    EXPECT_FALSE(Tree->TreeIsExpanded(Gone));
    EXPECT_FALSE(Tree->TreeInsertChildAt(Gone, 0).IsOk());
    EXPECT_EQ(Tree->TreeGetNode(Gone), nullptr);
    EXPECT_EQ(Tree->TreeGetIdxOfDep(Gone, NodeA), -1);
    Tree->TreeSetLabel(Gone, "x");
    Tree->TreeSetIcon(Gone, "", "icon");
    Tree->TreeSetHasChildren(Gone, true);
    Tree->TreeSetItemState(Gone, true);
    Tree->TreeSelectItem(Gone);
    Tree->TreeAssignNode(Gone, Spare.Get());
    Tree->TreeDestroyItem(Gone);
    Ctrl->DeleteChildren(Gone);
  }
  EXPECT_EQ(Spare->RefGetCnt(), 1);
  EXPECT_EQ(Tree->TreeGetIdxOfDep(Root, NodeA), -1);
  EXPECT_EQ(Render(Root), "b");
  ExpectRecordWhole();
}

TEST_F(GuiUtilTree, IconsLoadOncePerNameAtTheTreesSize) {
  vrk_CTestGuiEnv Env;
  Env.IconSizes = {{"dir", 16}, {"big", 48}};
  Tree->SetEnv(&Env);
  std::vector<wxTreeItemId> Items;
  for (int I = 0; I < 12; ++I) Items.push_back(Append(Root, "x"));

  for (const wxTreeItemId &Item : Items) Tree->TreeSetIcon(Item, "cfg:1:1", "dir");
  EXPECT_EQ(Env.LoadCnts["dir"], 1);
  int DirIdx = Ctrl->GetItemImage(Items[0]);
  EXPECT_GE(DirIdx, 0);
  for (const wxTreeItemId &Item : Items) EXPECT_EQ(Ctrl->GetItemImage(Item), DirIdx);

  Tree->TreeSetIcon(Items[1], "cfg:2:1", "big");
  Tree->TreeSetIcon(Items[2], "cfg:2:1", "big");
  EXPECT_EQ(Env.LoadCnts["big"], 1);
  int BigIdx = Ctrl->GetItemImage(Items[1]);
  EXPECT_GE(BigIdx, 0);
  EXPECT_NE(BigIdx, DirIdx);
  int W = 0, H = 0;
  ASSERT_NE(Ctrl->GetImageList(), nullptr);
  ASSERT_TRUE(Ctrl->GetImageList()->GetSize(BigIdx, W, H));
  EXPECT_EQ(W, 16);
  EXPECT_EQ(H, 16);

  // A name that does not load, and an empty one, clear the icon.
  Tree->TreeSetIcon(Items[3], "cfg:3:1", "missing");
  Tree->TreeSetIcon(Items[4], "cfg:3:1", "missing");
  Tree->TreeSetIcon(Items[5], "cfg:3:1", "");
  EXPECT_EQ(Env.LoadCnts["missing"], 1);
  EXPECT_EQ(Env.LoadCnts.count(""), 0u);
  for (int I : {3, 4, 5}) EXPECT_EQ(Ctrl->GetItemImage(Items[I]), -1) << I;
}

TEST_F(GuiUtilTree, WithoutAnEnvironmentIconsClearAndNothingIsRemembered) {
  wxTreeItemId A = Append(Root, "a");
  Tree->TreeSetIcon(A, "", "dir");
  EXPECT_EQ(Ctrl->GetItemImage(A), -1);
  {
    vrk_CTestGuiEnv Env;
    Env.IconSizes = {{"dir", 16}};
    Tree->SetEnv(&Env);
    Tree->TreeSetIcon(A, "", "dir");
    EXPECT_EQ(Env.LoadCnts["dir"], 1);
    EXPECT_GE(Ctrl->GetItemImage(A), 0);
  }
  EXPECT_EQ(Tree->GetEnv(), nullptr);
}

TEST_F(GuiUtilTree, ExpandingIsReportedSoTheNodeCanRead) {
  wxTreeItemId A = Append(Root, "a");
  Tree->TreeSetHasChildren(A, true);
  std::vector<wxTreeItemId> Expanding;
  // What a node does when the host reports the expansion: it appends its
  // children itself.
  Tree->SetOnExpanding([&](const wxTreeItemId &Item) {
    Expanding.push_back(Item);
    if (Tree->TreeGetChildCnt(Item) == 0)
      for (const char *L : {"a1", "a2"}) Ctrl->AppendItem(Item, L);
  });

  Tree->TreeSetItemState(A, true);
  EXPECT_TRUE(Tree->TreeIsExpanded(A));
  Tree->TreeSetItemState(A, false);
  EXPECT_FALSE(Tree->TreeIsExpanded(A));
  Ctrl->Expand(A);
  ASSERT_EQ(Expanding.size(), 2u);
  EXPECT_TRUE(Expanding[0] == A && Expanding[1] == A);
  EXPECT_EQ(Render(Root), "a(a1 a2)");
  ExpectRecordMatchesCtrl(Root);

  // The hidden root stays open.
  Tree->TreeSetItemState(Root, false);
  EXPECT_TRUE(Tree->TreeIsExpanded(Root));
  Tree->SetOnExpanding(nullptr);
}

TEST_F(GuiUtilTree, SelectingShowsTheItem) {
  wxTreeItemId A = Append(Root, "a");
  wxTreeItemId A1 = Append(A, "a1");
  Tree->TreeSelectItem(A1);
  // The control finishes scrolling from its queue.
  vrk_TestWxYield();
  EXPECT_TRUE(Ctrl->GetSelection() == A1);
  EXPECT_TRUE(Tree->TreeIsExpanded(A));
  Tree->TreeSelectItem(Root);
  EXPECT_TRUE(Ctrl->GetSelection() == A1);
}

TEST_F(GuiUtilTree, RootComesBackAfterEveryItemIsDeleted) {
  Append(Root, "a");
  Ctrl->DeleteAllItems();
  EXPECT_EQ(vrk_SysLiveBlockCnt(Src), 0);
  wxTreeItemId NewRoot = Tree->GetRootId();
  ASSERT_TRUE(NewRoot.IsOk());
  Root = NewRoot;
  Append(Root, "b");
  EXPECT_EQ(Render(Root), "b");
  ExpectRecordMatchesCtrl(Root);
}

}  // namespace

namespace {

// What the toolkit itself holds for an item, past the control's own answers.
std::string ToolkitText(vrk_CGuiUtilTreeCtrl *Ctrl, const wxTreeItemId &Item) {
  return Ctrl->wxTreeCtrl::GetItemText(Item).utf8_string();
}

TEST_F(GuiUtilTree, TextsAndImagesUnderACollapsedParentWaitUntilItOpens) {
  wxTreeItemId Folder = Append(Root, "folder");
  wxTreeItemId Inner = Append(Folder, "inner");
  Ctrl->SetItemImage(Inner, 3);
  // The control answers the waiting values; the toolkit has not measured them yet.
  EXPECT_EQ(Ctrl->GetItemText(Inner), "inner");
  EXPECT_EQ(Ctrl->GetItemImage(Inner), 3);
  EXPECT_EQ(ToolkitText(Ctrl, Inner), "");
  Tree->TreeSetLabel(Inner, "renamed");
  ExpectRecordWhole();
  Ctrl->Expand(Folder);
  ExpectRecordWhole();
  EXPECT_EQ(ToolkitText(Ctrl, Inner), "renamed");
  EXPECT_EQ(Ctrl->wxTreeCtrl::GetItemImage(Inner), 3);
  // Open: a change shows at once.
  Tree->TreeSetLabel(Inner, "again");
  EXPECT_EQ(ToolkitText(Ctrl, Inner), "again");
  // Top-level items sit under the hidden root, which is always open.
  EXPECT_EQ(ToolkitText(Ctrl, Folder), "folder");
  // Sorting sees the waiting texts too.
  Ctrl->Collapse(Folder);
  Append(Folder, "a");
  Tree->TreeSetLabel(Inner, "z");
  Ctrl->SortChildren(Folder);
  EXPECT_EQ(Render(Folder), "a z");
  ExpectRecordWhole();
}

// A folder of many children whose texts wait, as an open level's elements
// do: opening it gives them their texts in runs, with the action's progress
// between the runs.
class GuiUtilTreeOpenMany : public GuiUtilTree {
 public:
  static constexpr int Cnt = 3000;
  void SetUp() override {
    GuiUtilTree::SetUp();
    vrk_CGuiUtilBusy::SetTiming(0, 0);
    Folder = Append(Root, "level");
    for (int I = 0; I < Cnt; ++I) Kids.push_back(Add(Folder, I, ("e" + std::to_string(I)).c_str(), false));
  }
  // How many children the toolkit itself holds the text of.
  int Shown() {
    int N = 0;
    for (const wxTreeItemId &K : Kids) N += ToolkitText(Ctrl, K).empty() ? 0 : 1;
    return N;
  }

  vrk_CTestProgress &View = vrk_TestProgress();
  wxTreeItemId Folder;
  std::vector<wxTreeItemId> Kids;
};

TEST_F(GuiUtilTreeOpenMany, OpeningShowsProgressAndGivesEveryChildItsText) {
  ASSERT_EQ(Shown(), 0);
  Ctrl->Expand(Folder);
  EXPECT_TRUE(Ctrl->IsExpanded(Folder));
  EXPECT_EQ(Shown(), Cnt);
  EXPECT_EQ(View.Shown, 1);
  EXPECT_GE(View.Updates, 2);
  EXPECT_EQ(View.Title, "Expanding");
  EXPECT_EQ(View.Texts.front(), "level") << "the indication names what opens";
  EXPECT_FALSE(vrk_CGuiUtilBusy::IsBusy());
  ExpectRecordWhole();
}

TEST_F(GuiUtilTreeOpenMany, CancelLeavesTheItemClosedWithItsTextsStillAnswered) {
  View.CancelAt = 1;
  Ctrl->Expand(Folder);
  EXPECT_FALSE(Ctrl->IsExpanded(Folder));
  EXPECT_LT(Shown(), Cnt);
  EXPECT_EQ(Ctrl->GetItemText(Kids.back()), "e" + std::to_string(Cnt - 1));
  ExpectRecordWhole();
  // The next try opens it.
  View.Reset();
  Ctrl->Expand(Folder);
  EXPECT_TRUE(Ctrl->IsExpanded(Folder));
  EXPECT_EQ(Shown(), Cnt);
  ExpectRecordWhole();
}

TEST_F(GuiUtilTreeOpenMany, ChildrenThatComeOrGoWhileItOpensAreAllShown) {
  // What the event loop may run between two runs: a child added at the
  // start, one taken from the middle.
  View.OnUpdate = [this] {
    if (View.Updates != 1) return;
    Kids.insert(Kids.begin(), Add(Folder, 0, "new", false));
    Tree->TreeDestroyItem(Kids[1000]);
    Kids.erase(Kids.begin() + 1000);
  };
  Ctrl->Expand(Folder);
  EXPECT_TRUE(Ctrl->IsExpanded(Folder));
  EXPECT_EQ(Shown(), static_cast<int>(Kids.size()));
  EXPECT_EQ(ToolkitText(Ctrl, Kids.front()), "new");
  ExpectRecordWhole();
}

TEST_F(GuiUtilTreeOpenMany, AnItemThatGoesWhileItOpensIsNotOpened) {
  // The toolkit would open an item it no longer holds.
  View.OnUpdate = [this] {
    if (View.Updates == 1) Tree->TreeDestroyItem(Folder);
  };
  int Opened = 0;
  Ctrl->Bind(wxEVT_TREE_ITEM_EXPANDED, [&Opened](wxTreeEvent &) { ++Opened; });
  Ctrl->Expand(Folder);
  EXPECT_EQ(Opened, 0);
  EXPECT_EQ(Tree->TreeGetChildCnt(Root), 0);
  ExpectRecordWhole();
}

}  // namespace

namespace {

// Many changes at random places of one long list of children, each way the
// tree can be changed, with questions between them; after every change the
// record must agree with the control, and after every tenth every answer is
// compared with the control's own walk.
TEST_F(GuiUtilTree, RecordStaysWholeThroughLongRunsOfChangesAnywhere) {
  std::vector<wxTreeItemId> Model;
  unsigned Seed = 7;
  auto Rand = [&Seed](int N) {
    Seed = Seed * 1103515245u + 12345u;
    return static_cast<int>((Seed >> 8) % static_cast<unsigned>(N));
  };
  for (int I = 0; I < 300; ++I) Model.push_back(Append(Root, "x"));
  for (int Step = 0; Step < 400; ++Step) {
    SCOPED_TRACE(Step);
    int Cnt = static_cast<int>(Model.size());
    switch (Rand(6)) {
      case 0: {
        int At = Rand(Cnt + 1);
        Model.insert(Model.begin() + At, Add(Root, At, "i"));
        break;
      }
      case 1: {
        int At = Rand(Cnt + 1);
        Model.insert(Model.begin() + At, Ctrl->InsertItem(Root, static_cast<size_t>(At), "d"));
        break;
      }
      case 2:
        if (Cnt > 0) {
          int At = Rand(Cnt);
          Tree->TreeDestroyItem(Model[static_cast<size_t>(At)]);
          Model.erase(Model.begin() + At);
        }
        break;
      case 3:
        if (Cnt > 0) {
          int At = Rand(Cnt);
          Model.insert(Model.begin() + At + 1, Ctrl->InsertItem(Root, Model[static_cast<size_t>(At)], "a"));
        }
        break;
      case 4:
        if (Cnt > 0) {
          // The first, as a list does when its first element goes.
          Ctrl->Delete(Model.front());
          Model.erase(Model.begin());
        }
        break;
      default:
        if (Cnt > 0) {
          int At = Rand(Cnt);
          vrk_CGuiInterfNode *Node = Tree->TreeGetNode(Model[static_cast<size_t>(At)]);
          if (Node != nullptr) {
            EXPECT_EQ(Tree->TreeGetIdxOfDep(Root, Node), At);
          }
          EXPECT_TRUE(Tree->TreeGetChildAt(Root, At) == Model[static_cast<size_t>(At)]);
        }
    }
    ExpectRecordWhole();
    ASSERT_EQ(Tree->TreeGetChildCnt(Root), static_cast<int>(Model.size()));
    if (Step % 10 == 0) ExpectRecordMatchesCtrl(Root);
  }
}

// A node whose label tells its modified state, as the file nodes' do.
struct DirtyNode : TestNode {
  bool Dirty = false;
  int Asked = 0;
  bool DepIsDirty() override {
    ++Asked;
    return Dirty;
  }
};

// Fifty dirty-aware nodes, every other one in a collapsed folder.
class GuiUtilTreeDirty : public GuiUtilTree {
 protected:
  void SetUp() override {
    GuiUtilTree::SetUp();
    Folder = Append(Root, "folder");
    for (int I = 0; I < 50; ++I) {
      wxTreeItemId Item = Tree->TreeInsertChildAt(I % 2 == 0 ? Root : Folder, 1 << 20);
      auto *Node = new (Src, __LINE__) DirtyNode;
      vrk_CGuiInterfNode::NodeAssign(Tree, Item, Node);
      Items.push_back(Item);
      Nodes.push_back(Node);
    }
  }
  // Node Idx reports its state in its label, as the file nodes do.
  void Report(int Idx, bool Dirty) {
    Nodes[static_cast<size_t>(Idx)]->Dirty = Dirty;
    Tree->TreeSetLabel(Items[static_cast<size_t>(Idx)], Dirty ? "f *" : "f");
  }
  wxTreeItemId Folder;
  std::vector<wxTreeItemId> Items;
  std::vector<DirtyNode *> Nodes;  // held by their items
};

TEST_F(GuiUtilTreeDirty, NothingReportedNothingIsAsked) {
  EXPECT_FALSE(Tree->IsAnyDirty());
  for (DirtyNode *N : Nodes) N->Asked = 0;
  EXPECT_FALSE(Tree->IsAnyDirty());
  for (DirtyNode *N : Nodes) EXPECT_EQ(N->Asked, 0) << "nothing reported, nothing asked";
}

TEST_F(GuiUtilTreeDirty, UnsavedStateFollowsTheReportsOfTheNodes) {
  const struct {
    const char *Name;
    int Idx;
    bool Dirty;
    bool Expected;
  } Steps[] = {
      {"a node becomes dirty and says so in its label", 7, true, true},
      {"another one, under a collapsed folder", 8, true, true},
      {"the first is saved", 7, false, true},
      {"the second is saved", 8, false, false},
  };
  for (const auto &S : Steps) {
    SCOPED_TRACE(S.Name);
    Report(S.Idx, S.Dirty);
    EXPECT_EQ(Tree->IsAnyDirty(), S.Expected);
    ExpectRecordWhole();
  }
}

TEST_F(GuiUtilTreeDirty, ADirtyNodeWhoseItemGoesTakesItsMarkWithIt) {
  Report(3, true);  // in the folder
  Report(8, true);  // beside it
  EXPECT_TRUE(Tree->IsAnyDirty());
  Tree->TreeDestroyItem(Folder);
  ExpectRecordWhole();
  EXPECT_TRUE(Tree->IsAnyDirty()) << "the one beside the folder is still there";
  Tree->TreeDestroyItem(Items[8]);
  ExpectRecordWhole();
  EXPECT_FALSE(Tree->IsAnyDirty());
}

TEST_F(GuiUtilTreeDirty, ADirtyNodePutOnAnItemReportsByBeingPutThere) {
  auto *Late = new (Src, __LINE__) DirtyNode;
  Late->Dirty = true;
  vrk_CGuiInterfNode::NodeAssign(Tree, Items[0], Late);
  EXPECT_TRUE(Tree->IsAnyDirty());
}

class GuiUtilTreeExpandAll : public GuiUtilTree {
 public:
  void SetUp() override {
    GuiUtilTree::SetUp();
    vrk_CGuiUtilBusy::SetTiming(0, 0);
  }
  // Folders that read their children when they expand, as directory nodes
  // do: each of "a", "b", "c" holds two folders of two files.
  void MakeFolders() {
    Tree->SetOnExpanding([this](const wxTreeItemId &Item) {
      ++Reads;
      if (Tree->TreeGetChildCnt(Item) > 0) return;
      std::string Label = Ctrl->GetItemText(Item).utf8_string();
      if (Label.size() >= 2) {
        for (const char *F : {"1", "2"}) Append(Item, (Label + F).c_str());
        return;
      }
      for (const char *F : {"1", "2"}) {
        wxTreeItemId Sub = Append(Item, (Label + F).c_str());
        Tree->TreeSetHasChildren(Sub, true);
      }
      if (OnRead) OnRead(Item);
    });
    for (const char *L : {"a", "b", "c"}) Tree->TreeSetHasChildren(Append(Root, L), true);
  }
  // Expanded items, in tree order: "a a1 a2 b ...".
  std::string Expanded(const wxTreeItemId &Parent) {
    std::string Out;
    for (wxTreeItemId C = Tree->TreeGetFirstChild(Parent); C.IsOk(); C = Tree->TreeGetNextSibling(C)) {
      if (!Tree->TreeIsExpanded(C)) continue;
      Out += (Out.empty() ? "" : " ") + Ctrl->GetItemText(C).utf8_string();
      std::string Below = Expanded(C);
      if (!Below.empty()) Out += " " + Below;
    }
    return Out;
  }

  vrk_CTestProgress &View = vrk_TestProgress();
  int Reads = 0;
  std::function<void(const wxTreeItemId &)> OnRead;
};

TEST_F(GuiUtilTreeExpandAll, ExpandsEverythingBelowInOneActionWithProgress) {
  MakeFolders();
  long Cursors = vrk_CGuiUtilBusy::GetCursorCnt();
  Ctrl->ExpandAllBelow(Root);
  EXPECT_EQ(Expanded(Root), "a a1 a2 b b1 b2 c c1 c2");
  EXPECT_EQ(Reads, 9);
  EXPECT_EQ(vrk_CGuiUtilBusy::GetCursorCnt(), Cursors + 1) << "one busy cursor for the whole action";
  EXPECT_EQ(View.Shown, 1);
  EXPECT_EQ(View.Hidden, 1);
  EXPECT_EQ(View.Texts.front(), "");
  EXPECT_EQ(View.Texts.at(1), "a") << "the indication names the folder being read";
  EXPECT_FALSE(vrk_CGuiUtilBusy::IsBusy());
  ExpectRecordMatchesCtrl(Root);
}

TEST_F(GuiUtilTreeExpandAll, CancelStopsBeforeTheNextFolderAndKeepsWhatWasExpanded) {
  MakeFolders();
  // The root, a, a1, then Cancel before a2.
  View.CancelAt = 4;
  Ctrl->ExpandAllBelow(Root);
  EXPECT_EQ(Expanded(Root), "a a1");
  EXPECT_EQ(View.Hidden, 1);
  EXPECT_FALSE(vrk_CGuiUtilBusy::IsCancelled()) << "the next action starts afresh";
  ExpectRecordMatchesCtrl(Root);
  // Another expand all goes on from there.
  View.CancelAt = -1;
  Ctrl->ExpandAllBelow(Root);
  EXPECT_EQ(Expanded(Root), "a a1 a2 b b1 b2 c c1 c2");
}

TEST_F(GuiUtilTreeExpandAll, FoldersThatGoWhileAnotherReadsAreSkipped) {
  MakeFolders();
  // Reading b lets c go and puts a new folder where it was.
  OnRead = [this](const wxTreeItemId &Item) {
    if (Ctrl->GetItemText(Item) != "b") return;
    Tree->TreeDestroyItem(Tree->TreeGetChildAt(Root, 2));
    Append(Root, "d");
  };
  Ctrl->ExpandAllBelow(Root);
  EXPECT_EQ(Expanded(Root), "a a1 a2 b b1 b2") << "the new folder was not there when the action began";
  ExpectRecordMatchesCtrl(Root);
}

// Items made with a label start with the image of the last item of the same
// suffix, so the toolkit need not measure them again when their node gives
// that image. A guess never shows as an item's own: the control answers the
// image the item was given, and one nobody gave is taken back before the
// item can be seen.
TEST_F(GuiUtilTree, ImagesGivenAheadAreTheItemsOwnOrNone) {
  wxTreeItemId Folder = Append(Root, "folder");
  auto Made = [&](const wxTreeItemId &Parent, const char *Label) { return Ctrl->AppendItem(Parent, Label); };
  wxTreeItemId First = Made(Root, "a.lvl");
  Ctrl->SetItemImage(First, 4);
  // Under a collapsed folder: one with its node's image, one given another,
  // one given none.
  wxTreeItemId Same = Made(Folder, "b.lvl"), Other = Made(Folder, "c.lvl"), None = Made(Folder, "d.lvl");
  Ctrl->SetItemImage(Same, 4);
  Ctrl->SetItemImage(Other, 2);
  ExpectRecordWhole();
  EXPECT_EQ(Ctrl->GetItemImage(None), -1) << "not given";
  EXPECT_EQ(Ctrl->GetItemImage(Other), 2);
  Ctrl->Expand(Folder);
  ExpectRecordWhole();
  EXPECT_EQ(Ctrl->wxTreeCtrl::GetItemImage(Same), 4);
  EXPECT_EQ(Ctrl->wxTreeCtrl::GetItemImage(Other), 2);
  EXPECT_EQ(Ctrl->wxTreeCtrl::GetItemImage(None), -1) << "taken back before it is seen";
  // Made where it is seen: taken back at the next idle moment.
  wxTreeItemId Seen = Made(Root, "e.lvl");
  EXPECT_EQ(Ctrl->GetItemImage(Seen), -1);
  ExpectRecordWhole();
  Ctrl->DropGuesses();
  EXPECT_EQ(Ctrl->wxTreeCtrl::GetItemImage(Seen), -1);
  // A node that says "none" before it gives its image (a file learns it
  // from its owner) leaves the guess standing, so the toolkit is not given
  // the image twice; the control answers none meanwhile, as it would.
  Ctrl->SetItemImage(First, 4);
  wxTreeItemId Late = Made(Root, "g.lvl"), Never = Made(Root, "h.lvl");
  Ctrl->SetItemImage(Late, -1);
  Ctrl->SetItemImage(Never, -1);
  EXPECT_EQ(Ctrl->GetItemImage(Late), -1);
  EXPECT_EQ(Ctrl->wxTreeCtrl::GetItemImage(Late), 4) << "the guess stands";
  ExpectRecordWhole();
  Ctrl->SetItemImage(Late, 4);
  EXPECT_EQ(Ctrl->GetItemImage(Late), 4);
  Ctrl->DropGuesses();
  EXPECT_EQ(Ctrl->wxTreeCtrl::GetItemImage(Late), 4);
  EXPECT_EQ(Ctrl->wxTreeCtrl::GetItemImage(Never), -1) << "taken back as any other";
  ExpectRecordWhole();
  // Other suffixes, and labels without one, get nothing ahead.
  EXPECT_EQ(Ctrl->wxTreeCtrl::GetItemImage(Made(Root, "f.txt")), -1);
  EXPECT_EQ(Ctrl->wxTreeCtrl::GetItemImage(Made(Root, "lvl")), -1);
  ExpectRecordWhole();
}

}  // namespace

namespace {

// Many children of one parent deleted at once end as deleting them one by
// one from the last does: the same children stay in the same order, the
// nodes are closed in the same order, and the selection moves to the same
// item. Each case deletes from one parent at once and from a twin one by
// one, and compares.
struct DeleteManyCase {
  const char *Name;
  int Cnt;
  int Every;     // every Every-th child goes...
  int From;      // ...from this one
  int Selected;  // the child selected before, or -1
  // The children that have one of their own are open, and the one
  // selected is the inner item of child Selected.
  bool Opened = false;
};

class GuiUtilTreeDeleteMany : public GuiUtilTree, public testing::WithParamInterface<DeleteManyCase> {
 public:
  // Children "0".."Cnt-1"; every third without a node, every fifth with a
  // child of its own.
  wxTreeItemId Fill(const char *Label) {
    wxTreeItemId Parent = Append(Root, Label);
    for (int I = 0; I < GetParam().Cnt; ++I) {
      std::string Name = std::to_string(I);
      wxTreeItemId Item = Add(Parent, I, Name.c_str(), I % 3 != 0);
      if (auto *Node = static_cast<TestNode *>(Tree->TreeGetNode(Item))) {
        Node->Name = Name;
        Node->Closed = &Closed;
      }
      if (I % 5 == 0) Append(Item, "inner");
    }
    Ctrl->Expand(Parent);
    if (GetParam().Opened)
      for (int I = 0; I < GetParam().Cnt; I += 5) Ctrl->Expand(Tree->TreeGetChildAt(Parent, I));
    return Parent;
  }
  std::vector<wxTreeItemId> Doomed(const wxTreeItemId &Parent) {
    std::vector<wxTreeItemId> Out;
    for (int I = GetParam().From; I < GetParam().Cnt; I += GetParam().Every)
      Out.push_back(Tree->TreeGetChildAt(Parent, I));
    return Out;
  }
  void Select(const wxTreeItemId &Parent) {
    if (GetParam().Selected < 0) return;
    wxTreeItemId Item = Tree->TreeGetChildAt(Parent, GetParam().Selected);
    if (GetParam().Opened) Item = Tree->TreeGetFirstChild(Item);
    Ctrl->SelectItem(Item);
  }
  // Which children are open: "0 5 ...".
  std::string OpenKids(const wxTreeItemId &Parent) {
    std::string Out;
    for (wxTreeItemId C = Tree->TreeGetFirstChild(Parent); C.IsOk(); C = Tree->TreeGetNextSibling(C))
      if (Ctrl->IsExpanded(C)) Out += Ctrl->GetItemText(C).utf8_string() + " ";
    return Out;
  }
  // The selected item's label once the toolkit has had its idle moment,
  // the parent's as "parent".
  std::string SelectedAfterIdle(const wxTreeItemId &Parent) {
    wxTheApp->ProcessIdle();
    wxTreeItemId Sel = Ctrl->GetSelection();
    if (!Sel.IsOk()) return "none";
    if (Sel == Parent) return "parent";
    return Ctrl->GetItemText(Sel).utf8_string();
  }
  std::vector<std::string> Closed;
};

TEST_P(GuiUtilTreeDeleteMany, EndsAsDeletingOneByOneFromTheLast) {
  wxTreeItemId Twin = Fill("twin");
  Select(Twin);
  std::vector<wxTreeItemId> TwinGone = Doomed(Twin);
  for (auto It = TwinGone.rbegin(); It != TwinGone.rend(); ++It) Tree->TreeDestroyItem(*It);
  std::string TwinSel = SelectedAfterIdle(Twin);
  std::string TwinOpen = OpenKids(Twin);
  std::vector<std::string> TwinClosed;
  TwinClosed.swap(Closed);
  ExpectRecordWhole();

  wxTreeItemId Parent = Fill("parent");
  Select(Parent);
  vrk_CUtilArray<wxTreeItemId> Gone;
  for (const wxTreeItemId &Item : Doomed(Parent)) Gone.InsertBack(Item);
  // Repeated, and below another one: ignored.
  if (!Gone.IsEmpty()) {
    Gone.InsertBack(Gone.FetchAt(0));
    wxTreeItemId Inner = Tree->TreeGetFirstChild(Gone.FetchAt(0));
    if (Inner.IsOk()) Gone.InsertBack(Inner);
  }
  // The children that stay, by id and node: the ids are held by callers
  // across the event loop, so they must not change.
  std::vector<std::pair<wxTreeItemId, vrk_CGuiInterfNode *>> Stay;
  {
    std::set<void *> Going;
    for (const wxTreeItemId &Item : Doomed(Parent)) Going.insert(Item.GetID());
    for (wxTreeItemId C = Tree->TreeGetFirstChild(Parent); C.IsOk(); C = Tree->TreeGetNextSibling(C))
      if (Going.count(C.GetID()) == 0) Stay.emplace_back(C, Tree->TreeGetNode(C));
  }
  Tree->TreeDestroyItems(Gone);
  ExpectRecordWhole();
  std::vector<std::pair<wxTreeItemId, vrk_CGuiInterfNode *>> After;
  for (wxTreeItemId C = Tree->TreeGetFirstChild(Parent); C.IsOk(); C = Tree->TreeGetNextSibling(C))
    After.emplace_back(C, Tree->TreeGetNode(C));
  EXPECT_EQ(After, Stay);
  EXPECT_EQ(Render(Parent), Render(Twin));
  EXPECT_EQ(Closed, TwinClosed);
  EXPECT_EQ(SelectedAfterIdle(Parent), TwinSel);
  EXPECT_EQ(OpenKids(Parent), TwinOpen);
  ExpectRecordMatchesCtrl(Root);
}

// Enough children go under one parent in most cases to be deleted at once;
// few go one by one.
INSTANTIATE_TEST_SUITE_P(Cases, GuiUtilTreeDeleteMany,
                         testing::Values(DeleteManyCase{"EveryOtherNothingSelected", 400, 2, 1, -1},
                                         DeleteManyCase{"SelectedGoesToTheNextThatStays", 400, 2, 0, 10},
                                         DeleteManyCase{"SelectedStays", 400, 3, 0, 301},
                                         DeleteManyCase{"SelectedLastGoesToTheParent", 400, 1, 300, 399},
                                         DeleteManyCase{"AllGoSelectionToTheParent", 300, 1, 0, 150},
                                         DeleteManyCase{"FewGoOneByOne", 400, 50, 7, 57},
                                         // The first, the last and one in the middle of every fifth go
                                         // open, with the selection inside one of them.
                                         DeleteManyCase{"OpenOnesGoSelectionInsideTheFirst", 400, 5, 0, 0, true},
                                         DeleteManyCase{"OpenOnesGoSelectionInsideTheMiddle", 400, 5, 0, 200, true},
                                         DeleteManyCase{"OpenOnesGoSelectionInsideTheLast", 400, 5, 0, 395, true},
                                         DeleteManyCase{"OpenOnesStaySelectionInsideOne", 400, 5, 1, 200, true}),
                         [](const testing::TestParamInfo<DeleteManyCase> &Info) {
                           return std::string(Info.param.Name);
                         });

}  // namespace

namespace {

// Many children made in one step end as making them one after the other
// does: the same texts in the same order, the record whole, the nodes of
// the children that were there at their items. Each case makes them under
// one parent at once and under a twin one by one, and compares.
struct InsertManyCase {
  const char *Name;
  int Cnt;      // children there before
  int Made;     // children made
  int Stride;   // Stride new ones before each old one, or all at the end (0)
  bool Opened;  // the parent expanded before
};

class GuiUtilTreeInsertMany : public GuiUtilTree, public testing::WithParamInterface<InsertManyCase> {
 public:
  // Children "o0".."oN" with nodes (every third without), an image on some.
  wxTreeItemId Fill(const char *Label) {
    wxTreeItemId Parent = Append(Root, Label);
    for (int I = 0; I < GetParam().Cnt; ++I) {
      std::string Name = "o" + std::to_string(I) + (I % 2 == 0 ? ".lvl" : ".txt");
      wxTreeItemId Item = Add(Parent, I, Name.c_str(), I % 3 != 0);
      if (I % 4 == 0) Ctrl->SetItemImage(Item, 1 + I % 2);
    }
    if (GetParam().Opened) Ctrl->Expand(Parent);
    return Parent;
  }
  // The places once all are made, ascending, and the labels.
  void Plan(vrk_CUtilArray<int> &Idxs, vrk_CUtilArray<vrk_CUtilStr> &Labels) {
    for (int I = 0; I < GetParam().Made; ++I) {
      int Old = GetParam().Stride > 0 ? std::min(GetParam().Cnt, I / GetParam().Stride) : GetParam().Cnt;
      Idxs.InsertBack(Old + I);
      Labels.InsertBack(vrk_CUtilStr("n" + std::to_string(I) + (I % 3 == 0 ? ".lvl" : "")));
    }
  }
  std::vector<vrk_CGuiInterfNode *> Nodes(const wxTreeItemId &Parent) {
    std::vector<vrk_CGuiInterfNode *> Out;
    for (wxTreeItemId C = Tree->TreeGetFirstChild(Parent); C.IsOk(); C = Tree->TreeGetNextSibling(C))
      Out.push_back(Tree->TreeGetNode(C));
    return Out;
  }
};

TEST_P(GuiUtilTreeInsertMany, EndsAsMakingThemOneAfterTheOther) {
  vrk_CUtilArray<int> Idxs;
  vrk_CUtilArray<vrk_CUtilStr> Labels;
  Plan(Idxs, Labels);
  wxTreeItemId Twin = Fill("twin");
  for (int I = 0; I < Idxs.GetCnt(); ++I)
    Ctrl->InsertItem(Twin, static_cast<size_t>(Idxs.FetchAt(I)), Labels.FetchAt(I).Std());
  wxTreeItemId Parent = Fill("parent");
  std::vector<vrk_CGuiInterfNode *> Before = Nodes(Parent);
  vrk_CUtilArray<wxTreeItemId> Made;
  Tree->TreeInsertChildren(Parent, Idxs, Labels, Made);
  ExpectRecordWhole();
  EXPECT_EQ(Render(Parent), Render(Twin));
  ASSERT_EQ(Made.GetCnt(), Idxs.GetCnt());
  for (int I = 0; I < Made.GetCnt(); ++I) {
    EXPECT_TRUE(Tree->TreeGetChildAt(Parent, Idxs.FetchAt(I)) == Made.FetchAt(I)) << I;
    EXPECT_EQ(Ctrl->GetItemText(Made.FetchAt(I)).utf8_string(), Labels.FetchAt(I).Std());
  }
  // The children that were there keep their nodes, in their order.
  std::vector<vrk_CGuiInterfNode *> After;
  for (vrk_CGuiInterfNode *Node : Nodes(Parent))
    if (Node != nullptr) After.push_back(Node);
  Before.erase(std::remove(Before.begin(), Before.end(), nullptr), Before.end());
  EXPECT_EQ(After, Before);
  for (int I = 0; I < Tree->TreeGetChildCnt(Parent); ++I)
    EXPECT_EQ(Ctrl->GetItemImage(Tree->TreeGetChildAt(Parent, I)), Ctrl->GetItemImage(Tree->TreeGetChildAt(Twin, I)))
        << I;
  Ctrl->Expand(Parent);
  Ctrl->Expand(Twin);
  ExpectRecordWhole();
  Ctrl->DropGuesses();
  for (int I = 0; I < Tree->TreeGetChildCnt(Parent); ++I) {
    SCOPED_TRACE(I);
    wxTreeItemId A = Tree->TreeGetChildAt(Parent, I), B = Tree->TreeGetChildAt(Twin, I);
    EXPECT_EQ(ToolkitText(Ctrl, A), ToolkitText(Ctrl, B));
    EXPECT_EQ(Ctrl->wxTreeCtrl::GetItemImage(A), Ctrl->wxTreeCtrl::GetItemImage(B));
  }
  ExpectRecordMatchesCtrl(Root);
}

// Enough children made under one parent in most cases to be made at once;
// few go one by one.
INSTANTIATE_TEST_SUITE_P(Cases, GuiUtilTreeInsertMany,
                         testing::Values(InsertManyCase{"SpreadUnderACollapsedParent", 300, 200, 2, false},
                                         InsertManyCase{"SpreadUnderAnOpenParent", 300, 200, 1, true},
                                         InsertManyCase{"AllAtTheEnd", 100, 150, 0, true},
                                         InsertManyCase{"IntoAnEmptyParent", 0, 120, 1, false},
                                         InsertManyCase{"FewOneByOne", 300, 10, 1, true}),
                         [](const testing::TestParamInfo<InsertManyCase> &Info) {
                           return std::string(Info.param.Name);
                         });

}  // namespace

namespace {

// In a window on the screen, many children made or opened at once keep
// their texts and images in the record until their rows are painted: the
// toolkit measures only what shows. The control answers them all along.
class GuiUtilTreeShown : public GuiUtilTree {
 public:
  void SetUp() override {
    GuiUtilTree::SetUp();
    Frame = new wxFrame(nullptr, wxID_ANY, "shown", wxDefaultPosition, wxSize(300, 200));
    Shown = new vrk_CGuiUtilTreeCtrl(Frame, wxID_ANY, wxDefaultPosition, wxSize(300, 200));
    Frame->Show();
    Big = Shown->GetTree()->TreeInsertChildAt(Shown->GetTree()->GetRootId(), 0);
    Shown->GetTree()->TreeSetLabel(Big, "big");
  }
  void TearDown() override {
    Frame->Destroy();
    vrk_TestWxYield();
    GuiUtilTree::TearDown();
  }
  // Children "e000".."e299" made in one step under the open folder; every
  // other one gets image 1.
  void Make() {
    Shown->GetTree()->TreeSetHasChildren(Big, true);
    Shown->Expand(Big);
    vrk_CUtilArray<int> Idxs;
    vrk_CUtilArray<vrk_CUtilStr> Labels;
    for (int I = 0; I < Cnt; ++I) {
      Idxs.InsertBack(I);
      Labels.InsertBack(vrk_CUtilStr(Name(I)));
    }
    vrk_CUtilArray<wxTreeItemId> Made;
    Shown->GetTree()->TreeInsertChildren(Big, Idxs, Labels, Made);
    for (int I = 0; I < Cnt; I += 2) Shown->SetItemImage(Kid(I), 1);
  }
  static std::string Name(int I) {
    char Buf[16];
    std::snprintf(Buf, sizeof Buf, "e%03d", I);
    return Buf;
  }
  wxTreeItemId Kid(int I) { return Shown->GetTree()->TreeGetChildAt(Big, I); }
  // The window laid out and painted, as after the toolkit's idle moment;
  // the first paint waits until the window is on the screen.
  void Paint() {
    for (int Try = 0; Try < 100; ++Try) {
      wxTheApp->ProcessIdle();
      Shown->Refresh();
      Shown->Update();
      vrk_TestWxYield();
      if (!ToolkitText(Shown, Big).empty() && !ToolkitText(Shown, Kid(0)).empty()) return;
      wxMilliSleep(10);
    }
  }
  void ExpectShownWhole() {
    std::string Why;
    EXPECT_TRUE(Shown->CheckRecord(Why)) << Why;
  }
  static constexpr int Cnt = 300;
  wxFrame *Frame = nullptr;
  vrk_CGuiUtilTreeCtrl *Shown = nullptr;
  wxTreeItemId Big;
};

TEST_F(GuiUtilTreeShown, OnlyPaintedRowsGetTheirTextsAndImagesAndTheControlAnswersAll) {
  Make();
  ExpectShownWhole();
  for (int I : {0, 150, Cnt - 1}) {
    EXPECT_EQ(Shown->GetItemText(Kid(I)).utf8_string(), Name(I));
    EXPECT_EQ(Shown->GetItemImage(Kid(I)), I % 2 == 0 ? 1 : -1);
  }
  EXPECT_EQ(ToolkitText(Shown, Kid(0)), "") << "not painted yet";
  Paint();
  ExpectShownWhole();
  EXPECT_EQ(ToolkitText(Shown, Kid(0)), Name(0));
  EXPECT_EQ(Shown->wxTreeCtrl::GetItemImage(Kid(0)), 1);
  EXPECT_EQ(ToolkitText(Shown, Kid(1)), Name(1));
  EXPECT_EQ(ToolkitText(Shown, Kid(Cnt - 1)), "") << "far below the window";
  // A waiting text that changes waits with its new value.
  Shown->GetTree()->TreeSetLabel(Kid(Cnt - 1), "renamed");
  EXPECT_EQ(Shown->GetItemText(Kid(Cnt - 1)).utf8_string(), "renamed");
  ExpectShownWhole();
  // Scrolled to the end: the rows there are painted with their own.
  Shown->EnsureVisible(Kid(Cnt - 1));
  Paint();
  ExpectShownWhole();
  EXPECT_EQ(ToolkitText(Shown, Kid(Cnt - 1)), "renamed");
  EXPECT_EQ(ToolkitText(Shown, Kid(Cnt - 2)), Name(Cnt - 2));
  EXPECT_EQ(Shown->wxTreeCtrl::GetItemImage(Kid(Cnt - 2)), 1);
  EXPECT_EQ(ToolkitText(Shown, Kid(150)), "") << "scrolled past";
}

TEST_F(GuiUtilTreeShown, WaitingChildrenGoAndOpenAgainAsAnyOther) {
  Make();
  Paint();
  // Collapsed and opened again, the children wait again until painted;
  // many of them go at once, seen or not.
  Shown->Collapse(Big);
  Shown->GetTree()->TreeSetLabel(Kid(0), "first");
  Shown->Expand(Big);
  ExpectShownWhole();
  EXPECT_EQ(Shown->GetItemText(Kid(0)).utf8_string(), "first");
  vrk_CUtilArray<wxTreeItemId> Gone;
  for (int I = 1; I < Cnt; I += 2) Gone.InsertBack(Kid(I));
  Shown->SelectItem(Kid(1));
  Shown->GetTree()->TreeDestroyItems(Gone);
  ExpectShownWhole();
  ASSERT_EQ(Shown->GetTree()->TreeGetChildCnt(Big), Cnt / 2);
  Paint();
  ExpectShownWhole();
  EXPECT_EQ(ToolkitText(Shown, Kid(0)), "first");
  EXPECT_EQ(ToolkitText(Shown, Kid(1)), Name(2));
  EXPECT_EQ(Shown->GetItemText(Kid(Cnt / 2 - 1)).utf8_string(), Name(Cnt - 2));
  // Editing the label of one that waits starts from its own text.
  wxTextCtrl *Edit = Shown->EditLabel(Kid(Cnt / 2 - 1));
  ASSERT_NE(Edit, nullptr);
  EXPECT_EQ(Edit->GetValue().utf8_string(), Name(Cnt - 2));
  Shown->EndEditLabel(Kid(Cnt / 2 - 1), true);
  vrk_TestWxYield();
  ExpectShownWhole();
}

}  // namespace
