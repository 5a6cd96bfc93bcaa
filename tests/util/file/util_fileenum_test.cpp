/*
 * Runs Enum::FileEnum on real folder trees and compares the paths, their order, the result and the
 * recorded messages with expected tables. The fixture builds a new tree for a test, and its Run
 * cuts the root off the results so that the tables can hold relative names. Failures come from a
 * replacement file layer, which a vrk_CUtilFileIoScope must keep installed while the listing runs.
 * The test for bad links needs other links and builds its own tree.
 */
#include "util/file/util_fileenum.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "support/support_fileio.h"
#include "util/file/util_file_testdir.h"
#include "util/file/util_fileio.h"
#include "util/file/util_filesystem.h"
#include "util/msg/util_msg.h"

namespace {

using Io = vrk_CUtilFileIo;
using Enum = vrk_CUtilFileEnum;

// root/
//   .hidden  Z.snk  a.snk  b.txt  dangling -> nowhere  loop -> .  lsub -> sub
//   sub/   y.snk  deep/ x.snk
//   sub2/  (empty)
//   ä.snk
// Created in an order unlike the names' order.
class UtilFileEnumTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Dir.MakeDir("sub2");
    Dir.WriteFile("b.txt", "");
    Dir.MakeDir("sub/deep");
    Dir.WriteFile("sub/deep/x.snk", "");
    // The bytes of this UTF-8 name lie above ASCII, so byte order puts it last in the expected
    // lists.
    Dir.WriteFile("\xc3\xa4.snk", "");
    Dir.WriteFile("sub/y.snk", "");
    Dir.WriteFile("a.snk", "");
    Dir.WriteFile("Z.snk", "");
    Dir.WriteFile(".hidden", "");
    ASSERT_EQ(::symlink("sub", (Dir / "lsub").c_str()), 0);
    // A relative target is resolved from the folder that holds the link, so this one leads back to
    // the root, and a walk that followed it would meet the same tree again.
    ASSERT_EQ(::symlink(".", (Dir / "loop").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere", (Dir / "dangling").c_str()), 0);
  }

  // The entries relative to the root.
  std::vector<std::string> Run(vrk_CUtilMsgHandler *Handler, const std::string &Wild, int Flags, bool *Ok = nullptr) {
    vrk_CUtilArray<vrk_CUtilStr> Names;
    // An entry present before the call shows that the listing appends to the array and leaves
    // older entries alone, also on failure. The results therefore start at index 1.
    Names.InsertBack("kept");
    bool Res = Enum::FileEnum(Handler, "ctx", Names, Dir / Wild, Flags);
    if (Ok != nullptr) *Ok = Res;
    std::vector<std::string> Rel;
    EXPECT_EQ(Names.FetchAt(0), vrk_CUtilStr("kept"));
    for (int I = 1; I < Names.GetCnt(); ++I) {
      const std::string &Full = Names.FetchAt(I).Std();
      EXPECT_EQ(Full.compare(0, Dir.Get().size() + 1, Dir.Get() + "/"), 0) << Full;
      // The extra 1 skips the '/' after the root: with the root "/tmp/r", "/tmp/r/sub/" becomes
      // "sub/".
      Rel.push_back(Full.substr(Dir.Get().size() + 1));
    }
    return Rel;
  }

  vrk_CTestDir Dir;
};

TEST_F(UtilFileEnumTest, FlagsAndOrder) {
  using V = std::vector<std::string>;
  // The flags are bits: 2 lists files, 4 lists folders with a trailing '/', and 1 goes into
  // subfolders but lists nothing by itself. Links to folders count as folders and are not entered,
  // while a dangling link counts as a file. The order is by the bytes of the whole path, so
  // "sub/y.snk" comes before "sub2/" because '/' is less than '2'. A wildcard that matches
  // nothing, even an empty one, is a success without messages.
  struct Case {
    const char *Wild;
    int Flags;
    V Expected;
  } Cases[] = {
      {"*", 2, {".hidden", "Z.snk", "a.snk", "b.txt", "dangling", "\xc3\xa4.snk"}},
      {"*", 4, {"loop/", "lsub/", "sub/", "sub2/"}},
      {"*", 6, {".hidden", "Z.snk", "a.snk", "b.txt", "dangling", "loop/", "lsub/", "sub/", "sub2/", "\xc3\xa4.snk"}},
      {"*", 3, {".hidden", "Z.snk", "a.snk", "b.txt", "dangling", "sub/deep/x.snk", "sub/y.snk", "\xc3\xa4.snk"}},
      {"*", 5, {"loop/", "lsub/", "sub/", "sub/deep/", "sub2/"}},
      {"*",
       7,
       {".hidden", "Z.snk", "a.snk", "b.txt", "dangling", "loop/", "lsub/", "sub/", "sub/deep/", "sub/deep/x.snk",
        "sub/y.snk", "sub2/", "\xc3\xa4.snk"}},
      // Descending goes into folders the wildcard does not match.
      {"*.snk", 3, {"Z.snk", "a.snk", "sub/deep/x.snk", "sub/y.snk", "\xc3\xa4.snk"}},
      {"*.txt;d*", 7, {"b.txt", "dangling", "sub/deep/"}},
      {"s*", 6, {"sub/", "sub2/"}},
      {"nothing", 7, {}},
      {"*", 1, {}},
      {"*", 0, {}},
      {"", 7, {}},
  };
  for (const Case &C : Cases) {
    vrk_CUtilMsgRecorder Rec;
    bool Ok = false;
    EXPECT_EQ(Run(&Rec, C.Wild, C.Flags, &Ok), C.Expected) << C.Wild << " flags " << C.Flags;
    EXPECT_TRUE(Ok);
    EXPECT_EQ(Rec.GetEntries().size(), 0u);
  }
}

TEST_F(UtilFileEnumTest, EntriesGiveTheirBareNames) {
  std::vector<std::string> Names;
  vrk_CUtilArray<vrk_CUtilStr> Entries;
  // Folder entries end in '/', for which GetName gives an empty name, so the delimiter has to come
  // off first. Nothing below sub/ begins with an s, which leaves two entries despite the descent.
  ASSERT_TRUE(Enum::FileEnum(nullptr, "", Entries, Dir / "s*", 7));
  for (const vrk_CUtilStr &E : Entries)
    Names.push_back(vrk_CUtilFilesystem::GetName(vrk_CUtilFilesystem::GetWithoutDelim(E)).Std());
  EXPECT_EQ(Names, (std::vector<std::string>{"sub", "sub2"}));
}

TEST_F(UtilFileEnumTest, UnreadableFolderIsOneErrorAndTheRestIsListed) {
  // A folder that cannot be read loses its own contents, but its entry stays, since that came from
  // reading its parent. In the second case "sub/" is listed while "sub/y.snk" and "sub/deep/x.snk"
  // are missing.
  struct Case {
    Io::Op Operation;
    int Nth;
    const char *Failed;  // the folder named in the error
    std::vector<std::string> Expected;
  } Cases[] = {
      {Io::OpOpendir, 1, "", {}},
      // Folders are read depth first: the second is sub/, the third sub/deep/.
      {Io::OpOpendir, 2, "sub/", {"Z.snk", "a.snk", "sub/", "sub2/", "\xc3\xa4.snk"}},
      {Io::OpOpendir, 3, "sub/deep/", {"Z.snk", "a.snk", "sub/", "sub/y.snk", "sub2/", "\xc3\xa4.snk"}},
      {Io::OpReaddir, 1, "", {}},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(std::string(Io::GetOpName(C.Operation)) + " #" + std::to_string(C.Nth));
    vrk_CUtilFileIoFaulty Faulty;
    Faulty.FailAt(C.Operation, C.Nth, EACCES);
    // Declared after Faulty and so destroyed before it, which takes the layer out of use while the
    // object still exists.
    vrk_CUtilFileIoScope Scope(&Faulty);
    vrk_CUtilMsgRecorder Rec;
    bool Ok = true;
    EXPECT_EQ(Run(&Rec, "*.snk;s*", 7, &Ok), C.Expected);
    EXPECT_FALSE(Ok);
    ASSERT_EQ(Rec.GetEntries().size(), 1u);
    const vrk_CUtilMsg &Msg = Rec.GetEntries()[0].Msg;
    EXPECT_EQ(Msg.GetCode(), vrk_CUtilStr("util/file/util_fileenum.read_failed"));
    EXPECT_EQ(Msg.GetCtxInfo(), vrk_CUtilStr("ctx"));
    EXPECT_EQ(Msg.GetInfo(1), vrk_CUtilStr(Dir / C.Failed));
    EXPECT_EQ(Msg.GetInfo(2), vrk_CUtilStr(std::strerror(EACCES)));
    // A failed opendir leaves nothing to close, but a failed readdir must still close its folder.
    // When sub/ fails to open, the root, sub/ and sub2/ make three opens and two closes.
    EXPECT_EQ(Faulty.GetCallCnt(Io::OpClosedir), Faulty.GetCallCnt(Io::OpOpendir) - (C.Operation == Io::OpOpendir));
  }
}

TEST_F(UtilFileEnumTest, UnreadableFolder) {
  vrk_CTestFileIoDenied Denied;
  // The denial is tied to a path here, not to a count of calls. As sub/ cannot be entered,
  // sub/deep/x.snk is not reached either, and this still makes one error.
  Denied.Deny(Dir / "sub");
  vrk_CUtilFileIoScope Scope(&Denied);
  vrk_CUtilMsgRecorder Rec;
  bool Ok = true;
  EXPECT_EQ(Run(&Rec, "*.snk", 3, &Ok), (std::vector<std::string>{"Z.snk", "a.snk", "\xc3\xa4.snk"}));
  EXPECT_FALSE(Ok);
  ASSERT_EQ(Rec.GetEntries().size(), 1u);
  EXPECT_EQ(Rec.GetEntries()[0].Msg.GetInfo(1), vrk_CUtilStr(Dir / "sub/"));
  EXPECT_EQ(Rec.GetEntries()[0].Msg.GetInfo(2), vrk_CUtilStr(std::strerror(EACCES)));
}

// Links that name nothing, or a folder that holds them, are no entries a walk
// (the tree's, a refresh going down) can go into and come out of.
TEST(UtilFileEnum, SkipBadLinksLeavesOutDanglingLinksAndLinksToTheirOwnFolders) {
  vrk_CTestDir Dir;
  Dir.MakeDir("a/deep");
  Dir.MakeDir("b");
  Dir.WriteFile("f.txt", "");
  for (const auto &[Target, Link] : std::vector<std::pair<const char *, const char *>>{{"..", "a/up"},
                                                                                       {".", "a/self"},
                                                                                       {"../..", "a/deep/top"},
                                                                                       {"../b", "a/sib"},
                                                                                       {"nowhere", "a/gone"},
                                                                                       {"../f.txt", "a/file"}})
    ASSERT_EQ(::symlink(Target, (Dir / Link).c_str()), 0) << Link;
  using V = std::vector<std::string>;
  // Seen from their own folders, "up" and "top" lead to the root and "self" to a/ itself, all
  // folders that hold the link, so the flag drops them along with the dangling "gone". "sib" leads
  // to a folder beside a/ and stays.
  struct Case {
    const char *Wild;
    int Flags;
    V Expected;
  } Cases[] = {
      {"a/*", Enum::FlagFiles | Enum::FlagDirs, {"deep/", "file", "gone", "self/", "sib/", "up/"}},
      {"a/*", Enum::FlagFiles | Enum::FlagDirs | Enum::FlagSkipBadLinks, {"deep/", "file", "sib/"}},
      {"a/deep/*", Enum::FlagFiles | Enum::FlagDirs | Enum::FlagSkipBadLinks, {}},
      {"a/*", Enum::FlagFiles | Enum::FlagSkipBadLinks, {"file"}},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(std::string(C.Wild) + " flags " + std::to_string(C.Flags));
    vrk_CUtilArray<vrk_CUtilStr> Names;
    vrk_CUtilMsgRecorder Rec;
    EXPECT_TRUE(Enum::FileEnum(&Rec, "", Names, Dir / C.Wild, C.Flags));
    V Got;
    std::string Folder = Dir / std::string(C.Wild).substr(0, std::string(C.Wild).rfind('/') + 1);
    for (const vrk_CUtilStr &N : Names) Got.push_back(N.Std().substr(Folder.size()));
    EXPECT_EQ(Got, C.Expected);
    EXPECT_EQ(Rec.GetEntries().size(), 0u);
  }
}

TEST_F(UtilFileEnumTest, MissingFolderAndMalformedWildcard) {
  // A missing folder is an error, unlike a wildcard without matches. One malformed part spoils the
  // whole wildcard: "*.snk" alone would have found files in the root.
  struct Case {
    const char *Wild;
    const char *Code;
  } Cases[] = {{"none/*", "util/file/util_fileenum.read_failed"}, {"*.snk;[x", "util/file/util_wildcard.malformed"}};
  for (const Case &C : Cases) {
    vrk_CUtilMsgRecorder Rec;
    bool Ok = true;
    EXPECT_EQ(Run(&Rec, C.Wild, 7, &Ok), std::vector<std::string>{}) << C.Wild;
    EXPECT_FALSE(Ok);
    EXPECT_EQ(Rec.CountCode(C.Code), 1) << C.Wild;
    EXPECT_EQ(Rec.GetEntries().size(), 1u) << C.Wild;
  }
}

}  // namespace
