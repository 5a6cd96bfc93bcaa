#include "util/str/util_str.h"

#include <cstdio>
#include <ostream>

bool vrk_CUtilStr::IsEqualAt(std::size_t Pos, const vrk_CUtilStr &Text) const {
  if (Pos > Data.size() || Data.size() - Pos < Text.Data.size()) return false;
  return Data.compare(Pos, Text.Data.size(), Text.Data) == 0;
}

std::size_t vrk_CUtilStr::Find(const vrk_CUtilStr &Text, std::size_t From) const { return Data.find(Text.Data, From); }

vrk_CUtilStr vrk_CUtilStr::Sub(std::size_t Pos, std::size_t Len) const {
  if (Pos >= Data.size()) return vrk_CUtilStr();
  return vrk_CUtilStr(Data.substr(Pos, Len));
}

vrk_CUtilStrBuf &vrk_CUtilStrBuf::Replace(const vrk_CUtilStr &Placeholder, const vrk_CUtilStr &Text) {
  const std::string &P = Placeholder.Std();
  if (P.empty()) return *this;
  std::string Out;
  std::size_t From = 0;
  for (std::size_t At = Data.find(P); At != std::string::npos; At = Data.find(P, From)) {
    Out.append(Data, From, At - From);
    Out += Text.Std();
    From = At + P.size();
  }
  if (From == 0) return *this;
  Out.append(Data, From, std::string::npos);
  Data.swap(Out);
  return *this;
}

vrk_CUtilStr vrk_CUtilStrUtil::StrOfIntps(std::int64_t Num, int MinWidth, int /*Flags*/) {
  char Buf[48];
  if (MinWidth < 0) MinWidth = 0;
  if (MinWidth > 30) MinWidth = 30;
  std::snprintf(Buf, sizeof Buf, "%0*lld", MinWidth, static_cast<long long>(Num));
  return vrk_CUtilStr(Buf);
}

void vrk_CUtilStrLit::ExpandStr(vrk_CUtilStrBuf &Out, const vrk_CUtilStr &Text, bool Escape, int MaxLen, int /*Flags*/) {
  std::string Piece;
  for (unsigned char C : Text.Std()) {
    if (!Escape) {
      Piece += static_cast<char>(C);
      continue;
    }
    switch (C) {
      case '\n': Piece += "\\n"; break;
      case '\t': Piece += "\\t"; break;
      case '\r': Piece += "\\r"; break;
      case '\\': Piece += "\\\\"; break;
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
