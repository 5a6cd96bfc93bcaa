/*
 * Checks the path helpers as pure text functions and the file operations on real files in a
 * temporary folder. The operations return a success flag and report a failure to the given
 * handler, with the paths and the system's reason as numbered details. A recorder collects these
 * messages, so the tests can also require silence on success. Errors that a real folder would not
 * readily produce are injected through a faulty file layer.
 */
#include "util/file/util_filesystem.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <map>

#include "util/file/util_file_testdir.h"
#include "util/file/util_fileio.h"
#include "util/msg/util_msg.h"

namespace {

using Fs = vrk_CUtilFilesystem;
using Io = vrk_CUtilFileIo;

TEST(UtilFilesystem, PathHelpers) {
  // B stays empty for the helpers that take one path. An absolute second path replaces the first
  // in Combined, and an empty one leaves the first with a trailing '/'. A suffix starts at the
  // last dot of the name, but a leading dot starts none, so ".profile" has no suffix while
  // ".profile.bak" has ".bak".
  struct Case {
    const char *Fn;
    const char *A, *B, *Expected;
  } Cases[] = {
      {"Combined", "/a", "b", "/a/b"},
      {"Combined", "/a/", "b", "/a/b"},
      {"Combined", "/", "b", "/b"},
      {"Combined", "", "b", "b"},
      {"Combined", "/a", "/x/b", "/x/b"},
      {"Combined", "a", "b/c", "a/b/c"},
      {"Combined", "/a", "", "/a/"},
      {"Dir", "/a/b/c.snk", "", "/a/b/"},
      {"Dir", "/a/b/", "", "/a/b/"},
      {"Dir", "/c", "", "/"},
      {"Dir", "c.snk", "", ""},
      {"Dir", "", "", ""},
      {"Name", "/a/b/c.snk", "", "c.snk"},
      {"Name", "/a/b/", "", ""},
      {"Name", "c", "", "c"},
      {"Name", "/", "", ""},
      {"WithoutDelim", "/a/b/", "", "/a/b"},
      {"WithoutDelim", "/a/b//", "", "/a/b"},
      {"WithoutDelim", "/a/b", "", "/a/b"},
      {"WithoutDelim", "/", "", "/"},
      {"WithoutDelim", "//", "", "/"},
      {"WithoutDelim", "", "", ""},
      {"Suffix", "c.snk", "", ".snk"},
      {"Suffix", "/a.b/c", "", ""},
      {"Suffix", "/a/c.tar.gz", "", ".gz"},
      {"Suffix", ".profile", "", ""},
      {"Suffix", "/a/.profile.bak", "", ".bak"},
      {"Suffix", "a.", "", "."},
      {"Suffix", "..", "", ""},
      {"Suffix", "/a.b/", "", ""},
      {"DefaultSuffix", "a", ".snk", "a.snk"},
      {"DefaultSuffix", "a.txt", ".snk", "a.txt"},
      {"DefaultSuffix", "a", "", "a"},
      {"DefaultSuffix", "/d.x/.rc", ".snk", "/d.x/.rc.snk"},
  };
  // Wrappers that ignore the second argument give the helpers one signature. The lookup by at()
  // throws on an unknown name, so a mistyped row fails the test.
  const std::map<std::string, std::function<vrk_CUtilStr(const vrk_CUtilStr &, const vrk_CUtilStr &)>> Fns = {
      {"Combined", Fs::GetCombinedPath},
      {"Dir", [](const vrk_CUtilStr &A, const vrk_CUtilStr &) { return Fs::GetDir(A); }},
      {"Name", [](const vrk_CUtilStr &A, const vrk_CUtilStr &) { return Fs::GetName(A); }},
      {"WithoutDelim", [](const vrk_CUtilStr &A, const vrk_CUtilStr &) { return Fs::GetWithoutDelim(A); }},
      {"Suffix", [](const vrk_CUtilStr &A, const vrk_CUtilStr &) { return Fs::GetSuffix(A); }},
      {"DefaultSuffix", Fs::GetDefaultSuffix},
  };
  for (const Case &C : Cases)
    EXPECT_EQ(Fns.at(C.Fn)(C.A, C.B), vrk_CUtilStr(C.Expected)) << C.Fn << "(\"" << C.A << "\", \"" << C.B << "\")";
}

TEST(UtilFilesystem, Existing) {
  vrk_CTestDir Dir;
  Dir.WriteFile("f", "x");
  Dir.MakeDir("d");
  ASSERT_EQ(::symlink("d", (Dir / "ld").c_str()), 0);
  ASSERT_EQ(::symlink("f", (Dir / "lf").c_str()), 0);
  ASSERT_EQ(::symlink("nowhere", (Dir / "dangling").c_str()), 0);
  // Links are followed to their targets. A dangling link, or a path that runs through a plain file
  // such as "f/x", counts as missing and is not reported as an error.
  struct Case {
    const char *Rel;
    bool File, Dir;
  } Cases[] = {
      {"f", true, false},  {"d", false, true},        {"ld", false, true},        {"lf", true, false},
      {"d/", false, true}, {"missing", false, false}, {"dangling", false, false}, {"f/x", false, false},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Rel);
    vrk_CUtilMsgRecorder Rec;
    EXPECT_EQ(Fs::IsFileExisting(&Rec, "", Dir / C.Rel), C.File);
    EXPECT_EQ(Fs::IsDirExisting(&Rec, "", Dir / C.Rel), C.Dir);
    EXPECT_EQ(Rec.GetEntries().size(), 0u);
  }
  // A failure other than a missing path is reported.
  vrk_CUtilFileIoFaulty Faulty;
  // Sticky, because the file query and the folder query both have to meet the failure. The layer
  // is installed after the table has run on the real one.
  Faulty.FailAt(Io::OpStat, 1, EACCES, true);
  vrk_CUtilFileIoScope Scope(&Faulty);
  vrk_CUtilMsgRecorder Rec;
  EXPECT_FALSE(Fs::IsFileExisting(&Rec, "ctx", Dir / "f"));
  EXPECT_FALSE(Fs::IsDirExisting(&Rec, "ctx", Dir / "d"));
  ASSERT_EQ(Rec.CountCode("util/file/util_filesystem.stat_failed"), 2);
  EXPECT_EQ(Rec.GetEntries()[0].Msg.GetInfo(1), vrk_CUtilStr(Dir / "f"));
  EXPECT_EQ(Rec.GetEntries()[0].Msg.GetInfo(2), vrk_CUtilStr(std::strerror(EACCES)));
}

TEST(UtilFilesystem, DelFileReportsAndDelFileSilentDoesNot) {
  vrk_CTestDir Dir;
  Dir.WriteFile("a", "x");
  Dir.WriteFile("b", "x");
  Dir.MakeDir("d");
  vrk_CUtilMsgRecorder Rec;
  EXPECT_TRUE(Fs::DelFile(&Rec, "ctx", Dir / "a"));
  EXPECT_TRUE(Fs::DelFileSilent(Dir / "b"));
  EXPECT_EQ(Rec.GetEntries().size(), 0u);
  EXPECT_EQ(Dir.List(), std::vector<std::string>{"d"});

  // The first file is already gone and the second name is a folder. The system's reasons differ,
  // so the test asks just for a text that is not empty.
  for (const char *Rel : {"a", "d"}) {
    Rec.Clear();
    vrk_CUtilSilentMsgEval Eval(&Rec);
    EXPECT_FALSE(Fs::DelFileSilent(Dir / Rel));
    // Has to be asked before the reporting DelFile runs, which does raise an error. The single
    // entry counted afterwards then belongs to that call.
    EXPECT_FALSE(Eval.WasError());
    EXPECT_FALSE(Fs::DelFile(&Rec, "ctx", Dir / Rel));
    ASSERT_EQ(Rec.GetEntries().size(), 1u) << Rel;
    const vrk_CUtilMsg &Msg = Rec.GetEntries()[0].Msg;
    EXPECT_EQ(Msg.GetCode(), vrk_CUtilStr("util/file/util_filesystem.del_failed"));
    EXPECT_EQ(Msg.GetCtxInfo(), vrk_CUtilStr("ctx"));
    EXPECT_EQ(Msg.GetInfo(1), vrk_CUtilStr(Dir / Rel));
    EXPECT_FALSE(Msg.GetInfo(2).IsEmpty());
  }
  EXPECT_EQ(Dir.List(), std::vector<std::string>{"d"});
}

TEST(UtilFilesystem, MakeDirAndDelDir) {
  vrk_CTestDir Dir;
  vrk_CUtilMsgRecorder Rec;
  EXPECT_TRUE(Fs::MakeDir(&Rec, "", Dir / "d"));
  EXPECT_FALSE(Fs::MakeDir(&Rec, "", Dir / "d"));
  // The parent x is missing, and MakeDir does not create it. An existing folder is a failure too,
  // which makes two mkdir errors.
  EXPECT_FALSE(Fs::MakeDir(&Rec, "", Dir / "x/y"));
  Dir.WriteFile("d/f", "x");
  EXPECT_FALSE(Fs::DelDir(&Rec, "", Dir / "d"));
  EXPECT_EQ(Rec.CountCode("util/file/util_filesystem.mkdir_failed"), 2);
  EXPECT_EQ(Rec.CountCode("util/file/util_filesystem.deldir_failed"), 1);
  ASSERT_TRUE(Fs::DelFile(&Rec, "", Dir / "d/f"));
  EXPECT_TRUE(Fs::DelDir(&Rec, "", Dir / "d"));
  // Two from MakeDir and one from deleting the folder while it still held a file. The successful
  // calls add none.
  EXPECT_EQ(Rec.GetEntries().size(), 3u);
  EXPECT_EQ(Dir.List(), std::vector<std::string>{});
}

TEST(UtilFilesystem, MovFile) {
  // Without Overwrite an existing target must survive, even where the system cannot rename without
  // replacing. A file can then still be moved by a hard link and an unlink, but folders cannot be
  // hard linked, so moving one ends in mov_failed.
  struct Case {
    bool IsDir;      // moving a folder
    bool NewExists;  // something is at the new path already
    bool Overwrite;
    bool NoRenameat2;  // the file system cannot rename without replacing
    const char *Code;  // "" on success
  } Cases[] = {
      {false, false, false, false, ""},
      {false, true, false, false, "util/file/util_filesystem.mov_exists"},
      {false, true, true, false, ""},
      {false, false, false, true, ""},
      {false, true, false, true, "util/file/util_filesystem.mov_exists"},
      {true, false, false, false, ""},
      {true, true, false, false, "util/file/util_filesystem.mov_exists"},
      {true, false, false, true, "util/file/util_filesystem.mov_failed"},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(std::string(C.IsDir ? "dir" : "file") + (C.NewExists ? " onto existing" : "") +
                 (C.Overwrite ? " overwrite" : "") + (C.NoRenameat2 ? " without renameat2" : ""));
    vrk_CTestDir Dir;
    if (C.IsDir) {
      Dir.MakeDir("old");
      Dir.WriteFile("old/f", "moved");
      if (C.NewExists) Dir.MakeDir("new/keep");
    } else {
      Dir.WriteFile("old", "moved");
      if (C.NewExists) Dir.WriteFile("new", "kept");
    }
    vrk_CUtilFileIoFaulty Faulty;
    // EINVAL is how Linux answers when a file system does not support the flag against replacing.
    if (C.NoRenameat2) Faulty.FailAt(Io::OpRenameNoReplace, 1, EINVAL, true);
    vrk_CUtilFileIoScope Scope(&Faulty);
    vrk_CUtilMsgRecorder Rec;
    bool Ok = Fs::MovFile(&Rec, "ctx", Dir / "old", Dir / "new", C.Overwrite);
    const std::string Moved = C.IsDir ? "new/f" : "new";
    if (*C.Code == '\0') {
      EXPECT_TRUE(Ok);
      EXPECT_EQ(Rec.GetEntries().size(), 0u);
      EXPECT_EQ(Dir.ReadFile(Moved), "moved");
      // The new name alone is left, so a move made by linking has also removed the old one.
      EXPECT_EQ(Dir.List(), std::vector<std::string>{"new"});
      continue;
    }
    EXPECT_FALSE(Ok);
    ASSERT_EQ(Rec.GetEntries().size(), 1u);
    const vrk_CUtilMsg &Msg = Rec.GetEntries()[0].Msg;
    EXPECT_EQ(Msg.GetCode(), vrk_CUtilStr(C.Code));
    EXPECT_EQ(Msg.GetInfo(1), vrk_CUtilStr(Dir / "old"));
    EXPECT_EQ(Msg.GetInfo(2), vrk_CUtilStr(Dir / "new"));
    // A failed move must change nothing: the source keeps its content, and the target is either as
    // it was or still absent.
    EXPECT_EQ(Dir.ReadFile(C.IsDir ? "old/f" : "old"), "moved");
    if (C.NewExists && C.IsDir) {
      EXPECT_EQ(Dir.List("new"), std::vector<std::string>{"keep"});
    } else if (C.NewExists) {
      EXPECT_EQ(Dir.ReadFile("new"), "kept");
    } else {
      EXPECT_EQ(Dir.List(), std::vector<std::string>{"old"});
    }
  }
}

TEST(UtilFilesystem, MovFileByLinkUndoesTheLinkWhenTheOldNameStays) {
  vrk_CTestDir Dir;
  Dir.WriteFile("old", "moved");
  vrk_CUtilFileIoFaulty Faulty;
  // ENOSYS sends the move down the path by link, where the new name is made first and the old one
  // is unlinked after it.
  Faulty.FailAt(Io::OpRenameNoReplace, 1, ENOSYS);
  // Not sticky: the first unlink, of the old name, fails, while the next one has to succeed to
  // take the new name away again. Otherwise both names would remain.
  Faulty.FailAt(Io::OpUnlink, 1, EACCES);
  vrk_CUtilFileIoScope Scope(&Faulty);
  vrk_CUtilMsgRecorder Rec;
  EXPECT_FALSE(Fs::MovFile(&Rec, "", Dir / "old", Dir / "new", false));
  EXPECT_EQ(Rec.CountCode("util/file/util_filesystem.mov_failed"), 1);
  // The reason given is that of the failed unlink, not the ENOSYS that led to the link.
  EXPECT_EQ(Rec.GetEntries()[0].Msg.GetInfo(3), vrk_CUtilStr(std::strerror(EACCES)));
  EXPECT_EQ(Dir.List(), std::vector<std::string>{"old"});
}

}  // namespace
