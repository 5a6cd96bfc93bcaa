// Undo and redo of what the person did to a chunk file's content: the list
// commands (new, paste, cut, delete, rename) and edits applied in an
// element's editor, on a real file with a real list root and real
// edit-chunk elements.
#include <gtest/gtest.h>
#include <wx/treectrl.h>

#include <functional>

#include "gui/interf/gui_interf_cmd.h"
#include "stdnode_fixture.h"
#include "support/support_node.h"
#include "util/snk/util_snkchunk.h"
#include "util/snk/util_snkformat.h"

namespace {

constexpr const char *Config = R"(list_elems {
    ilk_ident = "ilk_list"
    ilk_param {
    }
}
)";
constexpr const char *FileParams = R"(child_ident = "node_listchunk"
child_param {
  array_field_path = "items"
  list_ilk = "list_elems"
}
)";
constexpr const char *Level = R"(%snk 1
items {
    kind = "stone"
    name = "first"
    size = 1
} {
    kind = "stone"
    name = "second"
    size = 2
} {
    kind = "stone"
    name = "third"
    size = 3
}
)";

class StdNodeUndo : public StdNodeTest {
 protected:
  void SetUp() override {
    StdNodeTest::SetUp();
    Env.LoadConfig(Config);
    ListIlk = vrk_TestNewIlk("ilk_list", "List");
    Stone = ListIlk->AddSub("stone", "Stone");
    Stone->NodeIdent = "node_editchunk";
    Stone->NodeParam = "editor_ident = \"ilk_editor\"\neditor_param {\n}\n";
    Stone->NewChunk = "kind = \"stone\"\nname = \"new\"\nsize = 0\n";
    Kinds->Offer("ilk_list", ListIlk);
    EditorIlk = vrk_TestNewIlk("ilk_editor", "Editor");
    EditorIlk->MakesEditor = true;
    Kinds->Offer("ilk_editor", EditorIlk);
    Own.Ilk = vrk_TestNewIlk("ilk_snk", "Chunk file");
    Dir.WriteFile("a.lvl", Level);
    File = MakeNode("node_snkfile", FileParams);
    Item = Bind(File.Get(), &Own);
    File->DepSetPath(Dir / "a.lvl");
    File->DepMenuCmd(vrk_GuiInterfCmdRead);
  }

  // An element's node; the commands of its menu go through it to the list.
  vrk_CGuiInterfNode *Elem(int Idx) {
    return vrk_CGuiInterfNode::NodeOfTreeItemId(Tree, Tree->TreeGetChildAt(Item, Idx));
  }
  void Undo() { File->DepMenuCmd(vrk_GuiInterfCmdUndo); }
  void Redo() { File->DepMenuCmd(vrk_GuiInterfCmdRedo); }
  bool Modified() {
    return dynamic_cast<vrk_CGuiInterfOwn *>(File.Get())
        ->OwnGetDepLabel(nullptr, /*WithDesc=*/false, /*WithMarks=*/true)
        .Std()
        .ends_with(" *");
  }
  // Opens the element's editor and applies a new size there, as the chunk
  // editor does: it asks, writes into the chunk in place, then reports.
  vrk_CTestEditor *ApplySize(int Idx, int Size) {
    Elem(Idx)->DepMenuCmd(vrk_GuiInterfCmdEdit);
    vrk_CTestEditor *Ed = vrk_TestEditors().back().get();
    vrk_CGuiInterfOwn *EdOwn = Ed->Own.Get();
    EXPECT_TRUE(EdOwn->OwnWantModify(Ed));
    Ed->Chunk->FindField("size")->SetIntAt(0, Size);
    EdOwn->OwnModified(Ed);
    EdOwn->OwnMakeDirty(Ed);
    return Ed;
  }
  vrk_CUtilPtr<vrk_CTestIlk> ListIlk, EditorIlk;
  vrk_CTestIlk *Stone = nullptr;
  vrk_CTestOwn Own;
  vrk_CUtilPtr<vrk_CGuiInterfNode> File;
  wxTreeItemId Item;
};

TEST_F(StdNodeUndo, ListCommandsAreTakenBackAndDoneAgainInOrder) {
  Env.EnvClipboardClear();
  Elem(0)->DepMenuCmd(vrk_GuiInterfCmdListCut);         // second third
  Elem(1)->DepMenuCmd(vrk_GuiInterfCmdListPasteAfter);  // second third first
  Elem(0)->DepMenuCmd(vrk_GuiInterfCmdDelete);          // third first
  Elem(0)->DepMenuCmd(vrk_GuiInterfCmdNewAboveFirst);   // new third first
  User.AnswerTextOk("renamed");
  Elem(2)->DepMenuCmd(vrk_GuiInterfCmdRename);  // new third renamed
  ASSERT_EQ(ChildLabels(Item), (std::vector<std::string>{"new", "third", "renamed"}));
  EXPECT_EQ(Env.Msgs.Reports.size(), 0u) << Env.Msgs.Dump();

  const char *Back[] = {"new third first", "third first", "second third first", "second third", "first second third"};
  for (const char *Want : Back) {
    Undo();
    std::string Got;
    for (const std::string &L : ChildLabels(Item)) Got += (Got.empty() ? "" : " ") + L;
    EXPECT_EQ(Got, Want);
  }
  Undo();  // nothing left: nothing happens
  EXPECT_EQ(ChildLabels(Item), (std::vector<std::string>{"first", "second", "third"}));
  for (int I = 0; I < 5; ++I) Redo();
  EXPECT_EQ(ChildLabels(Item), (std::vector<std::string>{"new", "third", "renamed"}));
  EXPECT_TRUE(Modified());
  // What is saved is what the tree shows.
  EXPECT_TRUE(File->DepSaveDirty());
  std::string Saved = Dir.ReadFile("a.lvl");
  EXPECT_NE(Saved.find("name = \"renamed\""), std::string::npos) << Saved;
  EXPECT_EQ(Saved.find("name = \"first\""), std::string::npos) << Saved;
}

TEST_F(StdNodeUndo, AnEditAppliedInAnElementsEditorIsTakenBack) {
  ApplySize(1, 20);
  EXPECT_NE(Dir.ReadFile("a.lvl").find("size = 2"), std::string::npos);
  Undo();
  ASSERT_TRUE(File->DepSaveDirty());
  std::string Saved = Dir.ReadFile("a.lvl");
  EXPECT_NE(Saved.find("size = 2\n"), std::string::npos) << Saved;
  EXPECT_EQ(Saved.find("size = 20"), std::string::npos) << Saved;
  Redo();
  ASSERT_TRUE(File->DepSaveDirty());
  EXPECT_NE(Dir.ReadFile("a.lvl").find("size = 20"), std::string::npos);
}

TEST_F(StdNodeUndo, UnappliedEditsAreAskedForFirstAndARefusalUndoesNothing) {
  Elem(2)->DepMenuCmd(vrk_GuiInterfCmdDelete);
  vrk_CTestEditor *Ed = ApplySize(0, 10);
  // Typed but not applied, and the person keeps it.
  Ed->WantLeave = false;
  Undo();
  EXPECT_GE(Ed->CountCalls("DepWantLeave"), 1);
  ASSERT_TRUE(File->DepSaveDirty());
  EXPECT_NE(Dir.ReadFile("a.lvl").find("size = 10"), std::string::npos);
  Ed->WantLeave = true;
  Undo();
  Undo();
  EXPECT_EQ(ChildLabels(Item), (std::vector<std::string>{"first", "second", "third"}));
}

TEST_F(StdNodeUndo, TheContentReadAgainHasNoHistory) {
  Elem(0)->DepMenuCmd(vrk_GuiInterfCmdDelete);
  ASSERT_TRUE(File->DepSaveDirty());
  // Another program writes the file; the clean content is read again.
  Dir.WriteFile("a.lvl", Level);
  File->DepExtChanged(Dir / "a.lvl");
  ASSERT_EQ(ChildLabels(Item), (std::vector<std::string>{"first", "second", "third"}));
  Undo();
  EXPECT_EQ(ChildLabels(Item), (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_FALSE(Modified());
}

// The rename's question runs the event loop: a file closed meanwhile is left
// alone, neither renamed nor marked modified.
TEST_F(StdNodeUndo, ARenameWhoseFileClosesWhileAskedChangesNothing) {
  vrk_CUtilPtr<vrk_CGuiInterfNode> First(Elem(0));
  User.WhileNextDlgIsOpen([this] { File->DepMenuCmd(vrk_GuiInterfCmdClose); });
  User.AnswerTextOk("renamed");
  First->DepMenuCmd(vrk_GuiInterfCmdRename);
  EXPECT_FALSE(File->DepIsDirty());
  EXPECT_EQ(Dir.ReadFile("a.lvl"), Level);
  File->DepMenuCmd(vrk_GuiInterfCmdRead);
  EXPECT_EQ(ChildLabels(Item), (std::vector<std::string>{"first", "second", "third"}));
}

TEST_F(StdNodeUndo, TheFilesMenuOffersWhatCanBeTakenBackOrDoneAgain) {
  auto Texts = [this] {
    File->DepCtxMenu(wxPoint(0, 0));
    std::vector<std::string> Out;
    for (const vrk_CTestMenuEntry &E : LastMenu())
      if (E.Id == vrk_GuiInterfCmdUndo || E.Id == vrk_GuiInterfCmdRedo) Out.push_back(E.Text);
    return Out;
  };
  User.ChooseNone();
  EXPECT_TRUE(Texts().empty());
  Elem(0)->DepMenuCmd(vrk_GuiInterfCmdDelete);
  User.ChooseNone();
  EXPECT_EQ(Texts(), std::vector<std::string>{"menu_undo step_delete"});
  Undo();
  User.ChooseNone();
  EXPECT_EQ(Texts(), std::vector<std::string>{"menu_redo step_delete"});
}

// Taken back to what the file holds, the file has nothing left to save and
// shows no mark; anything else the history does not know keeps the mark.
TEST_F(StdNodeUndo, BackAtTheSavedContentTheFileShowsNoUnsavedMark) {
  constexpr int ToBinary = vrk_GuiInterfCmdFormatFirst + int{vrk_UtilSnkFormatBinary};
  struct Case {
    const char *Name;
    std::function<void()> Before;  // between the first change and its undo
    bool ModifiedAfterUndo;
  } Cases[] = {
      {"nothing else", [] {}, false},
      {"a save of the change", [this] { ASSERT_TRUE(File->DepSaveDirty()); }, true},
      {"another format chosen", [this] { File->DepMenuCmd(ToBinary); }, true},
      {"another program's version on disk", [this] { Dir.WriteFile("a.lvl", "%snk 1\nitems {\n}\n"); }, true},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    Dir.WriteFile("a.lvl", Level);
    File->DepExtChanged(Dir / "a.lvl");
    File->DepMenuCmd(vrk_GuiInterfCmdClose);
    File->DepMenuCmd(vrk_GuiInterfCmdRead);
    ASSERT_FALSE(Modified());
    Elem(0)->DepMenuCmd(vrk_GuiInterfCmdDelete);
    ASSERT_TRUE(Modified());
    C.Before();
    Undo();
    EXPECT_EQ(ChildLabels(Item), (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(Modified(), C.ModifiedAfterUndo);
    EXPECT_EQ(File->DepIsDirty(), C.ModifiedAfterUndo);
    File->DepResetDirty();
  }
}

TEST_F(StdNodeUndo, TheSavedContentIsFoundAgainByUndoAndRedoAlike) {
  ApplySize(1, 20);
  ASSERT_TRUE(File->DepSaveDirty());
  Elem(0)->DepMenuCmd(vrk_GuiInterfCmdDelete);
  Undo();
  EXPECT_FALSE(Modified()) << "back at the save";
  Undo();
  EXPECT_TRUE(Modified()) << "before the save";
  Redo();
  EXPECT_FALSE(Modified());
  // Steps made after undoing past the save lead elsewhere: as many steps
  // done as at the save is not the saved content.
  Undo();
  Elem(2)->DepMenuCmd(vrk_GuiInterfCmdDelete);
  EXPECT_TRUE(Modified());
  Elem(0)->DepMenuCmd(vrk_GuiInterfCmdDelete);
  Undo();
  EXPECT_TRUE(Modified());
}

}  // namespace

// Names long enough to stand in the text the file was read from, not in
// the element itself; what the clipboard and the history hold of the file
// keeps them through saves, undo, and the close of the file.
TEST_F(StdNodeUndo, LongNamesStayWithTheElementsThroughSavesUndoAndTheClose) {
  const std::string Names[] = {"the first element, with a long name", "the second element, with a long name",
                               "the third element, with a long name"};
  std::string Text = "%snk 1\nitems {\n";
  for (int I = 0; I < 3; ++I)
    Text += std::string(I == 0 ? "" : "} {\n") + "    kind = \"stone\"\n    name = \"" + Names[I] + "\"\n";
  Dir.WriteFile("a.lvl", Text + "}\n");
  File->DepExtChanged(Dir / "a.lvl");
  File->DepMenuCmd(vrk_GuiInterfCmdClose);
  File->DepMenuCmd(vrk_GuiInterfCmdRead);
  ASSERT_EQ(ChildLabels(Item), (std::vector<std::string>{Names[0], Names[1], Names[2]}));
  Env.EnvClipboardClear();
  Elem(0)->DepMenuCmd(vrk_GuiInterfCmdListCut);
  ASSERT_TRUE(File->DepSaveDirty());
  Elem(1)->DepMenuCmd(vrk_GuiInterfCmdListPasteAfter);
  ASSERT_TRUE(File->DepSaveDirty());
  Elem(0)->DepMenuCmd(vrk_GuiInterfCmdDelete);
  ASSERT_TRUE(File->DepSaveDirty());
  EXPECT_EQ(ChildLabels(Item), (std::vector<std::string>{Names[2], Names[0]}));
  Undo();
  Undo();
  Undo();
  EXPECT_EQ(ChildLabels(Item), (std::vector<std::string>{Names[0], Names[1], Names[2]}));
  ASSERT_TRUE(File->DepSaveDirty());
  EXPECT_EQ(Dir.ReadFile("a.lvl"), Text + "}\n");
  Redo();
  EXPECT_EQ(ChildLabels(Item), (std::vector<std::string>{Names[1], Names[2]}));
  // The file goes; the clipboard still holds the element cut from it.
  File->DepResetDirty();
  File->DepMenuCmd(vrk_GuiInterfCmdClose);
  File->DepMenuCmd(vrk_GuiInterfCmdRead);
  Elem(2)->DepMenuCmd(vrk_GuiInterfCmdListPasteAfter);
  EXPECT_EQ(ChildLabels(Item), (std::vector<std::string>{Names[0], Names[1], Names[2], Names[0]}));
  ASSERT_TRUE(File->DepSaveDirty());
  const std::string Saved = Dir.ReadFile("a.lvl");
  const std::string First = "name = \"" + Names[0] + "\"";
  EXPECT_NE(Saved.find(First), Saved.rfind(First)) << Saved;
}
