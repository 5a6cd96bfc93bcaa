// The window: root nodes bound under the hidden root, the desktop habits
// reaching the nodes, closing, the unsaved mark, the message pane, changes
// made outside, and the real directory node of the module with its icons.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/aui/auibook.h>
#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/utils.h>

#include <filesystem>
#include <functional>

#include "editor_fixture.h"
#include "gui/editor/gui_editor_panes.h"
#include "gui/util/gui_util_tree.h"
#include "support/support_env.h"
#include "support/support_wx.h"
#include "util/msg/util_msg.h"

namespace {

// The search starts at -1, before the first row, so it gives the lowest selected row, or -1 when
// none is selected. A test that compares this with a row index therefore also fails when nothing
// is selected.
long Selected(wxListCtrl *List) { return List->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); }

constexpr const char *ProbeCfg = R"(roots {
  ident = "probe_a"
  param {
    x = 1
  }
} {
  ident = "no_such_node"
} {
  ident = "probe_b"
  path = "sub"
}
)";

// Puts two recording probes in the place of real nodes. Each probe logs the calls it gets as
// strings, so a test acts on the window and then compares the logs of A and B.
class EditorFrame : public EditorTest {
 protected:
  void SetUp() override {
    // The probes have to be offered before a frame is opened, because the roots are looked up by
    // ident while the frame is built.
    A = vrk_TestNewProbeNode();
    B = vrk_TestNewProbeNode();
    Kinds->Offer("probe_a", A);
    Kinds->Offer("probe_b", B);
  }
  void TearDown() override {
    // The base teardown runs while A and B still point to the probes; the pointers are cleared
    // after it.
    EditorTest::TearDown();
    A = B = nullptr;
  }
  // Opens the window and then empties both logs, so that a test sees just the calls it causes
  // itself and not those of the binding. Returns null when no frame could be made, which callers
  // must check before using it.
  vrk_CGuiEditorFrame *Open() {
    vrk_CGuiEditorFrame *F = OpenFrame(ProbeCfg);
    if (F == nullptr) return nullptr;
    A->Calls.clear();
    B->Calls.clear();
    return F;
  }
  wxTreeItemId ItemA() const { return A->Item; }
  std::string LastA() const { return A->Calls.empty() ? "" : A->Calls.back(); }
  // The text the control shows, not one waiting for its parent to expand.
  static std::string Shown(wxTreeCtrl *Ctrl, const wxTreeItemId &Item) {
    // The qualified name switches off virtual dispatch, so the label comes from the toolkit's own
    // control even if the derived tree overrides GetItemText.
    return Ctrl->wxTreeCtrl::GetItemText(Item).utf8_string();
  }
  // Imitates a key press without keyboard focus: the toolkit reports tree keys as a tree event
  // wrapping a key event, so both are built here. ProcessEvent runs the handlers before it
  // returns, so the probes' logs can be read right afterwards.
  static bool ProcessTreeKey(vrk_CGuiEditorFrame *Frame, int KeyCode, bool Shift) {
    wxKeyEvent Key(wxEVT_KEY_DOWN);
    Key.m_keyCode = KeyCode;
    Key.SetShiftDown(Shift);
    wxTreeEvent Event(wxEVT_TREE_KEY_DOWN, Frame->GetTreeCtrl());
    Event.SetKeyEvent(Key);
    return Frame->GetTreeCtrl()->GetEventHandler()->ProcessEvent(Event);
  }

  vrk_CUtilPtr<vrk_CTestProbeNode> A, B;
};

// Uses OpenFrame and not Open, since the calls made during binding are what is checked and Open
// would erase them.
TEST_F(EditorFrame, RootsAreMadeThroughTheSupplierAndBoundInOrder) {
  vrk_CGuiEditorFrame *Frame = OpenFrame(ProbeCfg);
  ASSERT_NE(Frame, nullptr);
  const std::string Cfg = Dir / "korvex.cfg";
  // The order is part of the check: a node knows its configuration and its item before it gets a
  // path, and the command comes last, when the path is set. A has no path entry and gets the
  // project directory itself.
  EXPECT_EQ(A->Calls, (std::vector<std::string>{"NodeInit " + Cfg + ":1:7", "NodeAttachItem", "DepSetOwn null",
                                                "DepSetPath " + Dir.Get(), "DepMenuCmd 10"}));
  // The slash binds tighter than the plus, so the directory and "sub" are joined first and the
  // prefix is put before the result.
  EXPECT_EQ(B->Calls, (std::vector<std::string>{"NodeInit " + Cfg + ":8:3", "NodeAttachItem", "DepSetOwn null",
                                                "DepSetPath " + Dir / "sub", "DepMenuCmd 10"}));
  ASSERT_TRUE(A->Param);
  EXPECT_EQ(A->Param->FindField("x")->GetIntAt(0), 1);
  // The root that could not be made is one error; the others are there, in order.
  EXPECT_EQ(Count("comp/comp_suppl.unknown_ident"), 1) << Dump();
  EXPECT_EQ(Errors(), 1) << Dump();
  std::vector<vrk_CUtilPtr<vrk_CGuiInterfNode>> Roots = Frame->GetRootNodes();
  // The failed middle root leaves no gap: the third configured root becomes index 1. The assertion
  // also guards the two index reads below.
  ASSERT_EQ(Roots.size(), 2u);
  EXPECT_EQ(Roots[0].Get(), A.Get());
  EXPECT_EQ(Roots[1].Get(), B.Get());
  EXPECT_EQ(Frame->GetTree()->TreeGetChildAt(Frame->GetTree()->GetRootId(), 0), ItemA());
  EXPECT_EQ(Shown(Frame->GetTreeCtrl(), B->Item), Dir / "sub");
  // The cast brings both sides to the same pointer type for the comparison.
  EXPECT_EQ(Env()->EnvGetEditorBook(), static_cast<wxBookCtrlBase *>(Frame->GetEditorBook()));
}

// Runs each desktop habit against the selected root A and expects exactly one call from it. B must
// stay silent unless the expected text ends in '+', which marks an action meant for all roots.
TEST_F(EditorFrame, HabitsReachTheNodes) {
  vrk_CGuiEditorFrame *Frame = Open();
  ASSERT_NE(Frame, nullptr);
  vrk_CGuiUtilTreeCtrl *Ctrl = Frame->GetTreeCtrl();
  auto TreeEvent = [Ctrl](wxEventType Type, const wxTreeItemId &Item, wxPoint Pos) {
    wxTreeEvent Event(Type, Ctrl, Item);
    Event.SetPoint(Pos);
    Ctrl->GetEventHandler()->ProcessEvent(Event);
  };
  auto Menu = [Frame](int Id) {
    wxCommandEvent Event(wxEVT_MENU, Id);
    Frame->GetEventHandler()->ProcessEvent(Event);
  };
  struct Case {
    const char *Name;
    std::function<void()> Act;
    const char *Want;  // A's last call; B gets it too when it ends in '+'
  } Cases[] = {
      {"right click", [&] { TreeEvent(wxEVT_TREE_ITEM_MENU, ItemA(), wxPoint(5, 7)); }, "DepCtxMenu 5,7"},
      {"menu key", [&] { ProcessTreeKey(Frame, WXK_MENU, false); }, "DepCtxMenu"},
      {"shift F10", [&] { ProcessTreeKey(Frame, WXK_F10, true); }, "DepCtxMenu"},
      {"double click or Enter", [&] { TreeEvent(wxEVT_TREE_ITEM_ACTIVATED, ItemA(), wxPoint()); }, "DepMenuCmd 8"},
      {"F5 in the tree", [&] { ProcessTreeKey(Frame, WXK_F5, false); }, "DepMenuCmd 10"},
      {"F5 of the menu", [&] { Menu(vrk_CGuiEditorFrame::IdRefresh); }, "DepMenuCmd 10"},
      {"expanding",
       [&] {
         // Expanding an item that is already open does nothing, so it is collapsed first to make
         // the expansion a real change.
         Ctrl->Collapse(ItemA());
         Ctrl->Expand(ItemA());
       },
       "DepMenuCmd 10"},
      {"save all", [&] { Menu(vrk_CGuiEditorFrame::IdSaveAll); }, "DepSaveDirty+"},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    // Keys and menu commands carry no item, so A is selected beforehand. The logs are cleared
    // after that, which keeps calls caused by selecting out of the count.
    Frame->GetTree()->TreeSelectItem(ItemA());
    A->Calls.clear();
    B->Calls.clear();
    C.Act();
    std::string Want = C.Want;
    bool Both = Want.back() == '+';
    // "DepSaveDirty+" becomes "DepSaveDirty", the text expected in both logs.
    if (Both) Want.pop_back();
    ASSERT_EQ(A->Calls.size(), 1u) << C.Name;
    // A's call is compared as a prefix, so "DepCtxMenu" accepts whatever position follows it,
    // while the right click spells out "5,7". B's log is compared whole.
    EXPECT_EQ(A->Calls[0].rfind(Want, 0), 0u) << C.Name << ": " << A->Calls[0];
    EXPECT_EQ(B->Calls, Both ? std::vector<std::string>{Want} : std::vector<std::string>{}) << C.Name;
  }
}

TEST_F(EditorFrame, TheMenuCarriesTheKeysAPersonUses) {
  vrk_CGuiEditorFrame *Frame = Open();
  ASSERT_NE(Frame, nullptr);
  struct Accel {
    int Id, Flags, Key;
  } Accels[] = {{vrk_CGuiEditorFrame::IdSave, wxACCEL_CTRL, 'S'},
                {vrk_CGuiEditorFrame::IdSaveAll, wxACCEL_CTRL | wxACCEL_SHIFT, 'S'},
                {vrk_CGuiEditorFrame::IdCloseTab, wxACCEL_CTRL, 'W'},
                {vrk_CGuiEditorFrame::IdQuit, wxACCEL_CTRL, 'Q'},
                {vrk_CGuiEditorFrame::IdCut, wxACCEL_CTRL, 'X'},
                {vrk_CGuiEditorFrame::IdCopy, wxACCEL_CTRL, 'C'},
                {vrk_CGuiEditorFrame::IdPaste, wxACCEL_CTRL, 'V'},
                {vrk_CGuiEditorFrame::IdRename, wxACCEL_NORMAL, WXK_F2},
                {vrk_CGuiEditorFrame::IdUndo, wxACCEL_CTRL, 'Z'},
                {vrk_CGuiEditorFrame::IdRedo, wxACCEL_CTRL | wxACCEL_SHIFT, 'Z'},
                {vrk_CGuiEditorFrame::IdDelete, wxACCEL_NORMAL, WXK_DELETE},
                {vrk_CGuiEditorFrame::IdRefresh, wxACCEL_NORMAL, WXK_F5}};
  for (const Accel &Acc : Accels) {
    SCOPED_TRACE(Acc.Id);
    wxMenuItem *Item = Frame->GetMenuBar()->FindItem(Acc.Id);
    ASSERT_NE(Item, nullptr);
    // GetAccel returns a newly allocated entry that the caller owns. The two checks after the null
    // test are non-fatal, so the delete is reached even when they fail.
    wxAcceleratorEntry *Entry = Item->GetAccel();
    ASSERT_NE(Entry, nullptr);
    EXPECT_EQ(Entry->GetFlags(), Acc.Flags);
    EXPECT_EQ(Entry->GetKeyCode(), Acc.Key);
    delete Entry;
  }
}

// The roots are asked in order and the first refusal ends the asking: when A refuses, B is never
// asked. When B refuses, both have been asked and the window still stays. The case where both
// agree comes last because it ends with the window gone.
TEST_F(EditorFrame, ClosingStaysOpenWhileARootRefuses) {
  struct Case {
    bool ARefuses, BRefuses, StaysOpen, BAsked;
  } Cases[] = {
      {true, false, true, false},
      {false, true, true, true},
      {false, false, false, true},
  };
  for (const Case &C : Cases) {
    vrk_CGuiEditorFrame *Frame = Open();
    ASSERT_NE(Frame, nullptr);
    // Each round's Open has emptied the logs, so the counts below start at zero and belong to this
    // one closing.
    A->WantClose = !C.ARefuses;
    B->WantClose = !C.BRefuses;
    // Close without the force argument lets the handler veto it, which is how a refusing root
    // keeps the window.
    Frame->Close();
    EXPECT_EQ(A->Count("DepWantClose"), 1);
    EXPECT_EQ(B->Count("DepWantClose"), C.BAsked ? 1 : 0);
    // The toolkit deletes a closed window when it is idle.
    wxTheApp->ProcessIdle();
    EXPECT_EQ(App.GetFrame() != nullptr, C.StaysOpen);
  }
}

TEST_F(EditorFrame, TitleMarksUnsavedChangesAnywhereInTheTree) {
  vrk_CGuiEditorFrame *Frame = Open();
  ASSERT_NE(Frame, nullptr);
  // A node further down, as a directory's child would be.
  vrk_CUtilPtr<vrk_CTestProbeNode> Deep = vrk_TestNewProbeNode();
  vrk_CGuiUtilTree *Tree = Frame->GetTree();
  // Deep hangs below B and is not a root itself, so the mark can appear for it only if the search
  // goes down into the tree.
  wxTreeItemId DeepItem = Tree->TreeInsertChildAt(B->Item, 0);
  vrk_CGuiInterfNode::NodeAssign(Tree, DeepItem, Deep.Get());
  // The last row repeats the first, to show that the mark goes away again once nothing is dirty.
  struct Case {
    bool ADirty, DeepDirty, Marked;
  } Cases[] = {{false, false, false}, {true, false, true}, {false, true, true}, {false, false, false}};
  for (const Case &C : Cases) {
    A->Dirty = C.ADirty;
    Deep->Dirty = C.DeepDirty;
    Frame->UpdateTitle();
    std::string Title = Frame->GetTitle().utf8_string();
    // The size test comes first because the subtraction is unsigned and would wrap for a title
    // shorter than two characters. It also demands some text before the mark.
    EXPECT_EQ(Title.size() > 2 && Title.substr(Title.size() - 2) == " *", C.Marked) << Title;
    EXPECT_NE(Title.find(Dir.Get()), std::string::npos) << Title;
  }
}

// The pane with a placed warning and an unplaced progress report.
class EditorFrameMsgs : public EditorFrame {
 protected:
  void SetUp() override {
    // The base setup offers the probes, which Open needs. If the frame assertion below fails, the
    // test framework skips the test body, so tests may use Frame and Pane unchecked.
    EditorFrame::SetUp();
    Frame = Open();
    ASSERT_NE(Frame, nullptr);
    Pane = Frame->GetMsgPane();
    vrk_CUtilMsgHandler *Handler = Env()->EnvGetMsgHandler();
    vrk_UtilMsgReport(Handler, vrk_CUtilMsg::KindWarning, "test.placed", "Look at [1].", "level.snk:3:4", {"it"});
    vrk_UtilMsgReport(Handler, vrk_CUtilMsg::KindProgress, "test.unplaced", "Working.", "", {});
    // Opening the window has already logged the error about the unknown root, so the index is
    // counted back from the end. With one earlier entry the log holds three, which makes Placed 1
    // and the progress report 2.
    Placed = Env()->GetLog().GetCnt() - 2;
  }
  // Sends the event of a double click or Enter on a row. The index is the row, which equals the
  // index of the log entry, because the pane has one row per entry.
  void Activate(int Idx) {
    wxListEvent Event(wxEVT_LIST_ITEM_ACTIVATED, Pane->GetId());
    Event.SetEventObject(Pane);
    Event.SetIndex(Idx);
    Pane->GetEventHandler()->ProcessEvent(Event);
  }
  vrk_CGuiEditorFrame *Frame = nullptr;
  vrk_CGuiEditorMsgPane *Pane = nullptr;
  int Placed = 0;
};

TEST_F(EditorFrameMsgs, MessagePaneShowsEachReport) {
  ASSERT_EQ(Pane->GetItemCount(), Env()->GetLog().GetCnt());
  EXPECT_EQ(Pane->GetItemText(Placed, vrk_CGuiEditorMsgPane::ColKind).utf8_string(), "warning");
  EXPECT_EQ(Pane->GetItemText(Placed, vrk_CGuiEditorMsgPane::ColPlace).utf8_string(), "level.snk:3:4");
  // The argument "it" has taken the place of [1] in the reported text.
  EXPECT_EQ(Pane->GetItemText(Placed, vrk_CGuiEditorMsgPane::ColText).utf8_string(), "Look at it.");
  EXPECT_EQ(Pane->GetItemText(Placed + 1, vrk_CGuiEditorMsgPane::ColKind).utf8_string(), "progress");
}

// ShowsCtx is the place a probe claims it can show. In the first case A cannot, so the question
// passes on to B. In the second A can, and B is not asked. In the third A could show a place, but
// the message has none, so neither is asked.
TEST_F(EditorFrameMsgs, ActivatingAReportRevealsItsPlace) {
  struct Case {
    const char *Name;
    int Idx;
    const char *AShows, *BShows;
    std::vector<std::string> AWant, BWant;
  } Cases[] = {
      {"the roots are asked in order until one shows the place",
       Placed,
       "",
       "level.snk:3:4",
       {"DepShowCtxInfo level.snk:3:4"},
       {"DepShowCtxInfo level.snk:3:4"}},
      {"the first root shows it", Placed, "level.snk:3:4", "", {"DepShowCtxInfo level.snk:3:4"}, {}},
      {"a message without a place reveals nothing", Placed + 1, "level.snk:3:4", "", {}, {}},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    A->Calls.clear();
    B->Calls.clear();
    A->ShowsCtx = C.AShows;
    B->ShowsCtx = C.BShows;
    Activate(C.Idx);
    EXPECT_EQ(A->Calls, C.AWant);
    EXPECT_EQ(B->Calls, C.BWant);
  }
}

// Showing the configuration of something is an entry that is selected.
TEST_F(EditorFrameMsgs, ShowingTheConfigurationIsASelectedEntry) {
  Env()->EnvShowCfg("cfg.cfg:9:2");
  // The new entry is the last of the log, and its index doubles as its row in the pane.
  int Shown = Env()->GetLog().GetCnt() - 1;
  EXPECT_EQ(Env()->GetLog().GetEntries()[Shown].Msg.GetCtxInfo().Std(), "cfg.cfg:9:2");
  EXPECT_EQ(Pane->GetItemCount(), Shown + 1);
  EXPECT_EQ(Selected(Pane), Shown);
}

// Five events lead to four calls for each root: the two changes of a.snk merge into one, the
// rename gives its old and its new path, the created folder gives one, and the mere read gives
// none.
TEST_F(EditorFrame, ChangesMadeOutsideReachEveryRootOncePerPath) {
  vrk_CGuiEditorFrame *Frame = Open();
  ASSERT_NE(Frame, nullptr);
  EXPECT_TRUE(Frame->StartWatching()) << Dump();
  auto Send = [Frame](int Kind, const std::string &Path, const std::string &NewPath) {
    wxFileSystemWatcherEvent Event(Kind, wxFileName(wxString::FromUTF8(Path)), wxFileName(wxString::FromUTF8(NewPath)));
    Frame->GetEventHandler()->ProcessEvent(Event);
  };
  const std::string D = Dir.Get();
  Send(wxFSW_EVENT_MODIFY, D + "/a.snk", "");
  Send(wxFSW_EVENT_MODIFY, D + "/a.snk", "");
  Send(wxFSW_EVENT_RENAME, D + "/old.txt", D + "/new.txt");
  Send(wxFSW_EVENT_CREATE, D + "/folder/", "");
  Send(wxFSW_EVENT_ACCESS, D + "/read.txt", "");
  // Nothing is passed on while the events come in, but right after.
  EXPECT_TRUE(A->Calls.empty());
  vrk_TestWxYield();
  // The calls come in path order, not in order of arrival: "folder" precedes the two renamed paths
  // although its event was sent after theirs. Its trailing slash is gone.
  std::vector<std::string> Want = {"DepExtChanged " + D + "/a.snk", "DepExtChanged " + D + "/folder",
                                   "DepExtChanged " + D + "/new.txt", "DepExtChanged " + D + "/old.txt"};
  EXPECT_EQ(A->Calls, Want);
  EXPECT_EQ(B->Calls, Want);
}

// The module's real directory node as a root, on the project folder with
// a.txt, b.txt and sub/c.txt and icons for folders and text files.
class EditorDirRoot : public EditorTest {
 protected:
  void SetUp() override {
    Dir.MakeDir("icons");
    for (const char *Icon : {"folder.png", "text.png"})
      std::filesystem::copy_file(std::string(KORVEX_EDITOR_ICON_DIR) + "/" + Icon, Dir / "icons" + "/" + Icon);
    Dir.MakeDir("project/sub");
    Dir.WriteFile("project/a.txt", "a");
    Dir.WriteFile("project/b.txt", "b");
    Dir.WriteFile("project/sub/c.txt", "c");
    // The project's text files are matched by this table through "*.txt". Its icon name "text"
    // refers to the icons chunk below, and the root's ilk_ident "ilk_table" refers to the offer
    // made here.
    Table = vrk_TestNewIlk("table", "");
    vrk_CTestIlk *Text = Table->AddSub("text", "Text file");
    Text->FilePat = "*.txt";
    Text->NodeIdent = "node_file";
    Text->IconName = "text";
    Kinds->Offer("ilk_table", Table);
    std::string Cfg = WriteCfg(R"(modules {
  name = "gui_stdnode"
}
texts {
  menu_refresh = "Read again"
}
extern {
  pat_all = "*"
}
icons {
  folder = "icons/folder.png"
  text = "icons/text.png"
}
roots {
  ident = "node_dir"
  param {
    file_pat_ident = "pat_all"
    icon = "folder"
    ilk_ident = "ilk_table"
    ilk_param {}
  }
}
)");
    // The configuration lies in the parent of the project folder, so the icon paths resolve beside
    // it and the icons do not show up among the project's files.
    ASSERT_TRUE(App.Open(Cfg, Dir / "project")) << Dump();
    ASSERT_EQ(App.LoadModules(), 0) << Dump();
    // Creating the frame makes the roots, so both sources must be in place before it: the loaded
    // module for the directory node, and Kinds for the table its parameters name.
    Env()->GetSupplChain()->Register(Kinds);
    Frame = App.CreateFrame();
    ASSERT_NE(Frame, nullptr);
    Ctrl = Frame->GetTreeCtrl();
    Tree = Frame->GetTree();
    Top = Tree->TreeGetFirstChild(Tree->GetRootId());
    ASSERT_TRUE(Top.IsOk());
  }
  // Whatever the test did, the module reported no error.
  void TearDown() override {
    // Checked before the base teardown, while the log of the finished test can still be read and
    // dumped.
    EXPECT_EQ(Errors(), 0) << Dump();
    EditorTest::TearDown();
  }
  // The labels of Item's children; each shows an icon.
  std::vector<std::string> ShownChildren(const wxTreeItemId &Item) const {
    std::vector<std::string> Labels;
    for (wxTreeItemId C = Tree->TreeGetFirstChild(Item); C.IsOk(); C = Tree->TreeGetNextSibling(C)) {
      Labels.push_back(Ctrl->wxTreeCtrl::GetItemText(C).utf8_string());
      // The toolkit gives -1 for an item without an image, so zero or more means that an icon was
      // set.
      EXPECT_GE(Ctrl->wxTreeCtrl::GetItemImage(C), 0) << Labels.back();
    }
    return Labels;
  }
  // "sub", expanded.
  wxTreeItemId ExpandSub() {
    // Index 2 holds for the initial files, listed as a.txt, b.txt, sub. A file added before this
    // call that sorts ahead of "sub" would shift it.
    wxTreeItemId Sub = Tree->TreeGetChildAt(Top, 2);
    Ctrl->Expand(Sub);
    return Sub;
  }

  vrk_CUtilPtr<vrk_CTestIlk> Table;
  vrk_CGuiEditorFrame *Frame = nullptr;
  vrk_CGuiUtilTreeCtrl *Ctrl = nullptr;
  vrk_CGuiUtilTree *Tree = nullptr;
  wxTreeItemId Top;
};

// It reads the project folder; its items show their labels and icons, each
// icon file loaded once.
TEST_F(EditorDirRoot, ShowsTheProjectWithEachIconLoadedOnce) {
  EXPECT_EQ(Ctrl->wxTreeCtrl::GetItemText(Top).utf8_string(), "project");
  // The test has not expanded anything yet: the root is already open when the window appears.
  EXPECT_TRUE(Ctrl->IsExpanded(Top));
  EXPECT_EQ(ShownChildren(Top), (std::vector<std::string>{"a.txt", "b.txt", "sub"}));
  wxTreeItemId Sub = ExpandSub();
  EXPECT_EQ(ShownChildren(Sub), std::vector<std::string>{"c.txt"});
  // Two folders and three files, two icons: each file was loaded once.
  ASSERT_NE(Ctrl->GetImageList(), nullptr);
  EXPECT_EQ(Ctrl->GetImageList()->GetImageCount(), 2);
}

TEST_F(EditorDirRoot, ItsContextMenuHasTheConfiguredText) {
  User.ChooseNone();
  Frame->PopupItemMenu(Top, wxDefaultPosition);
  ASSERT_EQ(User.GetMenus().size(), 1u);
  EXPECT_EQ(User.GetMenus()[0].at(0).Text, "Read again");
}

TEST_F(EditorDirRoot, F5OnTheFolderReadsItAgain) {
  // Written after the setup has read the folder, so it can appear only through a new reading.
  Dir.WriteFile("project/d.txt", "d");
  Tree->TreeSelectItem(Top);
  Frame->RefreshSelected();
  EXPECT_EQ(ShownChildren(Top), (std::vector<std::string>{"a.txt", "b.txt", "d.txt", "sub"}));
}

TEST_F(EditorDirRoot, TheWatchersNewsReachTheFolder) {
  // The folder is read before e.txt exists, so the file cannot come from the first expansion. The
  // event is made by hand here, and the system's watcher is not started.
  wxTreeItemId Sub = ExpandSub();
  Dir.WriteFile("project/sub/e.txt", "e");
  wxFileSystemWatcherEvent Event(wxFSW_EVENT_CREATE, wxFileName(wxString::FromUTF8(Dir / "project/sub/e.txt")),
                                 wxFileName());
  Frame->GetEventHandler()->ProcessEvent(Event);
  vrk_TestWxYield();
  EXPECT_EQ(ShownChildren(Sub), (std::vector<std::string>{"c.txt", "e.txt"}));
}

// The system's watcher watches the folders shown, not the whole project: a
// folder never expanded is not watched until it is, and a file written by
// another program reaches the tree through it.
TEST_F(EditorDirRoot, TheSystemsWatcherWatchesTheFoldersShownAndBringsTheirChanges) {
  wxTreeItemId Sub = ExpandSub();
  // Made after "sub" was read, so the refresh below is needed to give it an item. Being shown but
  // not expanded, it does not count as watched yet.
  Dir.MakeDir("project/sub/hidden");
  Tree->TreeSelectItem(Sub);
  Frame->RefreshSelected();
  EXPECT_TRUE(Frame->StartWatching()) << Dump();
  EXPECT_EQ(Frame->GetWatchedCnt(), 2) << "the project and sub";
  // The children of "sub" are now c.txt and hidden, so index 1 is the hidden folder. Expanding it
  // raises the count from 2 to 3.
  Ctrl->Expand(Tree->TreeGetChildAt(Sub, 1));
  EXPECT_EQ(Frame->GetWatchedCnt(), 3);
  Dir.WriteFile("project/sub/f.txt", "f");
  // System events arrive at a time of their own, so this polls for the third child, waiting up to
  // 200 times 10 ms, about two seconds, and stopping early on success. Yielding lets the events be
  // handled. If the time runs out, the comparison below fails.
  for (int I = 0; I < 200 && ShownChildren(Sub).size() < 3; ++I) {
    wxMilliSleep(10);
    vrk_TestWxYield();
  }
  EXPECT_EQ(ShownChildren(Sub), (std::vector<std::string>{"c.txt", "f.txt", "hidden"}));
}

// The module's edit-file node shows where it is configured: the entry is
// added to the message pane and selected.
TEST_F(EditorTest, ShowConfigurationSelectsItsEntry) {
  Dir.WriteFile("notes.txt", "n");
  vrk_CGuiEditorFrame *Frame = OpenFrame(R"(modules {
  name = "gui_stdnode"
}
texts {
  menu_show_cfg = "Show configuration"
}
roots {
  ident = "node_editfile"
  path = "notes.txt"
}
)");
  ASSERT_NE(Frame, nullptr);
  wxTreeItemId Item = Frame->GetTree()->TreeGetFirstChild(Frame->GetTree()->GetRootId());
  // The answer has to be set before the menu opens, because the popup call below consumes it.
  User.ChooseText("Show configuration");
  Frame->PopupItemMenu(Item, wxPoint(3, 3));
  std::vector<const vrk_CGuiEditorMsgLog::Entry *> Shown = WithCode("gui/editor/gui_editor_env.show_cfg");
  ASSERT_EQ(Shown.size(), 1u) << Dump();
  EXPECT_EQ(Shown[0]->Msg.GetCtxInfo().Std(), Dir / "korvex.cfg:7:7");
  EXPECT_EQ(Selected(Frame->GetMsgPane()), Env()->GetLog().GetCnt() - 1);
}

// Three updates for two names must leave two rows, with the second update of "level" replacing the
// first in its row.
TEST_F(EditorTest, GamePanelShowsTheLatestUpdate) {
  vrk_CGuiEditorFrame *Frame = OpenFrame("game_dir = \"game\"\n");
  ASSERT_NE(Frame, nullptr);
  vrk_CUtilPtr<vrk_CUtilSnkChunk> First = vrk_TestReadChunk("hp = 3\n");
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Second = vrk_TestReadChunk("hp = 4\n");
  Env()->EnvUpdateCurrent("level", Dir / "level.snk", First.Get());
  Env()->EnvUpdateCurrent("other", Dir / "other.snk", First.Get());
  Env()->EnvUpdateCurrent("level", Dir / "level.snk", Second.Get());
  wxListCtrl *List = Frame->GetGamePanel()->GetList();
  ASSERT_EQ(List->GetItemCount(), 2);
  EXPECT_EQ(List->GetItemText(0, vrk_CGuiEditorGamePanel::ColRes).utf8_string(), "level");
  // The number counts updates of all names together: "level" got 1, "other" got 2, and "level"
  // again got 3.
  EXPECT_EQ(List->GetItemText(0, vrk_CGuiEditorGamePanel::ColSeq).utf8_string(), "3");
  EXPECT_EQ(List->GetItemText(0, vrk_CGuiEditorGamePanel::ColFile).utf8_string(), Dir / "game/level");
  // The selection returns to row 0 with the last update, and the content pane shows that update's
  // value, 4 and not 3.
  EXPECT_EQ(Selected(List), 0);
  EXPECT_EQ(Frame->GetGamePanel()->GetContent()->GetValue().utf8_string(), "%snk 1\nhp = 4\n");
}

}  // namespace
