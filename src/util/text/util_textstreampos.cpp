/*
 * Converts between a position and its text by taking numbers off the end of the string, so a ':'
 * inside the path needs no escaping.
 */
#include "util/text/util_textstreampos.h"

#include <climits>

namespace {
// Takes a trailing ":number" off Text (up to End) and answers the number, or
// 0 when there is none; End moves to the ':'.
int TakeNumber(const std::string &Text, std::size_t &End) {
  if (End == 0) return 0;
  // The search starts at End - 1, so a second call looks only in front of the number already
  // taken.
  std::size_t Colon = Text.find_last_of(':', End - 1);
  if (Colon == std::string::npos || Colon + 1 == End) return 0;
  long long Num = 0;
  for (std::size_t I = Colon + 1; I < End; ++I) {
    char C = Text[I];
    if (C < '0' || C > '9') return 0;
    Num = Num * 10 + (C - '0');
    // Checked after each digit, so Num is at most INT_MAX before the next multiplication and
    // cannot overflow.
    if (Num > INT_MAX) return 0;
  }
  if (Num == 0) return 0;
  End = Colon;
  return static_cast<int>(Num);
}
}  // namespace

bool vrk_CUtilTextStreamPos::ParseStd(vrk_CUtilTextStreamPos &Pos, const vrk_CUtilStr &CtxInfo) {
  const std::string &Text = CtxInfo.Std();
  std::size_t End = Text.size();
  int Last = TakeNumber(Text, End);
  int Before = Last != 0 ? TakeNumber(Text, End) : 0;
  Pos.FileName = CtxInfo.Sub(0, End);
  Pos.Line = Before != 0 ? Before : Last;
  Pos.Col = Before != 0 ? Last : 0;
  return Pos.Line != 0;
}

vrk_CUtilStr vrk_CUtilTextStreamPos::Format() const {
  vrk_CUtilStrBuf Out(FileName);
  if (Line <= 0) return Out.GetStr();
  Out.AppendChar(':').Append(vrk_CUtilStrUtil::StrOfIntps(Line, 0, 0));
  if (Col > 0) Out.AppendChar(':').Append(vrk_CUtilStrUtil::StrOfIntps(Col, 0, 0));
  return Out.GetStr();
}
