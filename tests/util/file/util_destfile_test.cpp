/*
 * Checks saving through a temporary file that replaces the target only when Close succeeds; until
 * then, and after a failure, the target keeps its old content. The tests swap in file layers that
 * fail a chosen call, take writes in small pieces or pretend another owner, while a scope object
 * is alive. They then compare the target's bytes and mode, the listing of the folder, where a
 * leftover temporary file would show, and the recorded messages.
 */
#include "util/file/util_destfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "util/file/util_file_testdir.h"
#include "util/file/util_fileio.h"

namespace {

using Io = vrk_CUtilFileIo;

// Mode of new files while it lives.
class UmaskScope {
 public:
  // umask sets the new mask and returns the old one in one call. The mask belongs to the whole
  // process, so it must be put back.
  explicit UmaskScope(mode_t Mask) : Prev(::umask(Mask)) {}
  ~UmaskScope() { ::umask(Prev); }

 private:
  mode_t Prev;
};

// Goes on writing after a failed piece, since Write stands before Ok in the condition; the answer
// is still false if one piece failed. The last piece may be shorter, and empty content makes no
// call.
bool WriteWhole(vrk_CUtilDestFile &File, const std::string &Content, std::size_t Piece) {
  bool Ok = true;
  for (std::size_t At = 0; At < Content.size(); At += Piece) Ok = File.Write(Content.substr(At, Piece)) && Ok;
  return Ok;
}

TEST(UtilDestFile, FailingCallLeavesTheTargetAsItWas) {
  struct Case {
    Io::Op Operation;
    // Which call of the operation fails, counted from 1. At about 70 KiB a flush, 301 KiB in
    // pieces of 7 KiB takes four writes from Write and a fifth, with the remaining 21 KiB, from
    // Close. So 2 fails on the way and 5 at the end.
    int Nth;
    int Err;
    bool TargetExists;
    bool Flush;
    std::size_t Size;
    std::size_t Piece;  // size of each Write
    const char *Code;   // "" when Close is to succeed
  } Cases[] = {
      {Io::OpOpen, 1, EACCES, true, true, 10, 10, "util/file/util_destfile.create_failed"},
      {Io::OpOpen, 1, ENOSPC, false, true, 10, 10, "util/file/util_destfile.create_failed"},
      {Io::OpWrite, 1, ENOSPC, true, true, 10, 10, "util/file/util_destfile.write_failed"},
      {Io::OpWrite, 1, EIO, false, false, 10, 10, "util/file/util_destfile.write_failed"},
      // Content larger than the buffer: a write fails from Write, in large
      // pieces or through the buffer (flushed about every 70 KiB), or the
      // last one, from Close.
      {Io::OpWrite, 2, ENOSPC, true, true, 300 * 1024, 100 * 1024, "util/file/util_destfile.write_failed"},
      {Io::OpWrite, 2, ENOSPC, true, true, 301 * 1024, 7 * 1024, "util/file/util_destfile.write_failed"},
      {Io::OpWrite, 5, ENOSPC, false, true, 301 * 1024, 7 * 1024, "util/file/util_destfile.write_failed"},
      {Io::OpFdatasync, 1, EIO, true, true, 10, 10, "util/file/util_destfile.sync_failed"},
      {Io::OpFdatasync, 1, EIO, true, false, 10, 10, ""},  // no sync without Flush
      {Io::OpFchmod, 1, EPERM, true, true, 10, 10, "util/file/util_destfile.chmod_failed"},
      {Io::OpClose, 1, EIO, true, true, 10, 10, "util/file/util_destfile.close_failed"},
      {Io::OpRename, 1, EXDEV, true, true, 10, 10, "util/file/util_destfile.rename_failed"},
      {Io::OpRename, 1, EACCES, false, true, 10, 10, "util/file/util_destfile.rename_failed"},
      {Io::OpStat, 1, EACCES, true, true, 10, 10, "util/file/util_destfile.stat_failed"},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(std::string(Io::GetOpName(C.Operation)) + " #" + std::to_string(C.Nth) + " size " +
                 std::to_string(C.Size) + (C.TargetExists ? " existing" : " new"));
    vrk_CTestDir Dir;
    const std::string Old = "old content\n";
    if (C.TargetExists) {
      Dir.WriteFile("t.snk", Old);
      ::chmod((Dir / "t.snk").c_str(), 0640);
    }
    std::string Content(C.Size, 'n');
    vrk_CUtilMsgRecorder Rec;
    vrk_CUtilFileIoFaulty Faulty;
    Faulty.FailAt(C.Operation, C.Nth, C.Err);
    // Outlives the block below, which ends before the checks: by then File is destroyed, and what
    // it left in the folder can be seen.
    bool Closed;
    {
      vrk_CUtilFileIoScope Scope(&Faulty);
      vrk_CUtilDestFile File(&Rec, "ctx", "", Dir / "t.snk", C.Flush, -1);
      // The result is not looked at, because the failure may come here or only in Close. Either
      // way Close has to answer false.
      WriteWhole(File, Content, C.Piece);
      Closed = File.Close();
    }
    // The failure was set for a call that is not made without Flush, so the save goes through.
    if (*C.Code == '\0') {
      EXPECT_TRUE(Closed);
      EXPECT_EQ(Dir.ReadFile("t.snk"), Content);
      EXPECT_EQ(Rec.GetEntries().size(), 0u);
      continue;
    }
    EXPECT_FALSE(Closed);
    // One failure gives one message, even when further writes and Close follow it.
    ASSERT_EQ(Rec.GetEntries().size(), 1u);
    const vrk_CUtilMsg &Msg = Rec.GetEntries()[0].Msg;
    EXPECT_EQ(Rec.GetEntries()[0].Kind, vrk_CUtilMsg::KindError);
    EXPECT_EQ(Msg.GetCode(), vrk_CUtilStr(C.Code));
    EXPECT_EQ(Msg.GetCtxInfo(), vrk_CUtilStr("ctx"));
    // The message names the target, not the temporary file.
    EXPECT_EQ(Msg.GetInfo(1), vrk_CUtilStr(Dir / "t.snk"));
    EXPECT_EQ(Msg.GetInfo(2), vrk_CUtilStr(std::strerror(C.Err)));
    if (C.TargetExists) {
      EXPECT_EQ(Dir.ReadFile("t.snk"), Old);
      EXPECT_EQ(Dir.GetMode("t.snk"), 0640u);
      // Just the target is left, with no temporary file beside it.
      EXPECT_EQ(Dir.List(), std::vector<std::string>{"t.snk"});
    } else {
      // A target that did not exist must not appear, not even empty or in part.
      EXPECT_EQ(Dir.List(), std::vector<std::string>{});
    }
  }
}

// A system that takes a little of each write (a signal, a pipe-like
// device, a nearly full quota): the content still arrives whole, in order,
// before the sync and the rename; an interrupted write is tried again.
class ShortWriteIo : public vrk_CUtilFileIo {
 public:
  ssize_t Write(int Fd, const void *Buf, std::size_t Len) override {
    // Calls 5, 10, 15 and so on take nothing and report an interruption, which the writer must
    // answer by offering the same bytes again.
    if (++Calls % 5 == 0) {
      errno = EINTR;
      return -1;
    }
    // Takes at most 4093 bytes, so the writer has to go on from the count returned. The number is
    // no power of two, so the pieces do not line up with round buffer sizes.
    return vrk_CUtilFileIo::Write(Fd, Buf, Len < 4093 ? Len : 4093);
  }
  int Fdatasync(int Fd) override {
    Synced = true;
    return vrk_CUtilFileIo::Fdatasync(Fd);
  }
  int Rename(const char *OldPath, const char *NewPath) override {
    // Keeps whether a sync came first. A rename before it could leave the new name with unwritten
    // content after a crash.
    RenamedAfterSync = Synced;
    return vrk_CUtilFileIo::Rename(OldPath, NewPath);
  }
  int Calls = 0;
  bool Synced = false, RenamedAfterSync = false;
};

TEST(UtilDestFile, ShortAndInterruptedWritesStillSaveTheWholeContent) {
  vrk_CTestDir Dir;
  Dir.WriteFile("t.snk", "old content\n");
  std::string Content;
  // The lines are numbered, so a piece lost, doubled or out of order changes the content.
  for (int I = 0; Content.size() < 300 * 1024; ++I) Content += "line " + std::to_string(I) + "\n";
  ShortWriteIo Short;
  vrk_CUtilMsgRecorder Rec;
  {
    vrk_CUtilFileIoScope Scope(&Short);
    vrk_CUtilDestFile File(&Rec, "ctx", "", Dir / "t.snk", true, -1);
    // One large piece, as a save writes it.
    ASSERT_TRUE(File.Write(Content));
    ASSERT_TRUE(File.Close());
    // The hash has to cover each byte once, although the bytes went out in many short writes.
    EXPECT_EQ(File.GetSavedState().Hash, vrk_CUtilFileState::HashOf(Content.data(), Content.size()));
  }
  // At least 307200 bytes in pieces of 4093 need 76 writes or more, and the interrupted calls come
  // on top. This shows that the content really was cut up.
  EXPECT_GT(Short.Calls, static_cast<int>(Content.size() / 4093));
  EXPECT_TRUE(Short.RenamedAfterSync);
  EXPECT_EQ(Dir.ReadFile("t.snk"), Content);
  EXPECT_EQ(Dir.List(), std::vector<std::string>{"t.snk"});
  EXPECT_EQ(Rec.GetEntries().size(), 0u);
}

TEST(UtilDestFile, Permissions) {
  // The mode of an existing target wins over both Mode and the mask: 0600 stays although 0644 is
  // asked for, and 04755 keeps its set-user-ID bit under 077. For a new file a given Mode is taken
  // as it is, so 0604 holds under 077. Without one it is 0666 less the mask: 022 gives 0644 and
  // 027 gives 0640.
  struct Case {
    int Existing;  // mode of the old target, -1: none
    int Mode;
    mode_t Umask;
    unsigned Expected;
  } Cases[] = {
      {0751, -1, 022, 0751}, {0600, 0644, 022, 0600}, {04755, -1, 077, 04755},
      {-1, -1, 022, 0644},   {-1, -1, 027, 0640},     {-1, 0604, 077, 0604},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(std::to_string(C.Existing) + " " + std::to_string(C.Mode) + " " + std::to_string(C.Umask));
    vrk_CTestDir Dir;
    if (C.Existing >= 0) {
      Dir.WriteFile("t", "old");
      ::chmod((Dir / "t").c_str(), C.Existing);
    }
    vrk_CUtilMsgRecorder Rec;
    // Set after the old file is made and before the new one, so it acts on the save.
    UmaskScope Mask(C.Umask);
    vrk_CUtilDestFile File(&Rec, "", "", Dir / "t", false, C.Mode);
    ASSERT_TRUE(File.Write("new"));
    ASSERT_TRUE(File.Close());
    EXPECT_EQ(Dir.GetMode("t"), C.Expected);
    EXPECT_EQ(Dir.ReadFile("t"), "new");
    EXPECT_EQ(Rec.GetEntries().size(), 0u);
  }
}

TEST(UtilDestFile, SymbolicLinkKeepsTheLinkAndReplacesTheFileItNames) {
  // The second case has a link to a file that does not exist, and the save creates it. In the
  // third, l.snk leads to hop and hop to sub/real.snk, so the links must be followed to the end.
  struct Case {
    const char *LinkText;  // relative to the folder of the link
    bool TargetExists;
  } Cases[] = {{"sub/real.snk", true}, {"sub/real.snk", false}, {"hop", true}};
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.LinkText);
    vrk_CTestDir Dir;
    Dir.MakeDir("sub");
    if (C.TargetExists) Dir.WriteFile("sub/real.snk", "old");
    // "hop" is one more link on the way.
    ASSERT_EQ(::symlink("sub/real.snk", (Dir / "hop").c_str()), 0);
    ASSERT_EQ(::symlink(C.LinkText, (Dir / "l.snk").c_str()), 0);
    vrk_CUtilMsgRecorder Rec;
    vrk_CUtilDestFile File(&Rec, "", Dir.Get(), "l.snk", true, -1);
    // The path stays the one asked for, not the one the link leads to.
    EXPECT_EQ(File.GetPath(), vrk_CUtilStr(Dir / "l.snk"));
    ASSERT_TRUE(File.Write("new"));
    ASSERT_TRUE(File.Close());
    EXPECT_EQ(Rec.GetEntries().size(), 0u);
    // readlink writes no ending zero, so the array is cleared and its last byte kept free.
    char Text[256] = {};
    ASSERT_GT(::readlink((Dir / "l.snk").c_str(), Text, sizeof Text - 1), 0);
    EXPECT_STREQ(Text, C.LinkText);
    EXPECT_EQ(Dir.ReadFile("sub/real.snk"), "new");
    // Both folders are listed, since the temporary file could have been left beside the link or
    // beside the real file.
    EXPECT_EQ(Dir.List(), (std::vector<std::string>{"hop", "l.snk", "sub"}));
    EXPECT_EQ(Dir.List("sub"), std::vector<std::string>{"real.snk"});
  }
}

TEST(UtilDestFile, NotClosedOrAbandonedLeavesTheTarget) {
  // The first round leaves the cleanup to the destructor, the second calls Abandon.
  for (bool CallAbandon : {false, true}) {
    vrk_CTestDir Dir;
    Dir.WriteFile("t", "old");
    vrk_CUtilMsgRecorder Rec;
    {
      vrk_CUtilDestFile File(&Rec, "", "", Dir / "t", false, -1);
      ASSERT_TRUE(File.IsOpen());
      EXPECT_EQ(Dir.List().size(), 2u);  // the temporary file beside the target
      // More than the buffer holds, so part of the new content has already reached the temporary
      // file.
      ASSERT_TRUE(File.Write(std::string(200 * 1024, 'x')));
      if (CallAbandon) {
        File.Abandon();
        EXPECT_FALSE(File.IsOpen());
        // Once abandoned, writing and closing answer false without a message, since giving up is
        // not an error.
        EXPECT_FALSE(File.Write("more"));
        EXPECT_FALSE(File.Close());
      }
    }
    EXPECT_EQ(Dir.ReadFile("t"), "old");
    EXPECT_EQ(Dir.List(), std::vector<std::string>{"t"});
    EXPECT_EQ(Rec.GetEntries().size(), 0u);
  }
}

TEST(UtilDestFile, TargetThatCannotBeWritten) {
  // The targets are a folder, a name in a folder that does not exist, a name below a plain file,
  // and a link that names itself.
  struct Case {
    const char *Rel;
    int Err;
  } Cases[] = {{"folder", EISDIR}, {"missing/t", ENOENT}, {"file/t", ENOTDIR}, {"loop", ELOOP}};
  vrk_CTestDir Dir;
  Dir.MakeDir("folder");
  Dir.WriteFile("file", "x");
  ASSERT_EQ(::symlink("loop", (Dir / "loop").c_str()), 0);
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Rel);
    vrk_CUtilMsgRecorder Rec;
    vrk_CUtilDestFile File(&Rec, "ctx", Dir.Get(), C.Rel, false, -1);
    EXPECT_FALSE(File.IsOpen());
    EXPECT_FALSE(File.Write("x"));
    EXPECT_FALSE(File.Close());
    // The constructor has reported the failure, and the refused Write and Close add nothing to it.
    ASSERT_EQ(Rec.GetEntries().size(), 1u);
    EXPECT_EQ(Rec.GetEntries()[0].Msg.GetInfo(1), vrk_CUtilStr(Dir / C.Rel));
    EXPECT_EQ(Rec.GetEntries()[0].Msg.GetInfo(2), vrk_CUtilStr(std::strerror(C.Err)));
  }
  EXPECT_EQ(Dir.List(), (std::vector<std::string>{"file", "folder", "loop"}));
}

// The target belongs to another user and group (as the file layer shows it,
// whoever runs the test): the save asks for them on the new file; where that
// is refused, the bytes are still saved and the change is said once.
class ForeignOwnerIo : public vrk_CUtilFileIo {
 public:
  explicit ForeignOwnerIo(std::string InTarget, bool InRefuse) : Target(std::move(InTarget)), Refuse(InRefuse) {}
  int Stat(const char *Path, struct stat *St) override {
    int Res = vrk_CUtilFileIo::Stat(Path, St);
    // Compares the text of the paths, so the foreign owner shows only for the target and not for
    // the temporary file.
    if (Res == 0 && Target == Path) {
      // Two different numbers, so that user and group in the wrong order would be noticed.
      St->st_uid = 4242;
      St->st_gid = 4243;
    }
    return Res;
  }
  // Not passed on to the system, where giving a file to another user takes special rights. The
  // request is kept and answered as the test wants.
  int Fchown(int, uid_t Owner, gid_t Group) override {
    Asked.emplace_back(Owner, Group);
    if (!Refuse) return 0;
    errno = EPERM;
    return -1;
  }
  std::vector<std::pair<uid_t, gid_t>> Asked;

 private:
  std::string Target;
  bool Refuse;
};

TEST(UtilDestFile, OwnerAndGroupAreKeptOrTheChangeIsSaidOnce) {
  for (bool Refuse : {false, true}) {
    SCOPED_TRACE(Refuse ? "refused" : "allowed");
    vrk_CTestDir Dir;
    Dir.WriteFile("t.snk", "old");
    ForeignOwnerIo Foreign(Dir / "t.snk", Refuse);
    vrk_CUtilMsgRecorder Rec;
    {
      vrk_CUtilFileIoScope Scope(&Foreign);
      vrk_CUtilDestFile File(&Rec, "ctx", "", Dir / "t.snk", true, -1);
      ASSERT_TRUE(File.Write(std::string("new")));
      ASSERT_TRUE(File.Close());
    }
    // User and group are asked for once and in the same call.
    EXPECT_EQ(Foreign.Asked, (std::vector<std::pair<uid_t, gid_t>>{{4242, 4243}}));
    EXPECT_EQ(Dir.ReadFile("t.snk"), "new");
    EXPECT_EQ(Rec.CountCode("util/file/util_destfile.owner_changed"), Refuse ? 1 : 0);
    // A refusal adds one message and nothing else: Write and Close above succeeded in both rounds.
    EXPECT_EQ(Rec.GetEntries().size(), Refuse ? 1u : 0u);
  }
}

// A target with other hard links: the save makes a new file, so the other
// links keep the old content, and the save says so.
TEST(UtilDestFile, OtherHardLinksKeepTheOldContentAndTheSaveSaysSo) {
  vrk_CTestDir Dir;
  Dir.WriteFile("t.snk", "old");
  // Both names now stand for one file, so writing into it in place would change other.snk as well.
  ASSERT_EQ(::link((Dir / "t.snk").c_str(), (Dir / "other.snk").c_str()), 0);
  vrk_CUtilMsgRecorder Rec;
  vrk_CUtilDestFile File(&Rec, "ctx", "", Dir / "t.snk", true, -1);
  ASSERT_TRUE(File.Write(std::string("new")));
  ASSERT_TRUE(File.Close());
  EXPECT_EQ(Dir.ReadFile("t.snk"), "new");
  EXPECT_EQ(Dir.ReadFile("other.snk"), "old");
  ASSERT_EQ(Rec.GetEntries().size(), 1u);
  EXPECT_EQ(Rec.GetEntries()[0].Msg.GetCode(), vrk_CUtilStr("util/file/util_destfile.links_kept_old"));
  // A warning and not an error, because the save itself succeeded.
  EXPECT_EQ(Rec.GetEntries()[0].Kind, vrk_CUtilMsg::KindWarning);
}

}  // namespace
