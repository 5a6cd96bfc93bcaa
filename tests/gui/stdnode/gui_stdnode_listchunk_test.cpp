// The list-chunk node: elements as children, kept in line with the array
// field; the element commands; labels and references.
#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/treectrl.h>

#include "gui/interf/gui_interf_cmd.h"
#include "gui/util/gui_util_busy.h"
#include "stdnode_fixture.h"
#include "support/support_node.h"
#include "support/support_progress.h"
#include "util/snk/util_snkwork.h"

namespace {

// The block name list_elems is what list_ilk in Params refers to, and ilk_list is the identifier
// under which SetUp offers ListIlk. All three spellings have to agree, or the list node finds no
// element kinds.
constexpr const char *Config = R"(list_elems {
    ilk_ident = "ilk_list"
    ilk_param {
    }
}
)";
// The path items is also the field that Names and the tests look up in Data, so a change here has
// to be made there too.
constexpr const char *Params = "array_field_path = \"items\"\nlist_ilk = \"list_elems\"\n";
// The third element differs from the others in two ways: its kind is tree and its name is empty.
// Its label therefore falls back to the kind, "<Tree>".
constexpr const char *Three = R"(items {
    kind = "stone"
    name = "first"
} {
    kind = "stone"
    name = "second"
} {
    kind = "tree"
    name = ""
}
)";
// The first two elements of Three, with the tree left out. A test that swaps Three for Two can
// tell from the missing "<Tree>" label that the new content was taken.
constexpr const char *Two = R"(items {
    kind = "stone"
    name = "first"
} {
    kind = "stone"
    name = "second"
}
)";

// Sets up the element kinds and the recorders; a test then calls Open to get a bound list with
// content. Open may be called again in one test: it replaces List, Item and Data, and the loops
// destroy the old tree item first.
class StdNodeList : public StdNodeTest {
 protected:
  // The base runs first, since the environment and the kind registry used here belong to it.
  // Everything offered here has to be in place before a test makes a list node.
  void SetUp() override {
    StdNodeTest::SetUp();
    Env.LoadConfig(Config);
    ListIlk = vrk_TestNewIlk<vrk_CTestRecIlk>("ilk_list", "List");
    // The order of the AddSub calls fixes the kind index used by the commands for new elements:
    // stone is 0 and tree is 1, so vrk_GuiInterfCmdNewChildFirst + 1 makes a "sapling".
    Stone = ListIlk->AddSub("stone", "Stone");
    Stone->NodeIdent = "test_node";
    Stone->NewChunk = "kind = \"stone\"\nname = \"new\"\n";
    Stone->IconName = "icon_stone";
    TreeKind = ListIlk->AddSub("tree", "Tree");
    TreeKind->NodeIdent = "test_node";
    TreeKind->NewChunk = "kind = \"tree\"\nname = \"sapling\"\n";
    // Element nodes are made through this factory, as both kinds name test_node. Each node is
    // noted in Made before it is handed over.
    Kinds->Factories["test_node"] = [this] {
      vrk_CUtilPtr<vrk_CTestNode> N = vrk_TestNewNode();
      Made.emplace_back(N.Get());
      return vrk_CUtilPtr<vrk_CCompObj>(N);
    };
    Kinds->Offer("ilk_list", ListIlk);
    EditorIlk = vrk_TestNewIlk<vrk_CTestRecIlk>("ilk_editor", "Editor");
    // With this set, the edit command yields a test editor that shows up in vrk_TestEditors(),
    // which is where OpenEditor fetches it.
    EditorIlk->MakesEditor = true;
    Kinds->Offer("ilk_editor", EditorIlk);
    Kinds->Offer("ilk_editor_kind", vrk_TestNewIlk("ilk_editor_kind", "Editor kind"));
    // The kind of the list itself, as its owner reports it. It is separate from ListIlk, which
    // describes the elements, and it decides whether the list may be renamed.
    Own.Ilk = vrk_TestNewIlk("own_kind", "A list");
  }

  // The list node on a chunk read from Text, bound under the root with Own as its owner.
  vrk_CGuiInterfNode *Open(const char *Text, const std::string &Extra = "") {
    List = MakeNode("node_listchunk", Params + Extra);
    Item = Bind(List.Get(), &Own);
    Data = vrk_TestReadChunk(Text);
    // The content comes last: the children are made during this call, and they need Item to hang
    // under. After it, Three has given three items and three nodes.
    List->DepSetChunk(Data.Get());
    return List.Get();
  }
  // The list is a dependent of Own and at the same time the owner of its elements. This gives the
  // second role, through which elements and the editor send their commands and reports.
  vrk_CGuiInterfOwn *ListOwn() { return dynamic_cast<vrk_CGuiInterfOwn *>(List.Get()); }
  // Gives null for an item without a node, and also for a node that is not a test node, such as a
  // list nested in the list.
  vrk_CTestNode *Elem(int Idx) {
    return dynamic_cast<vrk_CTestNode *>(vrk_CGuiInterfNode::NodeOfTreeItemId(Tree, Tree->TreeGetChildAt(Item, Idx)));
  }
  // One entry for each child item, in tree order, with null where an item has no node. Comparing
  // two such vectors checks both the identity of the nodes and their order.
  std::vector<vrk_CTestNode *> Elems() {
    std::vector<vrk_CTestNode *> Out;
    for (int I = 0; I < Tree->TreeGetChildCnt(Item); ++I) Out.push_back(Elem(I));
    return Out;
  }
  // The names of the elements in the live chunk.
  std::vector<std::string> Names() {
    std::vector<std::string> Out;
    // Reads the chunk and not the tree, so Names and ChildLabels together show whether the two
    // agree. A list without the array field gives an empty result.
    const vrk_CUtilSnkField *Field = Data->FindField("items");
    for (int I = 0; Field != nullptr && I < Field->GetValCnt(); ++I) {
      const vrk_CUtilSnkField *Name = Field->GetChunkAt(I)->FindField("name");
      // The dash keeps an element that has no name field apart from one whose name is empty, which
      // gives "".
      Out.push_back(Name != nullptr ? Name->GetStrAt(0).Std() : "-");
    }
    return Out;
  }
  // Returns the newest editor. The check inside does not stop the test, because a fatal assertion
  // cannot be used in a function that returns a value; callers therefore assert that the result is
  // not null.
  vrk_CTestEditor *OpenEditor() {
    List->DepMenuCmd(vrk_GuiInterfCmdEdit);
    EXPECT_FALSE(vrk_TestEditors().empty());
    return vrk_TestEditors().empty() ? nullptr : vrk_TestEditors().back().get();
  }

  vrk_CUtilPtr<vrk_CTestRecIlk> ListIlk, EditorIlk;
  vrk_CTestIlk *Stone = nullptr, *TreeKind = nullptr;
  // Grows by one for each element node made and never shrinks on a release; a released node leaves
  // a null entry. The size thus tells how many nodes were made, and the entries which of them
  // still live.
  std::vector<vrk_CUtilEyePtr<vrk_CTestNode>> Made;
  // Declared before List, so that it is destroyed after it: the fixture lets go of the list while
  // the owner it was bound to still exists.
  vrk_CTestOwn Own;
  vrk_CUtilPtr<vrk_CGuiInterfNode> List;
  wxTreeItemId Item;
  // The live chunk last read for the list. Tests change it in place, or replace it and hand the
  // new one over with DepSetChunk. Until that call, the list still works on the earlier one.
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Data;
};

// Meant for the Extra argument of Open. The first identifier picks the kind that makes the editor,
// the second the kind the list reports for it.
constexpr const char *WithEditor = "editor_ident = \"ilk_editor\"\neditor_ilk_ident = \"ilk_editor_kind\"\n";

TEST_F(StdNodeList, ThreeElementsGiveThreeItemsWithTheirNodesAndLabels) {
  Open(Three);
  EXPECT_EQ(ChildLabels(Item), (std::vector<std::string>{"first", "second", "<Tree>"}));
  EXPECT_TRUE(Ctrl->ItemHasChildren(Item));
  EXPECT_EQ(Made.size(), 3u);
  vrk_CTestNode *First = Elem(0);
  ASSERT_NE(First, nullptr);
  // The order matters: the item and the owner are there before the content arrives, so a node can
  // use both as soon as it gets its chunk.
  EXPECT_EQ(First->Calls, (std::vector<std::string>{"NodeInit", "NodeAttachItem", "DepSetOwn", "DepSetChunk"}));
  // The node has the live element, not a copy.
  EXPECT_EQ(First->Chunk.Get(), Data->FindField("items")->GetChunkAt(0));
  EXPECT_EQ(ListOwn()->OwnGetDepIlk(First), Stone);
  EXPECT_EQ(Label(Item), "owned") << "the node's own label comes from its owner";
  // Asked for its name and description: both, the description in brackets.
  EXPECT_EQ(ListOwn()->OwnGetDepLabel(First, /*WithDesc=*/true, /*WithMarks=*/false), vrk_CUtilStr("first <Stone>"));
}

TEST_F(StdNodeList, ALongListRepaintsWhileItsChildrenAreMadeAndEndsWhole) {
  vrk_CGuiUtilBusy::SetTiming(0, 0);
  vrk_CTestProgress &View = vrk_TestProgress();
  // What the person chooses while the children come: Cancel, which this
  // pass cannot take half done.
  View.CancelAt = 2;
  std::string Text = "items {\n";
  const int Cnt = 3000;
  // Each round after the first closes the element before it and opens its own, and the last brace
  // is added after the loop. For two elements this gives "items {", the fields, "} {", the fields,
  // "}".
  for (int I = 0; I < Cnt; ++I) Text += std::string(I == 0 ? "" : "} {\n") + "kind = \"stone\"\nname = \"e\"\n";
  Text += "}\n";
  // The long content replaces a list that already has children, so the pass has three old nodes to
  // drop as well as 3000 to make.
  Open(Three);
  {
    // The busy action has to be alive while the list takes the content, and it ends with this
    // block, before the results are checked.
    vrk_CGuiUtilBusy Action(nullptr, "Reading");
    Data = vrk_TestReadChunk(Text.c_str());
    List->DepSetChunk(Data.Get());
  }
  // The second update is the one answered with Cancel. No further update follows, although most of
  // the elements are still to come, and all 3000 are made nevertheless.
  ASSERT_EQ(View.Updates, 2) << "the first step asks, the next one after it hears Cancel";
  EXPECT_EQ(View.Texts.at(1), "owned") << "the indication names the list";
  EXPECT_EQ(Tree->TreeGetChildCnt(Item), Cnt);
  // None of the 3000 elements equals one of the three before, so no node is reused: 3 + 3000 =
  // 3003.
  EXPECT_EQ(Made.size(), static_cast<size_t>(Cnt + 3));
}

TEST_F(StdNodeList, AnUnchangedSynchronisationLeavesEveryNodeAlone) {
  Open(Three);
  std::vector<vrk_CTestNode *> Before = Elems();
  // The same chunk object is given again, and then a refresh without a chunk is asked for. Both
  // run the comparison and have to find nothing to do.
  List->DepSetChunk(Data.Get());
  List->DepRefresh();
  EXPECT_EQ(Elems(), Before);
  for (vrk_CTestNode *N : Before) EXPECT_EQ(N->CountCalls("DepClose"), 0);
  // A node closed and made again could land at its old address and pass the comparison above; the
  // count of nodes made rules that out.
  EXPECT_EQ(Made.size(), 3u);
}

// Elements that did not change keep their nodes (and so their editors)
// through insertions and deletions elsewhere; a node that goes is closed.
TEST_F(StdNodeList, InsertingOrPastingKeepsEveryOtherNode) {
  // Command 17 pastes before the element given and 18 after it. With At = 1 and command 18, "zero"
  // goes behind "second" and gets index 2.
  struct Case {
    const char *Name;
    int At;     // the element the command is given
    int CmdId;  // paste before or after
    std::vector<std::string> Labels;
    int NewIdx;
  } Cases[] = {
      {"before the first", 0, 17, {"zero", "first", "second", "<Tree>"}, 0},
      {"after the second", 1, 18, {"first", "second", "zero", "<Tree>"}, 2},
      {"after the last", 2, 18, {"first", "second", "<Tree>", "zero"}, 3},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    // The fixture lives through all rounds, so both recorders are emptied before Open. The counts
    // below, four nodes and one report, then hold for each round by itself.
    Made.clear();
    Own.Calls.clear();
    Open(Three);
    std::vector<vrk_CTestNode *> Before = Elems();
    Env.EnvClipboardClear();
    Env.EnvClipboardAdd(vrk_TestReadChunk("kind = \"stone\"\nname = \"zero\"\n").Get());
    ListOwn()->OwnDepMenuCmd(Before[C.At], C.CmdId);
    EXPECT_EQ(ChildLabels(Item), C.Labels);
    std::vector<vrk_CTestNode *> After = Elems();
    ASSERT_EQ(After.size(), 4u);
    std::vector<vrk_CTestNode *> Kept = After;
    // With the new node taken out, the old ones have to remain in their old order. For "after the
    // second", [A, B, new, C] without index 2 is [A, B, C].
    Kept.erase(Kept.begin() + C.NewIdx);
    EXPECT_EQ(Kept, Before);
    for (vrk_CTestNode *N : Before) EXPECT_EQ(N->CountCalls("DepClose"), 0);
    EXPECT_EQ(Made.size(), 4u) << "one node made for the new element";
    EXPECT_EQ(After[C.NewIdx], Made.back().Get());
    // The new node too has to hold the chunk inside the list, not the one on the clipboard.
    EXPECT_EQ(After[C.NewIdx]->Chunk.Get(), Data->FindField("items")->GetChunkAt(C.NewIdx));
    EXPECT_EQ(Own.CountCalls("OwnModified"), 1) << "reported upwards once";
    EXPECT_EQ(Own.CountCalls("OwnMakeDirty"), 1);
    // Takes this round's list out of the tree, as the next Open binds a fresh one under the same
    // root.
    vrk_CGuiInterfNode::NodeDestroyItem(Tree, Item);
  }
}

TEST_F(StdNodeList, DeletingAnElementClosesItsNodeAndKeepsTheOthers) {
  Open(Three);
  std::vector<vrk_CTestNode *> Before = Elems();
  // Watches the node without keeping it alive. After the delete, Before[0] must not be
  // dereferenced, so its end is checked through this pointer.
  vrk_CUtilEyePtr<vrk_CTestNode> First(Before[0]);
  ListOwn()->OwnDepMenuCmd(Before[0], vrk_GuiInterfCmdDelete);
  EXPECT_EQ(Names(), (std::vector<std::string>{"second", ""}));
  EXPECT_EQ(Elems(), (std::vector<vrk_CTestNode *>{Before[1], Before[2]}));
  EXPECT_EQ(First.Get(), nullptr) << "the deleted element's node is released";
  EXPECT_EQ(Made.size(), 3u);
  for (vrk_CTestNode *N : {Before[1], Before[2]}) EXPECT_EQ(N->CountCalls("DepClose"), 0);
  // Before[2] is now the second of two elements. The command names the node and not an index, so
  // the right one goes although its position has moved.
  ListOwn()->OwnDepMenuCmd(Before[2], vrk_GuiInterfCmdDelete);
  EXPECT_EQ(Elems(), std::vector<vrk_CTestNode *>{Before[1]});
}

// The file read again: the same elements are other chunk objects. Nodes of
// unchanged elements stay and follow them; a changed one is made anew.
TEST_F(StdNodeList, ANewChunkTreeKeepsTheNodesOfUnchangedElementsOnTheNewElements) {
  Open(Three);
  std::vector<vrk_CTestNode *> Before = Elems();
  // Shows which nodes are released. The plain pointers in Before cannot tell, and may only be
  // compared once their node is gone.
  std::vector<vrk_CUtilEyePtr<vrk_CTestNode>> Watch(Before.begin(), Before.end());
  std::string Changed = Three;
  // Changes one name and nothing else, so the first and third elements are equal in content to the
  // old ones though they are new objects.
  Changed.replace(Changed.find("second"), 6, "middle");
  Data = vrk_TestReadChunk(Changed.c_str());
  List->DepSetChunk(Data.Get());
  std::vector<vrk_CTestNode *> After = Elems();
  ASSERT_EQ(After.size(), 3u);
  EXPECT_EQ(After[0], Before[0]);
  EXPECT_EQ(After[2], Before[2]);
  EXPECT_EQ(Watch[1].Get(), nullptr) << "the changed element's node is released";
  EXPECT_EQ(ChildLabels(Item), (std::vector<std::string>{"first", "middle", "<Tree>"}));
  // A kept node that still pointed into the old chunk tree would pass the identity checks above.
  // Here it has to have moved to the new element at its index.
  for (int I = 0; I < 3; ++I) EXPECT_EQ(After[I]->Chunk.Get(), Data->FindField("items")->GetChunkAt(I)) << I;
  EXPECT_EQ(Before[0]->CountCalls("DepClose"), 0);
}

// Deleting asks the element first; whatever changes the list while the
// person answers, the element deleted is the one the command was given.
TEST_F(StdNodeList, DeleteAsksTheElementFirstAndFindsItAgainAfterTheQuestion) {
  struct Case {
    const char *Name;
    bool Refuses;
    // The index counts in the full list of three. Removing 0 moves "second" from index 1 to 0, and
    // the delete still has to hit it, which leaves only the unnamed tree. Removing 1 takes the
    // element itself, so nothing more may be deleted and a warning is given.
    int RemovedWhileAsked;  // element removed by "another program" meanwhile, or -1
    std::vector<std::string> Names;
    int Gone;  // "element gone" warnings
  } Cases[] = {
      {"the element refuses", true, -1, {"first", "second", ""}, 0},
      {"an element before it goes meanwhile", false, 0, {""}, 0},
      {"the element itself goes meanwhile", false, 1, {"first", ""}, 1},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    // Messages pile up over the rounds, so each round counts only what came after this point.
    int GoneBefore = Env.Msgs.CountCode("gui/stdnode/gui_stdnode_listchunk.elem_gone");
    Open(Three);
    vrk_CTestNode *Second = Elem(1);
    Second->WantClose = !C.Refuses;
    Second->WhileAsked = [&] {
      if (C.RemovedWhileAsked < 0) return;
      // The chunk is changed behind the list's back, and the refresh makes the list notice while
      // its delete command is still waiting for the answer.
      Data->FindField("items")->DeleteValAt(C.RemovedWhileAsked);
      List->DepRefresh();
    };
    ListOwn()->OwnDepMenuCmd(Second, vrk_GuiInterfCmdDelete);
    EXPECT_EQ(Names(), C.Names);
    // The tree has to have as many items as the chunk has elements, also after a refusal.
    EXPECT_EQ(ChildLabels(Item).size(), C.Names.size());
    EXPECT_EQ(Env.Msgs.CountCode("gui/stdnode/gui_stdnode_listchunk.elem_gone") - GoneBefore, C.Gone)
        << Env.Msgs.Dump();
    vrk_CGuiInterfNode::NodeDestroyItem(Tree, Item);
  }
}

// The list's editor may ask before the list changes: pasting and making a
// new element happen next to the element given, wherever it is by then.
TEST_F(StdNodeList, PasteAndNewFindTheirPlaceAfterTheEditorsQuestion) {
  // The tree starts at index 2 and moves to 1 when the first element goes during the question.
  // Pasting before it gives "second", "p", "". An index remembered from before the question would
  // put "p" behind the tree instead.
  struct Case {
    const char *Name;
    int CmdId;
    std::vector<std::string> Names;
  } Cases[] = {
      {"paste before", vrk_GuiInterfCmdListPasteBefore, {"second", "p", ""}},
      {"paste after", vrk_GuiInterfCmdListPasteAfter, {"second", "", "p"}},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    Open(Three, WithEditor);
    vrk_CTestEditor *Ed = OpenEditor();
    ASSERT_NE(Ed, nullptr);
    Env.EnvClipboardClear();
    Env.EnvClipboardAdd(vrk_TestReadChunk("kind = \"stone\"\nname = \"p\"\n").Get());
    // Fetched before the command, while the tree is still at index 2. The node stays the same when
    // the element moves up.
    vrk_CTestNode *TreeElem = Elem(2);
    Ed->WhileAsked = [&] {
      Ed->WhileAsked = nullptr;
      Data->FindField("items")->DeleteValAt(0);
      List->DepRefresh();
    };
    ListOwn()->OwnDepMenuCmd(TreeElem, C.CmdId);
    EXPECT_EQ(Names(), C.Names);
    vrk_CGuiInterfNode::NodeDestroyItem(Tree, Item);
  }
}

// A node closed by a synchronisation may ask the person, and while it asks
// the file may be read again: the synchronisation finishes on the content it
// began with, then takes the new one.
TEST_F(StdNodeList, ContentReplacedWhileANodeClosesIsTakenAfter) {
  Open(Three);
  vrk_CTestNode *Second = Elem(1);
  // Runs inside the DepSetChunk further down: that call finds "second" changed to "middle" and
  // closes its node, and the close hands over Two through a nested DepSetChunk.
  Second->WhileClosing = [&] {
    Data = vrk_TestReadChunk(Two);
    List->DepSetChunk(Data.Get());
  };
  std::string Changed = Three;
  Changed.replace(Changed.find("second"), 6, "middle");
  // The list is the only holder of this content once the question replaces it.
  Data = vrk_TestReadChunk(Changed.c_str());
  List->DepSetChunk(Data.Get());
  EXPECT_EQ(Names(), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(ChildLabels(Item), (std::vector<std::string>{"first", "second"}));
  // The labels alone would not show which content the nodes hold. Their chunks have to be the
  // elements of Two, not those of the content in between.
  for (int I = 0; I < 2; ++I) EXPECT_EQ(Elem(I)->Chunk.Get(), Data->FindField("items")->GetChunkAt(I)) << I;
}

TEST_F(StdNodeList, TheChildThatReportsItsOwnChangeKeepsItsNode) {
  Open(Three);
  vrk_CTestNode *Second = Elem(1);
  // The edit goes straight into the live element, and the report then tells the list who made it.
  // The list can so accept the new content for this node, where an unexplained difference would
  // cost the node its place.
  Second->Chunk->FindField("name")->SetStrAt(0, "renamed");
  Second->ReportModified();
  EXPECT_EQ(Elem(1), Second);
  EXPECT_EQ(Second->CountCalls("DepClose"), 0);
  // The copy was renewed: the element is found by its new name.
  vrk_CUtilArray<vrk_CUtilStr> Refs;
  ListOwn()->OwnGetRefList(Refs, nullptr, /*BeforeDepOnly=*/false);
  EXPECT_EQ(Refs.Std(), (std::vector<vrk_CUtilStr>{"first", "renamed"}));
  EXPECT_EQ(Own.CountCalls("OwnModified"), 1);
  EXPECT_EQ(Own.CountCalls("OwnMakeDirty"), 1);
}

// The list's editor changes elements in place and does not say which: the
// list finds them by their content, without a copy of every element.
TEST_F(StdNodeList, AnElementTheEditorChangedInPlaceGetsANewNodeAndTheOthersStay) {
  struct Case {
    const char *Name;
    // The size field does not occur in Three, so that case adds a field; the other two overwrite
    // one that is there.
    const char *Field;  // changed in the second element
    const char *Value;
    std::vector<std::string> Labels;
  } Cases[] = {
      {"its name", "name", "renamed", {"first", "renamed", "<Tree>"}},
      {"a value the label does not show", "size", "7", {"first", "second", "<Tree>"}},
      {"its kind", "kind", "tree", {"first", "second", "<Tree>"}},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    Made.clear();
    Open(Three, WithEditor);
    vrk_CTestEditor *Ed = OpenEditor();
    ASSERT_NE(Ed, nullptr);
    std::vector<vrk_CTestNode *> Before = Elems();
    vrk_CUtilEyePtr<vrk_CTestNode> Second(Before[1]);
    // Within this loop the name hides the fixture's method Elem. The pointer stays valid through
    // the report, as the element is changed in place and not replaced.
    vrk_CUtilSnkChunk *Elem = Data->FindField("items")->GetChunkAt(1);
    if (vrk_CUtilSnkField *F = Elem->FindField(C.Field)) {
      F->SetStrAt(0, C.Value);
    } else {
      Elem->AppendField(C.Field)->AppendStr(C.Value);
    }
    // The report names the editor and not an element, so the list has to compare all three to find
    // the second.
    ListOwn()->OwnModified(Ed);
    EXPECT_EQ(ChildLabels(Item), C.Labels);
    std::vector<vrk_CTestNode *> After = Elems();
    ASSERT_EQ(After.size(), 3u);
    EXPECT_EQ(After[0], Before[0]);
    EXPECT_EQ(After[2], Before[2]);
    EXPECT_EQ(Second.Get(), nullptr) << "the changed element's node is released";
    EXPECT_EQ(Made.size(), 4u) << "one node made for the changed element";
    EXPECT_EQ(After[1]->Chunk.Get(), Elem);
    // A changed kind has to show in the kind reported for the new node as well. The label stays
    // "second" in that case, because a name takes precedence over the kind.
    EXPECT_EQ(ListOwn()->OwnGetDepIlk(After[1]), std::string(C.Field) == "kind" ? TreeKind : Stone);
    // Nothing changed since: the next report renews nothing.
    ListOwn()->OwnModified(Ed);
    EXPECT_EQ(Made.size(), 4u);
    vrk_CGuiInterfNode::NodeDestroyItem(Tree, Item);
  }
}

// Dropping the content of a long list: every element's node is closed and
// let go, and the item loses its expand button.
TEST_F(StdNodeList, ClosingTheListClosesAndReleasesEveryElementsNode) {
  std::string Many = "items ";
  // Elements are joined by a single space, so the text reads "items {...} {...}" with names from
  // e0 to e49.
  for (int I = 0; I < 50; ++I)
    Many += std::string(I == 0 ? "" : " ") + "{\n    kind = \"stone\"\n    name = \"e" + std::to_string(I) + "\"\n}";
  Open((Many + "\n").c_str());
  ASSERT_EQ(Made.size(), 50u);
  std::vector<vrk_CTestNode *> Nodes = Elems();
  int Closed = 0;
  // Each node adds one to the same counter when it is closed, so 50 means that none was left out
  // and none closed twice.
  for (vrk_CTestNode *N : Nodes) N->WhileClosing = [&Closed] { ++Closed; };
  List->DepClose();
  EXPECT_EQ(Closed, 50);
  EXPECT_EQ(Tree->TreeGetChildCnt(Item), 0);
  EXPECT_FALSE(Ctrl->ItemHasChildren(Item));
  // Made holds nodes weakly, so a null entry shows that neither the tree nor the list still keeps
  // that node.
  for (const vrk_CUtilEyePtr<vrk_CTestNode> &N : Made) EXPECT_EQ(N.Get(), nullptr);
  // Given the content again, the list is whole again.
  List->DepSetChunk(Data.Get());
  EXPECT_EQ(Tree->TreeGetChildCnt(Item), 50);
  EXPECT_EQ(Label(Tree->TreeGetChildAt(Item, 49)), "e49");
}

// A close that asks the person, while the file is read again: the list
// ends with the new content's elements.
TEST_F(StdNodeList, AListClosedWhileTheFileIsReadAgainEndsWithTheNewContent) {
  Open(Three);
  // The chunk read here is held by a temporary that ends with this statement, so the list has to
  // keep it itself. Data still refers to Three; that is why the checks below read the tree and do
  // not use Names.
  Elem(1)->WhileClosing = [&] { List->DepSetChunk(vrk_TestReadChunk(Two).Get()); };
  List->DepClose();
  EXPECT_EQ(ChildLabels(Item), (std::vector<std::string>{"first", "second"}));
  for (vrk_CTestNode *N : Elems()) EXPECT_NE(N, nullptr);
}

TEST_F(StdNodeList, PasteKeepsTheClipboardsOrderBetweenTheNeighbours) {
  Open(Two);
  Env.EnvClipboardClear();
  // Pasting each chunk directly behind "first" would turn the order round to p3, p2, p1. Each one
  // has to go behind the one pasted before it.
  for (const char *N : {"p1", "p2", "p3"})
    Env.EnvClipboardAdd(vrk_TestReadChunk(std::string("kind = \"stone\"\nname = \"") + N + "\"\n").Get());
  ListOwn()->OwnDepMenuCmd(Elem(0), vrk_GuiInterfCmdListPasteAfter);  // after the first
  EXPECT_EQ(Names(), (std::vector<std::string>{"first", "p1", "p2", "p3", "second"}));
  EXPECT_EQ(ChildLabels(Item), (std::vector<std::string>{"first", "p1", "p2", "p3", "second"}));
  // Pasted elements are copies: the clipboard's chunks are not in the list.
  EXPECT_NE(Data->FindField("items")->GetChunkAt(1), Env.Clipboard[0].Get());
}

TEST_F(StdNodeList, CutLeavesTheClipboardWithThatElementAlone) {
  Open(Two);
  // The clipboard starts out filled, so the test can tell a cut that replaces the content from one
  // that adds to it.
  Env.EnvClipboardAdd(vrk_TestReadChunk("kind = \"stone\"\nname = \"old\"\n").Get());
  ListOwn()->OwnDepMenuCmd(Elem(1), vrk_GuiInterfCmdListCut);
  EXPECT_EQ(Names(), std::vector<std::string>{"first"});
  ASSERT_EQ(Env.Clipboard.size(), 1u);
  EXPECT_EQ(Env.Clipboard[0]->FindField("name")->GetStrAt(0), vrk_CUtilStr("second"));
}

TEST_F(StdNodeList, CopyAddPutsTheElementAfterWhatTheClipboardHolds) {
  Open(Two);
  Env.EnvClipboardAdd(vrk_TestReadChunk("kind = \"stone\"\nname = \"old\"\n").Get());
  // The clipboard goes from "old" to "old", "first", and the list itself is not changed.
  ListOwn()->OwnDepMenuCmd(Elem(0), vrk_GuiInterfCmdListCopyAdd);
  ASSERT_EQ(Env.Clipboard.size(), 2u);
  EXPECT_EQ(Env.Clipboard[1]->FindField("name")->GetStrAt(0), vrk_CUtilStr("first"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"first", "second"}));
}

TEST_F(StdNodeList, ClearClipboardEmptiesIt) {
  Open(Two);
  Env.EnvClipboardAdd(vrk_TestReadChunk("kind = \"stone\"\nname = \"old\"\n").Get());
  ListOwn()->OwnDepMenuCmd(Elem(0), vrk_GuiInterfCmdListClearClipboard);
  EXPECT_TRUE(Env.Clipboard.empty());
  EXPECT_EQ(Names(), (std::vector<std::string>{"first", "second"}));
}

TEST_F(StdNodeList, DeletingTheOnlyElementTurnsTheExpandButtonOff) {
  Open("items {\n    kind = \"stone\"\n    name = \"only\"\n}\n");
  // Checked beforehand, since the test would prove nothing if the button had never been on.
  ASSERT_TRUE(Ctrl->ItemHasChildren(Item));
  ListOwn()->OwnDepMenuCmd(Elem(0), vrk_GuiInterfCmdDelete);
  EXPECT_EQ(Tree->TreeGetChildCnt(Item), 0);
  EXPECT_FALSE(Ctrl->ItemHasChildren(Item));
}

// The list's editor is a dependent without an item: of the element
// commands it may only paste after, which pastes at the start.
class StdNodeListEditor : public StdNodeList {
 protected:
  // Each test starts with the editor open on Two and one stone named "p" on the clipboard. A fatal
  // failure in here keeps the test body from running, so the tests may use Ed without checking it.
  void SetUp() override {
    StdNodeList::SetUp();
    Open(Two, WithEditor);
    Ed = OpenEditor();
    ASSERT_NE(Ed, nullptr);
    Env.EnvClipboardClear();
    Env.EnvClipboardAdd(vrk_TestReadChunk("kind = \"stone\"\nname = \"p\"\n").Get());
  }
  vrk_CTestEditor *Ed = nullptr;
};

TEST_F(StdNodeListEditor, ADependentWithoutItemPastesAfterAtTheStart) {
  ListOwn()->OwnDepMenuCmd(Ed, vrk_GuiInterfCmdListPasteAfter);
  EXPECT_EQ(Names(), (std::vector<std::string>{"p", "first", "second"}));
}

TEST_F(StdNodeListEditor, ADependentWithoutItemPastesNothingBefore) {
  // The order of the rounds counts: the second adds "q" to the "p" that is still there. Neither
  // one chunk nor several may end up in the list.
  for (bool TwoOnIt : {false, true}) {
    SCOPED_TRACE(TwoOnIt ? "two on the clipboard" : "one on the clipboard");
    if (TwoOnIt) Env.EnvClipboardAdd(vrk_TestReadChunk("kind = \"stone\"\nname = \"q\"\n").Get());
    ListOwn()->OwnDepMenuCmd(Ed, vrk_GuiInterfCmdListPasteBefore);
    EXPECT_EQ(Names(), (std::vector<std::string>{"first", "second"}));
  }
}

TEST_F(StdNodeListEditor, ADependentWithoutItemDeletesAndCopiesNothing) {
  ListOwn()->OwnDepMenuCmd(Ed, vrk_GuiInterfCmdDelete);
  EXPECT_EQ(Names(), (std::vector<std::string>{"first", "second"}));
  // Copy-add is tried before copy, because copy empties the clipboard. The other way round, the
  // "p" that shows copy-add changed nothing would be gone.
  ListOwn()->OwnDepMenuCmd(Ed, vrk_GuiInterfCmdListCopyAdd);
  EXPECT_EQ(Env.Clipboard.size(), 1u) << "copy-add adds nothing";
  ListOwn()->OwnDepMenuCmd(Ed, vrk_GuiInterfCmdListCopy);
  EXPECT_EQ(Env.Clipboard.size(), 0u) << "copy (12) emptied the clipboard and added nothing";
  EXPECT_EQ(Names(), (std::vector<std::string>{"first", "second"}));
}

TEST_F(StdNodeListEditor, AnEditorThatRefusesStopsEveryElementCommand) {
  // Setting this to false makes the editor refuse. The list then turns down changes that come from
  // anyone else.
  Ed->PreventModify = false;
  vrk_CTestNode *First = Elem(0);
  for (int Cmd : {vrk_GuiInterfCmdDelete, vrk_GuiInterfCmdListPasteBefore, vrk_GuiInterfCmdListPasteAfter,
                  vrk_GuiInterfCmdNewAboveFirst, vrk_GuiInterfCmdNewBelowFirst}) {
    SCOPED_TRACE(Cmd);
    ListOwn()->OwnDepMenuCmd(First, Cmd);
    EXPECT_EQ(Names(), (std::vector<std::string>{"first", "second"}));
  }
  // These two commands go to the list itself and not to an element, and they have to ask the
  // editor as well.
  for (int Cmd : {vrk_GuiInterfCmdNewChildFirst, vrk_GuiInterfCmdListPasteChild}) {
    SCOPED_TRACE(Cmd);
    List->DepMenuCmd(Cmd);
    EXPECT_EQ(Names(), (std::vector<std::string>{"first", "second"}));
  }
}

TEST_F(StdNodeListEditor, ACutTheEditorRefusesCopiesTheElementAndKeepsIt) {
  Ed->PreventModify = false;
  // A cut is a copy followed by a delete, and only the delete needs the editor's consent. The
  // clipboard's "p" has already given way to "first" when the refusal comes.
  ListOwn()->OwnDepMenuCmd(Elem(0), vrk_GuiInterfCmdListCut);
  EXPECT_EQ(Names(), (std::vector<std::string>{"first", "second"}));
  ASSERT_EQ(Env.Clipboard.size(), 1u);
  EXPECT_EQ(Env.Clipboard[0]->FindField("name")->GetStrAt(0), vrk_CUtilStr("first"));
}

// The editor itself may always modify; the children may not while it refuses.
TEST_F(StdNodeListEditor, WhileTheEditorRefusesOnlyTheEditorMayModify) {
  Ed->PreventModify = false;
  EXPECT_TRUE(ListOwn()->OwnWantModify(Ed));
  EXPECT_FALSE(ListOwn()->OwnWantModify(Elem(0)));
}

TEST_F(StdNodeListEditor, TheEditorGetsTheChunkBackOnlyWhenSomebodyElseChangedIt) {
  // Unlike an element's node, the editor gets no NodeAttachItem, since it has no item in the tree.
  EXPECT_EQ(Ed->Calls, (std::vector<std::string>{"DepSetOwn", "DepSetChunk"}));
  // The editor made this change and already has it, so the count stays at 1. The report from the
  // child below raises it to 2.
  ListOwn()->OwnModified(Ed);
  EXPECT_EQ(Ed->CountCalls("DepSetChunk"), 1);
  Elem(0)->ReportModified();
  EXPECT_EQ(Ed->CountCalls("DepSetChunk"), 2);
}

TEST_F(StdNodeListEditor, TheEditorSeesTheListsLabelAndTheEditorKind) {
  EXPECT_EQ(ListOwn()->OwnGetDepIlk(Ed)->RttiTypeName(), std::string("vrk_CGuiInterfIlk"));
  EXPECT_EQ(ListOwn()->OwnGetDepLabel(Ed, /*WithDesc=*/false, /*WithMarks=*/true), vrk_CUtilStr("owned"));
}

TEST_F(StdNodeListEditor, EditingAgainActivatesTheOneEditor) {
  // The fixture has already opened the editor, and opening it made no DepActivate call. The one
  // counted here comes from this second command.
  List->DepMenuCmd(vrk_GuiInterfCmdEdit);
  EXPECT_EQ(vrk_TestEditors().size(), 1u);
  EXPECT_EQ(Ed->CountCalls("DepActivate"), 1) << "one editor, then activation";
}

TEST_F(StdNodeListEditor, ClosingTheListClosesTheEditorAndLeavesNothingToSave) {
  List->DepClose();
  EXPECT_EQ(Ed->CountCalls("DepClose"), 1);
  EXPECT_EQ(Tree->TreeGetChildCnt(Item), 0);
  // With the editor gone there is nobody left who could fail the save, so the list answers true.
  EXPECT_TRUE(List->DepSaveDirty());
}

TEST_F(StdNodeList, AChildThatIsEditingKeepsTheEditorClosed) {
  Open(Two, WithEditor);
  // The refusal works in this direction too: as long as a child does not agree, the list opens no
  // editor. OpenEditor cannot be used here, since it expects one.
  Elem(1)->PreventModify = false;
  List->DepMenuCmd(vrk_GuiInterfCmdEdit);
  EXPECT_TRUE(vrk_TestEditors().empty());
}

// 0x2000 + k before the dependent, 0x3000 + k after it, 0x1000 + k at the start.
TEST_F(StdNodeList, NewElementsLandAtTheirPlaceAndAreOpened) {
  struct Case {
    const char *Name;
    int At;  // the element the command is given, -1: the list itself
    int CmdId;
    std::vector<std::string> Names;
    int NewIdx;
  } Cases[] = {
      {"a tree above the second", 1, vrk_GuiInterfCmdNewAboveFirst + 1, {"first", "sapling", "second"}, 1},
      {"a stone below the second", 1, vrk_GuiInterfCmdNewBelowFirst, {"first", "second", "new"}, 2},
      {"a tree at the start", -1, vrk_GuiInterfCmdNewChildFirst + 1, {"sapling", "first", "second"}, 0},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    Open(Two);
    // Both kinds of command lead to the same array: the list inserts at the start, while an
    // element gives the position next to itself.
    if (C.At < 0)
      List->DepMenuCmd(C.CmdId);
    else
      ListOwn()->OwnDepMenuCmd(Elem(C.At), C.CmdId);
    EXPECT_EQ(Names(), C.Names);
    ASSERT_NE(Elem(C.NewIdx), nullptr);
    // The test node records the command's number along with the call. Exactly one such call shows
    // that the new node was opened once.
    EXPECT_EQ(Elem(C.NewIdx)->CountCalls("DepMenuCmd 8"), 1) << "the new element is opened";
    vrk_CGuiInterfNode::NodeDestroyItem(Tree, Item);
  }
}

// A kind index beyond the kinds, or a kind that makes no chunk, does nothing.
TEST_F(StdNodeList, ANewElementOfNoKindOrOfAKindThatMakesNoChunkIsNotMade) {
  Open(Two);
  // 0x1FFF is 0x1000 + 0xFFF and so asks for kind 4095, where the list has only 0 and 1.
  List->DepMenuCmd(0x1FFF);
  TreeKind->NewChunk = "";
  List->DepMenuCmd(vrk_GuiInterfCmdNewChildFirst + 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"first", "second"}));
  for (vrk_CTestNode *N : Elems()) EXPECT_EQ(N->CountCalls("DepMenuCmd 8"), 0) << "nothing new, nothing opened";
}

TEST_F(StdNodeList, TheListsMenuHasTheOwnersItemsRenameAndTheNewSubmenu) {
  Open(Two, WithEditor);
  // The menu is built and shown, but no entry is picked, so the test sees the entries alone and no
  // command runs.
  User.ChooseNone();
  List->DepCtxMenu(wxPoint(0, 0));
  // The -2 and -3 enclose a submenu, here with one entry for each of the two kinds. The 23 is the
  // rename entry, which the next test loses.
  EXPECT_EQ(Ids(LastMenu()), (std::vector<int>{777, -1, 9, 23, 16, 0, -2, 0x1000, 0x1001, -3, -1, 25}));
}

TEST_F(StdNodeList, AKindThatMayNotRenameTheListGivesNoRenameItem) {
  // Set before the menu is asked for. The kind changed is the list's own, held by Own, not one of
  // the element kinds.
  static_cast<vrk_CTestIlk *>(Own.Ilk.Get())->CanRename = false;
  Open(Two, WithEditor);
  User.ChooseNone();
  List->DepCtxMenu(wxPoint(0, 0));
  EXPECT_EQ(Ids(LastMenu()), (std::vector<int>{777, -1, 9, 16, 0, -2, 0x1000, 0x1001, -3, -1, 25}));
}

// The elements' menus get the list items and both new submenus.
TEST_F(StdNodeList, AnElementsMenuGetsTheListItemsAndBothNewSubmenus) {
  Open(Two, WithEditor);
  wxMenu Menu;
  ListOwn()->OwnDepMenuItems(Elem(0), &Menu);
  // The elements' menu offers the kinds twice, from 0x2000 for a place before the element and from
  // 0x3000 for one after it. The 0x1000 group belongs to the list's own menu and is absent.
  EXPECT_EQ(Ids(vrk_TestMenuEntries(&Menu)),
            (std::vector<int>{12, 13, 14, 15, 17, 18, 22, 11, 0, -2, 0x2000, 0x2001, -3, 0, -2, 0x3000, 0x3001, -3}));
  EXPECT_TRUE(User.GetMenus().empty()) << "only built, not shown";
}

TEST_F(StdNodeList, WithoutChunkTheMenuHoldsTheOwnersItemsAndShowCfg) {
  // Built by hand, as Open would give the list a chunk at once.
  List = MakeNode("node_listchunk", Params);
  Item = Bind(List.Get(), &Own);
  User.ChooseId(vrk_GuiInterfCmdShowCfg);
  List->DepCtxMenu(wxPoint(0, 0));
  EXPECT_EQ(Ids(LastMenu()), (std::vector<int>{777, -1, 25}));
  EXPECT_EQ(Env.ShownCfgs, std::vector<std::string>{"cfg:node_listchunk"});
  wxMenu Menu;
  // Without a chunk there are no elements, so the list has nothing to add to a dependent's menu.
  ListOwn()->OwnDepMenuItems(nullptr, &Menu);
  EXPECT_EQ(Menu.GetMenuItemCount(), 0u);
}

TEST_F(StdNodeList, NoCreatableKindMeansNoNewSubmenus) {
  // Changed before Open, so the list sees both kinds as not creatable from the start. Compared
  // with the full menu, the whole submenu is missing and no empty one is left.
  Stone->ElemCreatable = false;
  TreeKind->ElemCreatable = false;
  Open(Two);
  User.ChooseNone();
  List->DepCtxMenu(wxPoint(0, 0));
  EXPECT_EQ(Ids(LastMenu()), (std::vector<int>{777, -1, 23, 16, -1, 25}));
}

TEST_F(StdNodeList, AListElementsOwnMenuPastesIntoItsOwnListAndCreatesInTheOuter) {
  // The outer list's elements are lists themselves.
  vrk_CTestIlk *Sub = ListIlk->AddSub("sub", "Sub list");
  // The element's node is a real list node, which reads its own array from the inner field of the
  // element and uses the same element kinds. The new kind comes third, so stone keeps index 0.
  Sub->NodeIdent = "node_listchunk";
  Sub->NodeParam = "array_field_path = \"inner\"\nlist_ilk = \"list_elems\"\n";
  Open(R"(items {
    kind = "sub"
    name = "outer0"
    inner {
        kind = "stone"
        name = "in0"
    }
} {
    kind = "stone"
    name = "outer1"
}
)");
  // Elem cannot be used here: it casts to the test node, and this node is a list.
  vrk_CGuiInterfNode *Inner = vrk_CGuiInterfNode::NodeOfTreeItemId(Tree, Tree->TreeGetChildAt(Item, 0));
  ASSERT_NE(Inner, nullptr);
  EXPECT_EQ(Tree->TreeGetChildCnt(Tree->TreeGetChildAt(Item, 0)), 1);
  Env.EnvClipboardClear();
  Env.EnvClipboardAdd(vrk_TestReadChunk("kind = \"stone\"\nname = \"p\"\n").Get());
  // The command goes to the inner list as a node of its own, so it pastes at the start of inner.
  // The outer list has to stay as it was.
  Inner->DepMenuCmd(vrk_GuiInterfCmdListPasteBefore);
  const vrk_CUtilSnkField *InnerField = Data->FindField("items")->GetChunkAt(0)->FindField("inner");
  ASSERT_EQ(InnerField->GetValCnt(), 2);
  EXPECT_EQ(InnerField->GetChunkAt(0)->FindField("name")->GetStrAt(0), vrk_CUtilStr("p"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"outer0", "outer1"}));
  // 0x2000 in its menu is the outer list's: a new element before it.
  Inner->DepMenuCmd(vrk_GuiInterfCmdNewAboveFirst);
  EXPECT_EQ(Names(), (std::vector<std::string>{"new", "outer0", "outer1"}));
}

// Here the chunk has a name of its own beside the array; that is the field the rename command
// changes.
constexpr const char *Named = R"(name = "stones"
items {
    kind = "stone"
    name = "first"
}
)";

TEST_F(StdNodeList, RenameWithTheSameTextStillReportsUpwards) {
  Open(Named);
  // The answer has to be set before the command, since the dialog is over by the time DepMenuCmd
  // returns. Confirming the old text counts as a change and is reported like any other.
  User.AnswerTextOk("stones");
  List->DepMenuCmd(vrk_GuiInterfCmdRename);
  EXPECT_EQ(User.GetDlgs().back().Value, "stones");
  EXPECT_EQ(User.GetDlgs().back().Title, "dlg_rename_title");
  EXPECT_EQ(Own.CountCalls("OwnModified"), 1);
  EXPECT_EQ(Own.CountCalls("OwnMakeDirty"), 1);
}

TEST_F(StdNodeList, RenameCancelledChangesAndReportsNothing) {
  Open(Named);
  User.AnswerTextCancel();
  List->DepMenuCmd(vrk_GuiInterfCmdRename);
  // Cancel has to leave the old name in place and also keep quiet towards the owner, which would
  // otherwise take the list for changed.
  EXPECT_EQ(Data->FindField("name")->GetStrAt(0), vrk_CUtilStr("stones"));
  EXPECT_EQ(Own.CountCalls("OwnModified"), 0);
  EXPECT_EQ(Own.CountCalls("OwnMakeDirty"), 0);
}

TEST_F(StdNodeList, RenameSetsTheNameAndReportsUpwards) {
  Open(Named);
  User.AnswerTextOk("rocks");
  List->DepMenuCmd(vrk_GuiInterfCmdRename);
  EXPECT_EQ(Data->FindField("name")->GetStrAt(0), vrk_CUtilStr("rocks"));
  EXPECT_EQ(Own.CountCalls("OwnModified"), 1);
  EXPECT_EQ(Own.CountCalls("OwnMakeDirty"), 1);
}

// Without a chunk: nothing to rename, nothing asked, nothing marked.
TEST_F(StdNodeList, RenameWithoutAChunkAsksAndMarksNothing) {
  Open(Named);
  // Closing takes the chunk away from the list, though Data still holds it. As the owner's calls
  // are counted from the start, this also shows that the close itself marks nothing.
  List->DepClose();
  List->DepMenuCmd(vrk_GuiInterfCmdRename);
  EXPECT_TRUE(User.GetDlgs().empty());
  EXPECT_EQ(Own.CountCalls("OwnMakeDirty"), 0);
}

// Four cases in one list: a named stone, a tree with no name field, another named stone, and an
// element whose kind is not among those of the list.
constexpr const char *Referenced = R"(items {
    kind = "stone"
    name = "a"
} {
    kind = "tree"
} {
    kind = "stone"
    name = "c"
} {
    kind = "nothing"
    name = "d"
}
)";

TEST_F(StdNodeList, AnElementWithoutNameShowsItsKindAndOneWithoutKindHasNoNode) {
  Open(Referenced);
  // The last element has the name "d", but without a known kind the name is not used and the label
  // stays empty.
  EXPECT_EQ(ChildLabels(Item), (std::vector<std::string>{"a", "<Tree>", "c", ""}));
  EXPECT_EQ(Elem(3), nullptr) << "no kind: an item without a node";
  EXPECT_EQ(ListOwn()->OwnGetDepLabel(nullptr, /*WithDesc=*/false, /*WithMarks=*/false), vrk_CUtilStr(""));
}

TEST_F(StdNodeList, TheReferencesBeforeAnElementAreTheNamesBeforeIt) {
  Open(Referenced);
  vrk_CUtilArray<vrk_CUtilStr> Before;
  // The third element is "c". Before it stand "a" and the unnamed tree, which leaves "a" alone.
  // With this flag set, the owner is not asked either.
  ListOwn()->OwnGetRefList(Before, Elem(2), true);
  EXPECT_EQ(Before.Std(), std::vector<vrk_CUtilStr>{"a"}) << "the names before the third, empty names skipped";
  EXPECT_EQ(Own.CountCalls("OwnGetRefList"), 0);
}

// Without the flag: every name, then the owner's.
TEST_F(StdNodeList, EveryReferenceIsEveryNameThenTheOwners) {
  Open(Referenced);
  vrk_CUtilArray<vrk_CUtilStr> All;
  // Without the flag the element passed in makes no difference, and its own name "c" is listed
  // too. The name "d" is left out, because its element has no known kind. The owner's double adds
  // no name, so only its call count shows that it was asked.
  ListOwn()->OwnGetRefList(All, Elem(2), false);
  EXPECT_EQ(All.Std(), (std::vector<vrk_CUtilStr>{"a", "c"}));
  EXPECT_EQ(Own.CountCalls("OwnGetRefList"), 1);
}

TEST_F(StdNodeList, AReferencedElementIsAPrivateCopy) {
  Open(Referenced);
  vrk_CUtilPtr<vrk_CUtilSnkChunk> C = ListOwn()->OwnGetRefChunk("c");
  ASSERT_TRUE(C);
  // The copy must not be the same object but has to be equal in content, so the pointers are
  // compared first and the contents after that.
  EXPECT_NE(C.Get(), Data->FindField("items")->GetChunkAt(2)) << "a private copy, not the live element";
  EXPECT_TRUE(vrk_CUtilSnkWork::IsChunkEqual(C.Get(), Data->FindField("items")->GetChunkAt(2)));
  EXPECT_EQ(Own.CountCalls("OwnGetRefChunk"), 0);
}

// An element without kind has no name and is never found, nor one with an
// empty name; a name not here is the owner's to find.
TEST_F(StdNodeList, ANameNotInTheListIsTheOwnersToFind) {
  Open(Referenced);
  EXPECT_FALSE(List->DepGetRefChunk("d"));
  EXPECT_FALSE(List->DepGetRefChunk(""));
  EXPECT_FALSE(ListOwn()->OwnGetRefChunk(""));
  EXPECT_FALSE(ListOwn()->OwnGetRefChunk("elsewhere"));
  // The two DepGetRefChunk calls search this list alone. Only the two OwnGetRefChunk calls go on
  // to the owner, hence 2 and not 4.
  EXPECT_EQ(Own.CountCalls("OwnGetRefChunk"), 2);
}

TEST_F(StdNodeList, ShowCtxInfoOutsideTheChunkAsksNobody) {
  Open(Three, WithEditor);
  wxTreeItemId Before = Ctrl->GetSelection();
  // The place lies in another file than the list's chunk, which counts as test.snk. The list can
  // say no at once, without moving the selection or opening anything.
  EXPECT_FALSE(List->DepShowCtxInfo("elsewhere.snk:2:5"));
  EXPECT_EQ(Ctrl->GetSelection(), Before);
  for (vrk_CTestNode *N : Elems()) EXPECT_EQ(N->CountCalls("DepShowCtxInfo"), 0);
  EXPECT_TRUE(vrk_TestEditors().empty());
}

TEST_F(StdNodeList, ShowCtxInfoInsideTheChunkAsksEveryChildThenOpensTheEditor) {
  Open(Three, WithEditor);
  // The place is in the list's own file, so the list selects its item and asks the children. They
  // all decline, and the editor is opened and given the same place.
  EXPECT_TRUE(List->DepShowCtxInfo("test.snk:2:5"));
  EXPECT_EQ(Ctrl->GetSelection(), Item);
  for (vrk_CTestNode *N : Elems()) EXPECT_EQ(N->CountCalls("DepShowCtxInfo"), 1) << "every child is asked";
  ASSERT_EQ(vrk_TestEditors().size(), 1u) << "no child took it: the editor opens";
  EXPECT_EQ(vrk_TestEditors()[0]->CountCalls("DepShowCtxInfo test.snk:2:5"), 1);
}

// The list's editor open on Three.
class StdNodeListEditorOnThree : public StdNodeList {
 protected:
  // Three children leave one before and one after Elem(1), so a refusal in the middle shows who
  // was asked and who was not.
  void SetUp() override {
    StdNodeList::SetUp();
    Open(Three, WithEditor);
    Ed = OpenEditor();
    ASSERT_NE(Ed, nullptr);
  }
  vrk_CTestEditor *Ed = nullptr;
};

TEST_F(StdNodeListEditorOnThree, CloseStopsAtTheFirstChildThatRefuses) {
  // The editor agrees and is out of the way, so the question reaches the children in order: the
  // first agrees, the second refuses, and the third is not asked any more.
  Elem(1)->WantClose = false;
  EXPECT_FALSE(List->DepWantClose());
  EXPECT_EQ(Elem(0)->CountCalls("DepWantClose"), 1);
  EXPECT_EQ(Elem(2)->CountCalls("DepWantClose"), 0);
}

TEST_F(StdNodeListEditorOnThree, CloseAsksTheEditorBeforeTheChildren) {
  Ed->WantClose = false;
  EXPECT_FALSE(List->DepWantClose());
  for (vrk_CTestNode *N : Elems()) EXPECT_EQ(N->CountCalls("DepWantClose"), 0) << "the editor refused first";
}

TEST_F(StdNodeListEditorOnThree, ASaveTheEditorFailsFailsTheList) {
  // One failed save is enough to make the whole list answer false.
  Ed->SaveDirty = false;
  EXPECT_FALSE(List->DepSaveDirty());
}

TEST_F(StdNodeListEditorOnThree, AResetReachesTheEditorAndEveryChild) {
  List->DepResetDirty();
  EXPECT_EQ(Ed->CountCalls("DepResetDirty"), 1);
  for (vrk_CTestNode *N : Elems()) EXPECT_EQ(N->CountCalls("DepResetDirty"), 1);
}

TEST_F(StdNodeList, TwoListsOfOneKindTestTheListKindOncePerPass) {
  EditorIlk->SelfTestProblem = "editor kind";
  // Here ilk_editor is given as the kind of the editor, so the problem set on EditorIlk belongs to
  // a kind that both lists test.
  Open(Two, "editor_ilk_ident = \"ilk_editor\"\n");
  vrk_CUtilPtr<vrk_CGuiInterfNode> Second =
      MakeNode("node_listchunk", std::string(Params) + "editor_ilk_ident = \"ilk_editor\"\n");
  // Both calls share this set. The first list leaves list_elems in it, and the second finds the
  // name there and skips the kind. A fresh set for each call would test it twice.
  vrk_CUtilSet<vrk_CUtilStr> Problems;
  int Before = ListIlk->SelfTestCalls;
  List->DepSelfTest(Problems);
  Second->DepSelfTest(Problems);
  EXPECT_EQ(ListIlk->SelfTestCalls, Before + 1);
  // The list kind is tested once, but the editor kind once for each list.
  EXPECT_EQ(EditorIlk->SelfTestCalls, 2);
  EXPECT_TRUE(Problems.IsDefined("list_elems"));
}

TEST_F(StdNodeList, WithoutListKindElementsHaveItemsWithoutNodes) {
  // Leaves out list_ilk. The error is reported when the node is made, before it has seen any
  // content.
  List = MakeNode("node_listchunk", "array_field_path = \"items\"\n");
  EXPECT_EQ(Env.Msgs.CountKind(vrk_CUtilMsg::KindError), 1) << Env.Msgs.Dump();
  Item = Bind(List.Get(), &Own);
  Data = vrk_TestReadChunk(Three);
  List->DepSetChunk(Data.Get());
  // The tree still has one item per element, so the positions in the tree match the array even
  // though no node can be made.
  EXPECT_EQ(Tree->TreeGetChildCnt(Item), 3);
  EXPECT_TRUE(Made.empty());
  EXPECT_EQ(ListOwn()->OwnGetDepLabel(nullptr, /*WithDesc=*/false, /*WithMarks=*/false), vrk_CUtilStr(""));
  User.ChooseNone();
  List->DepCtxMenu(wxPoint(0, 0));
  // Without kinds there is nothing to create, so the menu equals the one for a list whose kinds
  // are all not creatable.
  EXPECT_EQ(Ids(LastMenu()), (std::vector<int>{777, -1, 23, 16, -1, 25}));
}

}  // namespace
