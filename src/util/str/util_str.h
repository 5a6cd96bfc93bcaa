// The engine's string and string builder.
//
// Strings hold UTF-8 bytes. Ordering is byte-wise and case-sensitive, which
// for UTF-8 equals the order of code points: "B" < "a" < "b" < "ä". Directory
// children, kind submenus and sets are all sorted by it.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#include "sys/sys_api.h"

VRK_API_BEGIN

class vrk_CUtilStr {
 public:
  vrk_CUtilStr() = default;
  vrk_CUtilStr(const char *Text) : Data(Text != nullptr ? Text : "") {}
  vrk_CUtilStr(const char *Text, std::size_t Len) : Data(Text, Len) {}
  vrk_CUtilStr(std::string Text) : Data(std::move(Text)) {}
  vrk_CUtilStr(std::string_view Text) : Data(Text) {}

  bool IsEmpty() const { return Data.empty(); }
  std::size_t GetLen() const { return Data.size(); }
  const char *GetCStr() const { return Data.c_str(); }
  const std::string &Std() const { return Data; }
  std::string_view View() const { return Data; }
  char operator[](std::size_t Pos) const { return Data[Pos]; }

  // True when Text stands in this string at Pos; an empty Text stands
  // anywhere up to the end. "abc".IsEqualAt(0, "ab") is true.
  bool IsEqualAt(std::size_t Pos, const vrk_CUtilStr &Text) const;
  // Position of the first Text at or after From, or npos.
  std::size_t Find(const vrk_CUtilStr &Text, std::size_t From = 0) const;
  vrk_CUtilStr Sub(std::size_t Pos, std::size_t Len = std::string::npos) const;

  friend bool operator==(const vrk_CUtilStr &A, const vrk_CUtilStr &B) { return A.Data == B.Data; }
  friend std::strong_ordering operator<=>(const vrk_CUtilStr &A, const vrk_CUtilStr &B) {
    int C = A.Data.compare(B.Data);
    return C < 0 ? std::strong_ordering::less : (C > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
  }
  friend vrk_CUtilStr operator+(const vrk_CUtilStr &A, const vrk_CUtilStr &B) { return vrk_CUtilStr(A.Data + B.Data); }

  static constexpr std::size_t npos = std::string::npos;

 private:
  std::string Data;
};

// Builds a string piece by piece.
class vrk_CUtilStrBuf {
 public:
  vrk_CUtilStrBuf() = default;
  explicit vrk_CUtilStrBuf(const vrk_CUtilStr &Start) : Data(Start.Std()) {}

  vrk_CUtilStrBuf &Append(const vrk_CUtilStr &Text) {
    Data += Text.Std();
    return *this;
  }
  vrk_CUtilStrBuf &Append(std::string_view Text) {
    Data += Text;
    return *this;
  }
  vrk_CUtilStrBuf &Append(const char *Text) { return Append(std::string_view(Text != nullptr ? Text : "")); }
  vrk_CUtilStrBuf &Append(const std::string &Text) { return Append(std::string_view(Text)); }
  vrk_CUtilStrBuf &AppendChar(char C) {
    Data += C;
    return *this;
  }
  // Replaces every occurrence of Placeholder ("[path]", say) by Text; the
  // replacement itself is not searched again. An empty Placeholder does nothing.
  vrk_CUtilStrBuf &Replace(const vrk_CUtilStr &Placeholder, const vrk_CUtilStr &Text);

  bool IsEmpty() const { return Data.empty(); }
  std::size_t GetLen() const { return Data.size(); }
  void Clear() { Data.clear(); }
  vrk_CUtilStr GetStr() const { return vrk_CUtilStr(Data); }
  operator vrk_CUtilStr() const { return vrk_CUtilStr(Data); }
  const std::string &Std() const { return Data; }

 private:
  std::string Data;
};

class vrk_CUtilStrUtil {
 public:
  // Decimal text of Num. MinWidth pads with leading zeros to at least that
  // many digits (0: none); Flags is reserved and must be 0.
  static vrk_CUtilStr StrOfIntps(std::int64_t Num, int MinWidth, int Flags);
  // The length of the well-formed UTF-8 sequence at Text[At] (1 to 4), or 0
  // when the byte there does not begin one (overlong forms, surrogates and
  // code points above U+10FFFF are not well formed).
  static std::size_t Utf8SeqLen(std::string_view Text, std::size_t At);
  // Whether the whole text is well-formed UTF-8.
  static bool IsValidUtf8(std::string_view Text);
};

class vrk_CUtilStrLit {
 public:
  // Appends Text to Out as one line a person can read: with Escape true,
  // control characters become \n, \t, \r or \xHH, a byte that is not part of
  // well-formed UTF-8 becomes \xHH and a backslash doubles; printable
  // characters (UTF-8 included) stay as they are. MaxLen limits the
  // appended text to that many bytes, ending in "..." (0: no limit); Flags is
  // reserved and must be 0.
  static void ExpandStr(vrk_CUtilStrBuf &Out, const vrk_CUtilStr &Text, bool Escape, int MaxLen, int Flags);
};

// Writes the text (for logs and test failure messages).
std::ostream &operator<<(std::ostream &Out, const vrk_CUtilStr &Str);

VRK_API_END

template <>
struct std::hash<vrk_CUtilStr> {
  std::size_t operator()(const vrk_CUtilStr &S) const noexcept { return std::hash<std::string>()(S.Std()); }
};
