// The text editor, opened by a real edit-file node of gui_stdnode: loading,
// editing, saving, the modified mark on the node's label and the questions.
#include <gtest/gtest.h>
#include <wx/stattext.h>
#include <wx/stc/stc.h>
#include <wx/textctrl.h>

#include <cerrno>

#include "gui/interf/gui_interf_cmd.h"
#include "stdilk_fixture.h"
#include "sys/sys_version.h"
#include "util/file/util_fileio.h"

namespace {

class StdIlkTextEditor : public StdIlkTest {
 protected:
  void SetUp() override {
    StdIlkTest::SetUp();
    Env.Texts["dlg_modifiedfile_text"] = "Save [path]?";
    Path = Dir / "a.txt";
    Dir.WriteFile("a.txt", "one\ntwo \xc3\xa4\n");
  }
  void TearDown() override {
    // What a test left typed goes with the node, as No to the question.
    if (vrk_CGuiInterfDep *Ed = Editor(); Ed != nullptr && Ed->DepIsDirty()) User.AnswerMsg(wxID_NO);
    Node = nullptr;
    StdIlkTest::TearDown();
  }
  // The node of the file, bound in the tree, with its editor open.
  wxStyledTextCtrl *OpenNode(const std::string &File) {
    Node = vrk_CompSupplObjAs<vrk_CGuiInterfNode>(&Env.Msgs, "", Env.Suppl.Get(), "node_editfile", vrk_SysCompVersion);
    EXPECT_TRUE(Node);
    if (!Node) return nullptr;
    vrk_CUtilPtr<vrk_CUtilSnkChunk> Param = vrk_TestReadChunk("editor_ident = \"ilk_texteditor\"\n");
    Node->NodeInit("cfg", &Env, Param.Get());
    Item = Bind(Node.Get(), &Own);
    Node->DepSetPath(File);
    Node->DepMenuCmd(vrk_GuiInterfCmdOpenDefault);
    EXPECT_EQ(PageCnt(), 1);
    return PageCnt() == 1 ? TextArea(Page(0)) : nullptr;
  }
  vrk_CGuiInterfDep *Editor() { return PageCnt() > 0 ? dynamic_cast<vrk_CGuiInterfDep *>(Page(0)) : nullptr; }

  std::string Path;
  vrk_CTestOwn Own;
  vrk_CUtilPtr<vrk_CGuiInterfNode> Node;
  wxTreeItemId Item;
};

TEST_F(StdIlkTextEditor, EditsAreMarkedOnTheNodeAndCtrlSWritesThem) {
  wxStyledTextCtrl *Text = OpenNode(Path);
  ASSERT_NE(Text, nullptr);
  EXPECT_EQ(Value(Text), "one\ntwo \xc3\xa4\n");
  EXPECT_TRUE(Text->IsEditable());
  EXPECT_EQ(PageText(0), "a.txt");
  EXPECT_EQ(Label(Item), "a.txt");

  Type(Text, "one\n2 \xc3\xa4\n\n");
  EXPECT_EQ(Label(Item), "a.txt *");
  EXPECT_EQ(PageText(0), "a.txt *");
  EXPECT_EQ(Dir.ReadFile("a.txt"), "one\ntwo \xc3\xa4\n");

  PressCtrlS(Text);
  EXPECT_EQ(Dir.ReadFile("a.txt"), "one\n2 \xc3\xa4\n\n");
  EXPECT_EQ(Label(Item), "a.txt");
  EXPECT_EQ(PageText(0), "a.txt");
  EXPECT_TRUE(Env.Msgs.Reports.empty()) << Env.Msgs.Dump();
}

TEST_F(StdIlkTextEditor, TheSaveWalkWritesOnlyUnsavedEditsAndAFailedSaveKeepsThem) {
  wxStyledTextCtrl *Text = OpenNode(Path);
  ASSERT_NE(Text, nullptr);
  // Clean: the file on the disk is not touched, whatever it holds now; told
  // of the change, the editor reads it again.
  Dir.WriteFile("a.txt", "outside");
  EXPECT_TRUE(Node->DepSaveDirty());
  EXPECT_EQ(Dir.ReadFile("a.txt"), "outside");
  EXPECT_TRUE(Node->DepExtChanged(Path));
  EXPECT_EQ(Value(Text), "outside");

  Type(Text, "mine");
  vrk_CUtilFileIoFaulty Faulty;
  Faulty.FailAt(vrk_CUtilFileIo::OpRename, 1, EIO);
  {
    vrk_CUtilFileIoScope Scope(&Faulty);
    EXPECT_FALSE(Node->DepSaveDirty());
  }
  EXPECT_EQ(Dir.ReadFile("a.txt"), "outside");
  EXPECT_EQ(Env.Msgs.CountKind(vrk_CUtilMsg::KindError), 1) << Env.Msgs.Dump();
  EXPECT_EQ(Label(Item), "a.txt *");
  EXPECT_EQ(Value(Text), "mine");

  EXPECT_TRUE(Node->DepSaveDirty());
  EXPECT_EQ(Dir.ReadFile("a.txt"), "mine");
  EXPECT_EQ(Label(Item), "a.txt");
}

TEST_F(StdIlkTextEditor, ClosingWithUnsavedEditsAsksThePerson) {
  struct Case {
    const char *Name;
    bool ByPage;
    int Answer;
    bool Gone;
    const char *OnDisk;
  } Cases[] = {
      // Told to close, the editor goes: save or drop, nothing else.
      {"Yes saves", false, wxID_YES, true, "edited"},
      {"No drops", false, wxID_NO, true, "one\ntwo \xc3\xa4\n"},
      {"the page: Yes", true, wxID_YES, true, "edited"},
      {"the page: Cancel vetoes", true, wxID_CANCEL, false, "one\ntwo \xc3\xa4\n"},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    Dir.WriteFile("a.txt", "one\ntwo \xc3\xa4\n");
    wxStyledTextCtrl *Text = OpenNode(Path);
    ASSERT_NE(Text, nullptr);
    wxWindow *EdPage = Page(0);
    Type(Text, "edited");
    User.AnswerMsg(C.Answer);
    std::size_t Asked = User.GetDlgs().size();
    if (C.ByPage) {
      EXPECT_EQ(EdPage->Close(), C.Gone);
    } else {
      Node->DepClose();
    }
    ASSERT_EQ(User.GetDlgs().size(), Asked + 1);
    EXPECT_EQ(User.GetDlgs().back().Title, "dlg_modifiedfile_title");
    EXPECT_EQ(User.GetDlgs().back().Text, "Save " + Path + "?");
    EXPECT_EQ(User.GetDlgs().back().Style, C.ByPage ? wxYES_NO | wxCANCEL : wxYES_NO);
    EXPECT_EQ(Dir.ReadFile("a.txt"), C.OnDisk);
    EXPECT_EQ(PageCnt(), C.Gone ? 0 : 1);
    // The mark goes with the edits, and stays with them.
    EXPECT_EQ(Label(Item), C.Gone ? "a.txt" : "a.txt *");
    if (!C.Gone) {
      User.AnswerMsg(wxID_CANCEL);
      EXPECT_FALSE(Node->DepWantClose());
      User.AnswerMsg(wxID_NO);
      Node->DepClose();
      EXPECT_EQ(PageCnt(), 0);
    }
    vrk_CGuiInterfNode::NodeDestroyItem(Tree, Item);
    vrk_TestWxYield();
  }
}

TEST_F(StdIlkTextEditor, AFileThatCannotBeShownAsTextIsNeverSaved) {
  Dir.WriteFile("bin.txt", std::string("ab\0cd", 5));
  Dir.WriteFile("latin.txt", "caf\xe9");
  struct Case {
    const char *File;
    const char *Code;
    const char *After;  // the file's bytes after an edit and Ctrl+S; null: still missing
  } Cases[] = {
      {"missing.txt", "util/file/util_cachedfile.open_failed", nullptr},
      {"bin.txt", "gui/stdilk/gui_stdilk_texteditor.not_text", "ab\0cd"},
      {"latin.txt", "gui/stdilk/gui_stdilk_texteditor.not_text", "caf\xe9"},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.File);
    Env.Msgs.Clear();
    wxStyledTextCtrl *Text = OpenNode(Dir / C.File);
    ASSERT_NE(Text, nullptr);
    ASSERT_EQ(Env.Msgs.Reports.size(), 1u) << Env.Msgs.Dump();
    EXPECT_EQ(Env.Msgs.Reports[0].Code, C.Code);
    EXPECT_FALSE(Text->IsEditable());
    Type(Text, "typed anyway");
    PressCtrlS(Text);
    EXPECT_TRUE(Node->DepSaveDirty());
    EXPECT_EQ(Label(Item), C.File);
    if (C.After == nullptr) {
      EXPECT_EQ(Dir.List(), (std::vector<std::string>{"a.txt", "bin.txt", "latin.txt"}));
    } else {
      EXPECT_EQ(Dir.ReadFile(C.File), std::string(C.After, C.File == std::string("bin.txt") ? 5 : 4));
    }
    Node->DepClose();
    vrk_CGuiInterfNode::NodeDestroyItem(Tree, Item);
    vrk_TestWxYield();
  }
}

TEST_F(StdIlkTextEditor, AMessagePlacePutsTheCaretThere) {
  Dir.WriteFile("a.txt", "first\nsecond line\nthird\n");
  wxStyledTextCtrl *Text = OpenNode(Path);
  ASSERT_NE(Text, nullptr);
  struct Case {
    std::string Place;
    long Line, Col;  // where the caret goes (0-based)
  } Cases[] = {
      {Path + ":2:4", 1, 3}, {Path + ":3", 2, 0}, {Path + ":2:99", 1, 0},  // a column past the line's end: its start
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Place);
    EXPECT_TRUE(Node->DepShowCtxInfo(C.Place));
    EXPECT_EQ(Text->GetInsertionPoint(), Text->XYToPosition(C.Col, C.Line));
  }
  EXPECT_FALSE(Editor()->DepShowCtxInfo(Dir / "b.txt:1:1"));
}

TEST_F(StdIlkTextEditor, AnOutsideChangeIsReadIntoACleanEditor) {
  wxStyledTextCtrl *Text = OpenNode(Path);
  ASSERT_NE(Text, nullptr);
  vrk_CGuiInterfDep *Ed = Editor();
  ASSERT_NE(Ed, nullptr);
  Dir.WriteFile("a.txt", "from outside\n");
  EXPECT_TRUE(Ed->DepExtChanged(Path));
  EXPECT_EQ(Value(Text), "from outside\n");
  EXPECT_FALSE(Ed->DepExtChanged(Dir / "other.txt"));
}

// With edits, an outside change is marked, never read over the edits.
TEST_F(StdIlkTextEditor, AnOutsideChangeOverEditsIsOnlyMarked) {
  wxStyledTextCtrl *Text = OpenNode(Path);
  ASSERT_NE(Text, nullptr);
  vrk_CGuiInterfDep *Ed = Editor();
  ASSERT_NE(Ed, nullptr);
  Type(Text, "mine\n");
  Dir.WriteFile("a.txt", "again from outside\n");
  EXPECT_TRUE(Ed->DepExtChanged(Path));
  EXPECT_EQ(Value(Text), "mine\n");
  EXPECT_EQ(PageText(0), "a.txt label_changed_on_disk *");
  EXPECT_EQ(Env.Msgs.CountCode("gui/stdilk/gui_stdilk_texteditor.changed_on_disk"), 1);
}

// The file is renamed on the disk and the node hands its editor the new
// name; the save asks before it replaces the other program's version.
// Renamed again by the folder with new edits, the file is the one saved:
// nothing to ask.
TEST_F(StdIlkTextEditor, ARenameKeepsUnsavedEditsAndWhatTheSaveMustAsk) {
  wxStyledTextCtrl *Text = OpenNode(Path);
  ASSERT_NE(Text, nullptr);
  vrk_CGuiInterfDep *Ed = Editor();
  ASSERT_NE(Ed, nullptr);
  Type(Text, "mine\n");
  Dir.WriteFile("a.txt", "again from outside\n");
  ASSERT_TRUE(Ed->DepExtChanged(Path));
  std::rename(Path.c_str(), (Dir / "b.txt").c_str());
  Node->DepSetPath(Dir / "b.txt");
  EXPECT_EQ(Value(Text), "mine\n");
  EXPECT_EQ(PageText(0), "b.txt label_changed_on_disk *");
  User.AnswerMsg(wxID_YES);
  EXPECT_TRUE(Node->DepSaveDirty());
  EXPECT_EQ(User.GetDlgs().back().Title, "dlg_changedondisk_title");
  EXPECT_EQ(Dir.ReadFile("b.txt"), "mine\n");
  EXPECT_EQ(PageText(0), "b.txt");
  EXPECT_EQ(Dir.List(), std::vector<std::string>{"b.txt"});
  Type(Text, "more\n");
  std::rename((Dir / "b.txt").c_str(), (Dir / "c.txt").c_str());
  Node->DepSetPath(Dir / "c.txt");
  std::size_t Asked = User.GetDlgs().size();
  EXPECT_TRUE(Node->DepSaveDirty());
  EXPECT_EQ(User.GetDlgs().size(), Asked);
  EXPECT_EQ(Dir.ReadFile("c.txt"), "more\n");
}

// Line numbers beside the text, the caret's line marked.
TEST_F(StdIlkTextEditor, TheTextShowsLineNumbersAndTheCaretsLine) {
  wxStyledTextCtrl *Text = OpenNode(Path);
  ASSERT_NE(Text, nullptr);
  EXPECT_EQ(Text->GetMarginType(0), wxSTC_MARGIN_NUMBER);
  EXPECT_GT(Text->GetMarginWidth(0), 0);
  EXPECT_TRUE(Text->GetCaretLineVisible());
}

TEST_F(StdIlkTextEditor, WhatWasReadIsNotUndone) {
  wxStyledTextCtrl *Text = OpenNode(Path);
  ASSERT_NE(Text, nullptr);
  PressKey(Text, 'Z', wxMOD_CONTROL);
  EXPECT_EQ(Value(Text), "one\ntwo \xc3\xa4\n");
  EXPECT_FALSE(Editor()->DepIsDirty());
}

TEST_F(StdIlkTextEditor, UndoneBackToTheFileNothingIsUnsavedAndRedoBringsTheEditBack) {
  wxStyledTextCtrl *Text = OpenNode(Path);
  ASSERT_NE(Text, nullptr);
  Type(Text, "edited\n");
  EXPECT_EQ(Label(Item), "a.txt *");
  PressKey(Text, 'Z', wxMOD_CONTROL);
  EXPECT_EQ(Value(Text), "one\ntwo \xc3\xa4\n");
  EXPECT_EQ(Label(Item), "a.txt") << "undone back to the file, nothing is unsaved";
  EXPECT_FALSE(Editor()->DepIsDirty());
  PressKey(Text, 'Y', wxMOD_CONTROL);
  EXPECT_EQ(Value(Text), "edited\n");
  EXPECT_EQ(Label(Item), "a.txt *");
}

// The page keeps undo from the window's menu shortcuts while the text has it.
TEST_F(StdIlkTextEditor, ThePageKeepsUndoFromTheMenusShortcuts) {
  wxStyledTextCtrl *Text = OpenNode(Path);
  ASSERT_NE(Text, nullptr);
  Type(Text, "edited\n");
  wxKeyEvent Hook(wxEVT_CHAR_HOOK);
  Hook.m_keyCode = 'Z';
  Hook.SetControlDown(true);
  Hook.SetEventObject(Text);
  EXPECT_TRUE(Text->ProcessWindowEvent(Hook));
  EXPECT_EQ(Value(Text), "one\ntwo \xc3\xa4\n");
  PressKey(Text, 'Z', wxMOD_CONTROL | wxMOD_SHIFT);
  EXPECT_EQ(Value(Text), "edited\n");
}

// Saved, the saved text is the clean one: undo makes it unsaved again.
TEST_F(StdIlkTextEditor, AfterASaveUndoMakesTheTextUnsavedAgain) {
  wxStyledTextCtrl *Text = OpenNode(Path);
  ASSERT_NE(Text, nullptr);
  Type(Text, "edited\n");
  PressCtrlS(Text);
  EXPECT_EQ(Dir.ReadFile("a.txt"), "edited\n");
  EXPECT_EQ(Label(Item), "a.txt");
  PressKey(Text, 'Z', wxMOD_CONTROL);
  EXPECT_EQ(Value(Text), "one\ntwo \xc3\xa4\n");
  EXPECT_EQ(Label(Item), "a.txt *");
  PressKey(Text, 'Z', wxMOD_CONTROL | wxMOD_SHIFT);
  EXPECT_EQ(Value(Text), "edited\n");
  EXPECT_EQ(Label(Item), "a.txt");
}

// Read again after another program's change, the history starts anew.
TEST_F(StdIlkTextEditor, ReadAgainAfterAnOutsideChangeTheHistoryStartsAnew) {
  wxStyledTextCtrl *Text = OpenNode(Path);
  ASSERT_NE(Text, nullptr);
  Type(Text, "edited\n");
  PressCtrlS(Text);
  Dir.WriteFile("a.txt", "outside\n");
  EXPECT_TRUE(Node->DepExtChanged(Path));
  PressKey(Text, 'Z', wxMOD_CONTROL);
  EXPECT_EQ(Value(Text), "outside\n");
  EXPECT_FALSE(Editor()->DepIsDirty());
  EXPECT_TRUE(Env.Msgs.Reports.empty()) << Env.Msgs.Dump();
}

TEST_F(StdIlkTextEditor, CtrlFOpensAFindBarThatFindsRoundTheEnd) {
  Dir.WriteFile("a.txt", "red fox\nblue fox\nred hen\n");
  wxStyledTextCtrl *Text = OpenNode(Path);
  ASSERT_NE(Text, nullptr);
  wxWindow *Bar = Page(0)->FindWindow("findbar");
  ASSERT_NE(Bar, nullptr);
  EXPECT_FALSE(Bar->IsShown());
  PressKey(Text, 'F', wxMOD_CONTROL);
  EXPECT_TRUE(Bar->IsShown());
  wxTextCtrl *Find = Control(Page(0), "find");
  ASSERT_NE(Find, nullptr);
  auto Enter = [Find] {
    wxCommandEvent Event(wxEVT_TEXT_ENTER, Find->GetId());
    Event.SetEventObject(Find);
    Find->ProcessWindowEvent(Event);
  };
  // Found as it is typed, then each Enter or F3 the next, round the end.
  Type(Find, "fox");
  EXPECT_EQ(Text->GetSelectionStart(), 4);
  Enter();
  EXPECT_EQ(Text->GetSelectionStart(), 13);
  PressKey(Find, WXK_F3);
  EXPECT_EQ(Text->GetSelectionStart(), 4);
  EXPECT_EQ(Text->GetSelectedText(), "fox");
  PressKey(Find, WXK_F3, wxMOD_SHIFT);
  EXPECT_EQ(Text->GetSelectionStart(), 13);
  EXPECT_EQ(Note(Page(0), "find:result")->GetLabel(), "");
  // No match is said beside the box, and the selection stays.
  Type(Find, "cat");
  EXPECT_EQ(Note(Page(0), "find:result")->GetLabel(), "find_none");
  EXPECT_EQ(Text->GetSelectionStart(), 13);
  EXPECT_EQ(Value(Text), "red fox\nblue fox\nred hen\n") << "finding changes nothing";
  EXPECT_FALSE(Editor()->DepIsDirty());
  PressKey(Find, WXK_ESCAPE);
  EXPECT_FALSE(Bar->IsShown());
}

}  // namespace
