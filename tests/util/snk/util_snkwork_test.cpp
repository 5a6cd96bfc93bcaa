/*
 * Checks how chunk trees are read, written, copied and compared, both in memory and through real
 * files in a temporary directory. FromText turns literals into trees, and the fixture's Save and
 * Load join a destination or cached file to the stream calls. A recorder is passed along nearly
 * everywhere, because the number of messages matters as much as the result: a failure is to be
 * reported once, not once per layer. Several tests release or overwrite the source of a tree
 * before looking at it again, to show what the tree owns. Replaced file calls bring in faults and
 * concurrent rewrites at a chosen moment.
 */
#include "util/snk/util_snkwork.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "sys/sys_mem.h"
#include "util/cont/util_bytes.h"
#include "util/file/util_cachedfile.h"
#include "util/file/util_destfile.h"
#include "util/file/util_fileio.h"
#include "util/msg/util_msg.h"
#include "util/snk/util_snkchunk.h"
#include "util/snk/util_snkformat.h"
#include "util/snk/util_snklayout.h"
#include "util/snk/util_snktext.h"

namespace {

// Meant for text that is known to be good: a failed read marks the test as failed and returns a
// null root, which the caller would then use. Path opens no file; it becomes the front of every
// place in the tree, such as "/d/t.snk:1:3".
vrk_CUtilPtr<vrk_CUtilSnkChunk> FromText(const std::string &Text, const char *Path = "/d/t.snk") {
  int Format = 0;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Root;
  vrk_CUtilMsgRecorder Rec;
  EXPECT_TRUE(vrk_CUtilSnkWork::ReadBuffer(&Rec, Path, Text.data(), Text.size(), Format, Root)) << Text;
  return Root;
}

// Gives each test a directory of its own, so that fixed names like "a.snk" do not collide between
// tests or between runs side by side.
class UtilSnkWorkFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char Templ[] = "/tmp/snk_work_XXXXXX";
    ASSERT_NE(mkdtemp(Templ), nullptr);
    Dir = Templ;
  }
  void TearDown() override { std::filesystem::remove_all(Dir); }
  std::string PathOf(const char *Name) const { return Dir + "/" + Name; }
  // The stream is a temporary that is flushed and closed at the end of the statement, so the bytes
  // are in the file when the next line reads it. Binary mode keeps line ends as given.
  void Put(const char *Name, const std::string &Bytes) const { std::ofstream(PathOf(Name), std::ios::binary) << Bytes; }
  // A missing file and an empty one both give an empty string, so a test that must tell them apart
  // has to ask for existence itself.
  std::string Get(const char *Name) const {
    std::ifstream In(PathOf(Name), std::ios::binary);
    std::stringstream S;
    S << In.rdbuf();
    return S.str();
  }
  // Writes through a destination file and closes it. Both steps count: bytes that were accepted
  // can still be lost when the file is closed.
  bool Save(const char *Name, int Format, const vrk_CUtilSnkChunk *C, vrk_CUtilMsgHandler *Handler) const {
    vrk_CUtilPtr<vrk_CUtilDestFile> F =
        new ("test", __LINE__) vrk_CUtilDestFile(Handler, "ctx", "", PathOf(Name), false, -1);
    bool Ok = vrk_CUtilSnkWork::WriteStream(Handler, "ctx", F.Get(), /*WithHeader=*/true, Format, C);
    // Close stands first so that it runs even after a failed write; the other way round, && would
    // skip it.
    return F->Close() && Ok;
  }
  // The cached file is gone when this returns, so whatever a test reads from Root afterwards has
  // to be held by the tree. Flag decides whether an empty file is an error.
  bool Load(const char *Name, bool Flag, int &Format, vrk_CUtilPtr<vrk_CUtilSnkChunk> &Root,
            vrk_CUtilMsgHandler *Handler) const {
    vrk_CUtilPtr<vrk_CUtilCachedFile> F =
        new ("test", __LINE__) vrk_CUtilCachedFile(Handler, "ctx", "", PathOf(Name), 0, -1);
    return vrk_CUtilSnkWork::ReadStream(Handler, "ctx", F.Get(), Flag, Format, Root);
  }
  std::string Dir;
};

// Already in canonical form, so a save as text must give back exactly these bytes.
const char *const Sample = "%snk 1\nname = \"Rock wall\"\nsize = 3 4.5\nbody {\n  mass = 10\n}\n";

TEST_F(UtilSnkWorkFiles, BothFormsAreWrittenAndReadBack) {
  vrk_CUtilPtr<vrk_CUtilSnkChunk> T = FromText(Sample);
  // Both rounds use the same file name, so the second save also replaces a file written in the
  // other form. The reader is not told the form; it has to find it from the bytes and report it in
  // Got.
  for (int Format : vrk_UtilSnkFormatList) {
    vrk_CUtilMsgRecorder Rec;
    ASSERT_TRUE(Save("a.snk", Format, T.Get(), &Rec));
    if (Format == vrk_UtilSnkFormatText) {
      EXPECT_EQ(Get("a.snk"), Sample);
    }
    int Got = 0;
    vrk_CUtilPtr<vrk_CUtilSnkChunk> Root;
    ASSERT_TRUE(Load("a.snk", false, Got, Root, &Rec));
    EXPECT_EQ(Got, Format);
    EXPECT_TRUE(vrk_CUtilSnkWork::IsChunkEqual(T.Get(), Root.Get()));
    // The tree names the file it came from, not the "ctx" that was passed for messages.
    EXPECT_EQ(Root->GetPath(), vrk_CUtilStr(PathOf("a.snk")));
    EXPECT_EQ(Rec.GetEntries().size(), 0u);
  }
}

TEST_F(UtilSnkWorkFiles, ABadFileGivesNoRootAndOneErrorInTheFile) {
  Put("bad.snk", "a = 1\nb = [2]\n");
  vrk_CUtilMsgRecorder Rec;
  // Format and Root start with values of their own, so the checks below prove that a failed read
  // resets them and does not just leave them alone.
  int Format = 5;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Root = new ("test", __LINE__) vrk_CUtilSnkChunk();
  EXPECT_FALSE(Load("bad.snk", false, Format, Root, &Rec));
  EXPECT_TRUE(Root.IsNull());
  EXPECT_EQ(Format, 0);
  ASSERT_EQ(Rec.GetEntries().size(), 1u);
  // The "[" is the fifth character of the second line, hence 2:5.
  EXPECT_EQ(Rec.GetEntries()[0].Msg.GetCtxInfo(), vrk_CUtilStr(PathOf("bad.snk") + ":2:5"));
}

TEST_F(UtilSnkWorkFiles, AnEmptyFileIsAnEmptyRootUnlessFlagged) {
  Put("empty.snk", "");
  vrk_CUtilMsgRecorder Rec;
  int Format = 0;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Root;
  ASSERT_TRUE(Load("empty.snk", false, Format, Root, &Rec));
  // No bytes at all count as the text form, with a root that exists but has no fields.
  EXPECT_EQ(Format, vrk_UtilSnkFormatText);
  EXPECT_EQ(Root->GetFieldCnt(), 0);
  // Format and Root still hold the result of the good read here, and the flagged read must clear
  // the root again.
  EXPECT_FALSE(Load("empty.snk", true, Format, Root, &Rec));
  EXPECT_TRUE(Root.IsNull());
  ASSERT_EQ(Rec.GetEntries().size(), 1u);
  EXPECT_EQ(Rec.GetEntries()[0].Msg.GetCode(), vrk_CUtilStr("util/snk/util_snkwork.empty_file"));
}

TEST_F(UtilSnkWorkFiles, AFileThatIsNotOpenGivesNothing) {
  // Two recorders keep the sources apart: FileRec takes what the file object reports, Rec what the
  // read adds. Rec has to stay empty, so that a file that cannot be opened is not reported a
  // second time by the reader.
  vrk_CUtilMsgRecorder FileRec, Rec;
  vrk_CUtilPtr<vrk_CUtilCachedFile> F =
      new ("test", __LINE__) vrk_CUtilCachedFile(&FileRec, "ctx", "", PathOf("none"), 0, -1);
  int Format = 3;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Root = new ("test", __LINE__) vrk_CUtilSnkChunk();
  EXPECT_FALSE(vrk_CUtilSnkWork::ReadStream(&Rec, "ctx", F.Get(), false, Format, Root));
  EXPECT_TRUE(Root.IsNull());
  EXPECT_EQ(Format, 0);
  // A null file is refused just as silently, unlike on the writing side, where it is reported as
  // no_file.
  EXPECT_FALSE(vrk_CUtilSnkWork::ReadStream(&Rec, "ctx", nullptr, /*EmptyIsError=*/false, Format, Root));
  EXPECT_EQ(Rec.GetEntries().size(), 0u);
}

// A text read keeps the file's own bytes for the layout-keeping save, not a
// copy of them: the block is the file's and the tree's at once, and it
// outlives the file. A binary read or a read that keeps no layout holds
// nothing of them.
TEST_F(UtilSnkWorkFiles, ATextReadKeepsTheFilesOwnBytesForTheLayout) {
  const std::string Laid = "# kept\nname   =  \"Rock wall\"  # as written\n\nsize = 3 4.5\n";
  std::string Binary;
  // The binary form is made from the same content, so the rows differ only in form and in whether
  // the layout is asked for.
  ASSERT_TRUE(vrk_CUtilSnkWork::WriteBuffer(nullptr, vrk_UtilSnkFormatBinary, FromText(Laid).Get(), Binary));
  Put("laid.snk", Laid);
  Put("bin.snk", Binary);
  struct Case {
    const char *Name;
    const char *File;
    bool KeepLayout;
    long Holders;  // of the file's bytes after the read: the file, and the tree
    bool Laid;     // a save keeps the layout read
  } Cases[] = {
      {"text", "laid.snk", true, 2, true},
      {"text without the layout", "laid.snk", false, 1, false},
      {"binary", "bin.snk", true, 1, false},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    vrk_CUtilMsgRecorder Rec;
    vrk_CUtilPtr<vrk_CUtilCachedFile> F =
        new ("test", __LINE__) vrk_CUtilCachedFile(&Rec, "ctx", "", PathOf(C.File), 0, -1);
    // Taken before the file is closed, as a further reference that lets the test watch the count
    // after the file has let go.
    vrk_CUtilPtr<vrk_CUtilBytes> Bytes = F->GetBytes();
    int Format = 0;
    vrk_CUtilPtr<vrk_CUtilSnkChunk> Root;
    ASSERT_TRUE(vrk_CUtilSnkWork::ReadStream(&Rec, "ctx", F.Get(), false, Format, Root, C.KeepLayout));
    F->Close();
    // Bytes, the test's own reference, aside.
    EXPECT_EQ(Bytes->RefGetCnt() - 1, C.Holders - 1);
    // Changing one value shows that the layout is kept around an edit: only the 3 becomes 7, while
    // comments, spacing and the blank line stay as written. Without a kept layout the writer
    // returns false.
    Root->FindField("size")->SetIntAt(0, 7);
    std::string Out;
    EXPECT_EQ(vrk_UtilSnkLayoutWrite(Root.Get(), Out), C.Laid);
    if (C.Laid) {
      EXPECT_EQ(Out, "# kept\nname   =  \"Rock wall\"  # as written\n\nsize = 7 4.5\n");
    }
    // The tree's reference must go with the tree, or the whole content of the file would stay in
    // memory.
    Root = nullptr;
    EXPECT_EQ(Bytes->RefGetCnt(), 1) << "the tree let go of the bytes";
    EXPECT_EQ(Rec.GetEntries().size(), 0u);
  }
}

// A tree read from a file keeps its strings whether it keeps the file's
// bytes for the layout or not, after the file and its bytes are gone.
TEST_F(UtilSnkWorkFiles, TheStringsOfAFilesReadOutliveTheFileAndItsBytes) {
  const std::string Note = "a note long enough to stand in the file's bytes";
  Put("notes.snk", "note = \"" + Note + "\"\nesc = \"a long string with an escape: \\\" and on\"\n");
  for (bool KeepLayout : {true, false}) {
    SCOPED_TRACE(KeepLayout);
    vrk_CUtilPtr<vrk_CUtilSnkChunk> Root;
    {
      vrk_CUtilPtr<vrk_CUtilCachedFile> F =
          new ("test", __LINE__) vrk_CUtilCachedFile(nullptr, "ctx", "", PathOf("notes.snk"), 0, -1);
      int Format = 0;
      ASSERT_TRUE(vrk_CUtilSnkWork::ReadStream(nullptr, "ctx", F.Get(), false, Format, Root, KeepLayout));
      // File object and local reference end with this block, so the string checked below cannot
      // lean on either of them.
      F->Close();
    }
    // The field is moved out and the root then released, so the string has to outlive not only the
    // file but also the tree it was read into.
    vrk_CUtilPtr<vrk_CUtilSnkField> Held = new ("test", __LINE__) vrk_CUtilSnkField(std::move(*Root->GetFieldAt(0)));
    Root = nullptr;
    EXPECT_EQ(Held->GetStrViewAt(0), Note);
  }
}

// The caller of ReadBuffer owns its bytes: the tree keeps a copy, so bytes
// changed or freed after the read change nothing of a later save.
TEST(UtilSnkWork, AReadFromMemoryKeepsACopyOfTheText) {
  std::string Text = "a  =  1   # one\nb = 2\n";
  int Format = 0;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Root;
  ASSERT_TRUE(vrk_CUtilSnkWork::ReadBuffer(nullptr, "/d/m.snk", Text.data(), Text.size(), Format, Root));
  // The bytes are overwritten before they are freed. Freed memory often keeps its old content, so
  // freeing alone might not reveal a tree that still points into it.
  std::fill(Text.begin(), Text.end(), 'x');
  Text = std::string();
  Root->FindField("b")->SetIntAt(0, 3);
  std::string Out;
  ASSERT_TRUE(vrk_UtilSnkLayoutWrite(Root.Get(), Out));
  EXPECT_EQ(Out, "a  =  1   # one\nb = 3\n");
}

// Another program rewrites the file in place after the first piece of the
// first read: the read starts again, and the tree and the text it keeps
// are both of the version read whole, never a mix.
class RewriteOnceIo : public vrk_CUtilFileIo {
 public:
  RewriteOnceIo(std::string InPath, std::string InContent) : Path(std::move(InPath)), Content(std::move(InContent)) {}
  ssize_t Read(int Fd, void *Buf, std::size_t Len) override {
    ssize_t Got = vrk_CUtilFileIo::Read(Fd, Buf, Len);
    // Done limits this to one rewrite; changing the file at every read would give the reader no
    // stable version to finish with. A failed read or the end of the file does not trigger it.
    if (Got > 0 && !Done) {
      Done = true;
      std::ofstream(Path, std::ios::binary | std::ios::trunc) << Content;
    }
    return Got;
  }

 private:
  std::string Path, Content;
  bool Done = false;
};

TEST_F(UtilSnkWorkFiles, AFileRewrittenWhileReadGivesTheTreeAndTextOfOneVersion) {
  Put("r.snk", "old = 1   # first\n");
  const std::string Second = "# second\nnew   =   2\nmore = \"m\"\n";
  RewriteOnceIo Rewriting(PathOf("r.snk"), Second);
  vrk_CUtilMsgRecorder Rec;
  int Format = 0;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Root;
  {
    // The replaced calls are in force only inside this block. The rewrite itself goes through a
    // standard stream, so it does not come back into Read.
    vrk_CUtilFileIoScope Scope(&Rewriting);
    ASSERT_TRUE(Load("r.snk", false, Format, Root, &Rec));
  }
  // Tree and kept text are checked separately: the comparison covers the content, the layout write
  // below the text. A tree of one version beside the text of the other would pass one check and
  // fail the other.
  EXPECT_TRUE(vrk_CUtilSnkWork::IsChunkEqual(Root.Get(), FromText(Second).Get()));
  Root->FindField("new")->SetIntAt(0, 3);
  std::string Out;
  ASSERT_TRUE(vrk_UtilSnkLayoutWrite(Root.Get(), Out));
  EXPECT_EQ(Out, "# second\nnew   =   3\nmore = \"m\"\n");
  EXPECT_EQ(Rec.GetEntries().size(), 0u);
}

// The saved text taken over (not copied) by the tree it was written from:
// places name the lines of the file as saved, and the next save keeps the
// layout just saved. Bytes that are not the tree stay with the caller.
TEST_F(UtilSnkWorkFiles, TheSavedTextIsTakenOverAndItsPlacesNamed) {
  Put("s.snk", "# head\na   =  1\nb = 2\n");
  vrk_CUtilMsgRecorder Rec;
  int Format = 0;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Root;
  ASSERT_TRUE(Load("s.snk", false, Format, Root, &Rec));
  // The new field has no place in the file yet, and putting it in front moves the lines of those
  // behind it, so the places read earlier no longer fit the file once it is saved.
  Root->InsertFieldAt(0, "first")->AppendInt(0);
  vrk_CUtilPtr<vrk_CUtilDestFile> F =
      new ("test", __LINE__) vrk_CUtilDestFile(&Rec, "ctx", "", PathOf("s.snk"), true, -1);
  std::string Saved;
  // The last argument receives the bytes that were written, so the text need not be read back from
  // disk to be adopted.
  ASSERT_TRUE(vrk_CUtilSnkWork::WriteStream(&Rec, "ctx", F.Get(), true, Format, Root.Get(), &Saved));
  ASSERT_TRUE(F->Close());
  const std::string OnDisk = Get("s.snk");
  ASSERT_EQ(Saved, OnDisk);
  // Has to follow the successful Close and must get the text of this very tree. From here on the
  // places and the layout refer to the saved text and no longer to the one first read.
  vrk_CUtilSnkWork::AdoptSaved(Root.Get(), Format, std::move(Saved));
  EXPECT_TRUE(Saved.empty()) << "taken over";
  // A fresh read of the saved file supplies the expected places, so the test need not spell out
  // which line each field went to.
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Back = FromText(OnDisk, PathOf("s.snk").c_str());
  for (const char *Name : {"first", "a", "b"})
    EXPECT_EQ(Root->FindField(Name)->GetInfo(), Back->FindField(Name)->GetInfo()) << Name;
  std::string Out;
  ASSERT_TRUE(vrk_UtilSnkLayoutWrite(Root.Get(), Out));
  EXPECT_EQ(Out, OnDisk);
  // Not the tree: nothing taken, nothing moved.
  std::string Other = "zz = 9\n";
  // std::move is only a cast: it allows the callee to take the string but does not empty it. As
  // the text does not describe this tree, Other must still hold its bytes, and the tree its places
  // and layout.
  vrk_CUtilSnkWork::AdoptSaved(Root.Get(), vrk_UtilSnkFormatText, std::move(Other));
  EXPECT_EQ(Other, "zz = 9\n");
  EXPECT_EQ(Root->FindField("b")->GetInfo(), Back->FindField("b")->GetInfo());
  ASSERT_TRUE(vrk_UtilSnkLayoutWrite(Root.Get(), Out));
  EXPECT_EQ(Out, OnDisk);
  EXPECT_EQ(Rec.GetEntries().size(), 0u);
}

// Three bad arguments in turn: an unknown format, no chunk and no file. Each must give one message
// of its own with the caller's context. The destination file is open meanwhile and is abandoned
// afterwards, which must leave nothing under its name.
TEST_F(UtilSnkWorkFiles, WriteFailuresAreReportedWithTheContext) {
  vrk_CUtilPtr<vrk_CUtilSnkChunk> T = FromText(Sample);
  vrk_CUtilMsgRecorder Rec;
  vrk_CUtilPtr<vrk_CUtilDestFile> F =
      new ("test", __LINE__) vrk_CUtilDestFile(&Rec, "ctx", "", PathOf("w.snk"), false, -1);
  EXPECT_FALSE(vrk_CUtilSnkWork::WriteStream(&Rec, "ctx", F.Get(), /*WithHeader=*/true, 7, T.Get()));
  EXPECT_FALSE(
      vrk_CUtilSnkWork::WriteStream(&Rec, "ctx", F.Get(), /*WithHeader=*/true, vrk_UtilSnkFormatText, nullptr));
  EXPECT_FALSE(
      vrk_CUtilSnkWork::WriteStream(&Rec, "ctx", nullptr, /*WithHeader=*/true, vrk_UtilSnkFormatText, T.Get()));
  ASSERT_EQ(Rec.GetEntries().size(), 3u);
  EXPECT_EQ(Rec.CountCode("util/snk/util_snkwork.unknown_format"), 1);
  EXPECT_EQ(Rec.CountCode("util/snk/util_snkwork.no_chunk"), 1);
  EXPECT_EQ(Rec.CountCode("util/snk/util_snkwork.no_file"), 1);
  for (const auto &E : Rec.GetEntries()) EXPECT_EQ(E.Msg.GetCtxInfo(), vrk_CUtilStr("ctx"));
  F->Abandon();
  EXPECT_FALSE(std::filesystem::exists(PathOf("w.snk")));

  // A file that could not be created fails its writes: one error in all.
  Rec.Clear();
  // Here the destination file itself reports that it could not be created. The failed write and
  // the failed close after it must add nothing, so a single message remains for the whole save.
  vrk_CUtilPtr<vrk_CUtilDestFile> G =
      new ("test", __LINE__) vrk_CUtilDestFile(&Rec, "ctx", "", PathOf("no/such/dir/w.snk"), false, -1);
  EXPECT_FALSE(
      vrk_CUtilSnkWork::WriteStream(&Rec, "ctx", G.Get(), /*WithHeader=*/true, vrk_UtilSnkFormatBinary, T.Get()));
  EXPECT_FALSE(G->Close());
  ASSERT_EQ(Rec.GetEntries().size(), 1u);
  EXPECT_EQ(Rec.GetEntries()[0].Msg.GetCode(), vrk_CUtilStr("util/file/util_destfile.create_failed"));
}

// Whatever file call fails, and whenever, a failed save is exactly one error
// naming the file, and the old file stays as it was; a save the fault did
// not reach is none.
TEST_F(UtilSnkWorkFiles, EveryFailedSaveIsExactlyOneError) {
  using Io = vrk_CUtilFileIo;
  // About 116 KB as text, large enough that a save has more to do than one small write, so that
  // faults in later calls have something to hit.
  std::string Big = "items {\n";
  for (int I = 0; I < 3000; ++I) Big += "  name = \"element " + std::to_string(I) + " of a long list\"\n";
  Big += "}\n";
  vrk_CUtilPtr<vrk_CUtilSnkChunk> T = FromText(Big);
  const std::string Old = "%snk 1\nold = 1\n";
  int Failed = 0;
  for (int Op = 0; Op < Io::OpCnt; ++Op) {
    for (int Nth = 1; Nth <= 4; ++Nth) {
      for (int Format : {vrk_UtilSnkFormatText, vrk_UtilSnkFormatBinary}) {
        SCOPED_TRACE(std::string(Io::GetOpName(Op)) + " call " + std::to_string(Nth) + " format " +
                     std::to_string(Format));
        // Written anew in every round and before the faults are in force, since an earlier round
        // may have saved successfully over it.
        Put("save.snk", Old);
        vrk_CUtilFileIoFaulty Faulty;
        Faulty.FailAt(static_cast<Io::Op>(Op), Nth, Op == Io::OpWrite ? ENOSPC : EACCES);
        vrk_CUtilMsgRecorder Rec;
        bool Saved;
        {
          // Declared before F, so it is destroyed after it: file calls made while the destination
          // file is cleaned up still go through the faulty layer.
          vrk_CUtilFileIoScope Scope(&Faulty);
          vrk_CUtilPtr<vrk_CUtilDestFile> F =
              new ("test", __LINE__) vrk_CUtilDestFile(&Rec, "ctx", "", PathOf("save.snk"), true, -1);
          // After a failed write, && skips Close and the file goes straight to Abandon. A failed
          // Close ends there as well, so both ways of failing must leave the old content.
          Saved =
              vrk_CUtilSnkWork::WriteStream(&Rec, "ctx", F.Get(), /*WithHeader=*/true, Format, T.Get()) && F->Close();
          if (!Saved) F->Abandon();
        }
        EXPECT_EQ(Rec.GetEntries().size(), Saved ? 0u : 1u);
        if (!Saved) {
          ++Failed;
          EXPECT_EQ(Get("save.snk"), Old);
          // The check above does not stop the test when it fails, so entry 0 is only looked at if
          // there is one.
          if (!Rec.GetEntries().empty()) {
            EXPECT_NE(Rec.GetEntries()[0].Msg.CalcFilledText().Std().find(PathOf("save.snk")), std::string::npos);
          }
        }
      }
    }
  }
  // Without this the test would also pass if no fault ever took effect, as every round would then
  // be a good save.
  EXPECT_GT(Failed, 10) << "the faults reached the save";
}

TEST(UtilSnkWork, ACopyIsDeepKeepsPlacesAndIsIndependent) {
  vrk_CUtilPtr<vrk_CUtilSnkChunk> T = FromText("a {\n  b = \"a string of more than fifteen\" 2\n} {}\n");
  vrk_CUtilPtr<vrk_CUtilSnkChunk> C = vrk_CUtilSnkWork::CreateChunkCopy(T.Get());
  ASSERT_TRUE(vrk_CUtilSnkWork::IsChunkEqual(T.Get(), C.Get()));
  // A plain pointer into the copy; it stays valid as long as C does and does not depend on T,
  // which is released further down.
  vrk_CUtilSnkChunk *Sub = C->GetFieldAt(0)->GetChunkAt(0);
  EXPECT_NE(Sub, T->GetFieldAt(0)->GetChunkAt(0));
  EXPECT_EQ(Sub->GetInfo(), vrk_CUtilStr("/d/t.snk:1:3"));
  EXPECT_EQ(Sub->GetEndInfo(), vrk_CUtilStr("/d/t.snk:3:1"));
  EXPECT_EQ(Sub->GetFieldAt(0)->GetInfo(), vrk_CUtilStr("/d/t.snk:2:3"));
  // Index 1 is the number behind the string. Changing it from 2 to 3 in the copy must leave the 2
  // in the original, which shows that fields inside nested chunks are not shared.
  Sub->GetFieldAt(0)->SetIntAt(1, 3);
  EXPECT_FALSE(vrk_CUtilSnkWork::IsChunkEqual(T.Get(), C.Get()));
  EXPECT_EQ(T->GetFieldAt(0)->GetChunkAt(0)->GetFieldAt(0)->GetIntAt(1), 2);
  // The copy outlives the tree it came from.
  T = nullptr;
  EXPECT_EQ(Sub->GetFieldAt(0)->GetStrAt(0), vrk_CUtilStr("a string of more than fifteen"));
  EXPECT_EQ(Sub->GetFieldAt(0)->GetInfo(), vrk_CUtilStr("/d/t.snk:2:3"));
  EXPECT_TRUE(vrk_CUtilSnkWork::CreateChunkCopy(nullptr).IsNull());
}

// Comments, spacing and paths do not count, but the order of fields, the case of names, the number
// of values and their kinds do: the integer 1 is not the real 1.0. Reals differ from the ==
// operator in two ways: nan equals nan, and 0.0 is not -0.0.
TEST(UtilSnkWork, EqualityIsAboutContentNotPlaces) {
  struct Case {
    const char *A, *B;
    bool Equal;
  } Cases[] = {
      {"a = 1\nb {\n  c = \"x\"\n}\n", "# other places\n\n  a   =   1\nb = {\n c =\"x\"\n   }\n", true},
      {"a = nan\n", "a = -nan\n", true},
      {"a = 1\nb = 1\n", "b = 1\na = 1\n", false},
      {"a = 1\n", "a = 1.0\n", false},
      {"a = 0.0\n", "a = -0.0\n", false},
      {"a = \"1\"\n", "a = 1\n", false},
      {"a = 1\n", "A = 1\n", false},
      {"a = 1\n", "a = 1 1\n", false},
      {"a = 1\n", "a = 1\na = 1\n", false},
      {"a {\n  b = 1\n}\n", "a {\n  b = 2\n}\n", false},
      {"a {}\n", "a {} {}\n", false},
      {"a =\n", "a {}\n", false},
  };
  for (const Case &C : Cases) {
    // The two trees get different paths, so a comparison that looked at places would fail the rows
    // expected to be equal. Each pair is compared in both directions, as a check that ran over one
    // side only could miss what the other has in addition.
    vrk_CUtilPtr<vrk_CUtilSnkChunk> A = FromText(C.A, "/one.snk"), B = FromText(C.B, "/two.snk");
    EXPECT_EQ(vrk_CUtilSnkWork::IsChunkEqual(A.Get(), B.Get()), C.Equal) << C.A << "|" << C.B;
    EXPECT_EQ(vrk_CUtilSnkWork::IsChunkEqual(B.Get(), A.Get()), C.Equal) << C.A << "|" << C.B;
  }
  vrk_CUtilPtr<vrk_CUtilSnkChunk> E = new ("test", __LINE__) vrk_CUtilSnkChunk();
  EXPECT_TRUE(vrk_CUtilSnkWork::IsChunkEqual(nullptr, nullptr));
  // An empty chunk is not the same as no chunk.
  EXPECT_FALSE(vrk_CUtilSnkWork::IsChunkEqual(E.Get(), nullptr));
  EXPECT_FALSE(vrk_CUtilSnkWork::IsChunkEqual(nullptr, E.Get()));
}

TEST(UtilSnkWork, ChunkHasInfoTellsWhetherAPlaceIsInside) {
  // Line 2 to 5, from "{" at 2:6 to "}" at 5:1.
  vrk_CUtilPtr<vrk_CUtilSnkChunk> T = FromText("a = 1\nbody {\n  x = 1\n\n}\nb = 2\n", "/d/t.snk");
  const vrk_CUtilSnkChunk *Body = T->GetFieldAt(1)->GetChunkAt(0);
  struct Case {
    const char *Info;
    bool In;
  } Cases[] = {
      {"/d/t.snk:2:6", true},  {"/d/t.snk:3:1", true},  {"/d/t.snk:5:1", true},  {"/d/t.snk:4", true},
      {"/d/t.snk:2", true},    {"/d/t.snk:2:5", false}, {"/d/t.snk:5:2", false}, {"/d/t.snk:1:1", false},
      {"/d/t.snk:6", false},   {"/d/x.snk:3:1", false}, {"/d/t.snk", false},     {"", false},
      {"/d/t.snk:3:x", false}, {"/d/t.sn:3:1", false},
  };
  for (const Case &C : Cases) EXPECT_EQ(vrk_CUtilSnkWork::ChunkHasInfo(Body, C.Info), C.In) << C.Info;
  // The root reaches to the end of the text. Its six lines end with a newline, so that end is 7:1.
  EXPECT_TRUE(vrk_CUtilSnkWork::ChunkHasInfo(T.Get(), "/d/t.snk:7:1"));
  EXPECT_FALSE(vrk_CUtilSnkWork::ChunkHasInfo(nullptr, "/d/t.snk:3:1"));
  // A chunk made in memory was never read from anywhere. An empty path with zeros must not pass
  // for a place inside it.
  vrk_CUtilSnkChunk Own;
  EXPECT_FALSE(vrk_CUtilSnkWork::ChunkHasInfo(&Own, ":0:0"));
}

// Depth chunks nested below the root, each holding a string, a number and
// the next one.
vrk_CUtilPtr<vrk_CUtilSnkChunk> DeepChain(int Depth) {
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Root = new ("test", __LINE__) vrk_CUtilSnkChunk();
  vrk_CUtilSnkChunk *Cur = Root.Get();
  for (int I = 0; I < Depth; ++I) {
    Cur->AppendField("s")->AppendStr("level");
    vrk_CUtilSnkField *F = Cur->AppendField("n");
    F->AppendInt(I);
    // The new chunk becomes the second value of "n", behind the number, and the next round fills
    // it. The last one stays empty, so Depth 1 gives a root with "s" and "n" and one chunk without
    // fields.
    Cur = F->AppendChunk(nullptr);
  }
  return Root;
}

// A tree of any depth is copied and compared without recursion; what the
// readers would refuse is never written, so no file is made that cannot be
// opened again. At the limit, both forms are written and read back.
TEST(UtilSnkWork, ATreeFarDeeperThanTheReadersLimitIsCopiedAndComparedButNotWritten) {
  constexpr int Depth = 100000;
  // Taken before any tree exists and compared after the last one is gone, so it also covers the
  // release of the deep trees, which are dropped at the end of the inner block.
  long Before = vrk_SysLiveBlockCntWithPrefix("util/snk");
  {
    vrk_CUtilPtr<vrk_CUtilSnkChunk> A = DeepChain(Depth);
    vrk_CUtilPtr<vrk_CUtilSnkChunk> B = vrk_CUtilSnkWork::CreateChunkCopy(A.Get());
    EXPECT_TRUE(vrk_CUtilSnkWork::IsChunkEqual(A.Get(), B.Get()));
    vrk_CUtilSnkChunk *Last = B.Get();
    // Follows the shape DeepChain builds: field 1 is "n", and its value 1 is the next chunk.
    for (int I = 0; I < Depth; ++I) Last = Last->GetFieldAt(1)->GetChunkAt(1);
    // The only difference sits at the very bottom, so the comparison has to go through all 100000
    // levels to find it.
    Last->AppendField("x");
    EXPECT_FALSE(vrk_CUtilSnkWork::IsChunkEqual(A.Get(), B.Get()));
    for (int Format : {vrk_UtilSnkFormatBinary, vrk_UtilSnkFormatText}) {
      vrk_CUtilMsgRecorder Rec;
      std::string Out;
      EXPECT_FALSE(vrk_CUtilSnkWork::WriteBuffer(&Rec, Format, A.Get(), Out)) << Format;
      ASSERT_EQ(Rec.GetEntries().size(), 1u);
      EXPECT_EQ(Rec.GetEntries()[0].Msg.GetCode(), vrk_CUtilStr("util/snk/util_snkwork.too_deep"));
    }
  }
  struct Case {
    int Depth;
    bool Written;
  } Cases[] = {{vrk_UtilSnkMaxDepth - 1, true}, {vrk_UtilSnkMaxDepth, true}, {vrk_UtilSnkMaxDepth + 1, false}};
  // One below the limit, the limit itself and one above it: the writers must refuse from exactly
  // the depth at which the readers would, or a saved file could not be opened again.
  for (const Case &C : Cases) {
    vrk_CUtilPtr<vrk_CUtilSnkChunk> A = DeepChain(C.Depth);
    for (int Format : {vrk_UtilSnkFormatBinary, vrk_UtilSnkFormatText}) {
      SCOPED_TRACE("depth " + std::to_string(C.Depth) + " format " + std::to_string(Format));
      std::string Out;
      ASSERT_EQ(vrk_CUtilSnkWork::WriteBuffer(nullptr, Format, A.Get(), Out), C.Written);
      // Nothing was written for a refused tree, so there is nothing to read back.
      if (!C.Written) continue;
      vrk_CUtilMsgRecorder Rec;
      int Read = 0;
      vrk_CUtilPtr<vrk_CUtilSnkChunk> Root;
      EXPECT_TRUE(vrk_CUtilSnkWork::ReadBuffer(&Rec, "/deep", Out.data(), Out.size(), Read, Root))
          << Rec.GetEntries().size();
      EXPECT_TRUE(vrk_CUtilSnkWork::IsChunkEqual(A.Get(), Root.Get()));
    }
  }
  EXPECT_EQ(vrk_SysLiveBlockCntWithPrefix("util/snk"), Before);
}

// A long read beats as it goes, in either form, and stops where its pulse
// says so: no root, no message, and the pulse knows.
TEST(UtilSnkReadPulse, ALongReadBeatsAndStopsWhenTold) {
  std::string Text = "%snk 1\nobjects {\n";
  // Each round closes one chunk and opens the next as a further value of "objects". The line after
  // the loop fills and closes the last, which makes 201 chunks.
  for (int I = 0; I < 200; ++I) Text += "  name = \"n" + std::to_string(I) + "\"\n} {\n";
  Text += "  name = \"last\"\n}\n";
  std::string Binary;
  ASSERT_TRUE(vrk_CUtilSnkWork::WriteBuffer(nullptr, vrk_UtilSnkFormatBinary, FromText(Text).Get(), Binary));
  // The interval is shared by all reads, so the old value is put back at the end. No check between
  // here and there returns early, and an added ASSERT would skip that step and leave the short
  // interval to later tests.
  std::size_t Every = vrk_CUtilSnkReadPulse::GetEvery();
  vrk_CUtilSnkReadPulse::SetEvery(64);
  for (const std::string *Bytes : {&Text, &Binary}) {
    SCOPED_TRACE(Bytes == &Text ? "text" : "binary");
    int Beats = 0;
    vrk_CUtilMsgRecorder Msgs;
    vrk_CUtilPtr<vrk_CUtilSnkChunk> Root;
    int Format = 0;
    {
      // The pulse is not handed to the read; it works by being alive while the read runs.
      // Returning true lets the read go on. The text is just under 4000 bytes, so a beat every 64
      // bytes makes about 60, far from the 1000 that would stop it.
      vrk_CUtilSnkReadPulse Pulse([&] { return ++Beats < 1000; });
      EXPECT_TRUE(vrk_CUtilSnkWork::ReadBuffer(&Msgs, "/d/p.snk", Bytes->data(), Bytes->size(), Format, Root));
      EXPECT_GT(Beats, 3) << "a beat every 64 bytes";
      EXPECT_FALSE(Pulse.WasStopped());
    }
    // Created only after the first pulse has ended with its block, so one pulse at a time is in
    // force. It says stop at the first beat.
    vrk_CUtilSnkReadPulse Stop([&] { return false; });
    EXPECT_FALSE(vrk_CUtilSnkWork::ReadBuffer(&Msgs, "/d/p.snk", Bytes->data(), Bytes->size(), Format, Root));
    EXPECT_FALSE(Root);
    // A stopped read returns false without a message, just the flag in the pulse, so a caller has
    // to ask here to tell a stop from a failure.
    EXPECT_TRUE(Stop.WasStopped());
    EXPECT_TRUE(Msgs.GetEntries().empty()) << "stopping is no error";
  }
  vrk_CUtilSnkReadPulse::SetEvery(Every);
}

}  // namespace
