/*
 * Checks how a remembered file state tells whether the file has changed since it was read or
 * saved. File times are enough when they are old, but a state taken just after a write is marked
 * Racy and needs the content's hash as well. The tests cover the hash itself, a state from reading
 * through vrk_CUtilCachedFile and one from writing through vrk_CUtilDestFile.
 */
#include "util/file/util_filestate.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "util/file/util_cachedfile.h"
#include "util/file/util_destfile.h"
#include "util/file/util_file_testdir.h"
#include "util/file/util_fileio.h"

namespace {

TEST(UtilFileHasher, PiecesGiveTheHashOfTheWholeAndContentMatters) {
  // Longer than a few of the hasher's steps, so cuts fall inside and
  // between them.
  std::string Text;
  for (int I = 0; Text.size() < 203; ++I) Text += "a chunk file's content " + std::to_string(I) + "; ";
  Text.resize(203);
  const std::uint64_t Whole = vrk_CUtilFileState::HashOf(Text.data(), Text.size());
  // The cuts include both ends, so empty pieces occur as well: with both cuts at 0 the third piece
  // is the whole text.
  for (std::size_t Cut1 = 0; Cut1 <= Text.size(); ++Cut1)
    for (std::size_t Cut2 = Cut1; Cut2 <= Text.size(); Cut2 += 5) {
      vrk_CUtilFileHasher H;
      H.Add(Text.data(), Cut1);
      H.Add(Text.data() + Cut1, Cut2 - Cut1);
      H.Add(Text.data() + Cut2, Text.size() - Cut2);
      ASSERT_EQ(H.Done(), Whole) << Cut1 << " " << Cut2;
    }
  auto Of = [](const std::string &S) { return vrk_CUtilFileState::HashOf(S.data(), S.size()); };
  // A trailing zero byte has to count, so the text's length matters and not just its visible
  // characters.
  EXPECT_NE(Of("a"), Of(std::string("a\0", 2)));
  EXPECT_NE(Of("ab"), Of("ba"));
  EXPECT_NE(Of("12345678x"), Of("12345678y"));
}

// A file system whose times cannot tell: the path's stat stays as it was.
class FrozenStatIo : public vrk_CUtilFileIo {
 public:
  FrozenStatIo(std::string InPath, const struct stat &St) : Path(std::move(InPath)), Frozen(St) {}
  int Stat(const char *P, struct stat *St) override {
    // The path is compared as text, so another spelling of the same file gets its real stat.
    if (Path != P) return vrk_CUtilFileIo::Stat(P, St);
    *St = Frozen;
    return 0;
  }

 private:
  std::string Path;
  struct stat Frozen;
};

// Read or written just now, the times cannot tell a second write in the same
// clock tick: the content's hash tells it.
TEST(UtilFileState, ARacyStateTellsAChangeByTheContent) {
  struct Case {
    // All contents are ten bytes long, so the size gives nothing away. The last case expects the
    // change to go unnoticed, which shows that old times are taken at their word.
    const char *Name;
    bool Old;  // the file's times an hour back: they can tell
    std::string Rewritten;
    bool Changed;
  } Cases[] = {
      {"same content again", false, "0123456789", false},
      {"other content, same size", false, "9876543210", true},
      {"old times: no hash asked", true, "9876543210", false},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    vrk_CTestDir Dir;
    Dir.WriteFile("f.snk", "0123456789");
    if (C.Old) {
      struct timespec Times[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
      ASSERT_EQ(::utimensat(AT_FDCWD, (Dir / "f.snk").c_str(), Times, 0), 0);
    }
    vrk_CUtilCachedFile File(nullptr, "", "", Dir / "f.snk", 0, -1);
    ASSERT_TRUE(File.IsOpen());
    vrk_CUtilFileState Read = File.GetState();
    EXPECT_EQ(Read.Racy, !C.Old);
    struct stat St;
    // Taken before the rewrite: a later stat could carry new times, and the change would show
    // without the hash.
    ASSERT_EQ(::stat((Dir / "f.snk").c_str(), &St), 0);
    Dir.WriteFile("f.snk", C.Rewritten);
    FrozenStatIo Frozen(Dir / "f.snk", St);
    vrk_CUtilFileIoScope Scope(&Frozen);
    EXPECT_EQ(Read.IsChangedAt(Dir / "f.snk"), C.Changed);
  }
}

TEST(UtilFileState, ASavedStateKnowsWhatWasWritten) {
  vrk_CTestDir Dir;
  Dir.WriteFile("f.snk", "old");
  vrk_CUtilDestFile File(nullptr, "", "", Dir / "f.snk", false, -1);
  ASSERT_TRUE(File.Write(std::string("written in ")));
  ASSERT_TRUE(File.Write(std::string("two pieces")));
  ASSERT_TRUE(File.Close());
  const vrk_CUtilFileState &Saved = File.GetSavedState();
  EXPECT_TRUE(Saved.Racy);
  // The hash spans both writes, 11 + 10 = 21 bytes.
  EXPECT_EQ(Saved.Hash, vrk_CUtilFileState::HashOf("written in two pieces", 21));
  EXPECT_FALSE(Saved.IsChangedAt(Dir / "f.snk"));
  Dir.WriteFile("f.snk", "another program");
  EXPECT_TRUE(Saved.IsChangedAt(Dir / "f.snk"));
}

}  // namespace
