/*
 * Searching, replacing, number formatting, UTF-8 checking and escaping for the string types live
 * here. Positions and lengths are in bytes throughout. Utf8SeqLen alone decides what a well-formed
 * sequence is; IsValidUtf8 and ExpandStr advance through a text by the length it returns.
 */
#include "util/str/util_str.h"

#include <cstdio>
#include <ostream>

bool vrk_CUtilStr::IsEqualAt(std::size_t Pos, const vrk_CUtilStr &Text) const {
  // Pos is checked first because the subtraction is unsigned and would wrap. "cd" at 2 in "abc"
  // fails the second test: one byte is left, two are needed.
  if (Pos > Data.size() || Data.size() - Pos < Text.Data.size()) return false;
  return Data.compare(Pos, Text.Data.size(), Text.Data) == 0;
}

std::size_t vrk_CUtilStr::Find(const vrk_CUtilStr &Text, std::size_t From) const { return Data.find(Text.Data, From); }

vrk_CUtilStr vrk_CUtilStr::Sub(std::size_t Pos, std::size_t Len) const {
  // std::string::substr throws for a start past the end; here such a start gives an empty string.
  if (Pos >= Data.size()) return vrk_CUtilStr();
  return vrk_CUtilStr(Data.substr(Pos, Len));
}

vrk_CUtilStrBuf &vrk_CUtilStrBuf::Replace(const vrk_CUtilStr &Placeholder, const vrk_CUtilStr &Text) {
  const std::string &P = Placeholder.Std();
  // An empty pattern would match at From again and again without moving on, and the loop would not
  // end.
  if (P.empty()) return *this;
  std::string Out;
  std::size_t From = 0;
  // The search runs on Data while the result grows in Out, so inserted text is never matched.
  // Replacing "[x]" by "1" in "a[x]b[x]" moves From to 4, then 8, and gives "a1b1".
  for (std::size_t At = Data.find(P); At != std::string::npos; At = Data.find(P, From)) {
    Out.append(Data, From, At - From);
    Out += Text.Std();
    From = At + P.size();
  }
  // P is not empty, so any match moves From above 0; still 0 means nothing was found and Data can
  // stay.
  if (From == 0) return *this;
  Out.append(Data, From, std::string::npos);
  Data.swap(Out);
  return *this;
}

vrk_CUtilStr vrk_CUtilStrUtil::StrOfIntps(std::int64_t Num, int MinWidth, int /*Flags*/) {
  char Buf[48];
  if (MinWidth < 0) MinWidth = 0;
  // The cap keeps the result within Buf: at most 30 characters from padding, or 20 for the longest
  // 64-bit number with its sign.
  if (MinWidth > 30) MinWidth = 30;
  std::snprintf(Buf, sizeof Buf, "%0*lld", MinWidth, static_cast<long long>(Num));
  return vrk_CUtilStr(Buf);
}

std::size_t vrk_CUtilStrUtil::Utf8SeqLen(std::string_view Text, std::size_t At) {
  if (At >= Text.size()) return 0;
  // char may be signed, and bytes from 0x80 up would then compare as negative.
  auto Byte = [&](std::size_t I) { return static_cast<unsigned char>(Text[I]); };
  unsigned char B0 = Byte(At);
  if (B0 < 0x80) return 1;
  std::size_t Len;
  unsigned char Lo = 0x80, Hi = 0xBF;  // the range of the second byte
  if (B0 >= 0xC2 && B0 <= 0xDF) {
    Len = 2;
  } else if (B0 >= 0xE0 && B0 <= 0xEF) {
    Len = 3;
    if (B0 == 0xE0) Lo = 0xA0;  // overlong
    if (B0 == 0xED) Hi = 0x9F;  // surrogates
  } else if (B0 >= 0xF0 && B0 <= 0xF4) {
    Len = 4;
    if (B0 == 0xF0) Lo = 0x90;  // overlong
    if (B0 == 0xF4) Hi = 0x8F;  // above U+10FFFF
  } else {
    // Bytes 0x80 to 0xBF only continue a sequence, 0xC0 and 0xC1 could only begin overlong forms,
    // and those from 0xF5 up lie beyond Unicode.
    return 0;
  }
  // A sequence cut off by the end of the text is refused before its later bytes are read.
  if (At + Len > Text.size()) return 0;
  if (Byte(At + 1) < Lo || Byte(At + 1) > Hi) return 0;
  for (std::size_t I = 2; I < Len; ++I)
    if ((Byte(At + I) & 0xC0) != 0x80) return 0;
  return Len;
}

bool vrk_CUtilStrUtil::IsValidUtf8(std::string_view Text) {
  for (std::size_t At = 0; At < Text.size();) {
    std::size_t Len = Utf8SeqLen(Text, At);
    if (Len == 0) return false;
    At += Len;
  }
  return true;
}

void vrk_CUtilStrLit::ExpandStr(vrk_CUtilStrBuf &Out, const vrk_CUtilStr &Text, bool Escape, int MaxLen,
                                int /*Flags*/) {
  const std::string &All = Text.Std();
  // Most texts (names, labels) need nothing done: taken as they are.
  if (MaxLen <= 0 || All.size() <= static_cast<std::size_t>(MaxLen)) {
    // Without Escape a text that fits is always plain. With it, one byte from 0x80 up is enough to
    // take the slow path, though valid UTF-8 comes out unchanged there too.
    bool Plain = true;
    for (char Ch : All) {
      unsigned char C = static_cast<unsigned char>(Ch);
      if (Escape && (C < 0x20 || C >= 0x7f || C == '\\')) {
        Plain = false;
        break;
      }
    }
    if (Plain) {
      Out.Append(Text);
      return;
    }
  }
  std::string Piece;
  for (std::size_t At = 0; At < All.size(); ++At) {
    unsigned char C = static_cast<unsigned char>(All[At]);
    if (!Escape) {
      Piece += static_cast<char>(C);
      continue;
    }
    if (C >= 0x80) {
      std::size_t Len = vrk_CUtilStrUtil::Utf8SeqLen(All, At);
      // Only this one byte is escaped, and the loop tries again at the next, so a good sequence
      // right after a bad byte is kept.
      if (Len == 0) {
        char Hex[8];
        std::snprintf(Hex, sizeof Hex, "\\x%02X", C);
        Piece += Hex;
        continue;
      }
      Piece.append(All, At, Len);
      // The loop's own ++At adds the last step: a sequence of 3 at 4 sets At to 6, and the next
      // pass starts at 7.
      At += Len - 1;
      continue;
    }
    switch (C) {
      case '\n':
        Piece += "\\n";
        break;
      case '\t':
        Piece += "\\t";
        break;
      case '\r':
        Piece += "\\r";
        break;
      case '\\':
        Piece += "\\\\";
        break;
      default:
        if (C < 0x20 || C == 0x7f) {
          char Hex[8];
          std::snprintf(Hex, sizeof Hex, "\\x%02X", C);
          Piece += Hex;
        } else {
          Piece += static_cast<char>(C);
        }
    }
  }
  // The limit applies to the escaped text, which can be longer than the input. With MaxLen 10, a
  // Piece of 12 bytes keeps at most 7 and gets the three dots.
  if (MaxLen > 0 && Piece.size() > static_cast<std::size_t>(MaxLen)) {
    std::size_t Keep = MaxLen > 3 ? MaxLen - 3 : 0;
    // Do not cut a UTF-8 sequence in two.
    while (Keep > 0 && (static_cast<unsigned char>(Piece[Keep]) & 0xC0) == 0x80) --Keep;
    Piece.resize(Keep);
    Piece += "...";
  }
  Out.Append(Piece);
}

std::ostream &operator<<(std::ostream &Out, const vrk_CUtilStr &Str) { return Out << Str.Std(); }
