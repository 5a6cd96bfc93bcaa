/*
 * Checks a byte buffer whose room is filled directly and sized afterwards, and which keeps a zero
 * byte after its content.
 */
#include "util/cont/util_bytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(UtilBytes, RoomIsFilledThenSizedAndKeepsItsBytesWhenItGrows) {
  vrk_CUtilPtr<vrk_CUtilBytes> B = vrk_CUtilBytes::CreateRoom(4);
  EXPECT_EQ(B->GetSize(), 0u);
  EXPECT_EQ(B->View(), "");
  std::memcpy(B->GetRoom(), "abcd", 4);
  // Grown before it is sized, as a read of a file that grew does.
  B->Reserve(4096);
  ASSERT_GE(B->GetCap(), 4096u);
  // The room is asked for again because growing may have moved it.
  std::memcpy(B->GetRoom() + 4, "ef", 2);
  B->SetSize(6);
  EXPECT_EQ(B->View(), "abcdef");
  EXPECT_EQ(B->GetData()[6], '\0');
  // Never past the room.
  B->SetSize(B->GetCap() + 10);
  EXPECT_EQ(B->GetSize(), B->GetCap());
  // Even a full buffer has its zero, so the storage is at least one byte larger than the capacity.
  EXPECT_EQ(B->GetData()[B->GetSize()], '\0');
}

TEST(UtilBytes, AStringIsTakenOverWithoutACopy) {
  // 1000 characters are too many for a string's inner storage, so moving hands over the heap block
  // and the address stays.
  std::string S(1000, 'q');
  const char *At = S.data();
  vrk_CUtilPtr<vrk_CUtilBytes> B = vrk_CUtilBytes::CreateOf(std::move(S));
  EXPECT_EQ(B->GetData(), At);
  EXPECT_EQ(B->View(), std::string(1000, 'q'));
  B->SetSize(3);
  EXPECT_EQ(B->View(), "qqq");
  EXPECT_EQ(B->GetData()[3], '\0');
  vrk_CUtilPtr<vrk_CUtilBytes> Short = vrk_CUtilBytes::CreateOf(std::string("ab"));
  EXPECT_EQ(Short->View(), "ab");
  EXPECT_EQ(Short->GetData()[2], '\0');
}

TEST(UtilBytes, AnImpossibleSizeThrowsInsteadOfWrapping) {
  // The largest size plus one for the ending zero would wrap to 0.
  EXPECT_THROW(vrk_CUtilBytes::CreateRoom(static_cast<std::size_t>(-1)), std::bad_alloc);
}

}  // namespace
