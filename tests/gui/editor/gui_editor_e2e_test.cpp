// The editor in a person's hands, end to end on a copy of the demo project:
// the real modules loaded from their files, the real window and editor
// pages, real files in a temporary folder; only the person is scripted.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/app.h>
#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/fileconf.h>
#include <wx/infobar.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "editor_fixture.h"
#include "gui/editor/gui_editor_panes.h"
#include "gui/interf/gui_interf_cmd.h"
#include "gui/util/gui_util_ctxmenu.h"
#include "gui/util/gui_util_tree.h"
#include "support/support_env.h"
#include "support/support_wx.h"
#include "util/launch/util_launch.h"
#include "util/snk/util_snkchunk.h"
#include "util/snk/util_snkwork.h"

namespace {

// The repository's folder, from where its icons are.
std::string RepoDir() {
  std::string Icons = KORVEX_EDITOR_ICON_DIR;
  return Icons.substr(0, Icons.size() - std::string("/src/gui/editor/icons").size());
}

std::string Replaced(std::string Text, const std::string &From, const std::string &To) {
  for (std::size_t At = 0; (At = Text.find(From, At)) != std::string::npos; At += To.size())
    Text.replace(At, From.size(), To);
  return Text;
}

// The probe of the launch template writes each argument on a line of its own
// into "<itself>.args".
constexpr const char *Probe =
    "#!/bin/sh\n"
    "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\n";

class E2eDemo : public EditorTest {
 protected:
  void SetUp() override {
    std::filesystem::copy(RepoDir() + "/examples/demo", Dir / "demo", std::filesystem::copy_options::recursive);
    Project = Dir / "demo";
  }

  // The demo's configuration with its icons found from the temporary
  // folder; LuaViewer, when given, replaces the program of "lua_viewer".
  vrk_CGuiEditorFrame *Open(const std::string &LuaViewer = "") {
    std::string Cfg = Replaced(Dir.ReadFile("demo/korvex.cfg"), "\"../../src/gui/editor/icons/",
                               "\"" + std::string(KORVEX_EDITOR_ICON_DIR) + "/");
    if (!LuaViewer.empty()) {
      const std::string Line = "lua_viewer = \"xdg-open\" \"$(path)\"";
      EXPECT_NE(Cfg.find(Line), std::string::npos);
      Cfg = Replaced(Cfg, Line, "lua_viewer = \"" + LuaViewer + "\" \"$(path)\"");
    }
    if (!App.Open(WriteCfg(Cfg), Project)) {
      ADD_FAILURE() << Dump();
      return nullptr;
    }
    EXPECT_EQ(App.LoadModules(), 0) << Dump();
    vrk_CGuiEditorFrame *Frame = App.CreateFrame();
    if (Frame != nullptr) Top = Frame->GetTree()->TreeGetFirstChild(Frame->GetTree()->GetRootId());
    EXPECT_TRUE(Top.IsOk());
    return Frame;
  }

  vrk_CGuiUtilTree *Tree() const { return App.GetFrame()->GetTree(); }
  std::string Label(const wxTreeItemId &Item) const {
    return App.GetFrame()->GetTreeCtrl()->wxTreeCtrl::GetItemText(Item).utf8_string();
  }
  std::vector<std::string> Labels(const wxTreeItemId &Item) const {
    std::vector<std::string> Out;
    for (wxTreeItemId C = Tree()->TreeGetFirstChild(Item); C.IsOk(); C = Tree()->TreeGetNextSibling(C))
      Out.push_back(Label(C));
    return Out;
  }
  // The child the person sees labelled so; fails the test when there is none.
  wxTreeItemId Child(const wxTreeItemId &Item, const std::string &Text) const {
    for (wxTreeItemId C = Tree()->TreeGetFirstChild(Item); C.IsOk(); C = Tree()->TreeGetNextSibling(C))
      if (Label(C) == Text) return C;
    std::string Shown;
    for (const std::string &L : Labels(Item)) Shown += " \"" + L + "\"";
    ADD_FAILURE() << "no item \"" << Text << "\" under \"" << Label(Item) << "\"; it shows" << Shown;
    return wxTreeItemId();
  }
  // Expands a folder as a person clicks its button.
  wxTreeItemId Expanded(const wxTreeItemId &Parent, const std::string &Text) {
    wxTreeItemId Item = Child(Parent, Text);
    if (Item.IsOk()) App.GetFrame()->GetTreeCtrl()->Expand(Item);
    return Item;
  }
  // Opens a file (double click) and shows what it holds.
  wxTreeItemId Opened(const wxTreeItemId &Parent, const std::string &Text) {
    wxTreeItemId Item = Child(Parent, Text);
    if (!Item.IsOk()) return Item;
    App.GetFrame()->ActivateItem(Item);
    App.GetFrame()->GetTreeCtrl()->Expand(Item);
    return Item;
  }

  // The page of the editor book in front, where a chunk editor shows.
  wxWindow *FrontPage() const { return App.GetFrame()->GetEditorBook()->GetCurrentPage(); }
  // Types Text into the value control Name of the page in front.
  void Type(const std::string &Name, const std::string &Text) {
    wxWindow *Page = FrontPage();
    ASSERT_NE(Page, nullptr);
    auto *Ctrl = dynamic_cast<wxTextCtrl *>(Page->FindWindow(wxString::FromUTF8(Name)));
    ASSERT_NE(Ctrl, nullptr) << "no value control " << Name;
    Ctrl->SetValue(wxString::FromUTF8(Text));
  }
  std::string Shown(const std::string &Name) const {
    wxWindow *Page = FrontPage();
    auto *Ctrl = Page != nullptr ? dynamic_cast<wxTextCtrl *>(Page->FindWindow(wxString::FromUTF8(Name))) : nullptr;
    return Ctrl != nullptr ? Ctrl->GetValue().utf8_string() : "(no value control " + Name + ")";
  }
  void Press(const std::string &Name) {
    wxWindow *Page = FrontPage();
    ASSERT_NE(Page, nullptr);
    auto *Button = dynamic_cast<wxButton *>(Page->FindWindow(wxString::FromUTF8(Name)));
    ASSERT_NE(Button, nullptr) << "no button " << Name;
    ASSERT_TRUE(Button->IsEnabled()) << Name;
    wxCommandEvent Event(wxEVT_BUTTON, Button->GetId());
    Event.SetEventObject(Button);
    Button->GetEventHandler()->ProcessEvent(Event);
  }
  // Ctrl+S, through the window's menu.
  void PressSaveAll() {
    wxCommandEvent Event(wxEVT_MENU, vrk_CGuiEditorFrame::IdSaveAll);
    App.GetFrame()->GetEventHandler()->ProcessEvent(Event);
  }
  // The menu entry Text inside the submenu Sub of the last menu shown; 0
  // when there is none.
  int IdInSubmenu(const std::string &Sub, const std::string &Text) const {
    if (User.GetMenus().empty()) return 0;
    for (const vrk_CTestMenuEntry &E : User.GetMenus().back())
      if (E.Kind == vrk_CTestMenuEntry::KindSubMenu && E.Text == Sub)
        for (const vrk_CTestMenuEntry &S : E.SubEntries)
          if (S.Text == Text) return S.Id;
    return 0;
  }
  bool IsTitleMarked() const {
    App.GetFrame()->UpdateTitle();
    std::string Title = App.GetFrame()->GetTitle().utf8_string();
    return Title.size() >= 2 && Title.substr(Title.size() - 2) == " *";
  }

  std::string Project;
  wxTreeItemId Top;
};

// A chunk file's content as the engine reads it; null (and a failure) when
// it cannot be read.
vrk_CUtilPtr<vrk_CUtilSnkChunk> ReadChunkFile(const std::string &Path, int &Format) {
  std::ifstream In(Path, std::ios::binary);
  std::stringstream Data;
  Data << In.rdbuf();
  std::string Bytes = Data.str();
  vrk_CTestMsgHandler H;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Root;
  EXPECT_TRUE(vrk_CUtilSnkWork::ReadBuffer(&H, Path, Bytes.data(), Bytes.size(), Format, Root)) << H.Dump();
  return Root;
}

TEST_F(E2eDemo, AddedElementIsEditedSavedAndReadsBackEqual) {
  vrk_CGuiEditorFrame *Frame = Open();
  ASSERT_NE(Frame, nullptr);
  const std::string Original = Dir.ReadFile("demo/levels/forest.lvl");
  // The project folder shows its folders; expanding one shows its files.
  EXPECT_EQ(Labels(Top), (std::vector<std::string>{"levels", "props", "scripts"}));
  wxTreeItemId Levels = Expanded(Top, "levels");
  ASSERT_TRUE(Levels.IsOk());
  EXPECT_EQ(Labels(Levels), (std::vector<std::string>{"cave.lvl", "forest.lvl"}));
  // Opening the list file shows its elements.
  wxTreeItemId Forest = Opened(Levels, "forest.lvl");
  ASSERT_TRUE(Forest.IsOk());
  std::vector<std::string> Before = Labels(Forest);
  ASSERT_EQ(Before.size(), 4u) << Dump();
  EXPECT_FALSE(IsTitleMarked());

  // The person looks at the first element's menu, then takes "New below" > "Rock".
  wxTreeItemId First = Tree()->TreeGetChildAt(Forest, 0);
  User.ChooseNone();
  Frame->PopupItemMenu(First, wxDefaultPosition);
  int NewRock = IdInSubmenu("New below", "Rock");
  ASSERT_NE(NewRock, 0) << "the element's menu has no \"New below\" > \"Rock\"";
  User.ChooseId(NewRock);
  Frame->PopupItemMenu(First, wxDefaultPosition);
  ASSERT_EQ(Labels(Forest).size(), 5u) << Dump();
  EXPECT_EQ(Labels(Forest)[0], Before[0]);
  EXPECT_EQ(Labels(Forest)[2], Before[1]);
  EXPECT_NE(Labels(Forest)[1].find("new_rock"), std::string::npos) << Labels(Forest)[1];
  EXPECT_TRUE(IsTitleMarked());

  // Its editor: the scale typed in and applied.
  Frame->ActivateItem(Tree()->TreeGetChildAt(Forest, 1));
  ASSERT_NE(FrontPage(), nullptr) << Dump();
  EXPECT_EQ(Shown("name#0"), "new_rock");
  Type("scale#0", "2.5");
  Press("apply");
  EXPECT_EQ(Shown("scale#0"), "2.5");

  // Ctrl+S writes the level; the file reads back as the level with the new rock.
  PressSaveAll();
  EXPECT_FALSE(IsTitleMarked());
  int Format = -1;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Saved = ReadChunkFile(Project + "/levels/forest.lvl", Format);
  ASSERT_TRUE(Saved);
  const std::string OakStart = "} {\n    kind = \"tree\"\n    name = \"oak_01\"";
  ASSERT_NE(Original.find(OakStart), std::string::npos);
  std::string WantText = Original;
  WantText.replace(WantText.find(OakStart), 3,
                   "} {\n kind = \"rock\"\n name = \"new_rock\"\n pos = 0.0 0.0 0.0\n scale = 2.5\n} {");
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Want = vrk_TestReadChunk(WantText);
  EXPECT_TRUE(vrk_CUtilSnkWork::IsChunkEqual(Saved.Get(), Want.Get())) << vrk_TestWriteChunk(Saved.Get());
  EXPECT_EQ(Format, vrk_CUtilSnkWork::DetectFormat(Original.data(), Original.size()));

  // Read again from disk, the level shows the same elements and values.
  wxWeakRef<wxWindow> EarlierPage = FrontPage();
  User.ChooseText("Close");
  Frame->PopupItemMenu(Forest, wxDefaultPosition);
  Frame->ActivateItem(Forest);
  Frame->GetTreeCtrl()->Expand(Forest);
  ASSERT_EQ(Labels(Forest).size(), 5u) << Dump();
  Frame->ActivateItem(Tree()->TreeGetChildAt(Forest, 1));
  EXPECT_NE(FrontPage(), EarlierPage.get()) << "the page of the closed file is still in front";
  EXPECT_EQ(Shown("scale#0"), "2.5");
  EXPECT_EQ(Errors(), 0) << Dump();
}

TEST_F(E2eDemo, QuittingWithUnsavedChangesAsksAndCancelKeepsTheWindow) {
  vrk_CGuiEditorFrame *Frame = Open();
  ASSERT_NE(Frame, nullptr);
  wxTreeItemId Forest = Opened(Expanded(Top, "levels"), "forest.lvl");
  ASSERT_TRUE(Forest.IsOk());
  ASSERT_EQ(Labels(Forest).size(), 4u) << Dump();
  const std::string Original = Dir.ReadFile("demo/levels/forest.lvl");
  Frame->ActivateItem(Tree()->TreeGetChildAt(Forest, 0));
  ASSERT_NE(FrontPage(), nullptr) << Dump();
  EXPECT_EQ(Shown("name#0"), "boulder_01");
  Type("scale#0", "3.5");
  Press("apply");
  EXPECT_TRUE(IsTitleMarked());

  User.AnswerMsg(wxID_CANCEL);
  Frame->Close();
  ASSERT_EQ(User.GetDlgs().size(), 1u);
  EXPECT_EQ(User.GetDlgs()[0].Title, "Unsaved changes");
  EXPECT_EQ(User.GetDlgs()[0].Text, Project + "/levels/forest.lvl has unsaved changes. Save them?");
  // The toolkit deletes a closed window when it is idle: this one stays, unsaved.
  wxTheApp->ProcessIdle();
  ASSERT_NE(App.GetFrame(), nullptr);
  EXPECT_TRUE(IsTitleMarked());
  EXPECT_EQ(Dir.ReadFile("demo/levels/forest.lvl"), Original);
  EXPECT_EQ(Shown("scale#0"), "3.5");
  EXPECT_EQ(Errors(), 0) << Dump();
}

TEST_F(E2eDemo, ExternalChangeReloadsACleanLoadedFile) {
  vrk_CGuiEditorFrame *Frame = Open();
  ASSERT_NE(Frame, nullptr);
  wxTreeItemId Crate = Opened(Expanded(Top, "props"), "crate.prop");
  ASSERT_TRUE(Crate.IsOk());
  ASSERT_NE(FrontPage(), nullptr) << Dump();
  Type("health#0", "45");
  Press("apply");
  PressSaveAll();
  EXPECT_FALSE(IsTitleMarked());
  EXPECT_NE(Dir.ReadFile("demo/props/crate.prop").find("health = 45"), std::string::npos)
      << Dir.ReadFile("demo/props/crate.prop");

  // Another program rewrites the file; the watcher's news reach the tree.
  const std::string Path = Project + "/props/crate.prop";
  Dir.WriteFile(
      "demo/props/crate.prop",
      "%snk 1\nname = \"Big crate\"\nmesh = \"meshes/crate.mesh\"\nmass = 80.5\nbreakable = 0\nhealth = 90\n");
  Frame->QueueExtChanged(Path);
  Frame->FlushExtChanged();
  // The open page shows the new content, and what the person edits there next is saved.
  EXPECT_EQ(Shown("name#0"), "Big crate");
  EXPECT_EQ(Shown("mass#0"), "80.5");
  EXPECT_EQ(Shown("health#0"), "90");
  EXPECT_FALSE(IsTitleMarked());
  Type("health#0", "95");
  Press("apply");
  PressSaveAll();
  EXPECT_NE(Dir.ReadFile("demo/props/crate.prop").find("health = 95"), std::string::npos)
      << Dir.ReadFile("demo/props/crate.prop");
  EXPECT_EQ(Errors(), 0) << Dump();
}

// The pages of the editor book, by their texts.
std::vector<std::string> PageTexts(wxBookCtrlBase *Book) {
  std::vector<std::string> Out;
  for (size_t I = 0; I < Book->GetPageCount(); ++I) Out.push_back(Book->GetPageText(I).utf8_string());
  return Out;
}

// No editor outlives its element, and an element's editor stays bound to its
// element while others are deleted or the file is read again.
// The forest level open with the pages of its own editor, the oak and the sun.
class E2eDemoPages : public E2eDemo {
 protected:
  void SetUp() override {
    E2eDemo::SetUp();
    Frame = Open();
    ASSERT_NE(Frame, nullptr);
    Book = Frame->GetEditorBook();
    Forest = Opened(Expanded(Top, "levels"), "forest.lvl");
    ASSERT_TRUE(Forest.IsOk());
    ASSERT_EQ(Labels(Forest), (std::vector<std::string>{"boulder_01", "oak_01", "pine_01", "sun"})) << Dump();
    Frame->ActivateItem(Child(Forest, "oak_01"));
    Frame->ActivateItem(Child(Forest, "sun"));
    // Opening the level opened the list's own editor too.
    ASSERT_EQ(PageTexts(Book), (std::vector<std::string>{"forest.lvl", "oak_01", "sun"}));
  }
  // Whatever the test did, nothing went wrong on the way.
  void TearDown() override {
    EXPECT_EQ(Errors(), 0) << Dump();
    E2eDemo::TearDown();
  }
  void Delete(const std::string &Elem) {
    User.ChooseText("Delete");
    Frame->PopupItemMenu(Child(Forest, Elem), wxDefaultPosition);
    vrk_TestWxYield();
  }
  vrk_CGuiEditorFrame *Frame = nullptr;
  wxBookCtrlBase *Book = nullptr;
  wxTreeItemId Forest;
};

// Another element deleted: the sun's page stays, and what it applies reaches the file.
TEST_F(E2eDemoPages, AnotherElementDeletedThePageStaysAndItsEditsReachTheFile) {
  Delete("boulder_01");
  EXPECT_EQ(Labels(Forest), (std::vector<std::string>{"oak_01", "pine_01", "sun"}));
  EXPECT_EQ(PageTexts(Book), (std::vector<std::string>{"forest.lvl", "oak_01", "sun"}));
  Book->SetSelection(2);
  Type("intensity#0", "9.5");
  Press("apply");
  PressSaveAll();
  EXPECT_FALSE(IsTitleMarked());
  std::string Saved = Dir.ReadFile("demo/levels/forest.lvl");
  EXPECT_NE(Saved.find("intensity = 9.5"), std::string::npos) << Saved;
  EXPECT_EQ(Saved.find("boulder_01"), std::string::npos) << Saved;
}

// The element itself deleted: its page goes with it.
TEST_F(E2eDemoPages, AnElementDeletedTakesItsPageWithIt) {
  Delete("oak_01");
  EXPECT_EQ(PageTexts(Book), (std::vector<std::string>{"forest.lvl", "sun"}));
  PressSaveAll();
  EXPECT_EQ(Dir.ReadFile("demo/levels/forest.lvl").find("oak_01"), std::string::npos);
}

// Another program changes the pine: read again, the pine's page closes, the
// sun's follows and what it applies lands in the new content.
TEST_F(E2eDemoPages, ReadAgainAfterAnOutsideChangeTheChangedElementsPageClosesAndTheOthersFollow) {
  Frame->ActivateItem(Child(Forest, "pine_01"));
  ASSERT_EQ(PageTexts(Book), (std::vector<std::string>{"forest.lvl", "oak_01", "sun", "pine_01"}));
  std::string Changed = Dir.ReadFile("demo/levels/forest.lvl");
  ASSERT_NE(Changed.find("height = 11.0"), std::string::npos) << Changed;
  Changed.replace(Changed.find("height = 11.0"), 13, "height = 12.0");
  Dir.WriteFile("demo/levels/forest.lvl", Changed);
  Frame->QueueExtChanged(Project + "/levels/forest.lvl");
  Frame->FlushExtChanged();
  vrk_TestWxYield();
  EXPECT_EQ(PageTexts(Book), (std::vector<std::string>{"forest.lvl", "oak_01", "sun"}));
  Book->SetSelection(2);
  EXPECT_EQ(Shown("intensity#0"), "2.5");
  Type("intensity#0", "7.0");
  Press("apply");
  EXPECT_TRUE(IsTitleMarked());
  PressSaveAll();
  std::string Saved = Dir.ReadFile("demo/levels/forest.lvl");
  EXPECT_NE(Saved.find("intensity = 7.0"), std::string::npos) << Saved;
  EXPECT_NE(Saved.find("height = 12.0"), std::string::npos) << Saved;
}

// The file removed by another program: with its item, every page of it goes.
TEST_F(E2eDemoPages, AFileRemovedFromOutsideTakesEveryPageOfItWithItsItem) {
  std::filesystem::remove(Project + "/levels/forest.lvl");
  Tree()->TreeSelectItem(Child(Top, "levels"));
  wxCommandEvent Refresh(wxEVT_MENU, vrk_CGuiEditorFrame::IdRefresh);
  Frame->GetEventHandler()->ProcessEvent(Refresh);
  vrk_TestWxYield();
  EXPECT_EQ(Labels(Child(Top, "levels")), std::vector<std::string>{"cave.lvl"});
  EXPECT_EQ(PageTexts(Book), std::vector<std::string>{});
}

// A file's item shows whether the file has unsaved changes, whatever its root
// is and whatever made the change; renaming a chunk file from its menu moves
// the file and keeps the mark until it is saved.
TEST_F(E2eDemo, ChunkFilesAreRenamedFromTheirMenuAndTheirItemShowsTheModifiedState) {
  vrk_CGuiEditorFrame *Frame = Open();
  ASSERT_NE(Frame, nullptr);
  wxTreeItemId Props = Expanded(Top, "props");
  wxTreeItemId Crate = Opened(Props, "crate.prop");
  ASSERT_TRUE(Crate.IsOk());
  ASSERT_NE(FrontPage(), nullptr) << Dump();
  Type("health#0", "45");
  Press("apply");
  EXPECT_EQ(Label(Crate), "crate.prop *") << "a single chunk's file shows its mark";

  User.ChooseText("Rename...");
  User.AnswerTextOk("box");
  Frame->PopupItemMenu(Crate, wxDefaultPosition);
  EXPECT_TRUE(std::filesystem::exists(Project + "/props/box.prop"));
  EXPECT_FALSE(std::filesystem::exists(Project + "/props/crate.prop"));
  wxTreeItemId Box = Child(Props, "box.prop *");
  ASSERT_TRUE(Box.IsOk()) << "the mark stays until the file is saved";
  PressSaveAll();
  EXPECT_EQ(Label(Box), "box.prop");
  EXPECT_NE(Dir.ReadFile("demo/props/box.prop").find("health = 45"), std::string::npos);

  // A save format chosen: the file is modified, and its item says so.
  wxTreeItemId Forest = Opened(Expanded(Top, "levels"), "forest.lvl");
  ASSERT_TRUE(Forest.IsOk());
  User.ChooseNone();
  Frame->PopupItemMenu(Forest, wxDefaultPosition);
  int Binary = IdInSubmenu("Format", "Binary");
  ASSERT_NE(Binary, 0);
  User.ChooseId(Binary);
  Frame->PopupItemMenu(Forest, wxDefaultPosition);
  EXPECT_EQ(Label(Forest), "forest.lvl *");
  EXPECT_TRUE(IsTitleMarked());
  EXPECT_EQ(Errors(), 0) << Dump();
}

// Ctrl+S takes what the person typed and did not apply yet, in a file's own
// editor and in an element's.
TEST_F(E2eDemo, SaveAllTakesTypedValuesNotYetApplied) {
  vrk_CGuiEditorFrame *Frame = Open();
  ASSERT_NE(Frame, nullptr);
  ASSERT_TRUE(Opened(Expanded(Top, "props"), "crate.prop").IsOk());
  Type("health#0", "77");
  wxTreeItemId Forest = Opened(Expanded(Top, "levels"), "forest.lvl");
  ASSERT_TRUE(Forest.IsOk());
  Frame->ActivateItem(Child(Forest, "sun"));
  Type("intensity#0", "3.25");
  PressSaveAll();
  EXPECT_NE(Dir.ReadFile("demo/props/crate.prop").find("health = 77"), std::string::npos)
      << Dir.ReadFile("demo/props/crate.prop");
  EXPECT_NE(Dir.ReadFile("demo/levels/forest.lvl").find("intensity = 3.25"), std::string::npos)
      << Dir.ReadFile("demo/levels/forest.lvl");
  EXPECT_FALSE(IsTitleMarked());
  EXPECT_EQ(Errors(), 0) << Dump();
}

// A file changed outside while the person has typed into its editor: the
// person is asked first. Applied, the edits make the file modified and the
// other program's version is not read over them; dropped, the new content
// is read; Cancel leaves everything as it was.
TEST_F(E2eDemo, AnOutsideChangeAsksForTypedEditsBeforeTheFileIsReadAgain) {
  struct Case {
    const char *Name;
    int Answer;
    std::string Shown;
    bool Marked;  // the file modified, or edits still typed in its editor
  } Cases[] = {
      {"applied", wxID_YES, "50", true},
      {"dropped", wxID_NO, "90", false},
      {"cancelled", wxID_CANCEL, "50", true},
  };
  vrk_CGuiEditorFrame *Frame = Open();
  ASSERT_NE(Frame, nullptr);
  wxTreeItemId Props = Expanded(Top, "props");
  const std::string Path = Project + "/props/crate.prop";
  const std::string Original = Dir.ReadFile("demo/props/crate.prop");
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    Dir.WriteFile("demo/props/crate.prop", Original);
    wxTreeItemId Crate = Opened(Props, "crate.prop");
    ASSERT_NE(FrontPage(), nullptr) << Dump();
    Type("health#0", "50");
    std::string Outside = Original;
    Outside.replace(Outside.find("health = 40"), 11, "health = 90");
    Dir.WriteFile("demo/props/crate.prop", Outside);
    User.AnswerMsg(C.Answer);
    Frame->QueueExtChanged(Path);
    Frame->FlushExtChanged();
    ASSERT_FALSE(User.GetDlgs().empty());
    EXPECT_EQ(User.GetDlgs().back().Title, "Unapplied changes");
    EXPECT_EQ(Shown("health#0"), C.Shown);
    EXPECT_EQ(Label(Crate), C.Marked ? "crate.prop *" : "crate.prop");
    EXPECT_EQ(Dir.ReadFile("demo/props/crate.prop"), Outside) << "nothing is written without a save";
    // Closed without saving, for the next case: the modified file, or the
    // typed edits, are dropped.
    User.ChooseText("Close");
    if (C.Answer != wxID_NO) User.AnswerMsg(wxID_NO);
    Frame->PopupItemMenu(Crate, wxDefaultPosition);
    vrk_TestWxYield();
  }
  EXPECT_EQ(Errors(), 0) << Dump();
}

// Typed edits in an element's editor survive a paste elsewhere in the list
// with no question; deleting that element asks about them by its name.
TEST_F(E2eDemo, TypedEditsStayThroughAPasteAndTheDeleteQuestionNamesTheirElement) {
  vrk_CGuiEditorFrame *Frame = Open();
  ASSERT_NE(Frame, nullptr);
  wxBookCtrlBase *Book = Frame->GetEditorBook();
  wxTreeItemId Forest = Opened(Expanded(Top, "levels"), "forest.lvl");
  ASSERT_TRUE(Forest.IsOk());
  Frame->ActivateItem(Child(Forest, "sun"));
  Type("intensity#0", "4.5");
  User.ChooseText("Copy");
  Frame->PopupItemMenu(Child(Forest, "boulder_01"), wxDefaultPosition);
  // The item shows the typed edits' mark.
  User.ChooseText("Paste above");
  Frame->PopupItemMenu(Child(Forest, "sun *"), wxDefaultPosition);
  EXPECT_EQ(Labels(Forest), (std::vector<std::string>{"boulder_01", "oak_01", "pine_01", "boulder_01", "sun *"}));
  EXPECT_TRUE(User.GetDlgs().empty()) << "nothing to ask: the sun's editor kept its node";
  Book->SetSelection(Book->GetPageCount() - 1);
  EXPECT_EQ(Shown("intensity#0"), "4.5");

  User.ChooseText("Delete");
  User.AnswerMsg(wxID_NO);
  Frame->PopupItemMenu(Child(Forest, "sun *"), wxDefaultPosition);
  ASSERT_EQ(User.GetDlgs().size(), 1u);
  EXPECT_EQ(User.GetDlgs()[0].Text, "Apply the changes to \"sun\"?");
  vrk_TestWxYield();
  EXPECT_EQ(Labels(Forest), (std::vector<std::string>{"boulder_01", "oak_01", "pine_01", "boulder_01"}));
  EXPECT_EQ(PageTexts(Book), std::vector<std::string>{"forest.lvl"});
  EXPECT_EQ(Errors(), 0) << Dump();
}

// A modified file that another program changes is marked, and Ctrl+S asks
// before it replaces the other version.
TEST_F(E2eDemo, SavingOverAnotherProgramsChangeAsksFirst) {
  vrk_CGuiEditorFrame *Frame = Open();
  ASSERT_NE(Frame, nullptr);
  wxTreeItemId Crate = Opened(Expanded(Top, "props"), "crate.prop");
  ASSERT_NE(FrontPage(), nullptr) << Dump();
  Type("health#0", "45");
  Press("apply");
  const std::string Path = Project + "/props/crate.prop";
  std::string Outside = Dir.ReadFile("demo/props/crate.prop");
  Outside.replace(Outside.find("health = 40"), 11, "health = 90");
  Dir.WriteFile("demo/props/crate.prop", Outside);
  Frame->QueueExtChanged(Path);
  Frame->FlushExtChanged();
  EXPECT_EQ(Label(Crate), "crate.prop (changed on disk) *");
  EXPECT_EQ(Count("gui/stdnode/gui_stdnode_snkfile.changed_on_disk"), 1) << Dump();
  EXPECT_EQ(Dir.ReadFile("demo/props/crate.prop"), Outside) << "nothing lost yet";

  User.AnswerMsg(wxID_CANCEL);
  PressSaveAll();
  ASSERT_EQ(User.GetDlgs().size(), 1u);
  EXPECT_EQ(User.GetDlgs()[0].Title, "Changed on disk");
  EXPECT_EQ(Dir.ReadFile("demo/props/crate.prop"), Outside);
  EXPECT_TRUE(IsTitleMarked());
  User.AnswerMsg(wxID_YES);
  PressSaveAll();
  EXPECT_NE(Dir.ReadFile("demo/props/crate.prop").find("health = 45"), std::string::npos);
  EXPECT_EQ(Label(Crate), "crate.prop");
  EXPECT_FALSE(IsTitleMarked());
}

// A text file open in the text editor: changed outside while clean, it is
// read again; changed while edited, the page is marked and nothing is lost.
TEST_F(E2eDemo, AnOpenTextFileFollowsOutsideChangesWhileCleanAndIsMarkedWhileEdited) {
  vrk_CGuiEditorFrame *Frame = Open();
  ASSERT_NE(Frame, nullptr);
  ASSERT_TRUE(Opened(Expanded(Top, "scripts"), "readme.txt").IsOk());
  // The page's text area, whatever kind of text control it is.
  auto *Text = dynamic_cast<wxTextEntryBase *>(FrontPage() != nullptr ? FrontPage()->FindWindow("text") : nullptr);
  ASSERT_NE(Text, nullptr) << Dump();
  const std::string Path = Project + "/scripts/readme.txt";
  Dir.WriteFile("demo/scripts/readme.txt", "rewritten by another program\n");
  Frame->QueueExtChanged(Path);
  Frame->FlushExtChanged();
  EXPECT_EQ(Text->GetValue().utf8_string(), "rewritten by another program\n");

  Text->SetValue("my notes\n");
  Dir.WriteFile("demo/scripts/readme.txt", "and again\n");
  Frame->QueueExtChanged(Path);
  Frame->FlushExtChanged();
  EXPECT_EQ(Text->GetValue().utf8_string(), "my notes\n");
  wxBookCtrlBase *Book = Frame->GetEditorBook();
  EXPECT_EQ(Book->GetPageText(Book->GetSelection()).utf8_string(), "readme.txt (changed on disk) *");
  EXPECT_EQ(Dir.ReadFile("demo/scripts/readme.txt"), "and again\n");
  User.AnswerMsg(wxID_YES);
  PressSaveAll();
  EXPECT_EQ(Dir.ReadFile("demo/scripts/readme.txt"), "my notes\n");
  EXPECT_EQ(Errors(), 0) << Dump();
}

TEST_F(E2eDemo, LaunchTemplateGetsAnOddPathAsOneArgument) {
  Dir.WriteFile("probe", Probe);
  ::chmod((Dir / "probe").c_str(), 0755);
  const std::string Name = "my \"spawn\" it's $(touch gotcha) `id` $HOME ; x.lua";
  Dir.WriteFile("demo/scripts/" + Name, "print('hi')\n");
  vrk_CGuiEditorFrame *Frame = Open(Dir / "probe");
  ASSERT_NE(Frame, nullptr);
  wxTreeItemId Script = Child(Expanded(Top, "scripts"), Name);
  ASSERT_TRUE(Script.IsOk());
  Frame->ActivateItem(Script);
  int Pid = Env()->GetLastLaunchPid();
  ASSERT_GT(Pid, 0) << Dump();
  int Status = -1;
  ASSERT_TRUE(vrk_CUtilLaunchWork::WaitFinished(Pid, &Status));
  EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0);
  EXPECT_EQ(Dir.ReadFile("probe.args"), Project + "/scripts/" + Name + "\n");
  EXPECT_FALSE(std::filesystem::exists("gotcha"));
  EXPECT_FALSE(std::filesystem::exists(Dir / "demo/scripts/gotcha"));
  EXPECT_EQ(Errors(), 0) << Dump();
}

}  // namespace

namespace {

// The window's own keys and menus on the demo: they do what the items'
// context menus do, tabs close the ways a person closes them, and what
// happens is said where the person looks.
class E2eDesk : public E2eDemo {
 protected:
  static bool TreeKey(vrk_CGuiEditorFrame *Frame, int KeyCode, int Mods = wxMOD_NONE) {
    wxKeyEvent Key(wxEVT_KEY_DOWN);
    Key.m_keyCode = KeyCode;
    Key.SetControlDown((Mods & wxMOD_CONTROL) != 0);
    Key.SetShiftDown((Mods & wxMOD_SHIFT) != 0);
    wxTreeEvent Event(wxEVT_TREE_KEY_DOWN, Frame->GetTreeCtrl());
    Event.SetKeyEvent(Key);
    return Frame->GetTreeCtrl()->GetEventHandler()->ProcessEvent(Event);
  }
  void Menu(int Id) {
    wxCommandEvent Event(wxEVT_MENU, Id);
    App.GetFrame()->GetEventHandler()->ProcessEvent(Event);
  }
  void Select(const wxTreeItemId &Item) { App.GetFrame()->GetTree()->TreeSelectItem(Item); }
  // The child named Name, with or without its modified mark.
  wxTreeItemId Named(const wxTreeItemId &Item, const std::string &Name) const {
    for (wxTreeItemId C = Tree()->TreeGetFirstChild(Item); C.IsOk(); C = Tree()->TreeGetNextSibling(C))
      if (Label(C) == Name || Label(C) == Name + " *") return C;
    return Child(Item, Name);
  }
  size_t PageCnt() const { return App.GetFrame()->GetEditorBook()->GetPageCount(); }
};

// The demo open, its levels folder expanded and the forest level read.
class E2eDeskForest : public E2eDesk {
 protected:
  void SetUp() override {
    E2eDesk::SetUp();
    Frame = Open();
    ASSERT_NE(Frame, nullptr);
    Levels = Expanded(Top, "levels");
    Forest = Opened(Levels, "forest.lvl");
    ASSERT_TRUE(Forest.IsOk());
  }
  // The keys a person presses in the tree, with the tree in focus as after
  // a click on it (the level's editor took the focus when it opened).
  void KeyInTree(int KeyCode, int Mods = wxMOD_NONE) {
    Frame->GetTreeCtrl()->SetFocus();
    TreeKey(Frame, KeyCode, Mods);
  }
  // Whatever the test did, nothing went wrong on the way.
  void TearDown() override {
    EXPECT_EQ(Errors(), 0) << Dump();
    E2eDesk::TearDown();
  }
  vrk_CGuiEditorFrame *Frame = nullptr;
  wxTreeItemId Levels, Forest;
};

// F2 on a file: its name is edited in place, and the folder's rename of it
// takes what was typed.
TEST_F(E2eDeskForest, F2RenamesAFileInPlaceWithoutAskingAgain) {
  Select(Child(Levels, "cave.lvl"));
  KeyInTree(WXK_F2);
  vrk_TestWxYield();
  wxTextCtrl *Field = Frame->GetTreeCtrl()->GetEditControl();
  ASSERT_NE(Field, nullptr);
  EXPECT_EQ(Field->GetValue(), "cave.lvl");
  Field->SetValue("grotto.lvl");
  Frame->GetTreeCtrl()->EndEditLabel(Frame->GetTreeCtrl()->GetSelection(), false);
  vrk_TestWxYield();
  EXPECT_TRUE(User.GetDlgs().empty()) << "typed in place, nobody asks again";
  EXPECT_TRUE(std::filesystem::exists(Project + "/levels/grotto.lvl")) << Dump();
  EXPECT_TRUE(Child(Levels, "grotto.lvl").IsOk());
}

TEST_F(E2eDeskForest, TheMenusRenameAsksInADialog) {
  Select(Child(Levels, "cave.lvl"));
  User.AnswerTextOk("grotto.lvl");
  Menu(vrk_CGuiEditorFrame::IdRename);
  ASSERT_EQ(User.GetDlgs().size(), 1u);
  EXPECT_EQ(User.GetDlgs().back().Value, "cave.lvl");
  EXPECT_TRUE(std::filesystem::exists(Project + "/levels/grotto.lvl")) << Dump();
  EXPECT_TRUE(Child(Levels, "grotto.lvl").IsOk());
}

// Ctrl+C, Ctrl+V on an element: a copy below it; Ctrl+Z on the copy takes
// the paste back (the file's undo), Ctrl+Shift+Z does it again.
TEST_F(E2eDeskForest, CopyPasteUndoAndRedoKeysWorkOnElements) {
  Select(Child(Forest, "oak_01"));
  KeyInTree('C', wxMOD_CONTROL);
  KeyInTree('V', wxMOD_CONTROL);
  auto Oaks = [&] {
    std::vector<std::string> Names = Labels(Forest);
    return std::count_if(Names.begin(), Names.end(), [](const std::string &N) { return N.rfind("oak_01", 0) == 0; });
  };
  EXPECT_EQ(Oaks(), 2) << ::testing::PrintToString(Labels(Forest));
  KeyInTree('Z', wxMOD_CONTROL);
  EXPECT_EQ(Oaks(), 1) << ::testing::PrintToString(Labels(Forest));
  KeyInTree('Z', wxMOD_CONTROL | wxMOD_SHIFT);
  EXPECT_EQ(Oaks(), 2) << ::testing::PrintToString(Labels(Forest));
}

// Delete asks first; Cancel keeps the file, OK trashes it.
TEST_F(E2eDeskForest, DeleteAsksFirstThenCancelKeepsAndOkTrashes) {
  Select(Child(Levels, "cave.lvl"));
  User.AnswerMsg(wxID_CANCEL);
  KeyInTree(WXK_DELETE);
  EXPECT_TRUE(std::filesystem::exists(Project + "/levels/cave.lvl"));
  ASSERT_FALSE(User.GetDlgs().empty());
  EXPECT_NE(User.GetDlgs().back().Text.find("cave.lvl"), std::string::npos) << User.GetDlgs().back().Text;
  User.AnswerMsg(wxID_OK);
  Menu(vrk_CGuiEditorFrame::IdDelete);
  EXPECT_FALSE(std::filesystem::exists(Project + "/levels/cave.lvl"));
  EXPECT_EQ(Labels(Levels), (std::vector<std::string>{"forest.lvl"}));
}

// A folder has no rename entry: nothing runs, the status bar says so.
TEST_F(E2eDeskForest, RenameOnAFolderRunsNothingAndTheStatusBarSaysSo) {
  Select(Top);
  EXPECT_FALSE(Frame->EditSelected(vrk_CGuiEditorFrame::EditRename));
  EXPECT_NE(Frame->GetStatusBar()->GetStatusText().Find("rename"), wxNOT_FOUND);
}

TEST_F(E2eDesk, ContextMenusShowTheKeysThatRunTheirEntries) {
  vrk_CGuiUtilCtxMenu Menu;
  Menu.GetMenu()->Append(vrk_GuiInterfCmdRename, "Rename...");
  Menu.GetMenu()->Append(vrk_GuiInterfCmdListCopy, "Copy");
  Menu.GetMenu()->Append(25, "Show configuration");
  vrk_CGuiUtilCtxMenu::ShowKeys(Menu.GetMenu());
  vrk_CGuiUtilCtxMenu::ShowKeys(Menu.GetMenu());
  EXPECT_EQ(Menu.GetMenu()->FindItem(vrk_GuiInterfCmdRename)->GetItemLabel(), "Rename...\tF2");
  EXPECT_EQ(Menu.GetMenu()->FindItem(vrk_GuiInterfCmdListCopy)->GetItemLabel(), "Copy\tCtrl+C");
  EXPECT_EQ(Menu.GetMenu()->FindItem(25)->GetItemLabel(), "Show configuration");
}

TEST_F(E2eDesk, InPlaceRenameStartsFromTheNameAndRenamesOnlyWhereOffered) {
  vrk_CGuiEditorFrame *Frame = Open();
  ASSERT_NE(Frame, nullptr);
  wxTreeItemId Levels = Expanded(Top, "levels");
  wxTreeItemId Forest = Opened(Levels, "forest.lvl");
  wxString Name;
  ASSERT_TRUE(Frame->CanRenameInPlace(Child(Forest, "sun"), Name));
  EXPECT_EQ(Name, "sun");
  EXPECT_FALSE(Frame->CanRenameInPlace(Top, Name)) << "the project folder has no rename";
  EXPECT_TRUE(User.GetDlgs().empty()) << "looking asks nobody";
  ASSERT_TRUE(Frame->RenameInPlace(Child(Forest, "sun"), "moon"));
  EXPECT_TRUE(Child(Forest, "moon").IsOk());
  ASSERT_TRUE(Frame->CanRenameInPlace(Child(Levels, "cave.lvl"), Name));
  EXPECT_EQ(Name, "cave.lvl");
  ASSERT_TRUE(Frame->RenameInPlace(Child(Levels, "cave.lvl"), "deep.lvl"));
  EXPECT_TRUE(std::filesystem::exists(Project + "/levels/deep.lvl"));
  EXPECT_EQ(Errors(), 0) << Dump();
}

TEST_F(E2eDesk, DoubleClickOpensWithoutFoldingUp) {
  vrk_CGuiEditorFrame *Frame = Open();
  ASSERT_NE(Frame, nullptr);
  wxTreeItemId Forest = Opened(Expanded(Top, "levels"), "forest.lvl");
  ASSERT_TRUE(Frame->GetTreeCtrl()->IsExpanded(Forest));
  for (int Click = 0; Click < 2; ++Click) {
    wxTreeEvent Event(wxEVT_TREE_ITEM_ACTIVATED, Frame->GetTreeCtrl(), Forest);
    Frame->GetTreeCtrl()->GetEventHandler()->ProcessEvent(Event);
    EXPECT_TRUE(Frame->GetTreeCtrl()->IsExpanded(Forest)) << "click " << Click;
  }
  // A collapsed file opens and shows its elements; a folder never read
  // shows its files.
  Frame->GetTreeCtrl()->Collapse(Forest);
  Frame->ActivateItem(Forest);
  EXPECT_TRUE(Frame->GetTreeCtrl()->IsExpanded(Forest));
  wxTreeItemId Props = Child(Top, "props");
  ASSERT_FALSE(Frame->GetTreeCtrl()->IsExpanded(Props));
  Frame->ActivateItem(Props);
  EXPECT_TRUE(Frame->GetTreeCtrl()->IsExpanded(Props));
  EXPECT_FALSE(Labels(Props).empty());
}

// The forest's elements boulder_01, oak_01 and sun open in tabs beside the
// level's own editor, the sun's in front.
class E2eDeskTabs : public E2eDeskForest {
 protected:
  void SetUp() override {
    E2eDeskForest::SetUp();
    if (HasFatalFailure()) return;
    Base = PageCnt();  // the level's own editor is a tab too
    for (const char *Elem : {"boulder_01", "oak_01", "sun"}) Frame->ActivateItem(Child(Forest, Elem));
    ASSERT_EQ(PageCnt(), Base + 3) << Dump();
  }
  size_t Base = 0;
};

// Ctrl+W with typed edits: Cancel keeps the tab and what was typed.
TEST_F(E2eDeskTabs, CtrlWWithTypedEditsAndCancelKeepsTheTab) {
  Type("intensity#0", "9.5");
  User.AnswerMsg(wxID_CANCEL);
  Menu(vrk_CGuiEditorFrame::IdCloseTab);
  ASSERT_EQ(PageCnt(), Base + 3);
  EXPECT_EQ(Shown("intensity#0"), "9.5");
  EXPECT_EQ(Label(Forest), "forest.lvl");
}

// Yes applies them, and the tab goes.
TEST_F(E2eDeskTabs, CtrlWWithTypedEditsAndYesAppliesThemAndCloses) {
  Type("intensity#0", "9.5");
  User.AnswerMsg(wxID_YES);
  Menu(vrk_CGuiEditorFrame::IdCloseTab);
  vrk_TestWxYield();
  EXPECT_EQ(PageCnt(), Base + 2);
  EXPECT_EQ(Label(Forest), "forest.lvl *");
}

// The close button and the middle click: the book asks the frame.
TEST_F(E2eDeskTabs, TheTabsCloseButtonClosesItsTab) {
  wxWeakRef<wxWindow> Front(FrontPage());
  wxAuiNotebookEvent Close(wxEVT_AUINOTEBOOK_PAGE_CLOSE, Frame->GetEditorBook()->GetId());
  Close.SetSelection(Frame->GetEditorBook()->GetPageIndex(Front.get()));
  Close.SetEventObject(Frame->GetEditorBook());
  Frame->GetEditorBook()->GetEventHandler()->ProcessEvent(Close);
  vrk_TestWxYield();
  EXPECT_EQ(PageCnt(), Base + 2);
  EXPECT_FALSE(Front && Frame->GetEditorBook()->GetPageIndex(Front.get()) != wxNOT_FOUND);
}

// The tab menu: close others keeps the one it was opened on.
TEST_F(E2eDeskTabs, TheTabMenusCloseOthersKeepsTheTabItWasOpenedOn) {
  Frame->ActivateItem(Child(Forest, "pine_01"));
  wxWindow *Keep = FrontPage();
  User.ChooseId(vrk_CGuiEditorFrame::IdTabCloseOthers);
  Frame->PopupTabMenu(Keep);
  vrk_TestWxYield();
  ASSERT_EQ(PageCnt(), 1u);
  EXPECT_EQ(FrontPage(), Keep);
  ASSERT_FALSE(User.GetMenus().empty());
  std::vector<std::string> Texts;
  for (const vrk_CTestMenuEntry &E : User.GetMenus().back()) Texts.push_back(E.Text);
  EXPECT_EQ(Texts, (std::vector<std::string>{"Close", "Close others", "Close all"}));
}

// A file's tabs close with the file.
TEST_F(E2eDeskTabs, AFilesTabsCloseWithTheFile) {
  Type("intensity#0", "9.5");
  Press("apply");
  ASSERT_EQ(Label(Forest), "forest.lvl *");
  User.ChooseText("Close");
  User.AnswerMsg(wxID_NO);  // the unsaved level is not saved
  Frame->PopupItemMenu(Forest, wxDefaultPosition);
  vrk_TestWxYield();
  EXPECT_EQ(PageCnt(), 0u) << Dump();
}

TEST_F(E2eDesk, ASaveThatWroteTheFileSaysSoWhateverElseFailed) {
  Dir.WriteFile("not_a_folder", "");
  std::string Cfg = Replaced(Dir.ReadFile("demo/korvex.cfg"), "auto_update = 0", "auto_update = 1");
  Dir.WriteFile("demo/korvex.cfg",
                Replaced(Cfg, "game_dir = \"build/game\"", "game_dir = \"" + (Dir / "not_a_folder/game") + "\""));
  vrk_CGuiEditorFrame *Frame = Open();
  ASSERT_NE(Frame, nullptr);
  wxTreeItemId Forest = Opened(Expanded(Top, "levels"), "forest.lvl");
  Frame->ActivateItem(Child(Forest, "sun"));
  Type("intensity#0", "4.5");
  Select(Named(Forest, "sun"));
  int Before = Errors();
  EXPECT_TRUE(Frame->SaveCurrent()) << Dump();
  EXPECT_NE(Dir.ReadFile("demo/levels/forest.lvl").find("intensity = 4.5"), std::string::npos);
  EXPECT_GT(Errors(), Before) << "the game's update failed and says so";
  EXPECT_NE(Frame->GetStatusBar()->GetStatusText().Find("Saved forest.lvl"), wxNOT_FOUND)
      << Frame->GetStatusBar()->GetStatusText();
}

TEST_F(E2eDesk, SaveTakesTheSelectedFileWithTypedValuesAndSaysSo) {
  vrk_CGuiEditorFrame *Frame = Open();
  ASSERT_NE(Frame, nullptr);
  ASSERT_TRUE(Opened(Expanded(Top, "props"), "crate.prop").IsOk());
  Type("health#0", "61");
  wxTreeItemId Forest = Opened(Expanded(Top, "levels"), "forest.lvl");
  Frame->ActivateItem(Child(Forest, "sun"));
  Type("intensity#0", "4.5");
  // The element selected: its file is saved, with what was typed; the other
  // file is not.
  Select(Named(Forest, "sun"));
  EXPECT_TRUE(Frame->SaveCurrent()) << Dump();
  EXPECT_NE(Dir.ReadFile("demo/levels/forest.lvl").find("intensity = 4.5"), std::string::npos)
      << Dir.ReadFile("demo/levels/forest.lvl");
  EXPECT_EQ(Dir.ReadFile("demo/props/crate.prop").find("health = 61"), std::string::npos);
  EXPECT_NE(Frame->GetStatusBar()->GetStatusText().Find("Saved forest.lvl"), wxNOT_FOUND)
      << Frame->GetStatusBar()->GetStatusText();
  // Progress goes beside it, and does not hide it.
  Frame->SetProgressShownMs(600000);
  Frame->ActivateItem(Child(Top, "scripts"));
  EXPECT_NE(Frame->GetStatusBar()->GetStatusText(1).Find("scripts"), wxNOT_FOUND)
      << Frame->GetStatusBar()->GetStatusText(1);
  EXPECT_NE(Frame->GetStatusBar()->GetStatusText().Find("Saved forest.lvl"), wxNOT_FOUND);
  // Once the work is over its progress goes; the status stays.
  Frame->SetProgressShownMs(1);
  Select(Child(Top, "scripts"));
  Menu(vrk_CGuiEditorFrame::IdRefresh);
  for (int I = 0; I < 200 && !Frame->GetStatusBar()->GetStatusText(1).empty(); ++I) {
    wxMilliSleep(5);
    vrk_TestWxYield();
  }
  EXPECT_TRUE(Frame->GetStatusBar()->GetStatusText(1).empty()) << Frame->GetStatusBar()->GetStatusText(1);
  EXPECT_NE(Frame->GetStatusBar()->GetStatusText().Find("Saved forest.lvl"), wxNOT_FOUND);
  Menu(vrk_CGuiEditorFrame::IdSaveAll);
  EXPECT_NE(Dir.ReadFile("demo/props/crate.prop").find("health = 61"), std::string::npos);
  EXPECT_NE(Frame->GetStatusBar()->GetStatusText().Find("Saved"), wxNOT_FOUND);
  EXPECT_EQ(Errors(), 0) << Dump();
}

TEST_F(E2eDesk, ARefusedNameIsShownWhereThePersonLooksAndAskedAgainFromWhatWasTyped) {
  vrk_CGuiEditorFrame *Frame = Open();
  ASSERT_NE(Frame, nullptr);
  wxTreeItemId Levels = Expanded(Top, "levels");
  EXPECT_FALSE(Frame->GetInfoBar()->IsShown());
  // A rename onto a name that is taken: the reason shows over the tree and
  // in the question asked again, which starts from what was typed.
  Select(Child(Levels, "cave.lvl"));
  User.AnswerTextOk("forest.lvl");
  User.AnswerTextOk("forest_2.lvl");
  Menu(vrk_CGuiEditorFrame::IdRename);
  ASSERT_EQ(Errors(), 1) << Dump();
  EXPECT_TRUE(Frame->GetInfoBar()->IsShown());
  ASSERT_EQ(User.GetDlgs().size(), 2u);
  EXPECT_EQ(User.GetDlgs()[1].Value, "forest.lvl");
  EXPECT_NE(User.GetDlgs()[1].Text.find("New name"), std::string::npos) << User.GetDlgs()[1].Text;
  EXPECT_GT(User.GetDlgs()[1].Text.size(), std::string("New name of the file:").size() + 2) << "the reason comes first";
  EXPECT_TRUE(std::filesystem::exists(Project + "/levels/forest_2.lvl"));
  EXPECT_FALSE(std::filesystem::exists(Project + "/levels/cave.lvl"));

  // Refused in place, the name comes back in the dialog; Cancel ends it.
  Select(Child(Levels, "forest_2.lvl"));
  User.AnswerTextCancel();
  EXPECT_TRUE(Frame->RenameInPlace(Child(Levels, "forest_2.lvl"), "forest.lvl"));
  ASSERT_EQ(User.GetDlgs().size(), 3u);
  EXPECT_EQ(User.GetDlgs()[2].Value, "forest.lvl");
  EXPECT_TRUE(std::filesystem::exists(Project + "/levels/forest_2.lvl"));
}

// An error of other work during a rename that was taken (here the running
// game's update fails) is no refusal: nobody is asked again.
TEST_F(E2eDesk, AnErrorOfOtherWorkDuringARenameAsksNothingAgain) {
  Dir.WriteFile("not_a_folder", "");
  std::string Cfg = Replaced(Dir.ReadFile("demo/korvex.cfg"), "auto_update = 0", "auto_update = 1");
  Dir.WriteFile("demo/korvex.cfg",
                Replaced(Cfg, "game_dir = \"build/game\"", "game_dir = \"" + (Dir / "not_a_folder/game") + "\""));
  vrk_CGuiEditorFrame *Frame = Open();
  ASSERT_NE(Frame, nullptr);
  wxTreeItemId Forest = Opened(Expanded(Top, "levels"), "forest.lvl");
  Select(Named(Forest, "sun"));
  int Before = Errors();
  User.AnswerTextOk("moon");
  Menu(vrk_CGuiEditorFrame::IdRename);
  EXPECT_GT(Errors(), Before) << "the game's update failed and says so";
  EXPECT_EQ(User.GetDlgs().size(), 1u);
  EXPECT_TRUE(Named(Forest, "moon").IsOk());
}

// A file open in its text editor is still renamed and deleted from the
// tree: the editor hands the commands it does not know back to the file.
TEST_F(E2eDesk, AFileOpenInItsEditorIsRenamedAndDeletedFromTheTree) {
  vrk_CGuiEditorFrame *Frame = Open();
  ASSERT_NE(Frame, nullptr);
  wxTreeItemId Scripts = Expanded(Top, "scripts");
  Frame->ActivateItem(Child(Scripts, "readme.txt"));
  ASSERT_GE(Frame->GetEditorBook()->GetPageCount(), 1u) << Dump();
  Select(Child(Scripts, "readme.txt"));
  User.AnswerTextOk("readme_2.txt");
  Menu(vrk_CGuiEditorFrame::IdRename);
  EXPECT_TRUE(std::filesystem::exists(Project + "/scripts/readme_2.txt")) << Dump();
  EXPECT_FALSE(std::filesystem::exists(Project + "/scripts/readme.txt"));
  ASSERT_TRUE(Child(Scripts, "readme_2.txt").IsOk());
  Select(Child(Scripts, "readme_2.txt"));
  User.AnswerMsg(wxID_OK);
  Menu(vrk_CGuiEditorFrame::IdDelete);
  EXPECT_FALSE(std::filesystem::exists(Project + "/scripts/readme_2.txt")) << Dump();
  EXPECT_EQ(Labels(Scripts), std::vector<std::string>{"spawn.lua"});
  EXPECT_EQ(Frame->GetEditorBook()->GetPageCount(), 0u) << "no editor stays without its file";
  EXPECT_EQ(Errors(), 0) << Dump();
}

TEST_F(E2eDesk, FindNarrowsByNameAcrossFoldersNotReadYet) {
  vrk_CGuiEditorFrame *Frame = Open();
  ASSERT_NE(Frame, nullptr);
  // A folder inside a folder, neither read yet (the demo shows folders by name).
  std::filesystem::create_directories(Project + "/props/levels/props");
  Dir.WriteFile("demo/props/levels/props/old_crate.prop", "%snk 1\nname = \"Old\"\n");
  ASSERT_FALSE(Frame->GetTreeCtrl()->IsExpanded(Child(Top, "props")));
  Frame->SetFindText("CRATE");
  EXPECT_EQ(Frame->GetFound(),
            (std::vector<std::string>{"props/crate.mesh", "props/crate.prop", "props/levels/props/old_crate.prop"}));
  EXPECT_FALSE(Frame->GetTreeCtrl()->IsShown()) << "the list of what was found stands in for the tree";
  ASSERT_TRUE(Frame->RevealFound(2));
  EXPECT_TRUE(Frame->GetTreeCtrl()->IsShown());
  EXPECT_EQ(Frame->GetFindBox()->GetValue(), "");
  wxTreeItemId Deeper = Child(Child(Child(Top, "props"), "levels"), "props");
  ASSERT_TRUE(Deeper.IsOk());
  EXPECT_EQ(Frame->GetTreeCtrl()->GetSelection(), Child(Deeper, "old_crate.prop"));
  // Nothing found: the status bar says so; a file the tree does not show
  // (its pattern leaves it out) is said too.
  Frame->SetFindText("nothing-like-it");
  EXPECT_TRUE(Frame->GetFound().empty());
  EXPECT_NE(Frame->GetStatusBar()->GetStatusText(), "");
  Dir.WriteFile("demo/props/notes.md", "");
  Frame->QueueExtChanged(vrk_CUtilStr(Project + "/props/notes.md"));
  Frame->SetFindText("notes");
  ASSERT_EQ(Frame->GetFound(), (std::vector<std::string>{"props/notes.md"}));
  EXPECT_FALSE(Frame->RevealFound(0));
  EXPECT_NE(Frame->GetStatusBar()->GetStatusText().Find("notes.md"), wxNOT_FOUND);
  vrk_TestWxYield();
}

TEST_F(E2eDesk, ViewExpandsAndCollapsesEverythingButTheRoots) {
  vrk_CGuiEditorFrame *Frame = Open();
  ASSERT_NE(Frame, nullptr);
  Menu(vrk_CGuiEditorFrame::IdExpandAll);
  wxTreeItemId Props = Child(Top, "props");
  EXPECT_TRUE(Frame->GetTreeCtrl()->IsExpanded(Props)) << "a folder not read yet is read and shown";
  EXPECT_TRUE(Child(Props, "crate.prop").IsOk());
  Menu(vrk_CGuiEditorFrame::IdCollapseAll);
  EXPECT_FALSE(Frame->GetTreeCtrl()->IsExpanded(Props));
  EXPECT_TRUE(Frame->GetTreeCtrl()->IsExpanded(Top)) << "the project stays open";
  EXPECT_EQ(Errors(), 0) << Dump();
}

TEST_F(E2eDesk, TheFileMenuOffersRecentProjectsAndTheOpenOneStaysHere) {
  vrk_CGuiEditorFrame *Frame = Open();
  ASSERT_NE(Frame, nullptr);
  wxMenuItem *Recent = nullptr;
  for (wxMenuItem *Item : Frame->GetMenuBar()->GetMenu(0)->GetMenuItems())
    if (Item->IsSubMenu()) Recent = Item;
  ASSERT_NE(Recent, nullptr);
  EXPECT_EQ(Recent->GetSubMenu()->GetMenuItemCount(), 1u);
  EXPECT_FALSE(Recent->GetSubMenu()->FindItemByPosition(0)->IsEnabled()) << "none yet";
  Frame->SetRecent({Project, Dir / "other"});
  ASSERT_EQ(Recent->GetSubMenu()->GetMenuItemCount(), 2u);
  EXPECT_EQ(Recent->GetSubMenu()->FindItemByPosition(1)->GetItemLabelText(), wxString::FromUTF8(Dir / "other"));
  // The project open here: no second window for it.
  Menu(vrk_CGuiEditorFrame::IdRecentFirst);
  EXPECT_EQ(vrk_CUtilLaunchWork::ReapFinished(nullptr), 0) << "no program was started";
}

TEST_F(E2eDesk, TheMessagesHaveRealHeightAndTheLayoutIsRemembered) {
  vrk_CGuiEditorFrame *Frame = Open();
  ASSERT_NE(Frame, nullptr);
  Frame->Show();
  for (int I = 0; I < 20 && Frame->GetMsgPane()->GetSize().y < 100; ++I) {
    vrk_TestWxYield();
    wxMilliSleep(20);
  }
  EXPECT_GE(Frame->GetMsgPane()->GetSize().y, 100) << "rows of messages are seen at the default layout";

  wxTreeItemId Levels = Expanded(Top, "levels");
  wxTreeItemId Forest = Opened(Levels, "forest.lvl");
  Frame->ActivateItem(Child(Forest, "sun"));
  Opened(Expanded(Top, "props"), "crate.prop");
  Frame->GetTreeCtrl()->Collapse(Child(Top, "props"));
  const size_t Tabs = Frame->GetEditorBook()->GetPageCount();
  ASSERT_GE(Tabs, 2u);
  Select(Child(Levels, "cave.lvl"));
  wxFileConfig Cfg("korvex_test", wxString(), wxString::FromUTF8(Dir / "editor.conf"), wxString(),
                   wxCONFIG_USE_LOCAL_FILE);
  Frame->SaveState(&Cfg);
  App.Close();

  ASSERT_NE((Frame = Open()), nullptr);
  Frame->RestoreState(&Cfg);
  Levels = Child(Top, "levels");
  ASSERT_TRUE(Levels.IsOk());
  EXPECT_TRUE(Frame->GetTreeCtrl()->IsExpanded(Levels));
  EXPECT_TRUE(Frame->GetTreeCtrl()->IsExpanded(Named(Levels, "forest.lvl")));
  EXPECT_EQ(Frame->GetTreeCtrl()->GetSelection(), Child(Levels, "cave.lvl"));
  // The tabs come back, in their order, opened from their items.
  ASSERT_EQ(Frame->GetEditorBook()->GetPageCount(), Tabs);
  std::vector<std::string> Texts;
  for (size_t I = 0; I < Tabs; ++I) Texts.push_back(Frame->GetEditorBook()->GetPageText(I).utf8_string());
  EXPECT_EQ(Texts.back(), "crate.prop");
  EXPECT_NE(std::find(Texts.begin(), Texts.end(), "sun"), Texts.end()) << ::testing::PrintToString(Texts);
}

}  // namespace

// Drag and drop in the tree: what the end of a drag does, on the real
// window, module and files. Frac is where the pointer is on the target.
class E2eDrag : public E2eDesk {
 protected:
  static constexpr double Upper = 0.1, Lower = 0.9;
  bool Drop(const wxTreeItemId &Source, const wxTreeItemId &Target, double Frac, bool Copy = false) {
    vrk_CGuiEditorFrame *Frame = App.GetFrame();
    return Frame->DropItem(Source, Target, Frame->DropPlace(Source, Target, Frac), Copy);
  }
  std::string Status() const { return App.GetFrame()->GetStatusBar()->GetStatusText().utf8_string(); }
  // The names of the clipboard's chunks, as a paste would bring them.
  std::vector<std::string> Clipboard() {
    vrk_CUtilPtrArray<vrk_CUtilSnkChunk> Chunks;
    Env()->EnvClipboardGet(Chunks);
    std::vector<std::string> Names;
    for (const vrk_CUtilPtr<vrk_CUtilSnkChunk> &C : Chunks) {
      std::string Text = vrk_TestWriteChunk(C.Get());
      size_t At = Text.find("name = \"");
      Names.push_back(At == std::string::npos ? Text : Text.substr(At + 8, Text.find('"', At + 8) - At - 8));
    }
    return Names;
  }
  void Undo(const wxTreeItemId &Item) {
    Select(Item);
    EXPECT_TRUE(App.GetFrame()->EditSelected(vrk_CGuiEditorFrame::EditUndo)) << Dump();
  }
};

TEST_F(E2eDrag, AnElementDroppedInItsOwnListGoesBeforeOrAfterTheTargetAndIsSavedThere) {
  vrk_CGuiEditorFrame *Frame = Open();
  ASSERT_NE(Frame, nullptr);
  wxTreeItemId Forest = Opened(Expanded(Top, "levels"), "forest.lvl");
  ASSERT_EQ(Labels(Forest), (std::vector<std::string>{"boulder_01", "oak_01", "pine_01", "sun"})) << Dump();
  // Onto itself, or beside itself where it already is: no drop.
  EXPECT_EQ(Frame->DropPlace(Child(Forest, "sun"), Child(Forest, "sun"), 0.5), vrk_CGuiEditorFrame::DropNone);
  EXPECT_EQ(Frame->DropPlace(Child(Forest, "sun"), Child(Forest, "pine_01"), Lower), vrk_CGuiEditorFrame::DropNone);
  EXPECT_EQ(Frame->DropPlace(Child(Forest, "oak_01"), Child(Forest, "pine_01"), Upper), vrk_CGuiEditorFrame::DropNone);
  // The upper half of the target: before it; the lower half: after it.
  EXPECT_TRUE(Drop(Child(Forest, "sun"), Child(Forest, "oak_01"), Upper)) << Dump();
  EXPECT_EQ(Labels(Forest), (std::vector<std::string>{"boulder_01", "sun", "oak_01", "pine_01"}));
  EXPECT_EQ(Label(Frame->GetTreeCtrl()->GetSelection()), "sun") << "what was dropped is selected";
  EXPECT_TRUE(Drop(Child(Forest, "boulder_01"), Child(Forest, "pine_01"), Lower)) << Dump();
  EXPECT_EQ(Labels(Forest), (std::vector<std::string>{"sun", "oak_01", "pine_01", "boulder_01"}));
  EXPECT_EQ(Label(Forest), "forest.lvl *");
  // Onto the list itself: at its start, where a paste into it goes.
  EXPECT_EQ(Frame->DropPlace(Child(Forest, "pine_01"), Forest, 0.5), vrk_CGuiEditorFrame::DropInto);
  EXPECT_TRUE(Drop(Child(Forest, "pine_01"), Forest, 0.5)) << Dump();
  EXPECT_EQ(Labels(Forest), (std::vector<std::string>{"pine_01", "sun", "oak_01", "boulder_01"}));

  // Each move is one step of the file's undo, the last first.
  Undo(Forest);
  EXPECT_EQ(Labels(Forest), (std::vector<std::string>{"sun", "oak_01", "pine_01", "boulder_01"}));
  PressSaveAll();
  int Format = -1;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Saved = ReadChunkFile(Project + "/levels/forest.lvl", Format);
  ASSERT_TRUE(Saved);
  std::string Text = vrk_TestWriteChunk(Saved.Get());
  size_t Sun = Text.find("\"sun\""), Oak = Text.find("\"oak_01\""), Pine = Text.find("\"pine_01\""),
         Boulder = Text.find("\"boulder_01\"");
  ASSERT_NE(Boulder, std::string::npos) << Text;
  EXPECT_TRUE(Sun < Oak && Oak < Pine && Pine < Boulder) << Text;
  Undo(Forest);
  EXPECT_EQ(Labels(Forest), (std::vector<std::string>{"boulder_01", "sun", "oak_01", "pine_01"}));
  EXPECT_EQ(Errors(), 0) << Dump();
}

TEST_F(E2eDrag, AnElementMovesToAListOfAnotherFileAndEachFileTakesItsPartBack) {
  vrk_CGuiEditorFrame *Frame = Open();
  ASSERT_NE(Frame, nullptr);
  wxTreeItemId Levels = Expanded(Top, "levels");
  wxTreeItemId Forest = Opened(Levels, "forest.lvl");
  wxTreeItemId Cave = Opened(Levels, "cave.lvl");
  ASSERT_EQ(Labels(Cave), (std::vector<std::string>{"stalagmite_01", "torch"})) << Dump();
  // What the person copied before stays on the clipboard through the drags.
  User.ChooseText("Copy");
  Frame->PopupItemMenu(Child(Forest, "pine_01"), wxDefaultPosition);
  ASSERT_EQ(Clipboard(), std::vector<std::string>{"pine_01"});

  EXPECT_TRUE(Drop(Child(Cave, "torch"), Child(Forest, "oak_01"), Upper)) << Dump();
  EXPECT_EQ(Labels(Forest), (std::vector<std::string>{"boulder_01", "torch", "oak_01", "pine_01", "sun"}));
  EXPECT_EQ(Labels(Cave), std::vector<std::string>{"stalagmite_01"});
  EXPECT_EQ(Label(Frame->GetTreeCtrl()->GetSelection()), "torch");
  EXPECT_EQ(Frame->GetTreeCtrl()->GetItemParent(Frame->GetTreeCtrl()->GetSelection()), Forest);
  EXPECT_EQ(Label(Forest), "forest.lvl *");
  EXPECT_EQ(Label(Cave), "cave.lvl *");
  EXPECT_EQ(Clipboard(), std::vector<std::string>{"pine_01"});
  // Ctrl held: a copy, and the source keeps its element.
  EXPECT_TRUE(Drop(Child(Forest, "sun"), Cave, 0.5, /*Copy=*/true)) << Dump();
  EXPECT_EQ(Labels(Cave), (std::vector<std::string>{"sun", "stalagmite_01"}));
  EXPECT_EQ(Labels(Forest).back(), "sun");
  EXPECT_EQ(Clipboard(), std::vector<std::string>{"pine_01"});
  // The person's paste still pastes what they copied.
  User.ChooseText("Paste below");
  Frame->PopupItemMenu(Child(Cave, "stalagmite_01"), wxDefaultPosition);
  EXPECT_EQ(Labels(Cave), (std::vector<std::string>{"sun", "stalagmite_01", "pine_01"})) << Dump();

  // Each file's undo takes back its own part of the move.
  Undo(Cave);
  Undo(Cave);
  EXPECT_EQ(Labels(Cave), std::vector<std::string>{"stalagmite_01"});
  Undo(Cave);
  EXPECT_EQ(Labels(Cave), (std::vector<std::string>{"stalagmite_01", "torch"}));
  EXPECT_EQ(Labels(Forest), (std::vector<std::string>{"boulder_01", "torch", "oak_01", "pine_01", "sun"}));
  Undo(Forest);
  EXPECT_EQ(Labels(Forest), (std::vector<std::string>{"boulder_01", "oak_01", "pine_01", "sun"}));
  EXPECT_EQ(Errors(), 0) << Dump();
}

// A move between two files is a step in each; it never joins a step the
// file it left had before.
TEST_F(E2eDrag, AMoveToAnotherFileLeavesTheEarlierStepsOfBothAlone) {
  vrk_CGuiEditorFrame *Frame = Open();
  ASSERT_NE(Frame, nullptr);
  wxTreeItemId Levels = Expanded(Top, "levels");
  wxTreeItemId Forest = Opened(Levels, "forest.lvl");
  wxTreeItemId Cave = Opened(Levels, "cave.lvl");
  User.ChooseText("Delete");
  Frame->PopupItemMenu(Child(Cave, "stalagmite_01"), wxDefaultPosition);
  ASSERT_EQ(Labels(Cave), std::vector<std::string>{"torch"});
  EXPECT_TRUE(Drop(Child(Cave, "torch"), Child(Forest, "oak_01"), Upper)) << Dump();
  ASSERT_TRUE(Labels(Cave).empty());
  Undo(Cave);
  EXPECT_EQ(Labels(Cave), std::vector<std::string>{"torch"});
  Undo(Cave);
  EXPECT_EQ(Labels(Cave), (std::vector<std::string>{"stalagmite_01", "torch"}));
  EXPECT_EQ(Errors(), 0) << Dump();
}

// What a cut or a paste would refuse, a drop refuses, and neither list
// changes; the info bar says why.
TEST_F(E2eDrag, ARefusedDropLeavesBothListsAsTheyWereAndSaysWhy) {
  vrk_CGuiEditorFrame *Frame = Open();
  ASSERT_NE(Frame, nullptr);
  wxTreeItemId Levels = Expanded(Top, "levels");
  wxTreeItemId Forest = Opened(Levels, "forest.lvl");
  wxTreeItemId Cave = Opened(Levels, "cave.lvl");
  const std::vector<std::string> ForestBefore = Labels(Forest), CaveBefore = Labels(Cave);
  EXPECT_FALSE(Frame->GetInfoBar()->IsShown());

  // The element's own editor holds typed edits and the person keeps them.
  Frame->ActivateItem(Child(Forest, "sun"));
  Type("intensity#0", "4.5");
  User.AnswerMsg(wxID_CANCEL);
  EXPECT_FALSE(Drop(Child(Forest, "sun *"), Child(Cave, "torch"), Upper));
  ASSERT_EQ(User.GetDlgs().size(), 1u);
  EXPECT_EQ(User.GetDlgs()[0].Text, "Apply the changes to \"sun\"?");
  EXPECT_EQ(Labels(Cave), CaveBefore);
  EXPECT_EQ(Labels(Forest), (std::vector<std::string>{"boulder_01", "oak_01", "pine_01", "sun *"}));
  EXPECT_EQ(Shown("intensity#0"), "4.5");
  EXPECT_TRUE(Frame->GetInfoBar()->IsShown());
  EXPECT_NE(Status().find("Not moved"), std::string::npos) << Status();
  EXPECT_EQ(Label(Cave), "cave.lvl");

  // The list it is dropped on has an editor holding a value it cannot
  // apply: the paste would be refused, and so is the drop.
  wxBookCtrlBase *Book = Frame->GetEditorBook();
  Frame->ActivateItem(Cave);
  ASSERT_EQ(Book->GetPageText(Book->GetSelection()), "cave.lvl") << Dump();
  Type("ambient#0", "dark");
  EXPECT_FALSE(Drop(Child(Forest, "oak_01"), Child(Cave, "torch"), Lower));
  EXPECT_EQ(Errors(), 1) << Dump();
  EXPECT_EQ(Labels(Cave), CaveBefore);
  EXPECT_EQ(Labels(Forest), (std::vector<std::string>{"boulder_01", "oak_01", "pine_01", "sun *"}));
  EXPECT_EQ(Shown("ambient#0"), "dark");
  EXPECT_NE(Status().find("did not take it"), std::string::npos) << Status();
  EXPECT_EQ(Label(Forest), "forest.lvl") << "the forest was not touched";
  EXPECT_EQ(Label(Cave), "cave.lvl");
  EXPECT_EQ(Env()->IsDragEmpty(), true);
}

TEST_F(E2eDrag, AFileMovesToAnotherFolderOnDiskAndInTheTreeOnce) {
  vrk_CGuiEditorFrame *Frame = Open();
  ASSERT_NE(Frame, nullptr);
  wxTreeItemId Scripts = Expanded(Top, "scripts");
  wxTreeItemId Props = Expanded(Top, "props");
  ASSERT_EQ(Labels(Scripts), (std::vector<std::string>{"readme.txt", "spawn.lua"}));
  const std::vector<std::string> PropsBefore = Labels(Props);
  const std::string Lua = Dir.ReadFile("demo/scripts/spawn.lua");
  ASSERT_EQ(Frame->DropPlace(Child(Scripts, "spawn.lua"), Props, 0.5), vrk_CGuiEditorFrame::DropInto);
  EXPECT_TRUE(Drop(Child(Scripts, "spawn.lua"), Props, 0.5)) << Dump();
  EXPECT_FALSE(std::filesystem::exists(Project + "/scripts/spawn.lua"));
  EXPECT_EQ(Dir.ReadFile("demo/props/spawn.lua"), Lua);
  // Both folders show it at once, and the watcher's news of both paths
  // changes nothing.
  EXPECT_EQ(Labels(Scripts), std::vector<std::string>{"readme.txt"});
  std::vector<std::string> PropsAfter = PropsBefore;
  PropsAfter.insert(std::upper_bound(PropsAfter.begin(), PropsAfter.end(), "spawn.lua"), "spawn.lua");
  EXPECT_EQ(Labels(Props), PropsAfter);
  Frame->QueueExtChanged(Project + "/scripts/spawn.lua");
  Frame->QueueExtChanged(Project + "/props/spawn.lua");
  Frame->FlushExtChanged();
  EXPECT_EQ(Labels(Scripts), std::vector<std::string>{"readme.txt"});
  EXPECT_EQ(Labels(Props), PropsAfter);
  std::string Why;
  EXPECT_TRUE(Frame->GetTreeCtrl()->CheckRecord(Why)) << Why;
  EXPECT_EQ(Errors(), 0) << Dump();
}

// The file's open editor holds unsaved text: the move asks as a close does;
// Cancel keeps the file and the text where they are, Yes saves it first.
TEST_F(E2eDrag, AFileWithUnsavedEditsIsAskedAboutAndLosesNothing) {
  vrk_CGuiEditorFrame *Frame = Open();
  ASSERT_NE(Frame, nullptr);
  wxTreeItemId Scripts = Expanded(Top, "scripts");
  wxTreeItemId Props = Expanded(Top, "props");
  ASSERT_TRUE(Opened(Scripts, "readme.txt").IsOk());
  auto *Text = dynamic_cast<wxTextEntryBase *>(FrontPage() != nullptr ? FrontPage()->FindWindow("text") : nullptr);
  ASSERT_NE(Text, nullptr) << Dump();
  Text->SetValue("my notes\n");
  User.AnswerMsg(wxID_CANCEL);
  EXPECT_FALSE(Drop(Named(Scripts, "readme.txt"), Props, 0.5));
  EXPECT_EQ(User.GetDlgs().size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(Project + "/scripts/readme.txt"));
  EXPECT_FALSE(std::filesystem::exists(Project + "/props/readme.txt"));
  EXPECT_EQ(Text->GetValue().utf8_string(), "my notes\n");

  User.AnswerMsg(wxID_YES);
  EXPECT_TRUE(Drop(Named(Scripts, "readme.txt"), Props, 0.5)) << Dump();
  EXPECT_EQ(Dir.ReadFile("demo/props/readme.txt"), "my notes\n");
  EXPECT_FALSE(std::filesystem::exists(Project + "/scripts/readme.txt"));
  EXPECT_TRUE(Child(Props, "readme.txt").IsOk());
  EXPECT_EQ(Errors(), 0) << Dump();
}

TEST_F(E2eDrag, AFileNeverReplacesOneOfItsNameAndGoesNowhereItIsAlready) {
  vrk_CGuiEditorFrame *Frame = Open();
  ASSERT_NE(Frame, nullptr);
  Dir.WriteFile("demo/props/readme.txt", "the props' own readme\n");
  // A folder the pattern shows.
  std::filesystem::create_directory(Project + "/scripts/levels");
  wxTreeItemId Scripts = Expanded(Top, "scripts");
  wxTreeItemId Props = Expanded(Top, "props");
  const std::string Readme = Dir.ReadFile("demo/scripts/readme.txt");
  EXPECT_FALSE(Drop(Child(Scripts, "readme.txt"), Props, 0.5));
  EXPECT_EQ(Count("gui/stdnode/gui_stdnode_dir.move_exists"), 1) << Dump();
  EXPECT_TRUE(Frame->GetInfoBar()->IsShown());
  EXPECT_EQ(Dir.ReadFile("demo/props/readme.txt"), "the props' own readme\n");
  EXPECT_EQ(Dir.ReadFile("demo/scripts/readme.txt"), Readme);
  EXPECT_TRUE(Child(Scripts, "readme.txt").IsOk());

  // Its own folder, itself, a folder into its own subfolder: no drop; and
  // a drop there anyway moves nothing.
  struct Case {
    const char *Name;
    wxTreeItemId Source, Target;
  };
  const Case Cases[] = {
      {"own folder", Child(Scripts, "readme.txt"), Scripts},
      {"itself", Child(Scripts, "readme.txt"), Child(Scripts, "readme.txt")},
      {"own subfolder", Scripts, Child(Scripts, "levels")},
      {"a folder beside", Child(Scripts, "levels"), Props},
  };
  for (const Case &C : Cases) {
    EXPECT_EQ(Frame->DropPlace(C.Source, C.Target, 0.5), vrk_CGuiEditorFrame::DropNone) << C.Name;
    EXPECT_FALSE(Frame->DropItem(C.Source, C.Target, vrk_CGuiEditorFrame::DropInto, false)) << C.Name;
  }
  EXPECT_EQ(Labels(Scripts), (std::vector<std::string>{"levels", "readme.txt", "spawn.lua"}));
  EXPECT_EQ(Dir.ReadFile("demo/scripts/readme.txt"), Readme);
  EXPECT_EQ(Count("gui/stdnode/gui_stdnode_dir.move_exists"), 1) << Dump();
}
