/*
 * Checks the replaceable file layer that other tests use to provoke failures. A
 * vrk_CUtilFileIoFaulty does the real calls except for those picked with FailAt, and a
 * vrk_CUtilFileIoScope puts a layer in force until its block ends, then brings back the one before
 * it.
 */
#include "util/file/util_fileio.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

#include "util/file/util_file_testdir.h"

namespace {

using Io = vrk_CUtilFileIo;

TEST(UtilFileIoFaulty, FailsTheChosenCallsOnly) {
  // Calls are counted from 1, so 0 picks none. Sticky extends the failure to the later calls: with
  // 2, opens two to five fail.
  struct Case {
    int Nth;
    bool Sticky;
    std::vector<bool> Fails;  // of five opens
  } Cases[] = {
      {1, false, {true, false, false, false, false}},
      {3, false, {false, false, true, false, false}},
      {2, true, {false, true, true, true, true}},
      {0, false, {false, false, false, false, false}},
  };
  vrk_CTestDir Dir;
  Dir.WriteFile("f", "x");
  for (const Case &C : Cases) {
    SCOPED_TRACE(std::to_string(C.Nth) + (C.Sticky ? " sticky" : ""));
    vrk_CUtilFileIoFaulty Faulty;
    Faulty.FailAt(Io::OpOpen, C.Nth, EMFILE, C.Sticky);
    for (bool Fails : C.Fails) {
      errno = 0;
      int Fd = Faulty.Open((Dir / "f").c_str(), O_RDONLY, 0);
      EXPECT_EQ(Fd < 0, Fails);
      if (Fails) {
        EXPECT_EQ(errno, EMFILE);
      } else {
        EXPECT_EQ(Faulty.Close(Fd), 0);
      }
    }
    EXPECT_EQ(Faulty.GetCallCnt(Io::OpOpen), 5);
    // Failed opens count as calls too, but give no descriptor to close: the sticky case has five
    // opens and 5 - 4 = 1 close.
    EXPECT_EQ(Faulty.GetCallCnt(Io::OpClose), 5 - static_cast<int>(std::count(C.Fails.begin(), C.Fails.end(), true)));
  }
}

TEST(UtilFileIoFaulty, FailingCloseStillReleasesTheDescriptor) {
  vrk_CTestDir Dir;
  Dir.WriteFile("f", "x");
  vrk_CUtilFileIoFaulty Faulty;
  Faulty.FailAt(Io::OpClose, 1, EIO);
  int Fd = Faulty.Open((Dir / "f").c_str(), O_RDONLY, 0);
  ASSERT_GE(Fd, 0);
  EXPECT_EQ(Faulty.Close(Fd), -1);
  EXPECT_EQ(errno, EIO);
  EXPECT_EQ(::fcntl(Fd, F_GETFD), -1);  // gone
}

TEST(UtilFileIo, ScopeInstallsAndRestores) {
  vrk_CUtilFileIo *Real = vrk_UtilFileIoGet();
  vrk_CUtilFileIoFaulty Outer, Inner;
  {
    vrk_CUtilFileIoScope A(&Outer);
    EXPECT_EQ(vrk_UtilFileIoGet(), &Outer);
    {
      vrk_CUtilFileIoScope B(&Inner);
      EXPECT_EQ(vrk_UtilFileIoGet(), &Inner);
    }
    EXPECT_EQ(vrk_UtilFileIoGet(), &Outer);
    // Null restores the real layer.
    EXPECT_EQ(vrk_UtilFileIoSet(nullptr), &Outer);
    EXPECT_EQ(vrk_UtilFileIoGet(), Real);
    // Puts Outer back so that the scope ends with the layer it had installed.
    vrk_UtilFileIoSet(&Outer);
  }
  EXPECT_EQ(vrk_UtilFileIoGet(), Real);
}

}  // namespace
