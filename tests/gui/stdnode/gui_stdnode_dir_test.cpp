// The directory node on real folders, in the real tree, with the scripted user.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/treectrl.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

#include "gui/interf/gui_interf_cmd.h"
#include "gui/util/gui_util_busy.h"
#include "stdnode_fixture.h"
#include "support/support_fileio.h"
#include "support/support_progress.h"
#include "support/support_trash.h"
#include "util/launch/util_launch.h"

namespace {

// Open chooses one of these patterns by its key. The bracket in pat_bad is not closed, which makes
// it the malformed one.
constexpr const char *Config = R"(pat_all = "*"
pat_txt = "*.txt"
pat_bad = "[abc"
)";
// The code of the report a directory gives when it reads its folder; Refreshed() turns these
// reports into a list of the folders read.
constexpr const char *EnumDir = "gui/stdnode/gui_stdnode_dir.enumdir";

// Builds a table of two recording kinds, text at index 0 and edit at index 1, and opens a
// directory node on Dir with it. The indices matter: commands such as vrk_GuiInterfCmdNewFileFirst
// plus an index pick a kind by its place in the table. The kinds count the calls made to them, so
// tests can check what the directory did as well as what it shows.
class StdNodeDir : public StdNodeTest {
 protected:
  void SetUp() override {
    StdNodeTest::SetUp();
    Env.LoadConfig(Config);
    Table = vrk_TestNewIlk<vrk_CTestRecIlk>("table", "");
    Text = Table->AddSub<vrk_CTestRecIlk>("text", "Text file");
    ShapeText(*Text);
    Edit = Table->AddSub<vrk_CTestRecIlk>("edit", "Edited file");
    Edit->FilePat = "*.ed";
    Edit->NodeIdent = "node_editfile";
    // Nodes of this kind open an editor through "ilk_editor", offered below; that is what puts
    // entries into vrk_TestEditors().
    Edit->NodeParam = "editor_ident = \"ilk_editor\"\n";
    Edit->DefaultFileName = "page.ed";
    Edit->IconName = "icon_edit";
    EditorIlk = vrk_TestNewIlk("ilk_editor", "Editor");
    EditorIlk->MakesEditor = true;
    Kinds->Offer("ilk_table", Table);
    Kinds->Offer("ilk_editor", EditorIlk);
  }

  // The text kind's answers, whichever class it is.
  static void ShapeText(vrk_CTestIlk &Kind) {
    // Shared with StdNodeDirRefusing, whose replacement kind has to look the same to the
    // directory.
    Kind.FilePat = "*.txt";
    Kind.NodeIdent = "node_file";
    Kind.IconName = "icon_text";
    Kind.DefaultFileName = "notes.txt";
  }

  // The top directory node on Dir, bound under the root and read.
  vrk_CGuiInterfNode *Open(const std::string &Pat = "pat_all", bool Read = true) {
    // Top and TopItem are overwritten here, so a test that opens several times destroys the
    // previous item first. With Read false the node is bound and has its path, but its folder has
    // not been listed.
    Top = MakeNode("node_dir", "file_pat_ident = \"" + Pat +
                                   "\"\nicon = \"icon_dir\"\nilk_ident = \"ilk_table\"\nilk_param {\n    x = 1\n}\n");
    TopItem = Bind(Top.Get());
    Top->DepSetPath(Dir.Get());
    if (Read) Top->DepMenuCmd(vrk_GuiInterfCmdRead);
    return Top.Get();
  }
  wxTreeItemId Child(const wxTreeItemId &Parent, const std::string &Name) {
    // Compares labels as shown, not names on disk; the two differ for names that are not UTF-8.
    // With no match the returned id is not Ok.
    for (wxTreeItemId C = Tree->TreeGetFirstChild(Parent); C.IsOk(); C = Tree->TreeGetNextSibling(C))
      if (Label(C) == Name) return C;
    return wxTreeItemId();
  }
  vrk_CGuiInterfNode *NodeOf(const wxTreeItemId &Item) { return vrk_CGuiInterfNode::NodeOfTreeItemId(Tree, Item); }
  // Looks among the direct children of the top item; deeper ones are reached with Child and the
  // overload above. The result is null for an item without a node.
  vrk_CGuiInterfNode *NodeOf(const std::string &Name) { return NodeOf(Child(TopItem, Name)); }
  // Commands on a child, such as rename or delete, are given to its owner, and the top node is
  // that owner through this second interface.
  vrk_CGuiInterfOwn *TopOwn() { return dynamic_cast<vrk_CGuiInterfOwn *>(Top.Get()); }
  // Opens the editor of an edit-file child and makes it refuse to close.
  vrk_CTestEditor *Refusing(const std::string &Name) {
    NodeOf(Name)->DepMenuCmd(vrk_GuiInterfCmdOpen);
    // The editor opened last stands at the back, so this holds as long as the command above really
    // opened a new one. The pointer is borrowed from the list.
    vrk_CTestEditor *Ed = vrk_TestEditors().back().get();
    Ed->WantClose = false;
    return Ed;
  }
  std::vector<std::string> Refreshed() {
    std::vector<std::string> Paths;
    // Reports pile up in Env.Msgs, so the result covers the readings since the last Clear, in the
    // order they took place. Tests that count readings clear first.
    for (const vrk_TestReport &R : Env.Msgs.WithCode(EnumDir)) Paths.push_back(R.Infos.at(1));
    return Paths;
  }

  vrk_CUtilPtr<vrk_CTestRecIlk> Table;
  vrk_CUtilPtr<vrk_CTestIlk> EditorIlk;
  // Borrowed pointers into Table's sub-kinds. Whoever replaces an entry of SubIlks has to set the
  // matching pointer again.
  vrk_CTestRecIlk *Text = nullptr, *Edit = nullptr;
  vrk_CUtilPtr<vrk_CGuiInterfNode> Top;
  wxTreeItemId TopItem;
};

TEST_F(StdNodeDir, BindingShowsAnExpandButtonAndReadsNothing) {
  Dir.WriteFile("a.txt", "");
  Open("pat_all", false);
  // The button is there although the child count below is 0: children are made when the folder is
  // read, not when it is bound.
  EXPECT_TRUE(Ctrl->ItemHasChildren(TopItem));
  EXPECT_FALSE(Ctrl->IsExpanded(TopItem));
  EXPECT_GE(IconIdx(TopItem), 0);
  EXPECT_EQ(Label(TopItem), std::filesystem::path(Dir.Get()).filename().string());
  EXPECT_EQ(Tree->TreeGetChildCnt(TopItem), 0);
  EXPECT_TRUE(Refreshed().empty());
  EXPECT_TRUE(Env.WatchedDirs.empty()) << "not shown, not watched";
}

TEST_F(StdNodeDir, RefreshListsMatchingEntriesInNameOrderWithTheirKinds) {
  for (const char *F : {"b.txt", "a.ed", "c.bin", "B.txt"}) Dir.WriteFile(F, "");
  Dir.MakeDir("sub");
  Open();
  // The order is by byte value and folders are not grouped apart: "B" (0x42) comes before "a"
  // (0x61), so B.txt leads and sub ends up last by its name alone.
  EXPECT_EQ(ChildLabels(TopItem), (std::vector<std::string>{"B.txt", "a.ed", "b.txt", "c.bin", "sub"}));
  EXPECT_EQ(Refreshed(), std::vector<std::string>{Dir.Get()});
  auto *Own = TopOwn();
  EXPECT_EQ(Own->OwnGetDepIlk(NodeOf("b.txt")), Text);
  EXPECT_EQ(Own->OwnGetDepIlk(NodeOf("a.ed")), Edit);
  EXPECT_EQ(NodeOf("c.bin"), nullptr) << "no kind takes it: an item without a node";
  ASSERT_NE(NodeOf("sub"), nullptr);
  // A folder has a node but no kind, so null here does not mean that the child is unknown.
  EXPECT_EQ(Own->OwnGetDepIlk(NodeOf("sub")), nullptr);
  EXPECT_TRUE(Ctrl->ItemHasChildren(Child(TopItem, "sub")));
  EXPECT_EQ(Tree->TreeGetChildCnt(Child(TopItem, "sub")), 0) << "subdirectories are read when refreshed themselves";
  EXPECT_EQ(Env.WatchedDirs, std::set<std::string>{Dir.Get()}) << "a folder read is shown: the host watches it";
}

TEST_F(StdNodeDir, ADependentThatIsNoChildHasNoKind) {
  Dir.WriteFile("b.txt", "");
  Open();
  // An editor is a dependent too, but this one was not bound under the directory, so the owner has
  // to search its children and find nothing.
  vrk_CTestEditor Stranger;
  EXPECT_EQ(TopOwn()->OwnGetDepIlk(&Stranger), nullptr);
}

TEST_F(StdNodeDir, AnUnchangedRefreshCreatesAndRemovesNothing) {
  for (const char *F : {"a.txt", "b.ed"}) Dir.WriteFile(F, "");
  Open();
  vrk_CGuiInterfNode *A = NodeOf("a.txt"), *B = NodeOf("b.ed");
  B->DepMenuCmd(vrk_GuiInterfCmdOpen);  // an open editor is state a refresh must keep
  // The counter backs up the pointer comparison below: a node made anew could land at the address
  // of the old one.
  int Made = Text->CreateNodeCalls + Edit->CreateNodeCalls;
  Top->DepMenuCmd(vrk_GuiInterfCmdRead);
  EXPECT_EQ(NodeOf("a.txt"), A);
  EXPECT_EQ(NodeOf("b.ed"), B);
  EXPECT_EQ(Text->CreateNodeCalls + Edit->CreateNodeCalls, Made);
  EXPECT_EQ(vrk_TestEditors().back()->CountCalls("DepWantClose"), 0);
}

TEST_F(StdNodeDir, NewEntriesLandInNameOrderAndGoneOnesLeave) {
  Dir.WriteFile("m.txt", "");
  Open();
  // The new names fall on both sides of m.txt, which goes in the same refresh, so insertions and a
  // removal have to be merged in one pass over the names.
  for (const char *F : {"z.txt", "a.txt", "n.txt"}) Dir.WriteFile(F, "");
  std::filesystem::remove(Dir / "m.txt");
  Top->DepMenuCmd(vrk_GuiInterfCmdRead);
  EXPECT_EQ(ChildLabels(TopItem), (std::vector<std::string>{"a.txt", "n.txt", "z.txt"}));
}

TEST_F(StdNodeDir, LeftOverChildrenGoInAscendingOrderUntilOneRefusesToClose) {
  for (const char *F : {"x1.ed", "x2.ed", "x3.ed", "y.txt"}) Dir.WriteFile(F, "");
  Open();
  Refusing("x2.ed");
  for (const char *F : {"x1.ed", "x2.ed", "x3.ed"}) std::filesystem::remove(Dir / F);
  Top->DepMenuCmd(vrk_GuiInterfCmdRead);
  // x1.ed closes and goes. x2.ed refuses, and the removal ends there, so x3.ed keeps its item
  // although its file is gone too.
  EXPECT_EQ(ChildLabels(TopItem), (std::vector<std::string>{"x2.ed", "x3.ed", "y.txt"}));
}

TEST_F(StdNodeDir, ThePatternHidesFilesAndSubdirectoriesAlike) {
  Dir.WriteFile("a.txt", "");
  Dir.WriteFile("b.ed", "");
  Dir.MakeDir("data");
  Dir.WriteFile("data/c.txt", "");
  Open("pat_txt");
  // "data" does not match "*.txt" as a name, so the folder is hidden, and with it the c.txt inside
  // that would have matched.
  EXPECT_EQ(ChildLabels(TopItem), std::vector<std::string>{"a.txt"});
}

TEST_F(StdNodeDir, AMalformedPatternIsReportedOnceAndShowsNothing) {
  for (const char *F : {"a.txt", "b.txt", "c.txt"}) Dir.WriteFile(F, "");
  Open("pat_bad");
  EXPECT_TRUE(ChildLabels(TopItem).empty());
  // Three files are matched against the pattern, yet the count is one: the error belongs to the
  // pattern and not to the entry.
  EXPECT_EQ(Env.Msgs.CountKind(vrk_CUtilMsg::KindError), 1) << Env.Msgs.Dump();
}

// A changed entry is looked at alone, in its expanded folder: the folder is
// not read again; the folder itself changed is read again. The fixture:
// a/b/f.txt with both folders read and expanded.
class StdNodeDirExpanded : public StdNodeDir {
 protected:
  // Works from the top down, because the item of a folder exists only once its parent has been
  // read. Expanding matters as much as reading, since a collapsed folder does not take changes.
  // The messages are cleared last, so that Refreshed() shows just the readings a test causes.
  void SetUp() override {
    StdNodeDir::SetUp();
    Dir.MakeDir("a/b");
    Dir.WriteFile("a/b/f.txt", "");
    Open();
    Ctrl->Expand(TopItem);
    A = Child(TopItem, "a");
    NodeOf(A)->DepMenuCmd(vrk_GuiInterfCmdRead);
    Ctrl->Expand(A);
    B = Child(A, "b");
    NodeOf(B)->DepMenuCmd(vrk_GuiInterfCmdRead);
    Ctrl->Expand(B);
    Env.Msgs.Clear();
  }
  wxTreeItemId A, B;
};

TEST_F(StdNodeDir, ExtChangedInACollapsedFolderReadsNothing) {
  Dir.MakeDir("a/b");
  Dir.WriteFile("a/b/f.txt", "");
  // The folder has been read but not expanded, and reading alone is not enough for it to take a
  // change.
  Open();
  Env.Msgs.Clear();
  EXPECT_FALSE(Top->DepExtChanged(Dir / "new.txt")) << "not even for a file right inside it";
  EXPECT_TRUE(Refreshed().empty());
}

TEST_F(StdNodeDirExpanded, ExtChangedAddsANewEntryWithoutReadingTheFolder) {
  Dir.WriteFile("a/b/g.txt", "");
  // The top node is told a path two folders down; the change has to travel through a and b to
  // reach the folder it is in.
  EXPECT_TRUE(Top->DepExtChanged(Dir / "a/b/g.txt"));
  EXPECT_TRUE(Refreshed().empty());
  EXPECT_EQ(ChildLabels(B), (std::vector<std::string>{"f.txt", "g.txt"}));
}

TEST_F(StdNodeDirExpanded, ExtChangedRemovesAGoneEntryAndTheOthersKeepTheirNodes) {
  Dir.WriteFile("a/b/g.txt", "");
  ASSERT_TRUE(Top->DepExtChanged(Dir / "a/b/g.txt"));
  // Remembered before the removal, to show that its neighbour is not rebuilt when g.txt goes.
  vrk_CGuiInterfNode *F = NodeOf(Child(B, "f.txt"));
  std::filesystem::remove(Dir / "a/b/g.txt");
  EXPECT_TRUE(Top->DepExtChanged(Dir / "a/b/g.txt"));
  EXPECT_EQ(ChildLabels(B), std::vector<std::string>{"f.txt"});
  EXPECT_EQ(NodeOf(Child(B, "f.txt")), F) << "the other entries keep their nodes";
  EXPECT_TRUE(Refreshed().empty());
}

TEST_F(StdNodeDirExpanded, ExtChangedMakesAFileThatBecameAFolderANewChildAFolder) {
  std::filesystem::remove(Dir / "a/b/f.txt");
  // The name stays and the sort of entry changes, so finding an item of that name is not enough
  // for the directory. The expand button checked below is the sign of the new folder node.
  Dir.MakeDir("a/b/f.txt");
  EXPECT_TRUE(Top->DepExtChanged(Dir / "a/b/f.txt"));
  EXPECT_TRUE(Ctrl->ItemHasChildren(Child(B, "f.txt")));
  EXPECT_TRUE(Refreshed().empty());
}

TEST_F(StdNodeDirExpanded, ExtChangedOnTheFolderItselfReadsItAgain) {
  EXPECT_TRUE(Top->DepExtChanged(Dir / "a/b"));
  // The folder named by the path is read, and neither its parents a and Dir nor anything else.
  EXPECT_EQ(Refreshed(), std::vector<std::string>{Dir / "a/b"});
}

TEST_F(StdNodeDirExpanded, ExtChangedOutsideTheFolderReadsNothing) {
  // Another folder that merely begins like this one passes the test, reads nothing.
  EXPECT_TRUE(Top->DepExtChanged(Dir.Get() + "x/f.txt"));
  EXPECT_TRUE(Refreshed().empty());
  EXPECT_FALSE(Top->DepExtChanged("/elsewhere/f.txt"));
}

TEST_F(StdNodeDir, SetPathPassesNewPathsDownCountingItemsWithoutNodes) {
  Dir.MakeDir("d");
  for (const char *F : {"d/a.bin", "d/b.txt"}) Dir.WriteFile(F, "");
  Open();
  wxTreeItemId D = Child(TopItem, "d");
  NodeOf(D)->DepMenuCmd(vrk_GuiInterfCmdRead);
  // a.bin has an item but no node, so b.txt is the second item and the first node. New paths must
  // be matched by item position; counting nodes alone would give b.txt the path of a.bin.
  ASSERT_EQ(ChildLabels(D), (std::vector<std::string>{"a.bin", "b.txt"}));
  std::filesystem::rename(Dir.Get(), Dir.Get() + "_moved");
  Top->DepSetPath(Dir.Get() + "_moved");
  vrk_CGuiInterfNode *B = NodeOf(Child(D, "b.txt"));
  Ctrl->UnselectAll();
  EXPECT_TRUE(B->DepShowCtxInfo(Dir.Get() + "_moved/d/b.txt:1:1")) << "the file node has its new path";
  // Moved back so that Dir names an existing folder again when the test ends.
  std::filesystem::rename(Dir.Get() + "_moved", Dir.Get());
}

TEST_F(StdNodeDir, MenuRefreshReadsTheWholeTreeCommandTenOnlyTheDirectory) {
  Dir.MakeDir("a/b");
  Dir.WriteFile("a/b/f.txt", "");
  Open();
  Top->DepMenuCmd(vrk_GuiInterfCmdRead);
  // Reading stays within one folder: a has an item, but its own children are not listed yet.
  EXPECT_EQ(Tree->TreeGetChildCnt(Child(TopItem, "a")), 0);
  Env.Msgs.Clear();
  Top->DepMenuCmd(vrk_GuiInterfCmdRefresh);
  // Parents come before their children, as a folder's items must exist before the walk can go down
  // into them.
  EXPECT_EQ(Refreshed(), (std::vector<std::string>{Dir.Get(), Dir / "a", Dir / "a/b"}));
  EXPECT_EQ(ChildLabels(Child(Child(TopItem, "a"), "b")), std::vector<std::string>{"f.txt"});
}

TEST_F(StdNodeDir, TargetCommandsReportTheirProgressAndCounts) {
  Dir.MakeDir("sub");
  for (const char *F : {"a.txt", "hidden.bin", "sub/b.txt"}) Dir.WriteFile(F, "");
  Open("pat_txt");
  Env.Msgs.Clear();
  Top->DepMenuCmd(vrk_GuiInterfCmdClear);  // clear: the hidden file and the subfolder's count too
  std::vector<std::string> Codes, Filled;
  // The reports are gathered first, so that codes and texts can each be compared as a sequence,
  // order included.
  for (const vrk_TestReport &R : Env.Msgs.Reports) {
    Codes.push_back(R.Code);
    Filled.push_back(R.Filled);
    EXPECT_EQ(R.Kind, vrk_CUtilMsg::KindProgress);
    EXPECT_EQ(R.Infos.at(0), "");
  }
  // Three reports of the enumeration, then one for each of the three files, counted past the
  // pattern "*.txt" that shows a.txt alone.
  EXPECT_EQ(Codes, (std::vector<std::string>{"tool/targets/tool_targets.dir_rec", "tool/targets/tool_targets.file_cnt",
                                             "tool/targets/tool_targets.target_cnt",
                                             "gui/stdnode/gui_stdnode_dir.deleting_target_file",
                                             "gui/stdnode/gui_stdnode_dir.deleting_target_file",
                                             "gui/stdnode/gui_stdnode_dir.deleting_target_file"}));
  EXPECT_EQ(Filled[0], "Enumerating directory \"" + Dir.Get() + "\" recursively...");
  EXPECT_EQ(Filled[1], "3 files found.");
  EXPECT_EQ(Filled[2], "3 targets found.");
  // The slash binds tighter than the plus signs, so Dir and the file name are joined into a path
  // before the text is put around it.
  EXPECT_EQ(Filled[3], "Deleting target file \"" + Dir / "a.txt.target" + "\".");
  EXPECT_EQ(Env.Msgs.CountKind(vrk_CUtilMsg::KindError), 0) << "targets never made are no error";
}

// A child file's commands work on that file alone, without messages of their own.
class StdNodeDirTargets : public StdNodeDir {
 protected:
  // The same layout as in the folder's own test: a shown file, a hidden one and one in a
  // subfolder, so that a command reaching beyond its child would be noticed.
  void SetUp() override {
    StdNodeDir::SetUp();
    Dir.MakeDir("sub");
    for (const char *F : {"a.txt", "hidden.bin", "sub/b.txt"}) Dir.WriteFile(F, "");
    Open("pat_txt");
    Env.Msgs.Clear();
  }
};

TEST_F(StdNodeDirTargets, AChildsClearDeletesItsTarget) {
  // Made by hand, so that the deletion has something to remove and the absence checked below
  // proves it.
  Dir.WriteFile("a.txt.target", "made");
  TopOwn()->OwnDepMenuCmd(NodeOf("a.txt"), vrk_GuiInterfCmdClear);
  EXPECT_FALSE(std::filesystem::exists(Dir / "a.txt.target"));
  EXPECT_EQ(Env.Msgs.CountKind(vrk_CUtilMsg::KindError), 0) << Env.Msgs.Dump();
}

TEST_F(StdNodeDirTargets, AChildsUpdateUpdatesItsTargetAlone) {
  TopOwn()->OwnDepMenuCmd(NodeOf("a.txt"), vrk_GuiInterfCmdUpdate);
  EXPECT_EQ(Env.UpdatedTargets, std::vector<std::string>{Dir / "a.txt.target"});
  // Exactly one report: the enumeration and its two counts, which a folder's command gives, do not
  // appear for a single child.
  ASSERT_EQ(Env.Msgs.Reports.size(), 1u) << Env.Msgs.Dump();
  EXPECT_EQ(Env.Msgs.Reports.at(0).Filled, "Updating target file \"" + Dir / "a.txt.target" + "\".");
}

TEST_F(StdNodeDirTargets, AChildsMakeMakesItsTargetAlone) {
  TopOwn()->OwnDepMenuCmd(NodeOf("a.txt"), vrk_GuiInterfCmdMake);
  ASSERT_FALSE(Env.Made.empty());
  // Making names the source file behind a "target:" prefix, whereas updating above names the
  // target file itself.
  EXPECT_EQ(Env.Made.back(), std::vector<std::string>{"target:" + Dir / "a.txt"});
}

TEST_F(StdNodeDir, MakeInAnEmptyDirectoryCountsZero) {
  Open();
  Env.Msgs.Clear();
  Top->DepMenuCmd(vrk_GuiInterfCmdMake);
  ASSERT_EQ(Env.Msgs.Reports.size(), 3u);
  EXPECT_EQ(Env.Msgs.Reports[1].Filled, "0 files found.");
  EXPECT_EQ(Env.Msgs.Reports[2].Filled, "0 targets found.");
  // Make is still called when nothing was found, once and with an empty list.
  ASSERT_EQ(Env.Made.size(), 1u);
  EXPECT_TRUE(Env.Made[0].empty());
}

TEST_F(StdNodeDir, OwnMenuAndTheNewFileSubmenu) {
  // Sorted by description; the id carries the kind's index; a later kind
  // with the same description wins; no description, no entry.
  vrk_CTestIlk *Zed = Table->AddSub("zed", "Another file");  // index 2
  vrk_CTestIlk *Twin = Table->AddSub("twin", "Text file");   // index 3, replaces index 0
  vrk_CTestIlk *Blank = Table->AddSub("blank", "");          // index 4
  // A null entry has to be skipped without shifting the indices after it.
  Table->SubIlks.push_back(nullptr);                         // index 5
  vrk_CTestIlk *Shy = Table->AddSub("shy", "Shy");           // index 6
  // Leaves the kind in the table but out of the submenu.
  Shy->FileCreatable = false;
  // An icon that cannot be loaded costs the entry its picture, not its place in the menu.
  Zed->IconName = "missing_icon";
  (void)Twin;
  (void)Blank;
  Open();
  User.ChooseNone();
  Top->DepCtxMenu(wxPoint(0, 0));
  // The 0 is the submenu itself, at position 5, and the ids of its entries follow. Sorted by text
  // they are "Another file" (index 2), "Edited file" (index 1) and "Text file" (index 3, the
  // twin), which gives 0x2002, 0x2001, 0x2003.
  EXPECT_EQ(Ids(LastMenu()), (std::vector<int>{27, 28, 29, 30, -1, 0, -2, 0x2002, 0x2001, 0x2003, -3, -1, 48}));
  const vrk_CTestMenuEntry *Sub = &LastMenu()[5];
  EXPECT_EQ(Sub->Text, "menu_new_file");
  EXPECT_EQ(Sub->SubEntries[0].Text, "Another file");
  EXPECT_FALSE(Sub->SubEntries[0].HasBitmap) << "its icon does not load";
  EXPECT_TRUE(Sub->SubEntries[1].HasBitmap);
}

TEST_F(StdNodeDir, NoCreatableKindMeansNoNewFileSubmenu) {
  Text->FileCreatable = false;
  Edit->FileCreatable = false;
  Open();
  User.ChooseNone();
  Top->DepCtxMenu(wxPoint(0, 0));
  // Compared with the full menu, the submenu is gone together with one of the two -1 entries
  // around it, so no doubled -1 is left behind.
  EXPECT_EQ(Ids(LastMenu()), (std::vector<int>{27, 28, 29, 30, -1, 48}));
}

TEST_F(StdNodeDir, ChildFileMenuHasTheFileCommandsAndTheEditorSubmenu) {
  Dir.WriteFile("a.txt", "");
  Edit->FileSelectable = false;
  Open();
  User.ChooseNone();
  NodeOf("a.txt")->DepCtxMenu(wxPoint(0, 0));
  // With the edit kind not selectable, the text kind at index 0 is the one left to choose, hence
  // the single 0x4000.
  EXPECT_EQ(Ids(LastMenu()), (std::vector<int>{23, 22, 35, 0, -2, 0x4000, -3, 28, 29, 30, -1, 25}));
}

TEST_F(StdNodeDir, ASubdirectoryShowsOnlyItsOwnMenu) {
  Dir.MakeDir("sub");
  Open();
  User.ChooseNone();
  NodeOf("sub")->DepCtxMenu(wxPoint(0, 0));
  // 27 is also the first id of the top directory's own menu; a file's menu starts with 23, so the
  // parent has added nothing in front.
  EXPECT_EQ(LastMenu().at(0).Id, 27);
}

TEST_F(StdNodeDir, NewFileTakesTheDefaultSuffixAndLandsInOrder) {
  Dir.WriteFile("m.txt", "");
  Open();
  struct Case {
    const char *Typed, *Expected;
  } Cases[] = {{"a", "a.txt"}, {"z.md", "z.md"}};
  for (const Case &C : Cases) {
    User.AnswerTextOk(C.Typed);
    // The first command plus 0, that is the text kind at index 0.
    Top->DepMenuCmd(vrk_GuiInterfCmdNewFileFirst);
    EXPECT_EQ(User.GetDlgs().back().Value, "notes.txt");
    EXPECT_EQ(User.GetDlgs().back().Title, "dlg_newname_title");
    EXPECT_TRUE(std::filesystem::exists(Dir / C.Expected)) << C.Expected;
  }
  EXPECT_EQ(ChildLabels(TopItem), (std::vector<std::string>{"a.txt", "m.txt", "z.md"}));
  // The name z.md does not match the kind's "*.txt", so the kind must come from the command and
  // not from a lookup by name.
  EXPECT_EQ(TopOwn()->OwnGetDepIlk(NodeOf("z.md")), Text) << "the chosen kind, whatever the suffix";
}

TEST_F(StdNodeDir, ANewFileCancelledMakesNothing) {
  Dir.WriteFile("m.txt", "");
  Open();
  User.AnswerTextCancel();
  Top->DepMenuCmd(vrk_GuiInterfCmdNewFileFirst);
  EXPECT_EQ(User.GetDlgs().size(), 1u) << "the name was asked";
  EXPECT_EQ(ChildLabels(TopItem), std::vector<std::string>{"m.txt"});
  // The label list and the disk are checked apart: an item without a file, or a file without an
  // item, would each slip past one of them.
  EXPECT_EQ(Dir.List(), std::vector<std::string>{"m.txt"});
}

TEST_F(StdNodeDir, ANewFileOfAKindThatIsNotThereMakesNothing) {
  Dir.WriteFile("m.txt", "");
  Open();
  // Index 40 lies far beyond the two kinds in the table. The check has to come before the dialog,
  // as the empty dialog list shows.
  Top->DepMenuCmd(vrk_GuiInterfCmdNewFileFirst + 40);
  EXPECT_TRUE(User.GetDlgs().empty()) << "no name is asked for a kind that is not there";
  EXPECT_EQ(ChildLabels(TopItem), std::vector<std::string>{"m.txt"});
  EXPECT_EQ(Dir.List(), std::vector<std::string>{"m.txt"});
}

// The text kind refuses to create a file.
class StdNodeDirRefusing : public StdNodeDir {
 protected:
  void SetUp() override {
    StdNodeDir::SetUp();
    vrk_CUtilPtr<vrk_CTestRefusingIlk> Refusing = vrk_TestNewIlk<vrk_CTestRefusingIlk>("text", "Text file");
    ShapeText(*Refusing);
    // The replacement takes index 0, so the first new-file command still reaches it. Text has to
    // follow, or the tests would read the counters of the kind that was replaced.
    Table->SubIlks[0] = Refusing;
    Text = Refusing.Get();
  }
};

TEST_F(StdNodeDirRefusing, ANewFileTheKindCouldNotCreateGetsNoItem) {
  Dir.WriteFile("m.txt", "");
  Open();
  User.AnswerTextOk("a");
  Top->DepMenuCmd(vrk_GuiInterfCmdNewFileFirst);
  // The kind was asked once and refused; the directory must notice this instead of adding the item
  // on trust.
  EXPECT_EQ(Text->CreatedFiles.size(), 1u);
  EXPECT_EQ(ChildLabels(TopItem), std::vector<std::string>{"m.txt"});
  EXPECT_EQ(Dir.List(), std::vector<std::string>{"m.txt"});
}

// An entry that is there (made outside, not shown yet) and that the kind
// would not replace is shown.
TEST_F(StdNodeDirRefusing, ANewFileOnAnEntryMadeOutsideShowsThatEntry) {
  Dir.WriteFile("m.txt", "");
  Open();
  Dir.WriteFile("n.txt", "made outside");
  // The typed "n" becomes "n.txt" through the default suffix and so meets the file written above.
  User.AnswerTextOk("n");
  Top->DepMenuCmd(vrk_GuiInterfCmdNewFileFirst);
  EXPECT_EQ(ChildLabels(TopItem), (std::vector<std::string>{"m.txt", "n.txt"}));
  // The content shows that the existing file was left as it was.
  EXPECT_EQ(Dir.ReadFile("n.txt"), "made outside");
}

// Names a new file or a rename is refused: each would leave the directory
// or name no entry of it.
const std::vector<std::string> &BadNames() {
  // The explicit length is needed for the last name: without it the string would end at the zero
  // byte and be plain "a", a good name.
  static const std::vector<std::string> Names = {"", ".", "..", "../x", "s/x", std::string("a\0b", 3)};
  return Names;
}

TEST_F(StdNodeDir, ANewFileNamedOutsideTheDirectoryIsRefused) {
  Dir.WriteFile("a.txt", "");
  Open();
  for (const std::string &Bad : BadNames()) {
    SCOPED_TRACE(Bad);
    // Cleared in each round, so that the count of 1 below belongs to this name.
    Env.Msgs.Clear();
    User.AnswerTextOk(Bad);
    Top->DepMenuCmd(vrk_GuiInterfCmdNewFileFirst);
    EXPECT_EQ(Reported("gui/stdnode/gui_stdnode_dir.bad_name"), 1) << Env.Msgs.Dump();
    EXPECT_EQ(ChildLabels(TopItem), std::vector<std::string>{"a.txt"});
    EXPECT_EQ(Dir.List(), std::vector<std::string>{"a.txt"});
    // The refusal comes before the kind is asked to create a file, not after a failed attempt.
    EXPECT_TRUE(Text->CreatedFiles.empty());
  }
}

TEST_F(StdNodeDir, ARenameOutsideTheDirectoryIsRefused) {
  Dir.WriteFile("a.txt", "");
  Open();
  for (const std::string &Bad : BadNames()) {
    SCOPED_TRACE(Bad);
    Env.Msgs.Clear();
    User.AnswerTextOk(Bad);
    // The child is looked up again by its label in each round, which works because a refused
    // rename leaves the label alone.
    TopOwn()->OwnDepMenuCmd(NodeOf("a.txt"), vrk_GuiInterfCmdRename);
    EXPECT_EQ(Reported("gui/stdnode/gui_stdnode_dir.bad_name"), 1) << Env.Msgs.Dump();
    EXPECT_EQ(ChildLabels(TopItem), std::vector<std::string>{"a.txt"});
    EXPECT_EQ(Dir.List(), std::vector<std::string>{"a.txt"});
  }
}

TEST_F(StdNodeDir, RenameKeepsIndexAndKindAndGivesTheNewPath) {
  for (const char *F : {"b.txt", "c.txt"}) Dir.WriteFile(F, "");
  Open();
  vrk_CGuiInterfNode *B = NodeOf("b.txt");
  User.AnswerTextOk("z");
  TopOwn()->OwnDepMenuCmd(B, vrk_GuiInterfCmdRename);
  EXPECT_EQ(User.GetDlgs().back().Value, "b.txt");
  // The renamed item stays where it was, so z.txt now stands before c.txt and the items are no
  // longer sorted.
  EXPECT_EQ(ChildLabels(TopItem), (std::vector<std::string>{"z.txt", "c.txt"}));
  EXPECT_EQ(NodeOf("z.txt"), B);
  EXPECT_EQ(TopOwn()->OwnGetDepIlk(B), Text);
  EXPECT_EQ(Dir.List(), (std::vector<std::string>{"c.txt", "z.txt"}));
  // The node takes the position only if the path is its own, so this shows that the new path has
  // reached it.
  EXPECT_TRUE(B->DepShowCtxInfo(Dir / "z.txt:1:1"));
  // The names stay findable after the order broke: a new file still lands once.
  User.AnswerTextOk("d");
  Top->DepMenuCmd(vrk_GuiInterfCmdNewFileFirst);
  // d.txt is placed ahead of z.txt, even though the smaller name c.txt comes after that.
  EXPECT_EQ(ChildLabels(TopItem), (std::vector<std::string>{"d.txt", "z.txt", "c.txt"}));
}

TEST_F(StdNodeDir, AFailedRenameKeepsTheOldNameLabelAndPath) {
  // Each file holds its own name, so the contents checked below tell whether one was written over
  // the other.
  for (const char *F : {"a.txt", "b.txt"}) Dir.WriteFile(F, std::string("content of ") + F);
  Open();
  vrk_CGuiInterfNode *A = NodeOf("a.txt");
  // The target exists. A plain POSIX rename would silently replace it, so the directory has to
  // refuse before b.txt is lost.
  User.AnswerTextOk("b.txt");
  TopOwn()->OwnDepMenuCmd(A, vrk_GuiInterfCmdRename);
  EXPECT_EQ(Env.Msgs.CountKind(vrk_CUtilMsg::KindError), 1) << Env.Msgs.Dump();
  EXPECT_EQ(ChildLabels(TopItem), (std::vector<std::string>{"a.txt", "b.txt"}));
  EXPECT_TRUE(A->DepShowCtxInfo(Dir / "a.txt:1:1"));
  EXPECT_EQ(Dir.ReadFile("b.txt"), "content of b.txt");
  EXPECT_EQ(Dir.ReadFile("a.txt"), "content of a.txt");
}

// Delete asks first and sends the file to the trash. Where there is no trash
// for it, a second question offers a permanent delete and says so; the item
// stays exactly while the file is there.
TEST_F(StdNodeDir, DeleteAsksThenTrashesOrAsksAgainForAPermanentDelete) {
  // The fixture's own wording, with the places for path and reason, so that the dialogs' full
  // texts can be compared below.
  Env.Texts["dlg_trashfile_text"] = "Move [path] to the trash?";
  Env.Texts["dlg_deletefile_text"] = "[path] cannot go to the trash ([reason]). Delete it for good?";
  // TrashRefuses makes a second question necessary, and Denied makes the permanent delete fail as
  // well. Answers holds one entry for each dialog expected. In "no trash, deleted for good" two
  // OKs remove the file while the list of trashed files stays empty.
  struct Case {
    const char *Name;
    bool TrashRefuses, Denied;
    std::vector<int> Answers;
    bool Gone, Trashed;
    int Errors;
  } Cases[] = {
      {"cancelled", false, false, {wxID_CANCEL}, false, false, 0},
      {"trashed", false, false, {wxID_OK}, true, true, 0},
      {"no trash, kept", true, false, {wxID_OK, wxID_CANCEL}, false, false, 0},
      {"no trash, deleted for good", true, false, {wxID_OK, wxID_OK}, true, false, 0},
      {"no trash, and it cannot be deleted", true, true, {wxID_OK, wxID_OK}, false, false, 1},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    Dir.WriteFile("a.txt", "a");
    Open();
    vrk_TestTrash().Refuse = C.TrashRefuses;
    vrk_TestTrash().Trashed.clear();
    vrk_CTestFileIoDenied Denied;
    if (C.Denied) Denied.Deny(Dir / "a.txt");
    // Declared after Denied and so destroyed before it: the denial is in force for this round and
    // ends while its object still exists.
    vrk_CUtilFileIoScope Scope(&Denied);
    // Messages and dialogs add up over the rounds, so the checks below work with differences from
    // these two counts.
    int ErrorsBefore = Env.Msgs.CountKind(vrk_CUtilMsg::KindError);
    std::size_t Asked = User.GetDlgs().size();
    for (int A : C.Answers) User.AnswerMsg(A);
    TopOwn()->OwnDepMenuCmd(NodeOf("a.txt"), vrk_GuiInterfCmdDelete);
    // Fatal, because the lines below index into the dialogs and would read past the end if one
    // were missing.
    ASSERT_EQ(User.GetDlgs().size(), Asked + C.Answers.size());
    EXPECT_EQ(User.GetDlgs()[Asked].Text, "Move " + Dir / "a.txt" + " to the trash?");
    EXPECT_EQ(User.GetDlgs()[Asked].Style, wxOK | wxCANCEL);
    if (C.TrashRefuses) {
      EXPECT_EQ(User.GetDlgs()[Asked + 1].Text, Dir / "a.txt" +
                                                    " cannot go to the trash (Trashing on this file system is not "
                                                    "supported). Delete it for good?");
    }
    EXPECT_EQ(Dir.List().empty(), C.Gone);
    EXPECT_EQ(ChildLabels(TopItem).empty(), C.Gone) << "the item shows the disk";
    EXPECT_EQ(vrk_TestTrash().Trashed,
              C.Trashed ? std::vector<std::string>{Dir / "a.txt"} : std::vector<std::string>{});
    EXPECT_EQ(Env.Msgs.CountKind(vrk_CUtilMsg::KindError) - ErrorsBefore, C.Errors) << Env.Msgs.Dump();
    // Takes this round's item out of the tree before Open binds the next one.
    vrk_CGuiInterfNode::NodeDestroyItem(Tree, TopItem);
  }
  // The trash object is not a member of the fixture, so the setting is put back for whatever uses
  // it next.
  vrk_TestTrash().Refuse = false;
}

// A dialog runs the event loop: the file watcher's refresh may add or remove
// files while it is open. Rename and delete find their file again by its
// name afterwards, and do nothing, with a warning, when it is gone.
TEST_F(StdNodeDir, RenameAndDeleteFindTheirFileAgainAfterTheDialog) {
  constexpr const char *Gone = "gui/stdnode/gui_stdnode_dir.entry_gone";
  // In the first case the items a, b become a, a0, b while the dialog is open. Position 1, where
  // b.txt stood, now belongs to a0.txt; acting on the remembered position would rename the wrong
  // file. When a.txt vanishes the shift goes the other way.
  struct Case {
    const char *Name;
    int CmdId;                       // rename or delete "b.txt"
    const char *Added;               // appears meanwhile, or null
    const char *Removed;             // vanishes meanwhile, or null
    std::vector<std::string> Files;  // on disk after
    int Warned;
  } Cases[] = {
      {"rename, a file appears before it", vrk_GuiInterfCmdRename, "a0.txt", nullptr, {"a.txt", "a0.txt", "c.txt"}, 0},
      {"rename, a file before it vanishes", vrk_GuiInterfCmdRename, nullptr, "a.txt", {"c.txt"}, 0},
      {"rename, it vanishes itself", vrk_GuiInterfCmdRename, nullptr, "b.txt", {"a.txt"}, 1},
      {"delete, a file appears before it", vrk_GuiInterfCmdDelete, "a0.txt", nullptr, {"a.txt", "a0.txt"}, 0},
      {"delete, a file before it vanishes", vrk_GuiInterfCmdDelete, nullptr, "a.txt", {}, 0},
      {"delete, it vanishes itself", vrk_GuiInterfCmdDelete, nullptr, "b.txt", {"a.txt"}, 1},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    // Starts from an empty folder, since earlier rounds leave files such as c.txt behind.
    for (const std::string &F : Dir.List()) std::filesystem::remove(Dir / F);
    for (const char *F : {"a.txt", "b.txt"}) Dir.WriteFile(F, std::string("content of ") + F);
    Open();
    int WarnedBefore = Env.Msgs.CountCode(Gone);
    // Runs while the dialog is open: it changes the disk and then reads the folder, as a watcher's
    // refresh would in the middle of the command.
    User.WhileNextDlgIsOpen([&] {
      if (C.Added != nullptr) Dir.WriteFile(C.Added, "new");
      if (C.Removed != nullptr) std::filesystem::remove(Dir / C.Removed);
      Top->DepMenuCmd(vrk_GuiInterfCmdRead);
    });
    if (C.CmdId == vrk_GuiInterfCmdRename) {
      User.AnswerTextOk("c.txt");
    } else {
      User.AnswerMsg(wxID_OK);
    }
    // In the cases where b.txt vanishes, its node can be destroyed during this very call, so the
    // command must not rely on the node after the dialog.
    TopOwn()->OwnDepMenuCmd(NodeOf("b.txt"), C.CmdId);
    EXPECT_EQ(Dir.List(), C.Files);
    EXPECT_EQ(ChildLabels(TopItem), C.Files) << "the items show the disk";
    EXPECT_EQ(Env.Msgs.CountCode(Gone) - WarnedBefore, C.Warned);
    // Where the file vanished there is no c.txt to look at.
    if (C.CmdId == vrk_GuiInterfCmdRename && C.Warned == 0) {
      // Proves that it was b.txt that was renamed, and not the neighbour that took its position.
      EXPECT_EQ(Dir.ReadFile("c.txt"), "content of b.txt");
      EXPECT_TRUE(NodeOf("c.txt")->DepShowCtxInfo(Dir / "c.txt:1:1")) << "the renamed child has the new path";
    }
    vrk_CGuiInterfNode::NodeDestroyItem(Tree, TopItem);
  }
}

// Deleting asks the child first: a modified file's Cancel keeps file and
// item; only after Yes or No is the file removed.
TEST_F(StdNodeDir, ADeleteKeepsFileAndItemWhenTheChildRefusesToClose) {
  Dir.WriteFile("a.ed", "kept");
  Open();
  vrk_CTestEditor *Ed = Refusing("a.ed");
  // The person agrees to the trash question, so what keeps the file is the child's refusal and
  // nothing else.
  User.AnswerMsg(wxID_OK);
  TopOwn()->OwnDepMenuCmd(NodeOf("a.ed"), vrk_GuiInterfCmdDelete);
  EXPECT_EQ(Ed->CountCalls("DepWantClose"), 1);
  EXPECT_EQ(Dir.ReadFile("a.ed"), "kept");
  EXPECT_EQ(ChildLabels(TopItem), std::vector<std::string>{"a.ed"});
}

TEST_F(StdNodeDir, ADeleteRemovesFileAndItemOnceTheChildAgreesToClose) {
  Dir.WriteFile("a.ed", "kept");
  Open();
  NodeOf("a.ed")->DepMenuCmd(vrk_GuiInterfCmdOpen);
  vrk_CTestEditor *Ed = vrk_TestEditors().back().get();
  User.AnswerMsg(wxID_OK);
  TopOwn()->OwnDepMenuCmd(NodeOf("a.ed"), vrk_GuiInterfCmdDelete);
  // Asked once, although both the removal of the file and that of the item depend on the answer.
  EXPECT_EQ(Ed->CountCalls("DepWantClose"), 1);
  EXPECT_TRUE(Dir.List().empty());
  EXPECT_TRUE(ChildLabels(TopItem).empty());
}

// Links that name nothing or lead back up get no item, and a refresh going
// down reads each folder once, however many links lead to it: the walk ends.
TEST_F(StdNodeDir, LinksThatDangleOrLoopGetNoItemAndARefreshDownReadsEachFolderOnce) {
  Dir.MakeDir("sub");
  Dir.WriteFile("sub/x.txt", "");
  // A link's target is resolved from the folder the link is in: "loop" is the top folder itself,
  // "sub/up" leads to the top folder and "sub/self" back to sub. "lsub" is the one link here that
  // leads to a folder not already on the way down.
  for (const auto &[Target, Link] : std::vector<std::pair<const char *, const char *>>{
           {"sub", "lsub"}, {".", "loop"}, {"nowhere", "dangling"}, {"..", "sub/up"}, {"../sub", "sub/self"}})
    ASSERT_EQ(::symlink(Target, (Dir / Link).c_str()), 0) << Link;
  Open();
  // lsub sorts before sub, and both are shown, since neither is an ancestor of the other.
  EXPECT_EQ(ChildLabels(TopItem), (std::vector<std::string>{"lsub", "sub"}));
  Env.Msgs.Clear();
  Top->DepMenuCmd(vrk_GuiInterfCmdRefresh);
  // "sub" is the folder "lsub" leads to: read once, as "lsub".
  EXPECT_EQ(Refreshed(), (std::vector<std::string>{Dir.Get(), Dir / "lsub"}));
  // The links up and self get no item here either, as both lead to a folder above or to this one.
  EXPECT_EQ(ChildLabels(Child(TopItem, "lsub")), std::vector<std::string>{"x.txt"});
  Env.Msgs.Clear();
  Top->DepMenuCmd(vrk_GuiInterfCmdRefresh);
  EXPECT_EQ(Refreshed(), (std::vector<std::string>{Dir.Get(), Dir / "lsub"})) << "each refresh down reads afresh";
}

// A name that is not UTF-8 shows each odd byte; names that differ show
// differently; the file on disk is the one with the exact bytes.
TEST_F(StdNodeDir, NamesThatAreNotUtf8ShowEveryByteAndStayExactOnDisk) {
  Env.Texts["dlg_trashfile_text"] = "Move [path] to the trash?";
  // One name holds the single byte E9, which is not valid UTF-8; one holds a backslash, x, E and 9
  // as four ordinary characters; one holds a proper two-byte letter.
  const std::string Latin = "caf\xE9.txt", Literal = "caf\\xE9.txt", Utf8 = "caf\xC3\xA9.txt";
  for (const std::string &F : {Latin, Literal, Utf8}) Dir.WriteFile(F, F);
  Open();
  // The odd byte is shown as a backslash escape, so a real backslash is doubled to keep the two
  // names apart. The order is that of the bytes on disk: backslash (0x5C), C3, E9.
  EXPECT_EQ(ChildLabels(TopItem), (std::vector<std::string>{"caf\\\\xE9.txt", "caf\xC3\xA9.txt", "caf\\xE9.txt"}));
  User.AnswerMsg(wxID_OK);
  // This label stands for the file with the odd byte, though it reads exactly like the disk name
  // of the other file, the one that must survive.
  TopOwn()->OwnDepMenuCmd(NodeOf("caf\\xE9.txt"), vrk_GuiInterfCmdDelete);
  EXPECT_EQ(User.GetDlgs().back().Text, "Move " + Dir / "caf\\xE9.txt to the trash?");
  EXPECT_EQ(Dir.List(), (std::vector<std::string>{Literal, Utf8}));
}

// A menu entry whose text the host does not have shows its key: a blank
// entry is a toolkit assertion, and a person could not tell what it does.
TEST_F(StdNodeDir, AMenuEntryWithoutAHostTextShowsItsKey) {
  Env.Texts["menu_refresh"] = "";
  Open();
  User.ChooseNone();
  Top->DepCtxMenu(wxDefaultPosition);
  bool Found = false;
  for (const vrk_CTestMenuEntry &E : LastMenu()) {
    // Checks all normal entries at the top level of the menu, not just the one whose text was
    // taken away.
    EXPECT_FALSE(E.Kind == vrk_CTestMenuEntry::KindNormal && E.Text.empty()) << "entry " << E.Id;
    Found = Found || E.Text == "menu_refresh";
  }
  EXPECT_TRUE(Found);
}

// A child that leaves takes its kind with it: the kinds of the others stay
// theirs, and the kind is let go.
TEST_F(StdNodeDir, AChildThatGoesTakesItsKindWithIt) {
  for (const char *F : {"a.ed", "b.txt", "c.ed"}) Dir.WriteFile(F, "");
  Open();
  std::filesystem::remove(Dir / "a.ed");
  Top->DepMenuCmd(vrk_GuiInterfCmdRead);
  EXPECT_EQ(ChildLabels(TopItem), (std::vector<std::string>{"b.txt", "c.ed"}));
  // The kinds were edit, text, edit. Had the first one stayed behind when a.ed left, b.txt would
  // now answer with the edit kind.
  EXPECT_EQ(TopOwn()->OwnGetDepIlk(NodeOf("b.txt")), Text);
  EXPECT_EQ(TopOwn()->OwnGetDepIlk(NodeOf("c.ed")), Edit);
}

TEST_F(StdNodeDir, ADeleteThatFailsRefreshesSoTheItemMatchesTheDisk) {
  Dir.WriteFile("a.txt", "");
  Open();
  vrk_CGuiInterfNode *A = NodeOf("a.txt");
  std::filesystem::remove(Dir / "a.txt");  // gone behind the tree's back: neither trash nor delete work
  // The first OK answers the trash question, the second the offer to delete for good; both
  // attempts fail, and one error is reported in all.
  User.AnswerMsg(wxID_OK);
  User.AnswerMsg(wxID_OK);
  TopOwn()->OwnDepMenuCmd(A, vrk_GuiInterfCmdDelete);
  EXPECT_EQ(Env.Msgs.CountKind(vrk_CUtilMsg::KindError), 1);
  EXPECT_TRUE(ChildLabels(TopItem).empty());
}

TEST_F(StdNodeDir, SelectingOrDetectingAKindIsBlockedByAChildThatRefusesToClose) {
  Dir.WriteFile("a.ed", "");
  Open();
  vrk_CGuiInterfNode *A = NodeOf("a.ed");
  vrk_CTestEditor *Ed = Refusing("a.ed");
  TopOwn()->OwnDepMenuCmd(A, vrk_GuiInterfCmdSelectEditorFirst);
  TopOwn()->OwnDepMenuCmd(A, vrk_GuiInterfCmdDetectEditor);
  EXPECT_EQ(NodeOf("a.ed"), A);
  EXPECT_EQ(TopOwn()->OwnGetDepIlk(A), Edit);
  // Each of the two commands asked the editor once, and each refusal left node and kind alone.
  EXPECT_EQ(Ed->CountCalls("DepWantClose"), 2);
}

// A kind chosen by hand replaces the child's node; detecting finds the kind
// by the name again.
TEST_F(StdNodeDir, AKindSelectedByHandIsUndoneByDetectingAgain) {
  Dir.WriteFile("a.ed", "");
  Open();
  vrk_CGuiInterfNode *A = NodeOf("a.ed");
  TopOwn()->OwnDepMenuCmd(A, vrk_GuiInterfCmdSelectEditorFirst);  // the text kind, by hand
  // The item is looked up afresh and A is from here on just compared, since its node has been
  // replaced.
  wxTreeItemId Item = Child(TopItem, "a.ed");
  EXPECT_NE(NodeOf(Item), A);
  EXPECT_EQ(TopOwn()->OwnGetDepIlk(NodeOf(Item)), Text);
  // The selection ends up on the item whose kind was changed.
  EXPECT_EQ(Ctrl->GetSelection(), Item);
  TopOwn()->OwnDepMenuCmd(NodeOf(Item), vrk_GuiInterfCmdDetectEditor);  // detected again by its name
  EXPECT_EQ(TopOwn()->OwnGetDepIlk(NodeOf("a.ed")), Edit);
}

TEST_F(StdNodeDir, ExploreStartsTheOpenerWithThePathAsOneArgument) {
  std::string Probe = Dir / "opener.sh";
  // The script writes the number of its arguments and then each on a line of its own into a file
  // beside itself, so a path split at its spaces would show up as a count above 1.
  Dir.WriteFile("opener.sh", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.args\"\n");
  ::chmod(Probe.c_str(), 0755);
  // Spaces, quotes and a command substitution: if the path went through a shell, the folder's name
  // would be taken apart or run.
  std::string Odd = "with space 'q' $(touch pwned)";
  Dir.MakeDir(Odd);
  // Returns the opener set before, which is put back right after the command so that later tests
  // do not start this script.
  vrk_CUtilStr Prev = vrk_CUtilLaunchWork::SetOpener(Probe);
  Open();
  vrk_CGuiInterfNode *Sub = NodeOf(Odd);
  ASSERT_NE(Sub, nullptr);
  Sub->DepMenuCmd(vrk_GuiInterfCmdExplore);
  vrk_CUtilLaunchWork::SetOpener(Prev);
  // The opener runs as a process of its own, so its output is waited for: 200 rounds of 10 ms,
  // about two seconds at most.
  for (int I = 0; I < 200 && !std::filesystem::exists(Probe + ".args"); ++I) wxMilliSleep(10);
  EXPECT_EQ(Dir.ReadFile("opener.sh.args"), "1\n" + Dir / Odd + "\n");
  EXPECT_FALSE(std::filesystem::exists(Dir / "pwned"));
}

TEST_F(StdNodeDir, CloseWithoutOpenEditorsIsAgreed) {
  // Covers a child that could open an editor, one of the text kind and one without a node; the
  // last must be passed over and not asked.
  for (const char *F : {"a.ed", "b.txt", "c.bin"}) Dir.WriteFile(F, "");
  Open();
  EXPECT_TRUE(Top->DepWantClose());
}

// Editors open on a.ed, b.ed and c.ed (in that order); d.bin has no node.
class StdNodeDirEditors : public StdNodeDir {
 protected:
  void SetUp() override {
    StdNodeDir::SetUp();
    for (const char *F : {"a.ed", "b.ed", "c.ed", "d.bin"}) Dir.WriteFile(F, "");
    Open();
    // vrk_TestEditors() lists the editors in the order of opening, so A, B and C belong to a.ed,
    // b.ed and c.ed. The size check guards the indexing that follows.
    for (const char *F : {"a.ed", "b.ed", "c.ed"}) NodeOf(F)->DepMenuCmd(vrk_GuiInterfCmdOpen);
    ASSERT_EQ(vrk_TestEditors().size(), 3u);
    A = vrk_TestEditors()[0].get();
    B = vrk_TestEditors()[1].get();
    C = vrk_TestEditors()[2].get();
  }
  vrk_CTestEditor *A = nullptr, *B = nullptr, *C = nullptr;
};

TEST_F(StdNodeDirEditors, CloseStopsAtTheFirstChildThatRefuses) {
  B->WantClose = false;
  // The order of the items decides: A agrees, B refuses, and C is not troubled with a question
  // that no longer matters.
  EXPECT_FALSE(Top->DepWantClose());
  EXPECT_EQ(A->CountCalls("DepWantClose"), 1);
  EXPECT_EQ(B->CountCalls("DepWantClose"), 1);
  EXPECT_EQ(C->CountCalls("DepWantClose"), 0);
}

// One failure does not leave the others unsaved.
TEST_F(StdNodeDirEditors, SaveGoesOnPastAChildThatFails) {
  B->SaveDirty = false;
  // Unlike closing, saving does not stop at the failure: C is saved after B has failed, and the
  // result still reports the failure.
  EXPECT_FALSE(Top->DepSaveDirty());
  EXPECT_EQ(A->CountCalls("DepSaveDirty"), 1);
  EXPECT_EQ(C->CountCalls("DepSaveDirty"), 1);
}

TEST_F(StdNodeDirEditors, LeaveAsksEveryChildUntilOneRefuses) {
  EXPECT_TRUE(Top->DepWantLeave());
  EXPECT_EQ(C->CountCalls("DepWantLeave"), 1);
  B->WantLeave = false;
  EXPECT_FALSE(Top->DepWantLeave()) << "leaving stops at the first child that refuses";
  // The counts cover both calls: A was asked each time, C just the first time because B stopped
  // the second.
  EXPECT_EQ(A->CountCalls("DepWantLeave"), 2);
  EXPECT_EQ(C->CountCalls("DepWantLeave"), 1);
}

TEST_F(StdNodeDirEditors, UpdateCurrentReachesEveryChild) {
  EXPECT_TRUE(Top->DepUpdateCurrent());
  for (vrk_CTestEditor *Ed : {A, B, C}) EXPECT_EQ(Ed->CountCalls("DepUpdateCurrent"), 1);
}

TEST_F(StdNodeDirEditors, WithTheTreeGoneNothingStandsInTheWay) {
  B->WantClose = false;
  // The items are gone, and with them the way to the children, so B's refusal is no longer heard
  // and paths are not taken any more.
  DestroyCtrl();
  EXPECT_TRUE(Top->DepWantClose());
  EXPECT_FALSE(Top->DepShowCtxInfo(Dir / "a.ed:1:1"));
  EXPECT_FALSE(Top->DepExtChanged(Dir / "a.ed"));
}

TEST_F(StdNodeDir, ShowCtxInfoRefreshesAndFindsTheFile) {
  Open();
  // Written after the folder was read, so the node must list it again before it can find the file.
  Dir.WriteFile("late.txt", "");
  EXPECT_TRUE(Top->DepShowCtxInfo(Dir / "late.txt:2:1"));
  EXPECT_EQ(Label(Ctrl->GetSelection()), "late.txt");
}

TEST_F(StdNodeDir, ShowCtxInfoOutsideTheDirectoryIsNotTaken) {
  Open();
  Dir.WriteFile("late.txt", "");
  // Only a path below the folder counts, so the comparison must end at a separator; here the
  // folder's full path is merely the start of a longer name.
  EXPECT_FALSE(Top->DepShowCtxInfo(Dir.Get() + "x/late.txt:2:1")) << "a folder that merely begins like it";
  EXPECT_FALSE(Top->DepShowCtxInfo("/elsewhere/late.txt:2:1"));
}

TEST_F(StdNodeDir, CloseRemovesEveryChildAndTheNextRefreshMakesThemAgain) {
  for (const char *F : {"a.txt", "b.txt"}) Dir.WriteFile(F, "");
  Open();
  Top->DepClose();
  // The top item itself stays, and so does its node, which can read the folder again.
  EXPECT_EQ(Tree->TreeGetChildCnt(TopItem), 0);
  Top->DepMenuCmd(vrk_GuiInterfCmdRead);
  EXPECT_EQ(ChildLabels(TopItem), (std::vector<std::string>{"a.txt", "b.txt"}));
}

TEST_F(StdNodeDir, SubdirectoriesShareTheConfigurationAndIconsLoadOncePerName) {
  Dir.MakeDir("s1");
  Dir.MakeDir("s2");
  for (int I = 0; I < 20; ++I) Dir.WriteFile("s1/f" + std::to_string(I) + ".txt", "");
  Open();
  NodeOf("s1")->DepMenuCmd(vrk_GuiInterfCmdRead);
  EXPECT_EQ(Tree->TreeGetChildCnt(Child(TopItem, "s1")), 20);
  // Twenty files of one kind, and a single load: the icon is kept by name. The three directory
  // nodes share theirs in the same way.
  EXPECT_EQ(Env.IconLoads["icon_text"], 1);
  EXPECT_EQ(Env.IconLoads["icon_dir"], 1);
  EXPECT_EQ(Table->InitCalls, 1) << "one kind component for the whole tree";
}

TEST_F(StdNodeDir, ASubdirectorysSelfTestAsksTheSharedKind) {
  Dir.MakeDir("s2");
  Open();
  Table->SelfTestProblem = "table problem";
  vrk_CUtilSet<vrk_CUtilStr> Problems;
  // The problem is set on Table and asked for through s2, so it can only be found if the
  // subdirectory passes the test on to the kind it shares.
  NodeOf("s2")->DepSelfTest(Problems);
  EXPECT_TRUE(Problems.IsDefined("table problem"));
  EXPECT_EQ(Table->SelfTestCalls, 1);
}

TEST_F(StdNodeDir, ParametersAreCheckedAndAnUnknownKindLeavesTheDirectoryWithoutKinds) {
  Dir.WriteFile("a.txt", "");
  // Built by hand, since Open passes a complete set of parameters and a known kind.
  Top = MakeNode("node_dir", "file_pat_ident = \"pat_all\"\nilk_ident = \"nothing\"\nextra = 1\n");
  TopItem = Bind(Top.Get());
  Top->DepSetPath(Dir.Get());
  Top->DepMenuCmd(vrk_GuiInterfCmdRead);
  EXPECT_EQ(Reported("comp/comp_suppl.unknown_ident"), 1) << Env.Msgs.Dump();
  EXPECT_EQ(Env.Msgs.CountKind(vrk_CUtilMsg::KindError), 4) << Env.Msgs.Dump();  // icon, ilk_param, extra, nothing
  // The directory still lists its files; without kinds they are items that have no node.
  EXPECT_EQ(ChildLabels(TopItem), std::vector<std::string>{"a.txt"});
  EXPECT_EQ(NodeOf("a.txt"), nullptr);
  User.ChooseNone();
  Top->DepCtxMenu(wxPoint(0, 0));
  EXPECT_EQ(Ids(LastMenu()), (std::vector<int>{27, 28, 29, 30, -1, 48}));
}

// Many entries added and removed at once, all through the folder: the items
// keep the name order, each child keeps its node and its kind beside it,
// and the tree's record stays whole.
TEST_F(StdNodeDir, ARefreshOfManyChangesKeepsOrderNodesAndKindsInStep) {
  auto Name = [](int I, const char *Suffix) {
    char Buf[32];
    // Padding to four digits makes the byte order of the names agree with the order of the
    // numbers.
    std::snprintf(Buf, sizeof Buf, "f%04d%s", I, Suffix);
    return std::string(Buf);
  };
  // 300 files: multiples of 4 are text, the other even numbers are edit files, so the two kinds
  // alternate along the list.
  for (int I = 0; I < 600; I += 2) Dir.WriteFile(Name(I, I % 4 == 0 ? ".txt" : ".ed"), "");
  Open();
  std::map<std::string, vrk_CGuiInterfNode *> Before;
  for (const std::string &L : ChildLabels(TopItem)) Before[L] = NodeOf(L);
  // Every third goes (enough for the tree to delete them at once), odd
  // numbers come, some of them folders.
  for (int I = 0; I < 600; ++I) {
    std::string Even = Name(I, I % 4 == 0 ? ".txt" : ".ed");
    // Takes out the 100 multiples of 6. With the 200 odd numbers added below, 40 of them folders,
    // 400 entries remain. For example f0006.ed goes, while f0005 comes as a folder and f0007.txt
    // as a file.
    if (I % 2 == 0 && I % 3 == 0) std::filesystem::remove(Dir / Even);
    if (I % 2 == 1 && I % 3 != 0) {
      if (I % 5 == 0)
        Dir.MakeDir(Name(I, ""));
      else
        Dir.WriteFile(Name(I, ".txt"), "");
    }
  }
  Top->DepMenuCmd(vrk_GuiInterfCmdRead);
  EXPECT_EQ(ChildLabels(TopItem), Dir.List()) << "the items show the disk, in name order";
  std::string Why;
  // CheckRecord tests the tree's own bookkeeping and explains in Why what does not fit.
  EXPECT_TRUE(Ctrl->CheckRecord(Why)) << Why;
  for (const std::string &L : ChildLabels(TopItem)) {
    SCOPED_TRACE(L);
    vrk_CGuiInterfNode *Node = NodeOf(L);
    ASSERT_NE(Node, nullptr);
    auto It = Before.find(L);
    // Entries added since the first reading are not in the map and have no earlier node to compare
    // with.
    if (It != Before.end()) {
      EXPECT_EQ(Node, It->second) << "a child that stayed keeps its node";
    }
    // Folders have neither suffix and are expected to have no kind.
    vrk_CGuiInterfIlk *Expected = L.ends_with(".txt") ? Text : L.ends_with(".ed") ? Edit : nullptr;
    EXPECT_EQ(TopOwn()->OwnGetDepIlk(Node), Expected) << "the kind beside the item is the child's own";
  }
}

// Siblings whose names begin alike: a change is taken by the one it is in.
TEST_F(StdNodeDir, ExtChangedReachesTheChildThePathLeadsInto) {
  // "a" is the beginning of "ab": compared without the separator, the first sibling would take the
  // change meant for the second, and new.txt would not appear in ab.
  for (const char *D : {"a", "ab", "b"}) Dir.MakeDir(D);
  Open();
  Ctrl->Expand(TopItem);
  for (const char *D : {"a", "ab", "b"}) {
    NodeOf(D)->DepMenuCmd(vrk_GuiInterfCmdRead);
    Ctrl->Expand(Child(TopItem, D));
  }
  Dir.WriteFile("ab/new.txt", "");
  EXPECT_TRUE(Top->DepExtChanged(Dir / "ab/new.txt"));
  EXPECT_EQ(ChildLabels(Child(TopItem, "ab")), std::vector<std::string>{"new.txt"});
  EXPECT_TRUE(ChildLabels(Child(TopItem, "a")).empty());
  EXPECT_TRUE(ChildLabels(Child(TopItem, "b")).empty());
}

// Lets tests cancel a long action at a chosen step. CancelAt counts progress updates, so Updates
// goes back to 0 before the action under test; -1 lets the action run to its end.
class StdNodeDirCancel : public StdNodeDir {
 protected:
  void SetUp() override {
    StdNodeDir::SetUp();
    // Zero timing is meant to make the cancelled step depend on the count of updates and not on
    // how fast the machine is.
    vrk_CGuiUtilBusy::SetTiming(0, 0);
  }
  vrk_CTestProgress &View = vrk_TestProgress();
};

// Cancel at any step of a reading leaves the folder as the disk was, or as
// it was before; never items without their nodes or kinds out of step.
TEST_F(StdNodeDirCancel, AFirstReadingCancelledShowsNothingAndTheNextOneCompletesIt) {
  for (int I = 0; I < 20; ++I) Dir.WriteFile("f" + std::to_string(100 + I) + ".txt", "");
  // With 20 files, 1 and 5 fall early in the listing, while 21 and 30 lie beyond one step for each
  // file and so probe the later work as well.
  for (int CancelAt : {1, 5, 21, 30}) {
    SCOPED_TRACE(CancelAt);
    Open("pat_all", false);
    View.Updates = 0;
    View.CancelAt = CancelAt;
    Top->DepMenuCmd(vrk_GuiInterfCmdRead);
    EXPECT_TRUE(ChildLabels(TopItem).empty()) << "a first reading cancelled shows nothing, not a part";
    std::string Why;
    EXPECT_TRUE(Ctrl->CheckRecord(Why)) << Why;
    View.CancelAt = -1;
    Top->DepMenuCmd(vrk_GuiInterfCmdRead);
    EXPECT_EQ(ChildLabels(TopItem), Dir.List());
    vrk_CGuiInterfNode::NodeDestroyItem(Tree, TopItem);
  }
}

// Ten files gone, ten new: what a refresh cancelled halfway did is whole.
TEST_F(StdNodeDirCancel, ARefreshCancelledHalfwayLeavesWholeItemsAndTheNextOneCompletesIt) {
  for (int CancelAt : {1, 5, 21, 30}) {
    SCOPED_TRACE(CancelAt);
    for (const std::string &F : Dir.List()) std::filesystem::remove(Dir / F);
    for (int I = 0; I < 20; ++I) Dir.WriteFile("f" + std::to_string(100 + I) + ".txt", "");
    // The first reading has to be complete, as the test is about cancelling the refresh after it.
    View.CancelAt = -1;
    Open();
    ASSERT_EQ(ChildLabels(TopItem), Dir.List());
    for (int I = 0; I < 10; ++I) Dir.WriteFile("g" + std::to_string(100 + I) + ".txt", "");
    for (int I = 0; I < 10; ++I) std::filesystem::remove(Dir / ("f" + std::to_string(100 + I) + ".txt"));
    View.Updates = 0;
    // Brings 21 and 30 down to 1 and 10; 1 and 5 stay as they are.
    View.CancelAt = CancelAt % 20;
    Top->DepMenuCmd(vrk_GuiInterfCmdRead);
    std::string Why;
    EXPECT_TRUE(Ctrl->CheckRecord(Why)) << Why;
    // Which of the twenty changes were made depends on the step, so no fixed list is expected;
    // what is shown must have its node and the right kind.
    for (const std::string &L : ChildLabels(TopItem)) {
      ASSERT_NE(NodeOf(L), nullptr) << L;
      EXPECT_EQ(TopOwn()->OwnGetDepIlk(NodeOf(L)), Text) << L;
    }
    View.CancelAt = -1;
    Top->DepMenuCmd(vrk_GuiInterfCmdRead);
    EXPECT_EQ(ChildLabels(TopItem), Dir.List());
    vrk_CGuiInterfNode::NodeDestroyItem(Tree, TopItem);
  }
}

// Reading a whole tree of folders is one action: one busy cursor.
TEST_F(StdNodeDir, RefreshingDownIsOneBusyCursorHoweverManyFolders) {
  for (const char *D : {"a", "a/b", "a/b/c", "d"}) Dir.MakeDir(D);
  Open();
  long Before = vrk_CGuiUtilBusy::GetCursorCnt();
  Top->DepMenuCmd(vrk_GuiInterfCmdRefresh);
  // One reading from Open and five from the refresh: the top folder, a, a/b, a/b/c and d.
  EXPECT_EQ(Refreshed().size(), 6u);
  EXPECT_EQ(vrk_CGuiUtilBusy::GetCursorCnt(), Before + 1);
}

// Clearing the targets of a folder is one action; Cancel stops before the
// next target file.
TEST_F(StdNodeDirCancel, CancelStopsTheTargetsBeforeTheNextFile) {
  for (const char *F : {"a.txt", "b.txt", "c.txt"}) {
    Dir.WriteFile(F, "");
    Dir.WriteFile(std::string(F) + ".target", "made");
  }
  Open("pat_txt");
  View.Updates = 0;
  // The first update lets a.txt.target go; the second cancels, before b.txt.target is touched.
  View.CancelAt = 2;
  Top->DepMenuCmd(vrk_GuiInterfCmdClear);
  EXPECT_FALSE(std::filesystem::exists(Dir / "a.txt.target"));
  EXPECT_TRUE(std::filesystem::exists(Dir / "b.txt.target"));
  EXPECT_TRUE(std::filesystem::exists(Dir / "c.txt.target"));
  // The message for the next file is not given either, so the reports match what was really
  // deleted.
  EXPECT_EQ(Env.Msgs.CountCode("gui/stdnode/gui_stdnode_dir.deleting_target_file"), 1);
}

}  // namespace
