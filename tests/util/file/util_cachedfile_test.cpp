/*
 * Checks that a file is read whole into memory or refused with one error and no content. The
 * reading happens in the constructor, so each test first puts the files and, where needed, a
 * replacement file layer in place, and then looks at the object and the recorded messages. The
 * replacement layers report a wrong size, fail a chosen call or rewrite the file during the read,
 * which a real disk would not do on demand.
 */
#include "util/file/util_cachedfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

#include "support/support_fileio.h"
#include "util/file/util_file_testdir.h"
#include "util/file/util_fileio.h"

namespace {

using Io = vrk_CUtilFileIo;

TEST(UtilCachedFile, ReadsTheWholeContent) {
  // The second content is given with its length, because a string built from the bare literal
  // would end at the zero byte.
  struct Case {
    std::string Content;
    int BufKb;
  } Cases[] = {
      {"", 0},
      {std::string("a\0b\nc", 5), 0},
      {std::string(5000, 'q') + "end", 1},  // many reads of one KiB
      {std::string(2048, 'r'), 1},          // ends right at a read's end
      {std::string(70 * 1024, 's'), -3},    // below 1: the default
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(std::to_string(C.Content.size()) + " bytes, BufKb " + std::to_string(C.BufKb));
    vrk_CTestDir Dir;
    Dir.MakeDir("sub");
    Dir.WriteFile("sub/f.txt", C.Content);
    vrk_CUtilMsgRecorder Rec;
    // The limit equals the content's size, so a file exactly at its limit must be read, even an
    // empty one with the limit 0.
    vrk_CUtilCachedFile File(&Rec, "ctx", Dir.Get(), "sub/f.txt", C.BufKb, C.Content.size());
    ASSERT_TRUE(File.IsOpen());
    EXPECT_EQ(File.GetPath(), vrk_CUtilStr(Dir / "sub/f.txt"));
    // Built from pointer and size, so the zero byte and what follows it are compared too.
    EXPECT_EQ(std::string(File.GetData(), File.GetSize()), C.Content);
    EXPECT_EQ(Rec.GetEntries().size(), 0u);
    File.Close();
    EXPECT_FALSE(File.IsOpen());
    EXPECT_EQ(File.GetSize(), 0u);
  }
}

// Answers a size smaller than the file's, as if it grew after the fstat.
class GrowingIo : public vrk_CUtilFileIo {
 public:
  explicit GrowingIo(long InGrown) : Grown(InGrown) {}
  int Fstat(int Fd, struct stat *St) override {
    int Res = vrk_CUtilFileIo::Fstat(Fd, St);
    // Only a successful answer is changed. With 3000 bytes and Grown 1000 the reader is told 2000
    // and finds the rest while reading.
    if (Res == 0) St->st_size -= Grown;
    return Res;
  }

 private:
  long Grown;
};

TEST(UtilCachedFile, FileThatGrewSinceItsSizeWasTaken) {
  // The limit must hold for the bytes read and not just for the size reported: 5000 bytes shown as
  // 2000 pass a limit of 4000 at first and must still be refused. At 3000 bytes, a limit of 3000
  // is enough and 2999 is not.
  struct Case {
    std::size_t Size;
    long Grown;
    long long MaxSize;
    bool Ok;
  } Cases[] = {
      {3000, 1, -1, true},   {3000, 1000, -1, true}, {2048, 2047, -1, true},
      {3000, 1, 3000, true}, {3000, 1, 2999, false}, {5000, 3000, 4000, false},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(std::to_string(C.Size) + " grown by " + std::to_string(C.Grown));
    vrk_CTestDir Dir;
    std::string Content;
    // The letters repeat every 26 bytes, which does not divide 1024, so a one KiB piece put in the
    // wrong place shows.
    for (std::size_t I = 0; I < C.Size; ++I) Content += static_cast<char>('a' + I % 26);
    Dir.WriteFile("f", Content);
    GrowingIo Growing(C.Grown);
    // Declared before File, so the layer is in place when the constructor reads and still there
    // when File is destroyed.
    vrk_CUtilFileIoScope Scope(&Growing);
    vrk_CUtilMsgRecorder Rec;
    vrk_CUtilCachedFile File(&Rec, "", "", Dir / "f", 1, C.MaxSize);
    EXPECT_EQ(File.IsOpen(), C.Ok);
    // After a refusal the size is 0, so none of the bytes already read are given out.
    EXPECT_EQ(std::string(File.GetData(), File.GetSize()), C.Ok ? Content : "");
    EXPECT_EQ(Rec.CountCode("util/file/util_cachedfile.too_large"), C.Ok ? 0 : 1);
  }
}

TEST(UtilCachedFile, FailureIsOneErrorAndNoFile) {
  struct Case {
    const char *Rel;
    Io::Op FailOp;  // OpCnt: none
    int Err;
    // -1 sets no limit, but 0 is a real one: the ten bytes of f.txt are refused at 0 as at 9.
    long long MaxSize;
    const char *Code;
    const char *Reason;  // the last info; null: strerror(Err)
    // A folder can be opened for reading and fails only afterwards, so its descriptor has to be
    // closed as well.
    bool Opened;         // the descriptor was opened and must be closed
  } Cases[] = {
      {"missing.txt", Io::OpCnt, ENOENT, -1, "util/file/util_cachedfile.open_failed", nullptr, false},
      {"dir", Io::OpCnt, EISDIR, -1, "util/file/util_cachedfile.read_failed", nullptr, true},
      {"f.txt", Io::OpOpen, EACCES, -1, "util/file/util_cachedfile.open_failed", nullptr, false},
      {"f.txt", Io::OpRead, EIO, -1, "util/file/util_cachedfile.read_failed", nullptr, true},
      {"f.txt", Io::OpFstat, EIO, -1, "util/file/util_cachedfile.read_failed", nullptr, true},
      {"f.txt", Io::OpCnt, 0, 9, "util/file/util_cachedfile.too_large", "9", true},
      {"f.txt", Io::OpCnt, 0, 0, "util/file/util_cachedfile.too_large", "0", true},
  };
  vrk_CTestDir Dir;
  Dir.MakeDir("dir");
  Dir.WriteFile("f.txt", "ten bytes!");
  for (const Case &C : Cases) {
    SCOPED_TRACE(std::string(C.Rel) + " " + C.Code);
    vrk_CUtilMsgRecorder Rec;
    vrk_CUtilFileIoFaulty Faulty;
    // In the rows without a failing call, the error comes from the real file or from the limit,
    // and the layer just counts.
    if (C.FailOp != Io::OpCnt) Faulty.FailAt(C.FailOp, 1, C.Err);
    vrk_CUtilFileIoScope Scope(&Faulty);
    vrk_CUtilCachedFile File(&Rec, "ctx", "", Dir / C.Rel, 1, C.MaxSize);
    EXPECT_FALSE(File.IsOpen());
    EXPECT_EQ(File.GetSize(), 0u);
    // An assertion, since the lines below use the first entry.
    ASSERT_EQ(Rec.GetEntries().size(), 1u);
    const vrk_CUtilMsg &Msg = Rec.GetEntries()[0].Msg;
    EXPECT_EQ(Rec.GetEntries()[0].Kind, vrk_CUtilMsg::KindError);
    EXPECT_EQ(Msg.GetCode(), vrk_CUtilStr(C.Code));
    EXPECT_EQ(Msg.GetCtxInfo(), vrk_CUtilStr("ctx"));
    EXPECT_EQ(Msg.GetInfo(1), vrk_CUtilStr(Dir / C.Rel));
    EXPECT_EQ(Msg.GetInfo(2), vrk_CUtilStr(C.Reason != nullptr ? C.Reason : std::strerror(C.Err)));
    // File still lives here, so the close being counted was made by the failing constructor and
    // not left to the destructor.
    EXPECT_EQ(Faulty.GetCallCnt(Io::OpClose), C.Opened ? 1 : 0);
  }
}

TEST(UtilCachedFile, UnreadableFile) {
  vrk_CTestDir Dir;
  Dir.WriteFile("f.txt", "secret");
  // The file layer refuses the file because permission bits would not stop a test run as root.
  vrk_CTestFileIoDenied Denied;
  Denied.Deny(Dir / "f.txt");
  vrk_CUtilFileIoScope Scope(&Denied);
  vrk_CUtilMsgRecorder Rec;
  vrk_CUtilCachedFile File(&Rec, "", "", Dir / "f.txt", 0, -1);
  EXPECT_FALSE(File.IsOpen());
  ASSERT_EQ(Rec.GetEntries().size(), 1u);
  EXPECT_EQ(Rec.GetEntries()[0].Msg.GetInfo(2), vrk_CUtilStr(std::strerror(EACCES)));
}

// Only regular files are read: a pipe does not hang the program and a link
// to a device that never ends is not read; a sparse file over the limit is
// refused before anything is allocated.
TEST(UtilCachedFile, WhatIsNotARegularFileOrIsTooLargeIsOneErrorAtOnce) {
  vrk_CTestDir Dir;
  // No one writes to this pipe, so a plain blocking open for reading would wait forever.
  ASSERT_EQ(::mkfifo((Dir / "pipe.lvl").c_str(), 0600), 0);
  ASSERT_EQ(::symlink("/dev/zero", (Dir / "zero.lvl").c_str()), 0);
  { std::ofstream Sparse(Dir / "huge.lvl"); }
  // Makes the file 3 GiB long without storing data, three times the limit of 1 GiB used below. The
  // LL is needed because 3 << 30 does not fit an int.
  ASSERT_EQ(::truncate((Dir / "huge.lvl").c_str(), 3LL << 30), 0);
  struct Case {
    const char *Rel;
    const char *Code;
  } Cases[] = {
      {"pipe.lvl", "util/file/util_cachedfile.not_regular"},
      {"zero.lvl", "util/file/util_cachedfile.not_regular"},
      {"huge.lvl", "util/file/util_cachedfile.too_large"},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Rel);
    vrk_CUtilMsgRecorder Rec;
    vrk_CUtilCachedFile File(&Rec, "", "", Dir / C.Rel, 0, 1LL << 30);
    EXPECT_FALSE(File.IsOpen());
    ASSERT_EQ(Rec.GetEntries().size(), 1u);
    EXPECT_EQ(Rec.GetEntries()[0].Msg.GetCode(), vrk_CUtilStr(C.Code));
  }
}

// Another program writes the file while it is read: the read notices and
// reads again, so the content is one version, never a mix; a file that keeps
// changing is one error and no content.
class RewritingIo : public vrk_CUtilFileIo {
 public:
  RewritingIo(std::string InPath, int InTimes) : Path(std::move(InPath)), Times(InTimes) {}
  int Open(const char *File, int Flags, mode_t Mode) override {
    // A new open starts a new reading, which may be hit by one more rewrite.
    Fresh = true;
    return vrk_CUtilFileIo::Open(File, Flags, Mode);
  }
  ssize_t Read(int Fd, void *Buf, std::size_t Len) override {
    // The old bytes are read before the file is rewritten, so the caller holds a piece of a
    // version that is gone.
    ssize_t Got = vrk_CUtilFileIo::Read(Fd, Buf, Len);
    // Once per read of the file, after its first piece: in place, as a
    // program without atomic saves writes, each time longer.
    if (Got > 0 && Fresh && Rewrites < Times) {
      // Counted first, so that Version() names the content being written. The stream is a
      // temporary and closes at the end of the next statement, so the new content is in the file
      // before this read returns.
      ++Rewrites;
      std::ofstream(Path, std::ios::binary | std::ios::trunc) << Version();
    }
    Fresh = false;
    return Got;
  }
  // The lengths are 3009, 6009 and 9009 bytes, none equal to another or to the first 5000, so the
  // size alone shows a change.
  std::string Version() const { return "version " + std::to_string(Rewrites) + std::string(3000 * Rewrites, 'v'); }
  int Rewrites = 0;

 private:
  std::string Path;
  int Times;
  bool Fresh = false;
};

TEST(UtilCachedFile, AFileChangedWhileReadIsReadAgainOrRefused) {
  // Three readings are made at most. After two rewrites the third reading is undisturbed and
  // succeeds; with three rewrites it is hit as well, and the file is refused.
  struct Case {
    int Times;  // rewrites, one in each read
    bool Ok;
  } Cases[] = {{1, true}, {2, true}, {3, false}};
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Times);
    vrk_CTestDir Dir;
    Dir.WriteFile("f.lvl", std::string(5000, 'o'));
    RewritingIo Rewriting(Dir / "f.lvl", C.Times);
    vrk_CUtilFileIoScope Scope(&Rewriting);
    vrk_CUtilMsgRecorder Rec;
    vrk_CUtilCachedFile File(&Rec, "", "", Dir / "f.lvl", 1, -1);
    EXPECT_EQ(File.IsOpen(), C.Ok);
    // Rewrites has stopped at Times, so this is the content written last.
    EXPECT_EQ(std::string(File.GetData(), File.GetSize()), C.Ok ? Rewriting.Version() : "");
    EXPECT_EQ(Rec.CountCode("util/file/util_cachedfile.changed_while_read"), C.Ok ? 0 : 1);
    EXPECT_EQ(Rec.GetEntries().size(), C.Ok ? 0u : 1u);
  }
}

}  // namespace
