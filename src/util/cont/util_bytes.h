// A block of bytes that several owners hold at once (a file read and the
// tree that keeps the text it read), freed with the last of them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "sys/sys_api.h"
#include "util/ptr/util_ptr.h"

VRK_API_BEGIN

class vrk_CUtilBytes : public vrk_CUtilPtrBase {
 public:
  // Room for Cap bytes, not initialised, and a zero byte after them; the
  // size starts at 0. Throws std::bad_alloc when there is no such memory.
  static vrk_CUtilPtr<vrk_CUtilBytes> CreateRoom(std::size_t Cap);
  // Takes over S's bytes, without a copy.
  static vrk_CUtilPtr<vrk_CUtilBytes> CreateOf(std::string &&S);
  ~vrk_CUtilBytes() override;
  vrk_CUtilBytes(const vrk_CUtilBytes &) = delete;
  vrk_CUtilBytes &operator=(const vrk_CUtilBytes &) = delete;

  // The bytes, followed by a zero byte that GetSize does not count.
  const char *GetData() const { return Data; }
  std::size_t GetSize() const { return Size; }
  std::string_view View() const { return std::string_view(Data, Size); }
  // For the one who fills the room: Cap bytes at GetRoom, then SetSize.
  char *GetRoom() { return Data; }
  std::size_t GetCap() const { return Cap; }
  // Size becomes N (at most the capacity); the zero byte follows it.
  void SetSize(std::size_t N);
  // The capacity becomes at least NewCap (the bytes in the room stay, up to
  // the old capacity; SetSize puts the zero byte again). Throws
  // std::bad_alloc. Only while nobody else reads the bytes.
  void Reserve(std::size_t NewCap);

 private:
  vrk_CUtilBytes() = default;
  // Either a block of its own or the buffer of a string it took over.
  char *Data = nullptr;
  std::size_t Size = 0;
  std::size_t Cap = 0;
  bool Raw = false;
  std::string Str;
};

VRK_API_END
