#include "util/file/util_cachedfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "support/support_fileio.h"
#include "util/file/util_file_testdir.h"
#include "util/file/util_fileio.h"

namespace {

using Io = vrk_CUtilFileIo;

TEST(UtilCachedFile, ReadsTheWholeContent) {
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
    vrk_CUtilCachedFile File(&Rec, "ctx", Dir.Get(), "sub/f.txt", C.BufKb, C.Content.size());
    ASSERT_TRUE(File.IsOpen());
    EXPECT_EQ(File.GetPath(), vrk_CUtilStr(Dir / "sub/f.txt"));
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
  explicit GrowingIo(long Grown) : Grown(Grown) {}
  int Fstat(int Fd, struct stat *St) override {
    int Res = vrk_CUtilFileIo::Fstat(Fd, St);
    if (Res == 0) St->st_size -= Grown;
    return Res;
  }

 private:
  long Grown;
};

TEST(UtilCachedFile, FileThatGrewSinceItsSizeWasTaken) {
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
    for (std::size_t I = 0; I < C.Size; ++I) Content += static_cast<char>('a' + I % 26);
    Dir.WriteFile("f", Content);
    GrowingIo Growing(C.Grown);
    vrk_CUtilFileIoScope Scope(&Growing);
    vrk_CUtilMsgRecorder Rec;
    vrk_CUtilCachedFile File(&Rec, "", "", Dir / "f", 1, C.MaxSize);
    EXPECT_EQ(File.IsOpen(), C.Ok);
    EXPECT_EQ(std::string(File.GetData(), File.GetSize()), C.Ok ? Content : "");
    EXPECT_EQ(Rec.CountCode("util/file/util_cachedfile.too_large"), C.Ok ? 0 : 1);
  }
}

TEST(UtilCachedFile, FailureIsOneErrorAndNoFile) {
  struct Case {
    const char *Rel;
    Io::Op FailOp;  // OpCnt: none
    int Err;
    long long MaxSize;
    const char *Code;
    const char *Reason;  // the last info; null: strerror(Err)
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
    if (C.FailOp != Io::OpCnt) Faulty.FailAt(C.FailOp, 1, C.Err);
    vrk_CUtilFileIoScope Scope(&Faulty);
    vrk_CUtilCachedFile File(&Rec, "ctx", "", Dir / C.Rel, 1, C.MaxSize);
    EXPECT_FALSE(File.IsOpen());
    EXPECT_EQ(File.GetSize(), 0u);
    ASSERT_EQ(Rec.GetEntries().size(), 1u);
    const vrk_CUtilMsg &Msg = Rec.GetEntries()[0].Msg;
    EXPECT_EQ(Rec.GetEntries()[0].Kind, vrk_CUtilMsg::KindError);
    EXPECT_EQ(Msg.GetCode(), vrk_CUtilStr(C.Code));
    EXPECT_EQ(Msg.GetCtxInfo(), vrk_CUtilStr("ctx"));
    EXPECT_EQ(Msg.GetInfo(1), vrk_CUtilStr(Dir / C.Rel));
    EXPECT_EQ(Msg.GetInfo(2), vrk_CUtilStr(C.Reason != nullptr ? C.Reason : std::strerror(C.Err)));
    EXPECT_EQ(Faulty.GetCallCnt(Io::OpClose), C.Opened ? 1 : 0);
  }
}

TEST(UtilCachedFile, UnreadableFile) {
  vrk_CTestDir Dir;
  Dir.WriteFile("f.txt", "secret");
  vrk_CTestFileIoDenied Denied;
  Denied.Deny(Dir / "f.txt");
  vrk_CUtilFileIoScope Scope(&Denied);
  vrk_CUtilMsgRecorder Rec;
  vrk_CUtilCachedFile File(&Rec, "", "", Dir / "f.txt", 0, -1);
  EXPECT_FALSE(File.IsOpen());
  ASSERT_EQ(Rec.GetEntries().size(), 1u);
  EXPECT_EQ(Rec.GetEntries()[0].Msg.GetInfo(2), vrk_CUtilStr(std::strerror(EACCES)));
}

}  // namespace
