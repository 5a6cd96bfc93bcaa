/*
 * Checks the block counts kept per source name, the alignment of blocks and the refusal of an
 * impossible size. Counts are compared with a value read beforehand, so blocks already alive do
 * not matter.
 */
#include "sys/sys_mem.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(SysMem, CountsLiveBlocksPerSourceWhoeverReleasesThem) {
  const char *Src = "tests/sys/sys_mem_a";
  long Before = vrk_SysLiveBlockCnt(Src);
  void *A = vrk_SysNewInfoFunc(10, Src, __LINE__);
  // A block of size 0 counts like any other, hence Before + 2.
  void *B = vrk_SysNewInfoFunc(0, Src, __LINE__);
  EXPECT_EQ(vrk_SysLiveBlockCnt(Src), Before + 2);
  EXPECT_EQ(vrk_SysLiveBlockCntWithPrefix("tests/sys/sys_mem_"), Before + 2);
  // The release names another source: the block still counts off its own.
  vrk_SysDeleteInfoFunc(A, "elsewhere", __LINE__);
  vrk_SysDeleteInfoFunc(B, nullptr, 0);
  // Releasing null must leave the count alone.
  vrk_SysDeleteInfoFunc(nullptr, Src, 0);
  EXPECT_EQ(vrk_SysLiveBlockCnt(Src), Before);
  EXPECT_EQ(vrk_SysLiveBlockCnt("elsewhere"), 0);
}

TEST(SysMem, BlocksAreAlignedAndTheAnonymousHooksCountToo) {
  long Before = vrk_SysLiveBlockCnt("sys/anonymous");
  void *P = vrk_SysNewFunc(24);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(P) % alignof(std::max_align_t), 0u);
  EXPECT_EQ(vrk_SysLiveBlockCnt("sys/anonymous"), Before + 1);
  vrk_SysDeleteFunc(P);
  EXPECT_EQ(vrk_SysLiveBlockCnt("sys/anonymous"), Before);
}

TEST(SysMem, AnImpossibleSizeThrowsInsteadOfWrapping) {
  // This is the largest size_t: adding even 16 bytes would wrap round to 15.
  EXPECT_THROW(vrk_SysNewInfoFunc(static_cast<std::size_t>(-1), "tests/sys", 0), std::bad_alloc);
}

}  // namespace
