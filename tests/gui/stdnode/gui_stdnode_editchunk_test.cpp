// The edit-chunk node: its editor, the owner's consent, forwarding both
// ways, rename through the kind, message places and its menu.
#include <gtest/gtest.h>
#include <wx/treectrl.h>

#include "gui/interf/gui_interf_cmd.h"
#include "stdnode_fixture.h"
#include "sys/sys_version.h"
#include "util/snk/util_snkwork.h"

namespace {

// These tests drive the edit-chunk node as the go-between of an owner above it and an editor below
// it. The fixture parses a small chunk file, offers a recording editor kind and binds the node
// under a recording owner. Commands enter through the node's Dep methods, while the editor's side
// is played by calling the node's Own methods with the editor as asker. Results are read from the
// call lists of both recorders, the tree selection and label, and the reported messages. The last
// group makes nodes from one shared parameter chunk and counts how often that chunk is read.
constexpr const char *Level = R"(title = "quarry"
stone {
  name = "first"
  mass = 5
}
tail = 1
)";
// Both keys are required, and the contents of editor_param are handed to the editor kind; the
// first test looks for size there to prove it.
constexpr const char *Params = R"(editor_ident = "ilk_editor"
editor_param {
  size = 3
}
)";

class StdNodeEditChunk : public StdNodeTest {
 protected:
  // The kind has to be offered before any node opens an editor, since the node finds it by the
  // identifier in its parameters. Stone is the kind the owner reports for the node, so setting
  // CanRename on it changes what the node allows.
  void SetUp() override {
    StdNodeTest::SetUp();
    EditorIlk = vrk_TestNewIlk<vrk_CTestRecIlk>("ilk_editor", "Editor");
    EditorIlk->MakesEditor = true;
    EditorIlk->SelfTestProblem = "editor problem";
    Kinds->Offer("ilk_editor", EditorIlk);
    Stone = vrk_TestNewIlk("stone", "Stone");
    Stone->IconName = "icon_stone";
    Own.Ilk = Stone;
    Data = vrk_TestReadChunk(Level, "level.snk");
    Elem = Data->FindField("stone")->GetChunkAt(0);
  }
  // A node on the stone chunk (or on none), bound under the root with Own.
  vrk_CGuiInterfNode *Make(const char *Param = Params, bool WithChunk = true, vrk_CGuiInterfOwn *Owner = nullptr) {
    // The item keeps the node alive after NewNode leaves scope, so Node may stay a plain pointer.
    // A second call binds a further node and moves Node and Item on to it; the earlier one is not
    // removed.
    vrk_CUtilPtr<vrk_CGuiInterfNode> NewNode = MakeNode("node_editchunk", Param);
    Item = Bind(NewNode.Get(), Owner != nullptr ? Owner : &Own);
    if (WithChunk) NewNode->DepSetChunk(Elem);
    Node = NewNode.Get();
    return Node;
  }
  // The node is also the owner its editor talks to, so tests reach that side with a cast.
  vrk_CGuiInterfOwn *NodeOwn() const { return dynamic_cast<vrk_CGuiInterfOwn *>(Node); }
  // A wrong count fails the test without stopping it, because a method that returns a value can't
  // use ASSERT. Callers therefore check for null before they use the result.
  vrk_CTestEditor *OnlyEditor() {
    EXPECT_EQ(vrk_TestEditors().size(), 1u);
    return vrk_TestEditors().empty() ? nullptr : vrk_TestEditors().back().get();
  }
  std::string Name() const { return Elem->FindField("name")->GetStrAt(0).Std(); }
  // Selects an item of no node, so that a selection of the node's item shows.
  void SelectElsewhere() {
    // The item is made once and reused, so repeated calls in a loop don't fill the tree.
    if (!Elsewhere.IsOk()) Elsewhere = Tree->TreeInsertChildAt(Root, 0);
    Ctrl->SelectItem(Elsewhere);
  }

  vrk_CUtilPtr<vrk_CTestRecIlk> EditorIlk;
  vrk_CUtilPtr<vrk_CTestIlk> Stone;
  vrk_CTestRefOwn Own;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Data;
  // Points into Data, which must stay alive as long as Elem or a node on it is used.
  vrk_CUtilSnkChunk *Elem = nullptr;
  vrk_CGuiInterfNode *Node = nullptr;  // held by its item
  wxTreeItemId Item, Elsewhere;
};

TEST_F(StdNodeEditChunk, EditOpensOneEditorOnItsChunk) {
  Make();
  Node->DepMenuCmd(vrk_GuiInterfCmdEdit);
  vrk_CTestEditor *Ed = OnlyEditor();
  ASSERT_NE(Ed, nullptr);
  // The whole list is compared, so the order counts too: the editor knows its owner before it gets
  // its chunk.
  EXPECT_EQ(Ed->Calls, (std::vector<std::string>{"DepSetOwn", "DepSetChunk"})) << "a new editor is not activated";
  EXPECT_EQ(Ed->Own.Get(), NodeOwn());
  EXPECT_EQ(Ed->Chunk.Get(), Elem) << "shared, not copied";
  ASSERT_TRUE(EditorIlk->InitParam);
  EXPECT_NE(EditorIlk->InitParam->FindField("size"), nullptr);
  EXPECT_EQ(Ctrl->GetSelection(), Item);
}

// The node with its editor open.
class StdNodeEditChunkOpen : public StdNodeEditChunk {
 protected:
  void SetUp() override {
    StdNodeEditChunk::SetUp();
    Make();
    Node->DepMenuCmd(vrk_GuiInterfCmdEdit);
    // A failed ASSERT in SetUp keeps the test body from running, so the tests of this fixture use
    // Ed without a null check.
    Ed = OnlyEditor();
    ASSERT_NE(Ed, nullptr);
  }
  vrk_CTestEditor *Ed = nullptr;
};

TEST_F(StdNodeEditChunkOpen, OpeningAgainOnlyActivatesTheEditor) {
  Node->DepMenuCmd(vrk_GuiInterfCmdOpenDefault);
  // The second route: the editor passes the command up to the node as its owner, and the node
  // treats it like its own.
  NodeOwn()->OwnDepMenuCmd(Ed, vrk_GuiInterfCmdOpenDefault);
  EXPECT_EQ(OnlyEditor(), Ed);
  EXPECT_EQ(Ed->CountCalls("DepActivate"), 2);
  // One request comes from the edit in SetUp and two from the commands above, so an open editor
  // doesn't spare the owner the question.
  EXPECT_EQ(Own.CountCalls("OwnWantModify"), 3) << "asked each time";
}

TEST_F(StdNodeEditChunkOpen, TheSameChunkAgainLeavesTheEditorAlone) {
  Node->DepSetChunk(Elem);
  // The one call is from the opening; a second would make the editor load its chunk anew for no
  // change.
  EXPECT_EQ(Ed->CountCalls("DepSetChunk"), 1);
}

// What the editor applies lands in the chunk the file now holds.
TEST_F(StdNodeEditChunkOpen, AnotherChunkReachesTheEditor) {
  Node->DepSetChunk(Data.Get());
  EXPECT_EQ(Ed->CountCalls("DepSetChunk"), 2);
  EXPECT_EQ(Ed->Chunk.Get(), Data.Get());
}

TEST_F(StdNodeEditChunkOpen, AfterTheHostClosedTheEditorEditOpensAFreshOne) {
  Node->DepSetChunk(Data.Get());
  // The list holds the editors for the test, and the node must not count on one staying open. Ed
  // is not used from here on.
  vrk_TestEditors().clear();  // the host closed the editor
  Node->DepMenuCmd(vrk_GuiInterfCmdEdit);
  vrk_CTestEditor *Fresh = OnlyEditor();
  ASSERT_NE(Fresh, nullptr);
  EXPECT_EQ(Fresh->CountCalls("DepActivate"), 0);
  // The fresh editor gets the chunk set last, not the stone chunk the node started with.
  EXPECT_EQ(Fresh->Chunk.Get(), Data.Get());
}

TEST_F(StdNodeEditChunk, WithoutTheOwnersConsentNothingOpensAndNothingIsSelected) {
  for (bool Gone : {false, true}) {
    SCOPED_TRACE(Gone ? "owner gone" : "owner refuses");
    vrk_CTestRefOwn Refusing;
    Refusing.Ilk = Stone;
    Refusing.WantModify = false;
    {
      // Leaving is destroyed at the end of this block, so in the second pass the node is left with
      // an owner that no longer exists. Refusing is declared outside and outlives the commands.
      vrk_CTestRefOwn Leaving;
      Leaving.Ilk = Stone;
      Make(Params, true, Gone ? &Leaving : &Refusing);
    }
    SelectElsewhere();
    for (int CmdId : {vrk_GuiInterfCmdOpenDefault, vrk_GuiInterfCmdEdit, vrk_GuiInterfCmdRename})
      Node->DepMenuCmd(CmdId);
    NodeOwn()->OwnDepMenuCmd(nullptr, vrk_GuiInterfCmdOpenDefault);
    EXPECT_TRUE(vrk_TestEditors().empty());
    EXPECT_EQ(Ctrl->GetSelection(), Elsewhere);
    EXPECT_TRUE(User.GetDlgs().empty());
    EXPECT_EQ(Name(), "first");
    EXPECT_EQ(Refusing.CountCalls("OwnModified") + Refusing.CountCalls("OwnMakeDirty"), 0);
  }
}

using Query = bool (vrk_CGuiInterfDep::*)();
// Name serves twice: as the text of a failure and as the call name the editor records. Answer
// points to the editor's flag that decides what the query returns, so one loop can cover all five.
struct QueryCase {
  const char *Name;
  Query Q;
  bool vrk_CTestEditor::*Answer;
};
const QueryCase Queries[] = {
    {"DepPreventModify", &vrk_CGuiInterfDep::DepPreventModify, &vrk_CTestEditor::PreventModify},
    {"DepWantLeave", &vrk_CGuiInterfDep::DepWantLeave, &vrk_CTestEditor::WantLeave},
    {"DepWantClose", &vrk_CGuiInterfDep::DepWantClose, &vrk_CTestEditor::WantClose},
    {"DepSaveDirty", &vrk_CGuiInterfDep::DepSaveDirty, &vrk_CTestEditor::SaveDirty},
    {"DepUpdateCurrent", &vrk_CGuiInterfDep::DepUpdateCurrent, &vrk_CTestEditor::UpdateCurrent},
};

TEST_F(StdNodeEditChunk, QueriesAreTrueWithoutAnEditor) {
  Make();
  for (const QueryCase &C : Queries) EXPECT_TRUE((Node->*C.Q)()) << C.Name << " without an editor";
  // With no editor to pass them to, both calls must do nothing, and above all not open one.
  Node->DepClose();
  Node->DepResetDirty();
  EXPECT_TRUE(vrk_TestEditors().empty());
}

TEST_F(StdNodeEditChunkOpen, QueriesGoToTheEditor) {
  for (const QueryCase &C : Queries) {
    // Without an editor the answer is true, so a false can only have come from the editor. The
    // count of 1 also rules out that the node asks twice.
    Ed->*C.Answer = false;
    EXPECT_FALSE((Node->*C.Q)()) << C.Name;
    EXPECT_EQ(Ed->CountCalls(C.Name), 1) << C.Name;
  }
}

TEST_F(StdNodeEditChunkOpen, CloseAndResetGoToTheEditor) {
  Node->DepClose();
  Node->DepResetDirty();
  EXPECT_EQ(Ed->CountCalls("DepClose"), 1);
  EXPECT_EQ(Ed->CountCalls("DepResetDirty"), 1);
}

TEST_F(StdNodeEditChunk, RenameSetsTheNameThroughTheOwnersKind) {
  struct Case {
    const char *Name;
    bool Ok;
    const char *Answer;
    const char *After;
  } Cases[] = {
      {"cancelled", false, "", "first"},
      {"same name", true, "first", "first"},
      {"new name", true, "second", "second"},
      {"emptied", true, "", ""},
  };
  Make();
  Node->DepMenuCmd(vrk_GuiInterfCmdEdit);
  vrk_CTestEditor *Ed = OnlyEditor();
  ASSERT_NE(Ed, nullptr);
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    std::string Before = Name();
    Own.Calls.clear();
    Ed->Calls.clear();
    // The answer must be queued before the command, because the dialog is shown and answered while
    // the command runs.
    if (C.Ok)
      User.AnswerTextOk(C.Answer);
    else
      User.AnswerTextCancel();
    Node->DepMenuCmd(vrk_GuiInterfCmdRename);
    const vrk_CTestDlg &Dlg = User.GetDlgs().back();
    EXPECT_EQ(Dlg.Kind, vrk_CTestDlg::KindText);
    EXPECT_EQ(Dlg.Value, Before);
    EXPECT_EQ(Dlg.Title, "dlg_rename_title");
    EXPECT_EQ(Dlg.Text, "dlg_rename_text");
    EXPECT_EQ(Name(), C.After);
    // Confirmed, even unchanged: the editor shows the chunk again, the owner hears of it.
    EXPECT_EQ(Ed->CountCalls("DepSetChunk"), C.Ok ? 1 : 0);
    // The owner records other calls as well, such as the request for consent, so only the two
    // reports are picked out. Their order is checked: modified first, then dirty.
    std::vector<std::string> Reports;
    for (const std::string &Call : Own.Calls)
      if (Call == "OwnModified" || Call == "OwnMakeDirty") Reports.push_back(Call);
    EXPECT_EQ(Reports, C.Ok ? (std::vector<std::string>{"OwnModified", "OwnMakeDirty"}) : std::vector<std::string>{});
  }
}

TEST_F(StdNodeEditChunk, AKindThatDoesNotRenameAsksNothing) {
  // The refusal comes from the owner's kind, so the node must ask it before it shows the dialog.
  Stone->CanRename = false;
  Make();
  Node->DepMenuCmd(vrk_GuiInterfCmdRename);
  EXPECT_TRUE(User.GetDlgs().empty());
  EXPECT_EQ(Name(), "first");
}

TEST_F(StdNodeEditChunk, RenameWithTheSameNameStillMarksTheFileModified) {
  // The node as the root of a real chunk file, whose kind names the chunk.
  Dir.WriteFile("a.snk", "%snk 1\n# by hand\nname = \"quarry\"\n");
  // The file node makes the edit-chunk node as its child, so the child's parameters are nested in
  // child_param.
  vrk_CUtilPtr<vrk_CGuiInterfNode> File =
      MakeNode("node_snkfile", std::string("child_ident = \"node_editchunk\"\nchild_param {\n") + Params + "}\n");
  Item = Bind(File.Get(), &Own);
  File->DepSetPath(Dir / "a.snk");
  File->DepMenuCmd(vrk_GuiInterfCmdRead);
  // The answer equals the name already in the file. The rename still marks the file, as the star
  // in the label shows, and leads to one update, yet saving gives back the same text with its
  // hand-written comment.
  User.AnswerTextOk("quarry");
  File->DepMenuCmd(vrk_GuiInterfCmdRename);
  auto *FileOwn = dynamic_cast<vrk_CGuiInterfOwn *>(File.Get());
  EXPECT_EQ(FileOwn->OwnGetDepLabel(nullptr, /*WithDesc=*/false, /*WithMarks=*/true), "a.snk *");
  EXPECT_TRUE(File->DepUpdateCurrent());
  EXPECT_EQ(Env.Updates.size(), 1u);
  EXPECT_TRUE(File->DepSaveDirty());
  EXPECT_EQ(Dir.ReadFile("a.snk"), "%snk 1\n# by hand\nname = \"quarry\"\n");
}

TEST_F(StdNodeEditChunk, ShowsOnlyPlacesInsideItsChunk) {
  struct Case {
    const char *CtxInfo;
    bool Inside;
  } Cases[] = {
      {"level.snk:1:1", false}, {"level.snk:6:1", false}, {"other.snk:3:3", false},
      {"level.snk", false},     {"level.snk:3:3", true},  {"level.snk:5:1", true},
  };
  Make();
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.CtxInfo);
    SelectElsewhere();
    // Taken for each case, so that a refused place is compared with the editors open just before
    // it. The first place inside opens the editor and the second reuses it, which is why there is
    // still only one.
    std::size_t Editors = vrk_TestEditors().size();
    EXPECT_EQ(Node->DepShowCtxInfo(C.CtxInfo), C.Inside);
    EXPECT_EQ(Ctrl->GetSelection(), C.Inside ? Item : Elsewhere);
    if (!C.Inside) {
      EXPECT_EQ(vrk_TestEditors().size(), Editors);
      continue;
    }
    vrk_CTestEditor *Ed = OnlyEditor();
    ASSERT_NE(Ed, nullptr);
    EXPECT_EQ(Ed->CountCalls(std::string("DepShowCtxInfo ") + C.CtxInfo), 1);
  }
}

TEST_F(StdNodeEditChunk, AChunkMadeInCodeHasNoPlaces) {
  Make();
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Made(new ("tests/gui/stdnode/gui_stdnode_editchunk_test", __LINE__)
                                           vrk_CUtilSnkChunk);
  Node->DepSetChunk(Made.Get());
  // This place was inside the stone chunk the node held before. The new chunk was not read from a
  // file, so the node must not go on using the old range.
  EXPECT_FALSE(Node->DepShowCtxInfo("level.snk:3:3"));
}

TEST_F(StdNodeEditChunk, MenuFollowsTheChunkTheEditorAndTheKind) {
  struct Case {
    const char *Name;
    const char *Param;
    bool WithChunk, CanRename;
    std::vector<int> Ids;
  } Cases[] = {
      {"no chunk yet", Params, false, true, {777, -1, 25}},
      {"chunk", Params, true, true, {777, -1, 9, 23, -1, 25}},
      {"no editor", "editor_ident = \"\"\neditor_param {\n}\n", true, true, {777, -1, 23, -1, 25}},
      {"kind does not rename", Params, true, false, {777, -1, 9, -1, 25}},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    Stone->CanRename = C.CanRename;
    Make(C.Param, C.WithChunk);
    User.ChooseNone();
    Node->DepCtxMenu(wxPoint(0, 0));
    EXPECT_EQ(Ids(LastMenu()), C.Ids);
  }
}

TEST_F(StdNodeEditChunk, ShowCfgShowsWhereTheNodeWasConfigured) {
  Make();
  User.ChooseId(vrk_GuiInterfCmdShowCfg);
  Node->DepCtxMenu(wxPoint(0, 0));
  EXPECT_EQ(Env.ShownCfgs, std::vector<std::string>{"cfg:node_editchunk"});
}

TEST_F(StdNodeEditChunk, AnOwnersMenuEntryReachesTheOwnerForTheNode) {
  Make();
  User.ChooseId(777);
  Node->DepCtxMenu(wxPoint(0, 0));
  EXPECT_EQ(Own.Cmds, std::vector<int>{777});
  // The owner is told which node the command is for, as one owner can have several.
  EXPECT_EQ(Own.Asking.back(), Node);
  EXPECT_TRUE(vrk_TestEditors().empty()) << "commands never go to an editor";
}

TEST_F(StdNodeEditChunk, TheItemShowsTheOwnersLabelAndTheKindsIcon) {
  Make();
  EXPECT_EQ(Label(Item), "owned");
  EXPECT_NE(IconIdx(Item), -1) << "the kind's icon";
}

TEST_F(StdNodeEditChunkOpen, TheEditorsChangesGoUpAndMarkTheItemUntilTheReset) {
  // The flag is raised before the report, so the editor already counts as changed when the node
  // renews its label.
  Ed->Dirty = true;
  NodeOwn()->OwnModified(Ed);
  EXPECT_EQ(Label(Item), "owned *");
  NodeOwn()->OwnMakeDirty(Ed);
  NodeOwn()->OwnSave();
  EXPECT_EQ(Own.CountCalls("OwnModified"), 1);
  EXPECT_EQ(Own.CountCalls("OwnMakeDirty"), 1);
  EXPECT_EQ(Own.CountCalls("OwnSave"), 1);
  // The reset after a save takes the mark away.
  Node->DepResetDirty();
  EXPECT_EQ(Label(Item), "owned");
}

TEST_F(StdNodeEditChunkOpen, TheEditorsQuestionsReachTheOwnerForTheNodeNeverForTheEditor) {
  // Binding and opening have already asked the owner things; clearing leaves just the four
  // questions below, which the comparison with four times Node relies on.
  Own.Asking.clear();
  vrk_CUtilArray<vrk_CUtilStr> List;
  NodeOwn()->OwnGetRefList(List, Ed, /*BeforeDepOnly=*/true);
  // The 1 is BeforeDepOnly, passed on unchanged.
  EXPECT_EQ(Own.CountCalls("OwnGetRefList 1"), 1);
  EXPECT_EQ(NodeOwn()->OwnGetDepIlk(Ed), Stone.Get());
  EXPECT_EQ(NodeOwn()->OwnGetDepLabel(Ed, /*WithDesc=*/true, /*WithMarks=*/true), "owned");
  NodeOwn()->OwnDepMenuCmd(Ed, vrk_GuiInterfCmdMake);
  EXPECT_EQ(Own.Cmds, std::vector<int>{29});
  EXPECT_EQ(Own.Asking, (std::vector<vrk_CGuiInterfDep *>(4, Node))) << "the node, never the editor";
  Own.RefChunk = Data;
  EXPECT_EQ(NodeOwn()->OwnGetRefChunk("level").Get(), Data.Get());
}

TEST_F(StdNodeEditChunkOpen, TheEditorsActivationSelectsTheItem) {
  SelectElsewhere();
  NodeOwn()->OwnActivate(Ed);
  EXPECT_EQ(Ctrl->GetSelection(), Item);
}

TEST_F(StdNodeEditChunkOpen, WithoutAnOwnerTheEditorGetsNothing) {
  // The old owner could supply a chunk, so getting none below proves that the node no longer asks
  // it.
  Own.RefChunk = Data;
  {
    vrk_CTestRefOwn Leaving;
    // The node changes to an owner that is destroyed at the end of the block. It must notice this
    // by itself, since nobody tells it.
    Node->DepSetOwn(&Leaving);
  }
  EXPECT_EQ(NodeOwn()->OwnGetDepLabel(Ed, /*WithDesc=*/false, /*WithMarks=*/false), "");
  EXPECT_EQ(NodeOwn()->OwnGetDepIlk(Ed), nullptr);
  EXPECT_FALSE(NodeOwn()->OwnGetRefChunk("level"));
  NodeOwn()->OwnModified(Ed);
  EXPECT_EQ(Label(Item), "");
  EXPECT_EQ(Own.CountCalls("OwnModified"), 0) << "the old owner hears nothing";
}

TEST_F(StdNodeEditChunk, SelfTestAsksTheEditorKindWithoutMakingAnEditor) {
  Make();
  vrk_CUtilSet<vrk_CUtilStr> Problems;
  Node->DepSelfTest(Problems);
  EXPECT_TRUE(Problems.IsDefined("editor problem"));
  // The problem text is set on the kind, so the self-test can find it without an editor being
  // made.
  EXPECT_EQ(EditorIlk->SelfTestCalls, 1);
  EXPECT_TRUE(vrk_TestEditors().empty());
}

TEST_F(StdNodeEditChunk, MissingParametersAreReportedAndTheNodeStaysUsable) {
  Make("");
  // One report for each of the two required keys.
  EXPECT_EQ(Reported("util/snk/util_snkextract.missing_key"), 2) << Env.Msgs.Dump();
  Node->DepMenuCmd(vrk_GuiInterfCmdEdit);
  EXPECT_EQ(Reported("comp/comp_suppl.unknown_ident"), 1) << "the empty identifier";
  EXPECT_TRUE(vrk_TestEditors().empty());
}

TEST_F(StdNodeEditChunk, AnUnknownParameterIsReported) {
  // Both required keys are there, so the single report is for the extra key editor.
  Make("editor_ident = \"ilk_editor\"\neditor_param {\n}\neditor = 1\n");
  EXPECT_EQ(Reported("util/snk/util_snkextract.unknown_key"), 1) << Env.Msgs.Dump();
}

// A kind makes the nodes of all its elements from one parameter chunk: they
// share what was read, a fault in it is reported once, and each node still
// opens its own editor.
class StdNodeEditChunkShared : public StdNodeEditChunk {
 protected:
  void SetUp() override {
    StdNodeEditChunk::SetUp();
    // The extra key editor is a fault on purpose: each reading of the chunk reports it once, so
    // the number of reports tells how often the chunk was read.
    Param = vrk_TestReadChunk("editor_ident = \"ilk_editor\"\neditor_param {\n}\neditor = 1\n", "kind.cfg");
  }
  // A node configured from P at CfgInfo, on the stone chunk, bound with Own.
  vrk_CUtilPtr<vrk_CGuiInterfNode> MakeFrom(vrk_CUtilSnkChunk *P, const char *CfgInfo) {
    // Made directly, so that the test decides both the chunk object and the place. The caller gets
    // a reference besides the one the item holds, so the node goes only when both are dropped.
    vrk_CUtilPtr<vrk_CGuiInterfNode> N =
        vrk_CompSupplObjAs<vrk_CGuiInterfNode>(&Env.Msgs, "", Env.Suppl.Get(), "node_editchunk", vrk_SysCompVersion);
    EXPECT_TRUE(N) << Env.Msgs.Dump();
    if (!N) return N;
    N->NodeInit(CfgInfo, &Env, P);
    Items.push_back(Bind(N.Get(), &Own));
    N->DepSetChunk(Elem);
    return N;
  }
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Param;
  std::vector<wxTreeItemId> Items;
};

TEST_F(StdNodeEditChunkShared, AFaultInTheSharedChunkIsReportedOnceAndEachNodeOpensItsOwnEditor) {
  std::vector<vrk_CUtilPtr<vrk_CGuiInterfNode>> Nodes;
  for (int I = 0; I < 3; ++I) Nodes.push_back(MakeFrom(Param.Get(), "kind.cfg:4:1"));
  EXPECT_EQ(Reported("util/snk/util_snkextract.unknown_key"), 1) << Env.Msgs.Dump();
  for (const vrk_CUtilPtr<vrk_CGuiInterfNode> &N : Nodes) N->DepMenuCmd(vrk_GuiInterfCmdEdit);
  EXPECT_EQ(vrk_TestEditors().size(), Nodes.size()) << "every node opens an editor of its own";
}

// Another place in the configuration, or another chunk, is read for itself.
TEST_F(StdNodeEditChunkShared, AnotherPlaceOrAnotherChunkIsReadForItself) {
  std::vector<vrk_CUtilPtr<vrk_CGuiInterfNode>> Nodes;
  Nodes.push_back(MakeFrom(Param.Get(), "kind.cfg:4:1"));
  Nodes.push_back(MakeFrom(Param.Get(), "kind.cfg:9:1"));
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Other = vrk_TestReadChunk("editor_ident = \"ilk_editor\"\n", "other.cfg");
  // The same place as the first node but another chunk, so sharing needs both to match. This chunk
  // lacks the extra key and adds no third report of it; it adds a missing key instead.
  Nodes.push_back(MakeFrom(Other.Get(), "kind.cfg:4:1"));
  EXPECT_EQ(Reported("util/snk/util_snkextract.unknown_key"), 2);
  EXPECT_EQ(Reported("util/snk/util_snkextract.missing_key"), 1) << "editor_param of the other chunk";
  for (const vrk_CUtilPtr<vrk_CGuiInterfNode> &N : Nodes) N->DepMenuCmd(vrk_GuiInterfCmdEdit);
  EXPECT_EQ(vrk_TestEditors().size(), Nodes.size()) << "every node opens an editor of its own";
}

TEST_F(StdNodeEditChunkShared, EachNodeShowsItsOwnPlaceInTheConfiguration) {
  std::vector<vrk_CUtilPtr<vrk_CGuiInterfNode>> Nodes;
  Nodes.push_back(MakeFrom(Param.Get(), "kind.cfg:4:1"));
  Nodes.push_back(MakeFrom(Param.Get(), "kind.cfg:9:1"));
  // The nodes are asked in the reverse order of their making, so a place remembered from the last
  // node made would show up as wrong. Each menu uses up one queued choice.
  User.ChooseId(vrk_GuiInterfCmdShowCfg);
  Nodes[1]->DepCtxMenu(wxPoint(0, 0));
  User.ChooseId(vrk_GuiInterfCmdShowCfg);
  Nodes[0]->DepCtxMenu(wxPoint(0, 0));
  EXPECT_EQ(Env.ShownCfgs, (std::vector<std::string>{"kind.cfg:9:1", "kind.cfg:4:1"}));
}

TEST_F(StdNodeEditChunkShared, OnceEveryNodeThatSharedItIsGoneTheChunkIsReadAgain) {
  std::vector<vrk_CUtilPtr<vrk_CGuiInterfNode>> Nodes;
  for (int I = 0; I < 2; ++I) Nodes.push_back(MakeFrom(Param.Get(), "kind.cfg:4:1"));
  ASSERT_EQ(Reported("util/snk/util_snkextract.unknown_key"), 1) << Env.Msgs.Dump();
  // Clearing drops the test's references and destroying the items drops the tree's; with either
  // left, the nodes would still share the first reading. Param itself stays alive, so the second
  // report shows that the reading ends with the nodes and not with the chunk.
  Nodes.clear();
  for (const wxTreeItemId &I : Items) vrk_CGuiInterfNode::NodeDestroyItem(Tree, I);
  Nodes.push_back(MakeFrom(Param.Get(), "kind.cfg:4:1"));
  EXPECT_EQ(Reported("util/snk/util_snkextract.unknown_key"), 2);
}

}  // namespace
