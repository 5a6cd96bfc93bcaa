// The edit-file node: launching, its editor, forwarding and its label.
#include <gtest/gtest.h>
#include <wx/treectrl.h>

#include "gui/interf/gui_interf_cmd.h"
#include "stdnode_fixture.h"

namespace {

constexpr const char *Config = R"cfg(templ_editor = "gedit +$(line) $(path)"
)cfg";
constexpr const char *WithBoth = R"(launch_templ_ident = "templ_editor"
editor_ident = "ilk_editor"
)";
// The size field is there to be found again in EditorIlk->InitParam, which shows that the
// editor_param block reaches the editor's kind.
constexpr const char *WithEditor = R"(editor_ident = "ilk_editor"
editor_param {
    size = 3
}
)";

// Every test starts with both ways of opening available, the template from Config and the kind
// "ilk_editor". The parameter text given to MakeBound decides which of them the node uses.
class StdNodeEditFile : public StdNodeTest {
 protected:
  void SetUp() override {
    StdNodeTest::SetUp();
    Env.LoadConfig(Config);
    EditorIlk = vrk_TestNewIlk<vrk_CTestRecIlk>("ilk_editor", "Editor");
    EditorIlk->MakesEditor = true;
    // A text unique to this kind, so the self-test can tell that the problem came from here.
    EditorIlk->SelfTestProblem = "editor problem";
    Kinds->Offer("ilk_editor", EditorIlk);
  }
  // A bound node for the file a.txt.
  vrk_CUtilPtr<vrk_CGuiInterfNode> MakeBound(const char *Param) {
    // Binding comes before DepSetPath, so the path reaches a node that already has its owner and
    // its tree item. Item is overwritten on each call and stands for the last node made.
    vrk_CUtilPtr<vrk_CGuiInterfNode> Node = MakeNode("node_editfile", Param);
    Item = Bind(Node.Get(), &Own);
    Node->DepSetPath(Path);
    return Node;
  }
  // A failed EXPECT does not stop the caller, so an empty list gives null and callers must
  // ASSERT_NE before using the result. With several editors the count fails and the newest one is
  // returned.
  vrk_CTestEditor *OnlyEditor() {
    EXPECT_EQ(vrk_TestEditors().size(), 1u);
    return vrk_TestEditors().empty() ? nullptr : vrk_TestEditors().back().get();
  }
  vrk_CUtilPtr<vrk_CTestRecIlk> EditorIlk;
  vrk_CTestOwn Own;
  wxTreeItemId Item;
  // Dir belongs to the base class and is therefore constructed before this initializer reads it.
  std::string Path = Dir / "a.txt";
};

// Both idents are set. Besides the launches, the test checks that no editor exists and that its
// kind was not even initialized.
TEST_F(StdNodeEditFile, ALaunchTemplateWinsOverAnEditor) {
  vrk_CUtilPtr<vrk_CGuiInterfNode> Node = MakeBound(WithBoth);
  Node->DepMenuCmd(vrk_GuiInterfCmdOpen);
  ASSERT_EQ(Env.Launches.size(), 1u);
  // The template is handed over with its placeholders intact; file, line and column travel beside
  // it as separate values.
  EXPECT_EQ(Env.Launches[0].Templ, "gedit +$(line) $(path)");
  EXPECT_EQ(Env.Launches[0].TemplInfo, "test.cfg:1:1");
  EXPECT_EQ(Env.Launches[0].FileName, Path);
  // A plain open has no place to go to, so the line stays 0, unlike the 12 taken from ":12:5"
  // below.
  EXPECT_EQ(Env.Launches[0].Line, 0);
  // A message's place reaches the program as file, line and column.
  EXPECT_TRUE(Node->DepShowCtxInfo(Path + ":12:5"));
  ASSERT_EQ(Env.Launches.size(), 2u);
  EXPECT_EQ(Env.Launches[1].FileName, Path);
  EXPECT_EQ(Env.Launches[1].Line, 12);
  EXPECT_EQ(Env.Launches[1].Col, 5);
  EXPECT_TRUE(vrk_TestEditors().empty());
  EXPECT_EQ(EditorIlk->InitCalls, 0);
}

TEST_F(StdNodeEditFile, OneEditorIsMadeThenOnlyActivatedAndAGoneOneIsReplaced) {
  vrk_CUtilPtr<vrk_CGuiInterfNode> Node = MakeBound(WithEditor);
  Node->DepMenuCmd(vrk_GuiInterfCmdOpenDefault);
  vrk_CTestEditor *Ed = OnlyEditor();
  ASSERT_NE(Ed, nullptr);
  // The whole call list is compared, so the order counts: owner first, then path, and no
  // DepActivate for an editor just made.
  EXPECT_EQ(Ed->Calls, (std::vector<std::string>{"DepSetOwn", "DepSetPath " + Path}));
  // The node itself is the owner its editor reports to. The cast gives the node's owner interface,
  // so that pointers of the same type are compared.
  EXPECT_EQ(Ed->Own.Get(), dynamic_cast<vrk_CGuiInterfOwn *>(Node.Get()));
  ASSERT_TRUE(EditorIlk->InitParam);
  EXPECT_NE(EditorIlk->InitParam->FindField("size"), nullptr);

  Node->DepMenuCmd(vrk_GuiInterfCmdOpen);
  // The same pointer and a count of one mean the second open reused the editor.
  EXPECT_EQ(OnlyEditor(), Ed);
  EXPECT_EQ(Ed->CountCalls("DepActivate"), 1);

  // Ed must not be used after this, as the list held the editor; the checks go on with Fresh.
  vrk_TestEditors().clear();  // the host closed the editor
  Node->DepMenuCmd(vrk_GuiInterfCmdOpen);
  vrk_CTestEditor *Fresh = OnlyEditor();
  ASSERT_NE(Fresh, nullptr);
  // Comparing Fresh with Ed would prove little, since an address can be reused. The old editor had
  // one DepActivate, so zero shows a new one.
  EXPECT_EQ(Fresh->CountCalls("DepActivate"), 0);
  EXPECT_EQ(Fresh->Path, Path);
}

TEST_F(StdNodeEditFile, ShowCtxInfoAnswersTrueEvenWhenTheEditorDeclines) {
  vrk_CUtilPtr<vrk_CGuiInterfNode> Node = MakeBound(WithEditor);
  // A place in another file is refused before any editor is made; the matching place below makes
  // one on demand.
  EXPECT_FALSE(Node->DepShowCtxInfo(Dir / "b.txt:1:1"));
  EXPECT_TRUE(vrk_TestEditors().empty());
  EXPECT_TRUE(Node->DepShowCtxInfo(Path + ":4:2"));
  EXPECT_EQ(Ctrl->GetSelection(), Item);
  vrk_CTestEditor *Ed = OnlyEditor();
  ASSERT_NE(Ed, nullptr);
  // The editor gets the complete place, path included, and gets it once even though it was made by
  // this very call.
  EXPECT_EQ(Ed->CountCalls("DepShowCtxInfo " + Path + ":4:2"), 1);
}

TEST_F(StdNodeEditFile, QueriesGoToTheEditorAndAreTrueWithoutOne) {
  using Query = bool (vrk_CGuiInterfDep::*)();
  // Name is also the text the test editor records for the call, so it must match the method's name
  // exactly or CountCalls finds nothing.
  struct Case {
    const char *Name;
    Query Q;
    bool vrk_CTestEditor::*Answer;
  } Cases[] = {
      {"DepWantLeave", &vrk_CGuiInterfDep::DepWantLeave, &vrk_CTestEditor::WantLeave},
      {"DepWantClose", &vrk_CGuiInterfDep::DepWantClose, &vrk_CTestEditor::WantClose},
      {"DepSaveDirty", &vrk_CGuiInterfDep::DepSaveDirty, &vrk_CTestEditor::SaveDirty},
      {"DepUpdateCurrent", &vrk_CGuiInterfDep::DepUpdateCurrent, &vrk_CTestEditor::UpdateCurrent},
  };
  vrk_CUtilPtr<vrk_CGuiInterfNode> Node = MakeBound(WithEditor);
  for (const Case &C : Cases) EXPECT_TRUE((Node.Get()->*C.Q)()) << C.Name << " without an editor";
  Node->DepMenuCmd(vrk_GuiInterfCmdOpen);
  vrk_CTestEditor *Ed = OnlyEditor();
  ASSERT_NE(Ed, nullptr);
  for (const Case &C : Cases) {
    // The node answers true without an editor, so only a false answer proves that the editor was
    // asked.
    Ed->*C.Answer = false;
    EXPECT_FALSE((Node.Get()->*C.Q)()) << C.Name;
    EXPECT_EQ(Ed->CountCalls(C.Name), 1) << C.Name;
  }
  Node->DepClose();
  // Ed is read after DepClose, so this relies on the editor object outliving the node's close
  // call.
  EXPECT_EQ(Ed->CountCalls("DepClose"), 1);
}

TEST_F(StdNodeEditFile, LabelCarriesTheModifiedMarkWhileTheEditorIsDirty) {
  vrk_CUtilPtr<vrk_CGuiInterfNode> Node = MakeBound(WithEditor);
  // OwnRefresh belongs to the owner interface, the side of the node that its editor talks to.
  auto *AsOwn = dynamic_cast<vrk_CGuiInterfOwn *>(Node.Get());
  ASSERT_NE(AsOwn, nullptr);
  Node->DepMenuCmd(vrk_GuiInterfCmdOpen);
  vrk_CTestEditor *Ed = OnlyEditor();
  ASSERT_NE(Ed, nullptr);
  EXPECT_FALSE(Node->DepIsDirty());
  Ed->Dirty = true;
  EXPECT_TRUE(Node->DepIsDirty()) << "the host's unsaved mark asks the node";
  EXPECT_EQ(Label(Item), "a.txt") << "recomputed only on DepSetPath and OwnRefresh";
  AsOwn->OwnRefresh();
  EXPECT_EQ(Label(Item), "a.txt *");
  // The new path recomputes the label while the editor is still dirty, so the mark moves on to the
  // new name.
  Node->DepSetPath(Dir / "b.txt");
  EXPECT_EQ(Label(Item), "b.txt *");
  EXPECT_EQ(Ed->Path, Dir / "b.txt");
  Ed->Dirty = false;
  AsOwn->OwnRefresh();
  EXPECT_EQ(Label(Item), "b.txt");
}

TEST_F(StdNodeEditFile, MenuAndCommandRoutingWithAndWithoutEditor) {
  vrk_CUtilPtr<vrk_CGuiInterfNode> Node = MakeBound(WithEditor);
  auto *AsOwn = dynamic_cast<vrk_CGuiInterfOwn *>(Node.Get());
  User.ChooseId(777);
  Node->DepCtxMenu(wxPoint(0, 0));
  // The owner's entry comes first and the node's own last; 33 does not appear in the menu of
  // node_file.
  EXPECT_EQ(Ids(LastMenu()), (std::vector<int>{777, -1, 33, 25}));
  EXPECT_EQ(Own.Cmds, std::vector<int>{777}) << "no editor: the owner gets it";

  Node->DepMenuCmd(vrk_GuiInterfCmdOpen);
  vrk_CTestEditor *Ed = OnlyEditor();
  ASSERT_NE(Ed, nullptr);
  User.ChooseId(777);
  Node->DepCtxMenu(wxPoint(0, 0));
  EXPECT_EQ(Ed->CountCalls("DepOwnMenuItems"), 1);
  EXPECT_EQ(Ed->CountCalls("DepMenuCmd 777"), 1) << "an open editor sees other commands first";
  // Still the single 777 from the first menu: the editor took the second one, and the owner did
  // not get it as well.
  EXPECT_EQ(Own.Cmds, std::vector<int>{777});

  // What the editor hands back: 8 opens (activates), the rest goes up.
  AsOwn->OwnDepMenuCmd(Ed, vrk_GuiInterfCmdOpenDefault);
  // Making the editor did not activate it, so this one call is the command handed back.
  EXPECT_EQ(Ed->CountCalls("DepActivate"), 1);
  AsOwn->OwnDepMenuCmd(Ed, vrk_GuiInterfCmdMake);
  EXPECT_EQ(Own.Cmds, (std::vector<int>{777, 29}));
  // Activating the editor selects the file's item.
  Ctrl->UnselectAll();
  // The selection was cleared just before, so a selected Item can only come from this call.
  AsOwn->OwnActivate(Ed);
  EXPECT_EQ(Ctrl->GetSelection(), Item);
}

TEST_F(StdNodeEditFile, SelfTestAsksTheEditorKindWithoutMakingAnEditor) {
  vrk_CUtilPtr<vrk_CGuiInterfNode> Node = MakeBound(WithEditor);
  vrk_CUtilSet<vrk_CUtilStr> Problems;
  Node->DepSelfTest(Problems);
  EXPECT_TRUE(Problems.IsDefined("editor problem"));
  // The question goes to the kind, so a configuration can be checked while no file is open.
  EXPECT_EQ(EditorIlk->SelfTestCalls, 1);
  EXPECT_TRUE(vrk_TestEditors().empty());
}

TEST_F(StdNodeEditFile, NeitherTemplateNorEditorOpensNothing) {
  vrk_CUtilPtr<vrk_CGuiInterfNode> Node = MakeBound("");
  // Drops whatever making the node reported, so the one message counted below comes from the open
  // command.
  Env.Msgs.Clear();
  Node->DepMenuCmd(vrk_GuiInterfCmdOpen);
  EXPECT_TRUE(Env.Launches.empty());
  EXPECT_TRUE(vrk_TestEditors().empty());
  EXPECT_EQ(Reported("comp/comp_suppl.unknown_ident"), 1) << Env.Msgs.Dump();
}

TEST_F(StdNodeEditFile, UnknownParametersAreReported) {
  // The node is not kept, as the report is made while its parameters are read. Only launch_templ
  // is unknown; editor_ident is accepted, hence one message.
  MakeNode("node_editfile", "editor_ident = \"ilk_editor\"\nlaunch_templ = \"x\"\n");
  auto Unknown = Env.Msgs.WithCode("util/snk/util_snkextract.unknown_key");
  ASSERT_EQ(Unknown.size(), 1u) << Env.Msgs.Dump();
  EXPECT_NE(Unknown[0].Filled.find("launch_templ"), std::string::npos);
}

}  // namespace
