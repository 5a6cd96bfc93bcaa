// The chunk-file node: reading on first need, modifications, closing,
// saving in a format, update current, its menu and what it hands on to the
// root chunk node. Real chunk files in the test folder, the real reader and
// writer, the real tree.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/defs.h>
#include <wx/treectrl.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>

#include "gui/interf/gui_interf_cmd.h"
#include "gui/util/gui_util_busy.h"
#include "gui/util/gui_util_snkfile.h"
#include "stdnode_fixture.h"
#include "support/support_node.h"
#include "support/support_progress.h"
#include "util/file/util_fileio.h"
#include "util/snk/util_snkformat.h"
#include "util/snk/util_snkwork.h"

namespace {

constexpr const char *TestSrc = "tests/gui/stdnode/gui_stdnode_snkfile_test";

// Not in the writer's form (the comment), so any write shows in the bytes.
constexpr const char *Original = "%snk 1\n# written by hand\ntitle = \"quarry\"\nsize = 3\nbody {\n  hp = 10\n}\n";
constexpr const char *WithTestRoot = "child_ident = \"test_root\"\nchild_param {\n}\n";
constexpr const char *WithEditChunk = R"(child_ident = "node_editchunk"
child_param {
  editor_ident = "ilk_editor"
  editor_param {
  }
}
)";

constexpr int FormatText = vrk_GuiInterfCmdFormatFirst + int{vrk_UtilSnkFormatText};
constexpr int FormatBinary = vrk_GuiInterfCmdFormatFirst + int{vrk_UtilSnkFormatBinary};

// What a save makes of Original with another size: only the number changes.
std::string Written(int Size) {
  return "%snk 1\n# written by hand\ntitle = \"quarry\"\nsize = " + std::to_string(Size) + "\nbody {\n  hp = 10\n}\n";
}

std::string BinaryOf(const std::string &Text) {
  std::string Out;
  EXPECT_TRUE(vrk_CUtilSnkWork::WriteBuffer(nullptr, vrk_UtilSnkFormatBinary, vrk_TestReadChunk(Text).Get(), Out));
  return Out;
}

bool HoldsContent(const vrk_CUtilSnkChunk *Chunk, const std::string &Text) {
  return vrk_CUtilSnkWork::IsChunkEqual(Chunk, vrk_TestReadChunk(Text).Get());
}

// A root chunk node that also notes the operations the chunk-file node hands
// on, and can report a modification when its modified state is reset, as an
// editor may.
class RootNode : public vrk_CTestNode {
 public:
  bool WantLeave = true, ModifiedOnReset = false;

  bool DepWantLeave() override {
    Calls.push_back("DepWantLeave");
    return WantLeave;
  }
  void DepRefresh() override { Calls.push_back("DepRefresh"); }
  void DepResetDirty() override {
    vrk_CTestNode::DepResetDirty();
    if (vrk_CGuiInterfOwn *O = ModifiedOnReset ? Own.Get() : nullptr) O->OwnModified(this);
  }
  void DepGetRefList(vrk_CUtilArray<vrk_CUtilStr> &List) override {
    Calls.push_back("DepGetRefList");
    List.InsertBack("root_ref");
  }
  vrk_CUtilPtr<vrk_CUtilSnkChunk> DepGetRefChunk(const vrk_CUtilStr &Name) override {
    Calls.push_back("DepGetRefChunk " + Name.Std());
    return Chunk;
  }
  void DepSelfTest(vrk_CUtilSet<vrk_CUtilStr> &Problems) override {
    Calls.push_back("DepSelfTest");
    Problems.DefineAt("root problem");
  }
  void DepMenuCmd(int CmdId) override {
    Calls.push_back("DepMenuCmd " + std::to_string(CmdId) + (Chunk ? " with content" : ""));
  }
};

class StdNodeSnkFile : public StdNodeTest {
 protected:
  void SetUp() override {
    StdNodeTest::SetUp();
    Kinds->Factories["test_root"] = [this] {
      vrk_CUtilPtr<RootNode> Node(new (TestSrc, __LINE__) RootNode);
      Roots.push_back(Node.Get());
      return vrk_CUtilPtr<vrk_CCompObj>(Node);
    };
    EditorIlk = vrk_TestNewIlk("ilk_editor", "Editor");
    EditorIlk->MakesEditor = true;
    Kinds->Offer("ilk_editor", EditorIlk);
    Own.Ilk = vrk_TestNewIlk("ilk_snk", "Chunk file");
  }

  // The node of the file Name in the test folder (written with Content),
  // bound under the root with Own as its owner and given its path.
  vrk_CGuiInterfNode *Open(const std::string &Name = "a.snk", const std::string &Content = Original,
                           const char *Param = WithTestRoot) {
    Path = Dir / Name;
    Dir.WriteFile(Name, Content);
    vrk_CUtilPtr<vrk_CGuiInterfNode> Node = MakeNode("node_snkfile", Param);
    Item = Bind(Node.Get(), &Own);
    Node->DepSetPath(Path);
    File = Node.Get();
    return File;
  }
  // Open, then read through the root's open command.
  vrk_CGuiInterfNode *OpenLoaded(const std::string &Name = "a.snk", const std::string &Content = Original,
                                 const char *Param = WithTestRoot) {
    Open(Name, Content, Param);
    Cmd(vrk_GuiInterfCmdOpen);
    EXPECT_TRUE(TopNode()->Chunk) << Env.Msgs.Dump();
    return File;
  }
  vrk_CGuiInterfOwn *FileOwn() const { return dynamic_cast<vrk_CGuiInterfOwn *>(File); }
  // The test root chunk node made last (files with a root of the module make none).
  RootNode *TopNode() const { return Roots.empty() ? nullptr : Roots.back(); }
  void Cmd(int CmdId) { FileOwn()->OwnDepMenuCmd(TopNode(), CmdId); }
  // The label the file shows for a root that asks for the modified mark.
  bool IsDirty() const { return FileOwn()->OwnGetDepLabel(TopNode(), false, true).Std().ends_with(" *"); }
  // An edit of the root chunk node, reported as chunk nodes report one.
  void Modify(int Size) {
    TopNode()->Chunk->FindField("size")->SetIntAt(0, Size);
    TopNode()->ReportModified();
  }
  std::string OnDisk() const { return Dir.ReadFile(Path.substr(Dir.Get().size() + 1)); }
  void WriteOnDisk(const std::string &Content) const { Dir.WriteFile(Path.substr(Dir.Get().size() + 1), Content); }
  // Selects an item of no node, so that a selection of the file's item shows.
  void SelectElsewhere() {
    if (!Elsewhere.IsOk()) Elsewhere = Tree->TreeInsertChildAt(Root, 0);
    Ctrl->SelectItem(Elsewhere);
  }

  vrk_CTestRefOwn Own;
  vrk_CUtilPtr<vrk_CTestIlk> EditorIlk;
  std::vector<RootNode *> Roots;  // held by their chunk-file nodes
  vrk_CGuiInterfNode *File = nullptr;
  wxTreeItemId Item, Elsewhere;
  std::string Path;
};

TEST_F(StdNodeSnkFile, ReadsOnFirstNeedFromEachTriggerAndOnlyOnce) {
  struct Case {
    const char *Name;
    std::function<void()> Run;
  } Cases[] = {
      {"menu_open", [this] { Cmd(vrk_GuiInterfCmdOpen); }},
      {"open (8)", [this] { File->DepMenuCmd(vrk_GuiInterfCmdOpenDefault); }},
      {"read (10) from the root", [this] { Cmd(vrk_GuiInterfCmdRead); }},
      {"reference list",
       [this] {
         vrk_CUtilArray<vrk_CUtilStr> List;
         File->DepGetRefList(List);
       }},
      {"referenced chunk", [this] { File->DepGetRefChunk("body"); }},
      {"context info", [this] { File->DepShowCtxInfo(Path + ":4:1"); }},
      {"menu_update_current", [this] { Cmd(vrk_GuiInterfCmdUpdateCurrent); }},
      {"pending update",
       [this] {
         FileOwn()->OwnModified(TopNode());
         File->DepUpdateCurrent();
       }},
      {"automatic update",
       [this] {
         Env.AutoUpdate = true;
         FileOwn()->OwnModified(TopNode());
       }},
  };
  int Idx = 0;
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    Env.AutoUpdate = false;
    Open("f" + std::to_string(Idx++) + ".snk");
    EXPECT_EQ(TopNode()->CountCalls("DepSetChunk"), 0) << "NodeInit, binding and the path read nothing";
    C.Run();
    ASSERT_TRUE(TopNode()->Chunk);
    EXPECT_TRUE(HoldsContent(TopNode()->Chunk.Get(), Original));
    // Read once: a second need keeps what is loaded, even when the file changed.
    vrk_CUtilSnkChunk *Loaded = TopNode()->Chunk.Get();
    WriteOnDisk(Written(9));
    C.Run();
    EXPECT_EQ(TopNode()->Chunk.Get(), Loaded);
  }
  EXPECT_TRUE(User.GetDlgs().empty());
}

TEST_F(StdNodeSnkFile, OpenDefaultReachesTheRootWithTheContentEachTime) {
  Open();
  File->DepMenuCmd(vrk_GuiInterfCmdOpenDefault);
  File->DepMenuCmd(vrk_GuiInterfCmdOpenDefault);
  EXPECT_EQ(TopNode()->CountCalls("DepMenuCmd 8 with content"), 2);
}

TEST_F(StdNodeSnkFile, AnOutsideChangeWithNothingLoadedReadsNothing) {
  Open();
  EXPECT_FALSE(File->DepExtChanged(Path)) << "nothing loaded";
  EXPECT_EQ(TopNode()->CountCalls("DepSetChunk"), 0);
}

TEST_F(StdNodeSnkFile, AnOutsideChangeOfAnotherFileIsNotTaken) {
  OpenLoaded();
  vrk_CUtilSnkChunk *Loaded = TopNode()->Chunk.Get();
  EXPECT_FALSE(File->DepExtChanged(Dir / "b.snk"));
  EXPECT_EQ(TopNode()->Chunk.Get(), Loaded);
}

// Equal content in the other form: nothing changes, the text form stays the file's.
TEST_F(StdNodeSnkFile, AnOutsideChangeToEqualContentKeepsTheContentAndItsForm) {
  OpenLoaded();
  vrk_CUtilSnkChunk *Loaded = TopNode()->Chunk.Get();
  Dir.WriteFile("a.snk", BinaryOf(Original));
  EXPECT_TRUE(File->DepExtChanged(Path));
  EXPECT_EQ(TopNode()->Chunk.Get(), Loaded);
  EXPECT_FALSE(IsDirty());
  Cmd(vrk_GuiInterfCmdSave);
  EXPECT_EQ(OnDisk(), Written(3));
}

// Other content while clean replaces the loaded one, with the form it came in.
TEST_F(StdNodeSnkFile, AnOutsideChangeWhileCleanReplacesTheContentAndItsForm) {
  OpenLoaded();
  Dir.WriteFile("a.snk", BinaryOf(Written(5)));
  EXPECT_TRUE(File->DepExtChanged(Path));
  ASSERT_TRUE(TopNode()->Chunk);
  EXPECT_TRUE(HoldsContent(TopNode()->Chunk.Get(), Written(5)));
  EXPECT_FALSE(IsDirty());
  Cmd(vrk_GuiInterfCmdSave);
  EXPECT_EQ(OnDisk(), BinaryOf(Written(5)));
}

// Modified content is never replaced from outside: the file is marked as
// changed on disk, once, and nothing is asked yet.
TEST_F(StdNodeSnkFile, AnOutsideChangeWhileModifiedOnlyMarksTheFile) {
  OpenLoaded();
  Modify(6);
  vrk_CUtilSnkChunk *Loaded = TopNode()->Chunk.Get();
  Dir.WriteFile("a.snk", Written(7));
  EXPECT_TRUE(File->DepExtChanged(Path));
  EXPECT_TRUE(File->DepExtChanged(Path));
  EXPECT_EQ(TopNode()->Chunk.Get(), Loaded);
  EXPECT_EQ(TopNode()->Chunk->FindField("size")->GetIntAt(0), 6);
  EXPECT_TRUE(IsDirty());
  EXPECT_EQ(FileOwn()->OwnGetDepLabel(TopNode(), false, true), vrk_CUtilStr("a.snk label_changed_on_disk *"));
  EXPECT_EQ(Env.Msgs.CountCode("gui/stdnode/gui_stdnode_snkfile.changed_on_disk"), 1);
  EXPECT_TRUE(User.GetDlgs().empty());
}

// A save over a version another program wrote asks first: replace it, keep
// it (reading it again, after a second question that the changes here go),
// or do nothing now. A change made while the save writes is caught too.
TEST_F(StdNodeSnkFile, ASaveOverAnotherProgramsVersionAsksFirst) {
  struct Case {
    const char *Name;
    std::vector<int> Answers;
    bool Saved;
    int OnDiskSize;  // the size the file holds after
    int InMemorySize;
    bool Modified;
  } Cases[] = {
      {"replace it", {wxID_YES}, true, 6, 6, false},
      {"keep the disk's version", {wxID_NO, wxID_OK}, true, 7, 7, false},
      {"keep, then think again", {wxID_NO, wxID_CANCEL}, false, 7, 6, true},
      {"cancel", {wxID_CANCEL}, false, 7, 6, true},
  };
  int Idx = 0;
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    std::string Name = "s" + std::to_string(Idx++) + ".snk";
    Open(Name, Written(3));
    Cmd(vrk_GuiInterfCmdOpen);
    Modify(6);
    WriteOnDisk(Written(7));
    for (int A : C.Answers) User.AnswerMsg(A);
    std::size_t Asked = User.GetDlgs().size();
    EXPECT_EQ(File->DepSaveDirty(), C.Saved);
    ASSERT_EQ(User.GetDlgs().size(), Asked + C.Answers.size());
    EXPECT_EQ(User.GetDlgs()[Asked].Title, "dlg_changedondisk_title");
    EXPECT_EQ(User.GetDlgs()[Asked].Style, wxYES_NO | wxCANCEL);
    EXPECT_EQ(OnDisk(), Written(C.OnDiskSize));
    ASSERT_TRUE(TopNode()->Chunk);
    EXPECT_EQ(TopNode()->Chunk->FindField("size")->GetIntAt(0), C.InMemorySize);
    EXPECT_EQ(IsDirty(), C.Modified);
  }
}

// Saved once, a later save asks nothing: memory and disk agree.
TEST_F(StdNodeSnkFile, ASaveAfterASaveAsksNothing) {
  OpenLoaded("t.snk", Written(3));
  Modify(4);
  EXPECT_TRUE(File->DepSaveDirty());
  Modify(5);
  std::size_t Asked = User.GetDlgs().size();
  EXPECT_TRUE(File->DepSaveDirty());
  EXPECT_EQ(User.GetDlgs().size(), Asked);
  EXPECT_EQ(OnDisk(), Written(5));
}

// Another program writes the file while the save is writing its own: the
// check right before the rename keeps the other version and fails the save.
class WritesDuringSaveIo : public vrk_CUtilFileIo {
 public:
  WritesDuringSaveIo(std::string InPath, std::string InContent)
      : Path(std::move(InPath)), Content(std::move(InContent)) {}
  int Fdatasync(int Fd) override {
    if (!Done) {
      Done = true;
      std::ofstream(Path, std::ios::binary | std::ios::trunc) << Content;
    }
    return vrk_CUtilFileIo::Fdatasync(Fd);
  }

 private:
  std::string Path, Content;
  bool Done = false;
};

TEST_F(StdNodeSnkFile, AChangeMadeDuringTheSaveIsCaughtBeforeTheRename) {
  Open("a.snk", Written(3));
  Cmd(vrk_GuiInterfCmdOpen);
  Modify(6);
  WritesDuringSaveIo During(Path, Written(9));
  {
    vrk_CUtilFileIoScope Scope(&During);
    EXPECT_FALSE(File->DepSaveDirty());
  }
  EXPECT_EQ(OnDisk(), Written(9));
  EXPECT_EQ(Env.Msgs.CountCode("util/file/util_destfile.changed_meanwhile"), 1) << Env.Msgs.Dump();
  EXPECT_TRUE(IsDirty());
  EXPECT_EQ(Dir.List(), std::vector<std::string>{"a.snk"}) << "no temporary file left";
}

TEST_F(StdNodeSnkFile, ClosingAModifiedFileAsksAndDoesWhatTheAnswerSays) {
  struct Case {
    const char *Name;
    int Answer;
    bool Closed;
    std::string OnDisk;
  } Cases[] = {
      {"cancel", wxID_CANCEL, false, Original},
      {"yes", wxID_YES, true, Written(4)},
      {"no", wxID_NO, true, Original},
  };
  Env.Texts["dlg_modifiedfile_text"] = "Save [path] first?";
  int Idx = 0;
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    Open("c" + std::to_string(Idx++) + ".snk");
    Cmd(vrk_GuiInterfCmdOpen);
    Modify(4);
    SelectElsewhere();
    User.AnswerMsg(C.Answer);
    Cmd(vrk_GuiInterfCmdClose);
    ASSERT_FALSE(User.GetDlgs().empty());
    const vrk_CTestDlg &Dlg = User.GetDlgs().back();
    EXPECT_EQ(Dlg.Title, "dlg_modifiedfile_title");
    EXPECT_EQ(Dlg.Text, "Save " + Path + " first?");
    EXPECT_EQ(Dlg.Style, wxYES_NO | wxCANCEL);
    EXPECT_EQ(Ctrl->GetSelection(), Item);
    EXPECT_EQ(!TopNode()->Chunk, C.Closed);
    EXPECT_EQ(IsDirty(), !C.Closed);
    EXPECT_EQ(OnDisk(), C.OnDisk);
  }
}

TEST_F(StdNodeSnkFile, ACleanFileClosesWithoutAQuestion) {
  OpenLoaded("clean.snk");
  Cmd(vrk_GuiInterfCmdClose);
  EXPECT_FALSE(TopNode()->Chunk);
  EXPECT_TRUE(User.GetDlgs().empty());
}

// A chunk file over the configured size, or one that is no regular file, is
// one error and gives no content; the default limit lets an ordinary file in.
TEST_F(StdNodeSnkFile, OnlyRegularFilesUpToTheConfiguredSizeAreRead) {
  struct Case {
    const char *Name;
    std::string Param;
    bool Fifo;
    const char *Code;  // null: read
  } Cases[] = {
      {"under the default limit", WithTestRoot, false, nullptr},
      {"over max_file_size", std::string(WithTestRoot) + "max_file_size = 20\n", false,
       "util/file/util_cachedfile.too_large"},
      {"a pipe", WithTestRoot, true, "util/file/util_cachedfile.not_regular"},
  };
  int Idx = 0;
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    std::string Name = "c" + std::to_string(Idx++) + ".snk";
    Open(Name, Original, C.Param.c_str());
    if (C.Fifo) {
      std::filesystem::remove(Dir / Name);
      ASSERT_EQ(::mkfifo((Dir / Name).c_str(), 0600), 0);
    }
    Env.Msgs.Clear();
    Cmd(vrk_GuiInterfCmdOpen);
    if (C.Code == nullptr) {
      EXPECT_TRUE(TopNode()->Chunk) << Env.Msgs.Dump();
      continue;
    }
    EXPECT_EQ(Env.Msgs.CountKind(vrk_CUtilMsg::KindError), 1) << Env.Msgs.Dump();
    EXPECT_EQ(Env.Msgs.CountCode(C.Code), 1) << Env.Msgs.Dump();
    EXPECT_EQ(TopNode()->CountCalls("DepSetChunk"), 0);
  }
}

TEST_F(StdNodeSnkFile, WithNothingLoadedASaveLeavesTheFileAlone) {
  Open();
  Cmd(vrk_GuiInterfCmdOpen);
  Modify(4);
  // The host closes the file with No, then saves everything.
  User.AnswerMsg(wxID_NO);
  EXPECT_TRUE(File->DepWantClose());
  File->DepClose();
  EXPECT_FALSE(File->DepIsDirty()) << "the dropped changes leave no modified state behind";
  EXPECT_FALSE(IsDirty());
  EXPECT_TRUE(File->DepWantClose()) << "nothing left to ask about";
  EXPECT_TRUE(File->DepSaveDirty());
  EXPECT_EQ(OnDisk(), Original);
  // The dropped changes leave no modified state behind.
  EXPECT_FALSE(IsDirty());
  Cmd(vrk_GuiInterfCmdSave);
  EXPECT_EQ(OnDisk(), Original);
  EXPECT_EQ(Dir.List(), std::vector<std::string>{"a.snk"});
  // What is read again is the file as it is.
  Cmd(vrk_GuiInterfCmdOpen);
  EXPECT_TRUE(HoldsContent(TopNode()->Chunk.Get(), Original));
}

TEST_F(StdNodeSnkFile, AFileThatFailsToReadGivesNoContentAndStaysUsable) {
  struct Case {
    const char *Name;
    std::string Content;
  } Cases[] = {
      {"text broken half way", "%snk 1\ntitle = \"quarry\"\nsize = 3 \"open\nbody {\n}\n"},
      {"binary cut short", BinaryOf(Original).substr(0, 20)},
  };
  int Idx = 0;
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    std::string Name = "b" + std::to_string(Idx++) + ".snk";
    Open(Name, C.Content);
    Env.Msgs.Clear();
    Cmd(vrk_GuiInterfCmdOpen);
    EXPECT_EQ(Env.Msgs.CountKind(vrk_CUtilMsg::KindError), 1) << Env.Msgs.Dump();
    EXPECT_EQ(TopNode()->CountCalls("DepSetChunk"), 0) << "not even a part of the tree";
    // Nothing to hand on, nothing to write.
    Cmd(vrk_GuiInterfCmdUpdateCurrent);
    EXPECT_TRUE(Env.Updates.empty());
    Cmd(vrk_GuiInterfCmdSave);
    EXPECT_TRUE(File->DepSaveDirty());
    EXPECT_EQ(Dir.ReadFile(Name), C.Content);
    // Once the file is mended it reads.
    Dir.WriteFile(Name, Original);
    Cmd(vrk_GuiInterfCmdOpen);
    ASSERT_TRUE(TopNode()->Chunk);
    EXPECT_TRUE(HoldsContent(TopNode()->Chunk.Get(), Original));
  }
}

// Broken from outside while loaded: the content goes, the broken file stays.
TEST_F(StdNodeSnkFile, AFileBrokenFromOutsideWhileLoadedDropsTheContentAndStays) {
  const std::string Broken = "%snk 1\ntitle = \"quarry\"\nsize = 3 \"open\nbody {\n}\n";
  OpenLoaded();
  WriteOnDisk(Broken);
  Env.Msgs.Clear();
  EXPECT_TRUE(File->DepExtChanged(Path));
  EXPECT_EQ(Env.Msgs.CountKind(vrk_CUtilMsg::KindError), 1);
  EXPECT_FALSE(TopNode()->Chunk);
  Cmd(vrk_GuiInterfCmdSave);
  EXPECT_EQ(OnDisk(), Broken);
  EXPECT_EQ(Dir.List(), std::vector<std::string>{"a.snk"}) << "no temporary file left";
}

TEST_F(StdNodeSnkFile, AFailedSaveKeepsTheOldFileAndTheModifiedStateAndRefusesTheClose) {
  using Io = vrk_CUtilFileIo;
  struct Case {
    const char *Name;
    Io::Op Operation;
    int Err;
    const char *Code;
  } Cases[] = {
      {"unwritable folder", Io::OpOpen, EACCES, "util/file/util_destfile.create_failed"},
      {"full disk", Io::OpWrite, ENOSPC, "util/file/util_destfile.write_failed"},
      {"failing flush", Io::OpFdatasync, EIO, "util/file/util_destfile.sync_failed"},
      {"failing rename", Io::OpRename, EIO, "util/file/util_destfile.rename_failed"},
  };
  int Idx = 0;
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    Open("w" + std::to_string(Idx++) + ".snk");
    Cmd(vrk_GuiInterfCmdOpen);
    Modify(4);
    vrk_CUtilSnkChunk *Loaded = TopNode()->Chunk.Get();
    Env.Msgs.Clear();
    {
      vrk_CUtilFileIoFaulty Faulty;
      vrk_CUtilFileIoScope Scope(&Faulty);
      Faulty.FailAt(C.Operation, 1, C.Err, true);
      EXPECT_FALSE(File->DepSaveDirty());
      EXPECT_EQ(Reported(C.Code), 1) << Env.Msgs.Dump();
      EXPECT_EQ(OnDisk(), Original);
      EXPECT_TRUE(IsDirty());
      // Yes to saving, and the save fails: the file stays open and modified.
      User.AnswerMsg(wxID_YES);
      Cmd(vrk_GuiInterfCmdClose);
    }
    EXPECT_EQ(TopNode()->Chunk.Get(), Loaded);
    EXPECT_TRUE(IsDirty());
    EXPECT_EQ(OnDisk(), Original);
    EXPECT_EQ(Dir.List().size(), static_cast<std::size_t>(Idx)) << "no temporary file left";
    // The next save goes through.
    EXPECT_TRUE(File->DepSaveDirty());
    EXPECT_EQ(OnDisk(), Written(4));
    EXPECT_FALSE(IsDirty());
  }
}

TEST_F(StdNodeSnkFile, UpdateCurrentWithNothingPendingReadsAndHandsOnNothing) {
  Open();
  EXPECT_TRUE(File->DepUpdateCurrent());
  EXPECT_TRUE(Env.Updates.empty());
  EXPECT_FALSE(TopNode()->Chunk) << "nothing pending: nothing read";
}

TEST_F(StdNodeSnkFile, AModificationReachesTheRunningEnvironmentWhenAskedOnce) {
  OpenLoaded();
  Modify(4);
  EXPECT_TRUE(Env.Updates.empty()) << "automatic update is off";
  EXPECT_TRUE(File->DepUpdateCurrent());
  ASSERT_EQ(Env.Updates.size(), 1u);
  EXPECT_EQ(Env.Updates[0].CopyResName, "copy:" + Path);
  EXPECT_EQ(Env.Updates[0].Path, Path);
  EXPECT_EQ(Env.Updates[0].Chunk.Get(), TopNode()->Chunk.Get());
  EXPECT_TRUE(File->DepUpdateCurrent());
  EXPECT_EQ(Env.Updates.size(), 1u) << "handed on already";
}

TEST_F(StdNodeSnkFile, WithAutomaticUpdateAModificationReachesTheRunningEnvironmentAtOnce) {
  OpenLoaded();
  Env.AutoUpdate = true;
  Modify(5);
  ASSERT_EQ(Env.Updates.size(), 1u);
  EXPECT_EQ(Env.Updates[0].Path, Path);
  File->DepUpdateCurrent();
  EXPECT_EQ(Env.Updates.size(), 1u) << "handed on already";
}

TEST_F(StdNodeSnkFile, TheResetAfterASaveSchedulesNoUpdate) {
  for (bool Auto : {false, true}) {
    SCOPED_TRACE(Auto ? "automatic" : "on request");
    Env.AutoUpdate = Auto;
    Env.Updates.clear();
    Open(Auto ? "auto.snk" : "asked.snk");
    // Resets come with the first reading too (it closes what was there).
    TopNode()->ModifiedOnReset = true;
    Cmd(vrk_GuiInterfCmdOpen);
    File->DepUpdateCurrent();
    EXPECT_TRUE(Env.Updates.empty());
    Modify(4);
    File->DepUpdateCurrent();
    ASSERT_EQ(Env.Updates.size(), 1u);
    EXPECT_TRUE(File->DepSaveDirty());
    EXPECT_EQ(TopNode()->CountCalls("DepResetDirty"), 2) << "the reading's and the save's";
    File->DepUpdateCurrent();
    EXPECT_EQ(Env.Updates.size(), 1u);
    EXPECT_FALSE(IsDirty());
  }
}

// The file's context menu, chosen from as the person does, on a file with an
// edit-chunk root.
class StdNodeSnkFileMenu : public StdNodeSnkFile {
 protected:
  static constexpr int Sub = vrk_GuiInterfCmdFormatFirst;
  const std::vector<int> Unloaded{777, -1, 33, 34, 32, -1, 25};
  const std::vector<int> Loaded{777, -1, 33, 34, 32, 26, Sub, -2, FormatText, FormatBinary, -3, -1, 9, 23, -1, 25};

  void SetUp() override {
    StdNodeSnkFile::SetUp();
    Open("a.snk", Original, WithEditChunk);
  }
  // The ids of the menu shown, after choosing Choice from it (0: nothing).
  std::vector<int> Menu(int Choice) {
    if (Choice == 0)
      User.ChooseNone();
    else
      User.ChooseId(Choice);
    File->DepCtxMenu(wxPoint(0, 0));
    return Ids(LastMenu());
  }
  bool Checked(int CmdId) const {
    const vrk_CTestMenuEntry *E = vrk_TestFindMenuEntry(LastMenu(), CmdId);
    return E != nullptr && E->Checked;
  }
};

// Nothing loaded: closing and saving do nothing.
TEST_F(StdNodeSnkFileMenu, UnloadedItHasNoFormatAndClosingOrSavingDoNothing) {
  EXPECT_EQ(Menu(34), Unloaded);
  EXPECT_EQ(Menu(32), Unloaded);
  EXPECT_EQ(OnDisk(), Original);
  EXPECT_EQ(Menu(0), Unloaded) << "nothing was read";
}

TEST_F(StdNodeSnkFileMenu, OpenLoadsAndTheFormatSubmenuShowsTheFilesForm) {
  EXPECT_EQ(Menu(33), Unloaded);
  EXPECT_EQ(Menu(0), Loaded);
  EXPECT_EQ(vrk_TestFindMenuEntry(LastMenu(), Sub)->Text, "menu_snkformat");
  EXPECT_TRUE(Checked(FormatText));
  EXPECT_FALSE(Checked(FormatBinary));
}

// Another form marks the file modified; the next save writes it, and the
// next read reports it.
TEST_F(StdNodeSnkFileMenu, AnotherFormMarksTheFileModifiedAndTheSaveWritesIt) {
  Menu(33);
  Menu(FormatBinary);
  EXPECT_TRUE(IsDirty());
  EXPECT_EQ(OnDisk(), Original);
  Menu(0);
  EXPECT_TRUE(Checked(FormatBinary));
  EXPECT_FALSE(Checked(FormatText));
  Menu(32);
  EXPECT_EQ(OnDisk(), BinaryOf(Original));
  EXPECT_FALSE(IsDirty());
  Menu(34);
  EXPECT_EQ(Menu(33), Unloaded);
  Menu(0);
  EXPECT_TRUE(Checked(FormatBinary));
}

// An id nobody else knows reaches the file's owner, for the file node.
TEST_F(StdNodeSnkFileMenu, AnIdOnlyTheOwnerKnowsReachesTheOwnerForTheFile) {
  Menu(33);
  Own.Asking.clear();
  Menu(777);
  EXPECT_EQ(Own.Cmds, std::vector<int>{777});
  EXPECT_EQ(Own.Asking.back(), File);
}

TEST_F(StdNodeSnkFile, TheFileOwnsItsRootAndTheRootHasTheFilesKind) {
  Open();
  EXPECT_EQ(TopNode()->Own.Get(), FileOwn()) << "the file owns its root, whoever owns the file";
  Own.Asking.clear();
  EXPECT_EQ(FileOwn()->OwnGetDepIlk(TopNode()), Own.Ilk.Get());
  EXPECT_EQ(Own.Asking, std::vector<vrk_CGuiInterfDep *>{File}) << "asked for the file";
}

TEST_F(StdNodeSnkFile, TheRootsReferencesAreTheOwnersUnlessOnlyThoseBeforeItAreAsked) {
  Open();
  Own.RefNames = {"owner_ref"};
  vrk_CUtilArray<vrk_CUtilStr> List;
  FileOwn()->OwnGetRefList(List, TopNode(), true);
  EXPECT_TRUE(List.IsEmpty());
  EXPECT_EQ(Own.CountCalls("OwnGetRefList"), 0);
  FileOwn()->OwnGetRefList(List, TopNode(), false);
  EXPECT_EQ(List.Std(), std::vector<vrk_CUtilStr>{"owner_ref"});
  EXPECT_EQ(Own.Asking.back(), TopNode()) << "the same dependent";
  Own.RefChunk = vrk_TestReadChunk("x = 1\n");
  EXPECT_EQ(FileOwn()->OwnGetRefChunk("x").Get(), Own.RefChunk.Get());
}

// The shared item's label: the file's name, marked only when asked for.
TEST_F(StdNodeSnkFile, TheRootsLabelIsTheFilesNameMarkedWhenAskedFor) {
  OpenLoaded();
  Modify(4);
  EXPECT_EQ(FileOwn()->OwnGetDepLabel(TopNode(), false, true), "a.snk *");
  EXPECT_EQ(FileOwn()->OwnGetDepLabel(TopNode(), true, false), "a.snk");
}

TEST_F(StdNodeSnkFile, TheRootsOwnSaveWritesNothing) {
  OpenLoaded();
  Modify(4);
  FileOwn()->OwnSave();
  EXPECT_EQ(OnDisk(), Original) << "saving is the file's own command";
  EXPECT_TRUE(IsDirty());
}

TEST_F(StdNodeSnkFile, WithItsOwnerGoneTheFileAnswersNothingForTheRoot) {
  Open();
  Own.RefNames = {"owner_ref"};
  Own.RefChunk = vrk_TestReadChunk("x = 1\n");
  {
    vrk_CTestRefOwn Gone;
    Gone.Ilk = Own.Ilk;
    File->DepSetOwn(&Gone);
  }
  EXPECT_EQ(FileOwn()->OwnGetDepIlk(TopNode()), nullptr);
  EXPECT_FALSE(FileOwn()->OwnGetRefChunk("x"));
  vrk_CUtilArray<vrk_CUtilStr> List;
  FileOwn()->OwnGetRefList(List, TopNode(), false);
  EXPECT_TRUE(List.IsEmpty());
}

TEST_F(StdNodeSnkFile, ANewPathRefreshesTheRoot) {
  Open();
  EXPECT_EQ(TopNode()->CountCalls("DepRefresh"), 1);
}

TEST_F(StdNodeSnkFile, ARootThatRefusesToLeaveKeepsTheFile) {
  Open();
  TopNode()->WantLeave = false;
  EXPECT_FALSE(File->DepWantLeave());
  EXPECT_EQ(TopNode()->CountCalls("DepWantLeave"), 1);
}

// A message elsewhere is not this file's; one in it selects the file.
TEST_F(StdNodeSnkFile, ShowCtxInfoElsewhereIsNotTheFilesAndReadsNothing) {
  Open();
  SelectElsewhere();
  EXPECT_FALSE(File->DepShowCtxInfo(Dir / "b.snk:4:1"));
  EXPECT_FALSE(TopNode()->Chunk);
  EXPECT_EQ(Ctrl->GetSelection(), Elsewhere);
}

TEST_F(StdNodeSnkFile, ShowCtxInfoInTheFileSelectsItAndHandsItToTheRoot) {
  Open();
  SelectElsewhere();
  EXPECT_TRUE(File->DepShowCtxInfo(Path + ":4:1"));
  EXPECT_EQ(Ctrl->GetSelection(), Item);
  EXPECT_EQ(TopNode()->CountCalls("DepShowCtxInfo " + Path + ":4:1"), 1) << "answered true though the root declined";
}

TEST_F(StdNodeSnkFile, ReferencesSelfTestAndCommandsAreTheRoots) {
  Open();
  vrk_CUtilArray<vrk_CUtilStr> List;
  File->DepGetRefList(List);
  EXPECT_EQ(List.Std(), std::vector<vrk_CUtilStr>{"root_ref"});
  EXPECT_EQ(File->DepGetRefChunk("body").Get(), TopNode()->Chunk.Get());
  vrk_CUtilSet<vrk_CUtilStr> Problems;
  File->DepSelfTest(Problems);
  EXPECT_TRUE(Problems.IsDefined("root problem"));
  File->DepMenuCmd(vrk_GuiInterfCmdExplore);
  EXPECT_EQ(TopNode()->CountCalls("DepMenuCmd 48"), 1);
}

// A root that refuses to close keeps the file open without a question.
TEST_F(StdNodeSnkFile, ARootThatRefusesToCloseKeepsTheContent) {
  OpenLoaded();
  Modify(4);
  TopNode()->WantClose = false;
  EXPECT_FALSE(File->DepWantClose());
  Cmd(vrk_GuiInterfCmdClose);
  EXPECT_TRUE(TopNode()->Chunk);
  EXPECT_TRUE(User.GetDlgs().empty());
}

// The host's close drops the content, not the item or its children.
TEST_F(StdNodeSnkFile, TheHostsCloseDropsTheContentAndTheNextOpenReadsAgain) {
  OpenLoaded();
  Modify(4);
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Modified = TopNode()->Chunk;
  File->DepClose();
  EXPECT_EQ(TopNode()->CountCalls("DepClose"), 1);
  EXPECT_EQ(vrk_CGuiInterfNode::NodeOfTreeItemId(Tree, Item), File) << "the item stays";
  Cmd(vrk_GuiInterfCmdOpen);
  ASSERT_TRUE(TopNode()->Chunk);
  EXPECT_NE(TopNode()->Chunk.Get(), Modified.Get()) << "read again";
  EXPECT_TRUE(HoldsContent(TopNode()->Chunk.Get(), Original)) << "the modification went with the content";
}

// Configured where the file was, with the file's child parameters.
TEST_F(StdNodeSnkFile, TheRootChunkNodeComesFromTheFilesChildParameters) {
  Open("a.snk", Original, WithEditChunk);
  User.ChooseId(vrk_GuiInterfCmdShowCfg);
  File->DepCtxMenu(wxPoint(0, 0));
  EXPECT_EQ(Env.ShownCfgs, std::vector<std::string>{"cfg:node_snkfile"});
  File->DepMenuCmd(vrk_GuiInterfCmdOpenDefault);
  ASSERT_EQ(vrk_TestEditors().size(), 1u) << "the child's editor_ident";
  EXPECT_TRUE(HoldsContent(vrk_TestEditors()[0]->Chunk.Get(), Original));
}

TEST_F(StdNodeSnkFile, WithoutARootChunkNodeTheFileStillReadsHandsOnAndSaves) {
  struct Case {
    const char *Name;
    const char *Param;
    const char *Code;
  } Cases[] = {
      {"unknown identifier", "child_ident = \"no_such_node\"\nchild_param {\n}\n", "comp/comp_suppl.unknown_ident"},
      {"not a node", "child_ident = \"ilk_editor\"\nchild_param {\n}\n", "util/rtti/util_rtti.cast_wrong_type"},
      {"missing keys", "", "util/snk/util_snkextract.missing_key"},
      {"unknown key", "child_ident = \"test_root\"\nchild_param {\n}\nchild = 1\n",
       "util/snk/util_snkextract.unknown_key"},
  };
  int Idx = 0;
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    Env.Msgs.Clear();
    Env.Updates.clear();
    Open("r" + std::to_string(Idx++) + ".snk", Original, C.Param);
    EXPECT_GE(Reported(C.Code), 1) << Env.Msgs.Dump();
    // Without a root it still reads, hands on and saves.
    EXPECT_TRUE(File->DepWantLeave());
    std::size_t Menus = User.GetMenus().size();
    File->DepCtxMenu(wxPoint(0, 0));
    EXPECT_EQ(User.GetMenus().size(), Menus);
    Cmd(vrk_GuiInterfCmdUpdateCurrent);
    ASSERT_EQ(Env.Updates.size(), 1u);
    EXPECT_TRUE(HoldsContent(Env.Updates[0].Chunk.Get(), Original));
    Cmd(FormatBinary);
    EXPECT_TRUE(File->DepSaveDirty());
    EXPECT_EQ(OnDisk(), BinaryOf(Original));
  }
}

TEST_F(StdNodeSnkFile, AnEditorsChangeIsSavedAndTheResetReachesTheEditor) {
  Open("a.snk", Original, WithEditChunk);
  File->DepMenuCmd(vrk_GuiInterfCmdOpenDefault);
  ASSERT_EQ(vrk_TestEditors().size(), 1u);
  vrk_CTestEditor *Ed = vrk_TestEditors()[0].get();
  EXPECT_EQ(Label(Item), "a.snk");
  Ed->Chunk->FindField("size")->SetIntAt(0, 4);
  Ed->Dirty = true;
  Ed->Own->OwnModified(Ed);
  Ed->Own->OwnMakeDirty(Ed);
  EXPECT_EQ(Label(Item), "a.snk *");
  EXPECT_TRUE(IsDirty());
  // The host's unsaved mark asks the node itself.
  EXPECT_TRUE(File->DepIsDirty());
  EXPECT_TRUE(File->DepUpdateCurrent());
  ASSERT_EQ(Env.Updates.size(), 1u);
  EXPECT_EQ(Env.Updates[0].Chunk.Get(), Ed->Chunk.Get());
  EXPECT_TRUE(File->DepSaveDirty());
  EXPECT_EQ(OnDisk(), Written(4));
  EXPECT_EQ(Ed->CountCalls("DepResetDirty"), 1);
  EXPECT_EQ(Label(Item), "a.snk");
  EXPECT_FALSE(File->DepIsDirty());
}

}  // namespace

// Every read here is a long one: it takes a step of the action (the
// windows paint, Cancel is offered) after every byte.
class StdNodeSnkFileLongRead : public StdNodeSnkFile {
 protected:
  void SetUp() override {
    StdNodeSnkFile::SetUp();
    Every = vrk_CUtilSnkReadPulse::GetEvery();
    vrk_CUtilSnkReadPulse::SetEvery(1);
    vrk_CGuiUtilBusy::SetTiming(0, 0);
  }
  void TearDown() override {
    vrk_CUtilSnkReadPulse::SetEvery(Every);
    StdNodeSnkFile::TearDown();
  }
  std::size_t Every = 0;
};

TEST_F(StdNodeSnkFileLongRead, ALongReadGivesWhatAShortOneGives) {
  struct Case {
    const char *Name;
    std::string Content;
    int Errors;
  } Cases[] = {
      {"text", Original, 0},
      {"binary", BinaryOf(Original), 0},
      {"text broken half way", "%snk 1\ntitle = \"quarry\"\nsize = 3 \"open\nbody {\n}\n", 1},
  };
  int Idx = 0;
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    Open("c" + std::to_string(Idx++) + ".snk", C.Content);
    Env.Msgs.Clear();
    vrk_TestProgress().Reset();
    Cmd(vrk_GuiInterfCmdOpen);
    EXPECT_GE(vrk_TestProgress().Shown, 1) << "a long read, with its progress";
    EXPECT_EQ(Env.Msgs.CountKind(vrk_CUtilMsg::KindError), C.Errors) << Env.Msgs.Dump();
    if (C.Errors > 0) {
      // The place names the file, as a read on the spot says it.
      EXPECT_NE(Env.Msgs.Dump().find(Path + ":3:"), std::string::npos) << Env.Msgs.Dump();
      EXPECT_FALSE(TopNode()->Chunk);
    } else {
      ASSERT_TRUE(TopNode()->Chunk);
      EXPECT_TRUE(HoldsContent(TopNode()->Chunk.Get(), Original));
    }
  }
}

TEST_F(StdNodeSnkFileLongRead, ACancelledReadChangesNothingAndTheNextReadTakesTheFile) {
  Open();
  vrk_TestProgress().CancelAt = 1;
  Env.Msgs.Clear();
  Cmd(vrk_GuiInterfCmdOpen);
  EXPECT_FALSE(TopNode()->Chunk) << "a first read cancelled leaves the file unread";
  EXPECT_EQ(Env.Msgs.CountKind(vrk_CUtilMsg::KindError), 0) << "the person's Cancel is no error";
  EXPECT_EQ(TopNode()->CountCalls("DepSetChunk"), 0);
  vrk_TestProgress().Reset();
  Cmd(vrk_GuiInterfCmdOpen);
  ASSERT_TRUE(TopNode()->Chunk);
  vrk_CUtilSnkChunk *Loaded = TopNode()->Chunk.Get();
  // A reload cancelled keeps what is loaded, and the change is still taken later.
  WriteOnDisk(Written(9));
  vrk_TestProgress().Reset();
  vrk_TestProgress().CancelAt = 1;
  EXPECT_TRUE(File->DepExtChanged(Path));
  EXPECT_EQ(TopNode()->Chunk.Get(), Loaded);
  EXPECT_TRUE(HoldsContent(Loaded, Original));
  vrk_TestProgress().Reset();
  EXPECT_TRUE(File->DepExtChanged(Path));
  ASSERT_TRUE(TopNode()->Chunk);
  EXPECT_TRUE(HoldsContent(TopNode()->Chunk.Get(), Written(9)));
  EXPECT_FALSE(IsDirty());
}

TEST_F(StdNodeSnkFileLongRead, AFileRenamedWhileItIsReadGetsNoContentOfItsOldPath) {
  Open();
  std::string Moved = Dir / "moved.snk";
  Dir.WriteFile("moved.snk", Written(5));
  bool Once = false;
  vrk_TestProgress().OnUpdate = [&] {
    if (std::exchange(Once, true)) return;
    File->DepSetPath(Moved);
  };
  Cmd(vrk_GuiInterfCmdOpen);
  EXPECT_FALSE(TopNode()->Chunk);
  vrk_TestProgress().Reset();
  Cmd(vrk_GuiInterfCmdOpen);
  ASSERT_TRUE(TopNode()->Chunk);
  EXPECT_TRUE(HoldsContent(TopNode()->Chunk.Get(), Written(5)));
}

TEST_F(StdNodeSnkFileLongRead, AChangeSeenWhileTheFileIsReadIsReadOnceThatReadEnds) {
  Open();
  Cmd(vrk_GuiInterfCmdOpen);
  ASSERT_TRUE(TopNode()->Chunk);
  WriteOnDisk(Written(7));
  bool Once = false;
  vrk_TestProgress().Reset();
  vrk_TestProgress().OnUpdate = [&] {
    if (std::exchange(Once, true)) return;
    WriteOnDisk(Written(8));
    EXPECT_TRUE(File->DepExtChanged(Path));
  };
  EXPECT_TRUE(File->DepExtChanged(Path));
  ASSERT_TRUE(TopNode()->Chunk);
  EXPECT_TRUE(HoldsContent(TopNode()->Chunk.Get(), Written(8)));
  EXPECT_FALSE(IsDirty());
}
