#include "util/snk/util_snktext.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

#include "util/snk/util_snkinner.h"
#include "util/snk/util_snkwork.h"

namespace {

using Inner = vrk_CUtilSnkInner;

constexpr std::string_view HeaderText = "%snk 1";

// Character classes, one table lookup per byte in the hot loops.
enum : unsigned char { ClsNameStart = 1, ClsName = 2, ClsStrSpecial = 4, ClsDelim = 8, ClsDigit = 16 };

struct CharTable {
  unsigned char Cls[256] = {};
  constexpr CharTable() {
    for (int C = 0; C < 256; ++C) {
      bool Alpha = (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z');
      bool Digit = C >= '0' && C <= '9';
      if (Alpha || C == '_') Cls[C] |= ClsNameStart;
      if (Alpha || Digit || C == '_' || C == '.' || C == '-') Cls[C] |= ClsName;
      if (C == '"' || C == '\\' || C < 0x20 || C >= 0x7F) Cls[C] |= ClsStrSpecial;
      if (C == ' ' || C == '\t' || C == '\n' || C == '\r' || C == '#') Cls[C] |= ClsDelim;
      if (Digit) Cls[C] |= ClsDigit;
    }
  }
};
constexpr CharTable Chars;

inline bool IsCls(char C, unsigned char Cls) { return (Chars.Cls[static_cast<unsigned char>(C)] & Cls) != 0; }

// The first byte at or after P that a string cannot hold as it is (a quote,
// a backslash, a control character, DEL or a byte of 0x80 and above), or
// End. Eight bytes at a time: in each word, the lowest flagged byte is a
// true one (a borrow only runs upwards from a byte that is flagged itself).
inline const char *SkipPlain(const char *P, const char *End) {
  constexpr std::uint64_t Ones = 0x0101010101010101ull, Highs = 0x8080808080808080ull;
  auto Below = [](std::uint64_t X, unsigned N) { return (X - Ones * N) & ~X & Highs; };
  auto Equal = [&](std::uint64_t X, unsigned C) { return Below(X ^ (Ones * C), 1); };
  while (End - P >= 8) {
    std::uint64_t X;
    std::memcpy(&X, P, 8);
    std::uint64_t M = Below(X, 0x20) | Equal(X, '"') | Equal(X, '\\') | Equal(X, 0x7F) | (X & Highs);
    if (M != 0) return P + (std::countr_zero(M) >> 3);
    P += 8;
  }
  while (P < End && !IsCls(*P, ClsStrSpecial)) ++P;
  return P;
}

// Length of the valid UTF-8 sequence at P (2 to 4), or 0.
int Utf8SeqLen(const unsigned char *P, const unsigned char *End) {
  unsigned char C = P[0];
  auto Cont = [&](int I) { return P + I < End && (P[I] & 0xC0) == 0x80; };
  if (C < 0xC2) return 0;
  if (C < 0xE0) return Cont(1) ? 2 : 0;
  if (C < 0xF0) {
    if (!Cont(1) || !Cont(2)) return 0;
    if (C == 0xE0 && P[1] < 0xA0) return 0;   // overlong
    if (C == 0xED && P[1] >= 0xA0) return 0;  // surrogates
    return 3;
  }
  if (C < 0xF5) {
    if (!Cont(1) || !Cont(2) || !Cont(3)) return 0;
    if (C == 0xF0 && P[1] < 0x90) return 0;
    if (C == 0xF4 && P[1] >= 0x90) return 0;
    return 4;
  }
  return 0;
}

// The last Len (< 8) bytes at P as a word, the rest zero; Avail bytes can
// be read at P, so a whole word is loaded when it fits (a name is nearly
// always followed by more of the text).
std::uint64_t TailWord(const char *P, std::size_t Len, std::size_t Avail) {
  std::uint64_t W = 0;
  if (Len == 0) return 0;
  if (Avail >= 8) {
    std::memcpy(&W, P, 8);
    return W & ((std::uint64_t(1) << (8 * Len)) - 1);
  }
  std::memcpy(&W, P, Len);
  return W;
}

// Head: the first min(Len, 8) bytes as a word (as TailWord makes it).
std::uint64_t HashName(const char *P, std::size_t Len, std::size_t Avail, std::uint64_t &Head) {
  std::uint64_t H = 0x9E3779B97F4A7C15ull ^ (Len * 0xC2B2AE3D27D4EB4Full);
  Head = Len >= 8 ? 0 : TailWord(P, Len, Avail);
  if (Len >= 8) std::memcpy(&Head, P, 8);
  while (Len >= 8) {
    std::uint64_t W;
    std::memcpy(&W, P, 8);
    H = (H ^ W) * 0xFF51AFD7ED558CCDull;
    H ^= H >> 29;
    P += 8;
    Len -= 8;
    Avail -= 8;
  }
  std::uint64_t W = TailWord(P, Len, Avail);
  H = (H ^ W) * 0xC4CEB9FE1A85EC53ull;
  return H ^ (H >> 32);
}

// The keys of one read, by name: fields of the same name share a key.
class KeyTable {
 public:
  explicit KeyTable(vrk_CUtilSnkOrigin *InOrg) : Org(InOrg), Slots(64) {}
  // Avail: the bytes that can be read at P (at least Len).
  vrk_CUtilSnkKey *Get(const char *P, std::size_t Len, std::size_t Avail) {
    std::uint64_t Head;
    std::uint64_t H = HashName(P, Len, Avail, Head);
    std::size_t Mask = Slots.size() - 1;
    for (std::size_t I = H & Mask;; I = (I + 1) & Mask) {
      Slot &S = Slots[I];
      if (S.Key == nullptr) {
        S.Key = Inner::KeyCreateIn(Org, std::string_view(P, Len));
        S.Hash = H;
        S.Head = Head;
        vrk_CUtilSnkKey *K = S.Key;
        if (++Used * 2 > Slots.size()) Rehash();
        return K;
      }
      // Head holds the whole of a name up to 8 bytes.
      if (S.Hash == H && S.Head == Head && S.Key->Len == Len &&
          (Len <= 8 || std::memcmp(S.Key->Text() + 8, P + 8, Len - 8) == 0))
        return S.Key;
    }
  }

 private:
  struct Slot {
    std::uint64_t Hash = 0;
    std::uint64_t Head = 0;
    vrk_CUtilSnkKey *Key = nullptr;
  };
  void Rehash() {
    std::vector<Slot> Old(Slots.size() * 2);
    Old.swap(Slots);
    std::size_t Mask = Slots.size() - 1;
    for (const Slot &S : Old) {
      if (S.Key == nullptr) continue;
      std::size_t I = S.Hash & Mask;
      while (Slots[I].Key != nullptr) I = (I + 1) & Mask;
      Slots[I] = S;
    }
  }
  vrk_CUtilSnkOrigin *Org;
  std::vector<Slot> Slots;
  std::size_t Used = 0;
};

// A field whose values are complete, waiting for its chunk to close.
struct DoneField {
  vrk_CUtilSnkKey *Key;
  std::uint32_t Line, Col, Cnt;
  vrk_CUtilSnkVal One;
  vrk_CUtilSnkVal *Arr;
};

// A field line whose values are still being read.
struct OpenField {
  vrk_CUtilSnkKey *Key;
  std::uint32_t Line, Col;
  std::size_t ValStart;
  // Where its line and name start and the name ends (for a layout record).
  const char *LineAt, *NameAt, *NameEnd;
};

// A chunk being read, with the field line it is a value of.
struct Frame {
  vrk_CUtilSnkChunk *Chunk;
  std::size_t FieldStart;
  OpenField Parent;
  // The chunk's value in the layout record's open values.
  std::size_t RecIdx;
};

class TextReader {
 public:
  TextReader(vrk_CUtilMsgHandler *InHandler, vrk_CUtilSnkOrigin *InOrg, const char *Data, std::size_t Size,
             vrk_CUtilSnkTextRec *InRec = nullptr)
      : Handler(InHandler),
        Org(InOrg),
        Keys(InOrg),
        Begin(Data),
        P(Data),
        End(Data + Size),
        LineStart(Data),
        Rec(InRec) {}
  ~TextReader() { Abandon(); }

  vrk_CUtilSnkChunk *Run();

 private:
  std::uint32_t ColOf(const char *At) const {
    std::size_t C = static_cast<std::size_t>(At - LineStart) + 1;
    return C < UINT32_MAX ? static_cast<std::uint32_t>(C) : UINT32_MAX;
  }
  void NewLine() {
    ++P;
    if (Line < UINT32_MAX) ++Line;
    LineStart = P;
  }
  // Reports at At and answers false, so callers can `return Fail(...)`.
  bool Fail(const char *At, const char *Code, const char *Text, std::initializer_list<vrk_CUtilStr> Infos = {}) {
    return FailAt(Line, ColOf(At), Code, Text, Infos);
  }
  bool FailAt(std::uint32_t L, std::uint32_t C, const char *Code, const char *Text,
              std::initializer_list<vrk_CUtilStr> Infos = {}) {
    vrk_UtilSnkReportError(Handler, Code, Text, vrk_UtilSnkPlaceInfo(Org->Path, L, C), Infos);
    return false;
  }
  void SkipBlanks() {
    while (P < End && (*P == ' ' || *P == '\t')) ++P;
  }
  bool AtLineEnd() const { return P == End || *P == '\n' || *P == '\r' || *P == '#'; }
  bool ReadHeader();
  bool ReadName(vrk_CUtilSnkKey *&Key);
  // Reads a quoted string at P; the bytes are in Str afterwards.
  bool ReadQuoted(std::string_view &Str);
  bool ReadNumber(vrk_CUtilSnkVal &V);
  // One step on a line outside a field's values: a line end, a comment, a
  // "}" or a field name. False: failed, reported.
  bool ReadLineStep();
  bool CloseStep();
  bool StartField();
  // One step in the values of the open field: a value, or its line's end.
  bool ReadValueStep();
  bool OpenChunkValue();
  void PushVal(const vrk_CUtilSnkVal &V, const char *Start) {
    Vals.push_back(V);
    RecordVal(Start);
  }
  // A slot for a value that started at Start and ends at P, to be filled.
  vrk_CUtilSnkVal &NewVal(const char *Start) {
    RecordVal(Start);
    return Vals.emplace_back();
  }
  void RecordVal(const char *Start) {
    if (Rec != nullptr)
      Rec->Open.push_back(
          vrk_CUtilSnkTextRecVal{static_cast<std::size_t>(Start - Begin), static_cast<std::size_t>(P - Begin), 0, 0});
  }
  // Before: where the blanks after the last value start.
  void FinishField(const OpenField &F, const char *Before);
  void RecordField(const OpenField &F, const char *Before, std::size_t Cnt);
  void CloseChunk(vrk_CUtilSnkChunk *C, std::size_t FieldStart);
  void Abandon();

  vrk_CUtilMsgHandler *Handler;
  vrk_CUtilSnkOrigin *Org;
  KeyTable Keys;
  const char *Begin;
  const char *P;
  const char *End;
  const char *LineStart;
  // Not null: the offsets of every field and value are recorded too.
  vrk_CUtilSnkTextRec *Rec;
  std::uint32_t Line = 1;
  std::vector<vrk_CUtilSnkVal> Vals;
  std::vector<DoneField> Fields;
  std::vector<Frame> Frames;
  std::string Unescaped;
  // The last ReadQuoted's string stands in the text (else in Unescaped).
  bool QuotedInPlace = false;
  vrk_CUtilSnkChunk *Root = nullptr;
  // The chunk whose fields are being read, and the field line in progress.
  vrk_CUtilSnkChunk *Cur = nullptr;
  std::size_t CurFieldStart = 0;
  OpenField Open{};
  bool InValues = false;
  // After "=", "{" or a blank a value may start right away.
  bool Spaced = false;
  // The bytes read are the text the origin keeps (for as long as it lives).
  bool InKept = false;
  // Long strings as written may point into the bytes read.
  bool StrInData = false;
};

bool TextReader::ReadHeader() {
  const char *At = P;
  if (static_cast<std::size_t>(End - P) < 5 || std::memcmp(P, "%snk", 4) != 0 || (P[4] != ' ' && P[4] != '\t'))
    return Fail(At, "util/snk/util_snktext.bad_header", "The first line should be \"%snk 1\".");
  P += 4;
  SkipBlanks();
  const char *VerStart = P;
  while (P < End && IsCls(*P, ClsDigit)) ++P;
  std::string_view Ver(VerStart, P - VerStart);
  SkipBlanks();
  if (Ver.empty() || !AtLineEnd())
    return Fail(At, "util/snk/util_snktext.bad_header", "The first line should be \"%snk 1\".");
  if (Ver != "1")
    return Fail(VerStart, "util/snk/util_snktext.bad_version", "Text form version [1] is not supported (only 1).",
                {vrk_CUtilStr(Ver)});
  return true;
}

bool TextReader::ReadName(vrk_CUtilSnkKey *&Key) {
  if (*P == '"') {
    std::string_view Name;
    if (!ReadQuoted(Name)) return false;
    Key = Keys.Get(Name.data(), Name.size(), QuotedInPlace ? static_cast<std::size_t>(End - Name.data()) : Name.size());
    return true;
  }
  if (!IsCls(*P, ClsNameStart))
    return Fail(P, "util/snk/util_snktext.bad_name", "A field name is expected here (a letter, \"_\" or a quote).");
  const char *Start = P++;
  while (P < End && IsCls(*P, ClsName)) ++P;
  Key = Keys.Get(Start, P - Start, End - Start);
  return true;
}

bool TextReader::ReadQuoted(std::string_view &Str) {
  const char *Quote = P;
  const char *Start = ++P;
  // The common case: no escapes, the bytes stand in the buffer.
  P = SkipPlain(P, End);
  if (P < End && *P == '"') {
    Str = std::string_view(Start, P - Start);
    QuotedInPlace = true;
    ++P;
    return true;
  }
  QuotedInPlace = false;
  Unescaped.assign(Start, P - Start);
  while (P < End) {
    unsigned char C = static_cast<unsigned char>(*P);
    if (C == '"') {
      ++P;
      Str = Unescaped;
      return true;
    }
    if (C == '\\') {
      if (P + 1 >= End) break;
      char E = P[1];
      switch (E) {
        case '"':
          Unescaped += '"';
          break;
        case '\\':
          Unescaped += '\\';
          break;
        case 'n':
          Unescaped += '\n';
          break;
        case 't':
          Unescaped += '\t';
          break;
        case 'r':
          Unescaped += '\r';
          break;
        case 'x': {
          auto Hex = [](char H) -> int {
            if (H >= '0' && H <= '9') return H - '0';
            if (H >= 'a' && H <= 'f') return H - 'a' + 10;
            if (H >= 'A' && H <= 'F') return H - 'A' + 10;
            return -1;
          };
          int Hi = P + 2 < End ? Hex(P[2]) : -1;
          int Lo = P + 3 < End ? Hex(P[3]) : -1;
          if (Hi < 0 || Lo < 0)
            return Fail(P, "util/snk/util_snktext.bad_escape", "\"\\x\" needs two hexadecimal digits.");
          Unescaped += static_cast<char>(Hi * 16 + Lo);
          P += 4;
          continue;
        }
        default:
          return Fail(P, "util/snk/util_snktext.bad_escape",
                      "Unknown escape in a string (known: \\\" \\\\ \\n \\t \\r \\xHH).");
      }
      P += 2;
      continue;
    }
    if (C < 0x20 || C == 0x7F) {
      if (C == '\n' || C == '\r') break;
      return Fail(P, "util/snk/util_snktext.control_char", "A control character in a string must be escaped.");
    }
    if (C >= 0x80) {
      int N = Utf8SeqLen(reinterpret_cast<const unsigned char *>(P), reinterpret_cast<const unsigned char *>(End));
      if (N == 0) return Fail(P, "util/snk/util_snktext.bad_utf8", "The string is not valid UTF-8 here.");
      Unescaped.append(P, N);
      P += N;
      continue;
    }
    const char *Run = P;
    while (P < End && !IsCls(*P, ClsStrSpecial)) ++P;
    Unescaped.append(Run, P - Run);
  }
  return Fail(Quote, "util/snk/util_snktext.open_string", "The string is not closed on its line.");
}

bool TextReader::ReadNumber(vrk_CUtilSnkVal &V) {
  const char *Start = P;
  bool Neg = *P == '-';
  if (Neg) ++P;
  auto Word = [&](std::string_view W) {
    return static_cast<std::size_t>(End - P) >= W.size() && std::memcmp(P, W.data(), W.size()) == 0 &&
           (P + W.size() == End || IsCls(P[W.size()], ClsDelim));
  };
  if (P < End && (*P == 'i' || *P == 'n')) {
    if (Word("inf")) {
      Inner::SetReal(V, Neg ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity());
      P += 3;
      return true;
    }
    if (Word("nan")) {
      Inner::SetReal(V, std::numeric_limits<double>::quiet_NaN());
      P += 3;
      return true;
    }
    return Fail(Start, "util/snk/util_snktext.bad_value", "A value is expected here (a string, number or chunk).");
  }
  const char *Digits = P;
  std::uint64_t Mag = 0;
  bool Over = false;
  // Nineteen digits always fit in 64 bits; only more are checked.
  std::size_t DigitCnt = 0;
  while (P < End && IsCls(*P, ClsDigit)) {
    unsigned D = static_cast<unsigned>(*P - '0');
    if (DigitCnt >= 19 && Mag > (UINT64_MAX - D) / 10) [[unlikely]]
      Over = true;
    Mag = Mag * 10 + D;
    ++DigitCnt;
    ++P;
  }
  if (P == Digits) return Fail(Start, "util/snk/util_snktext.bad_number", "A digit is expected after \"-\".");
  bool Real = false;
  // The digits after the point, gathered into Mag with the others while
  // they fit (FracMag false: they did not).
  std::size_t FracCnt = 0;
  bool FracMag = !Over;
  if (P < End && *P == '.') {
    Real = true;
    const char *Frac = ++P;
    while (P < End && IsCls(*P, ClsDigit)) {
      if (DigitCnt++ >= 19) FracMag = false;
      if (FracMag) Mag = Mag * 10 + static_cast<unsigned>(*P - '0');
      ++P;
    }
    FracCnt = static_cast<std::size_t>(P - Frac);
    if (P == Frac) return Fail(P, "util/snk/util_snktext.bad_number", "A digit is expected after \".\".");
  }
  bool HasExp = false;
  if (P < End && (*P == 'e' || *P == 'E')) {
    Real = true;
    HasExp = true;
    ++P;
    if (P < End && (*P == '+' || *P == '-')) ++P;
    const char *Exp = P;
    while (P < End && IsCls(*P, ClsDigit)) ++P;
    if (P == Exp) return Fail(P, "util/snk/util_snktext.bad_number", "A digit is expected in the exponent.");
  }
  if (P < End && !IsCls(*P, ClsDelim))
    return Fail(P, "util/snk/util_snktext.bad_number", "The number ends in an unexpected character.");
  if (Real && !HasExp && FracMag && Mag <= (std::uint64_t(1) << 53) && FracCnt <= 22) {
    // Both numbers are exact doubles, so the one division rounds as the
    // decimal itself would: the result is from_chars's, found faster.
    static constexpr double Pow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    double D = static_cast<double>(Mag) / Pow10[FracCnt];
    Inner::SetReal(V, Neg ? -D : D);
    return true;
  }
  if (Real) {
    double D = 0;
    auto [Ptr, Ec] = std::from_chars(Start, P, D);
    if (Ec != std::errc() || Ptr != P)
      return Fail(Start, "util/snk/util_snktext.number_range", "The real \"[1]\" is out of range.",
                  {vrk_CUtilStr(std::string_view(Start, P - Start))});
    Inner::SetReal(V, D);
    return true;
  }
  constexpr std::uint64_t Limit = std::uint64_t(1) << 63;
  if (Over || Mag > (Neg ? Limit : Limit - 1))
    return Fail(Start, "util/snk/util_snktext.number_range", "The integer \"[1]\" is out of the 64-bit range.",
                {vrk_CUtilStr(std::string_view(Start, P - Start))});
  Inner::SetInt(V, Neg ? static_cast<std::int64_t>(0 - Mag) : static_cast<std::int64_t>(Mag));
  return true;
}

void TextReader::FinishField(const OpenField &F, const char *Before) {
  std::size_t Cnt = Vals.size() - F.ValStart;
  if (Rec != nullptr) RecordField(F, Before, Cnt);
  // Built where it stays: a record assembled aside and copied would be read
  // back before its stores settle.
  vrk_CUtilSnkVal *Arr = nullptr;
  if (Cnt > 1) {
    Arr = Org->AllocVals(Cnt);
    std::memcpy(static_cast<void *>(Arr), Vals.data() + F.ValStart, sizeof(vrk_CUtilSnkVal) * Cnt);
  }
  DoneField &D = Fields.emplace_back();
  D.Key = F.Key;
  D.Line = F.Line;
  D.Col = F.Col;
  D.Cnt = static_cast<std::uint32_t>(Cnt);
  D.Arr = Arr;
  if (Cnt == 1) D.One = Vals[F.ValStart];
  Vals.resize(F.ValStart);
}

void TextReader::RecordField(const OpenField &F, const char *Before, std::size_t Cnt) {
  const void *Nl = std::memchr(P, '\n', End - P);
  vrk_CUtilSnkTextRecField R;
  R.Line = F.Line;
  R.Col = F.Col;
  R.LineStart = static_cast<std::size_t>(F.LineAt - Begin);
  R.NameStart = static_cast<std::size_t>(F.NameAt - Begin);
  R.NameEnd = static_cast<std::size_t>(F.NameEnd - Begin);
  R.TrailStart = static_cast<std::size_t>(Before - Begin);
  R.End = Nl != nullptr ? static_cast<std::size_t>(static_cast<const char *>(Nl) + 1 - Begin)
                        : static_cast<std::size_t>(End - Begin);
  R.FirstVal = static_cast<std::uint32_t>(Rec->Vals.size());
  R.ValCnt = static_cast<std::uint32_t>(Cnt);
  Rec->Vals.insert(Rec->Vals.end(), Rec->Open.end() - static_cast<std::ptrdiff_t>(Cnt), Rec->Open.end());
  Rec->Open.resize(Rec->Open.size() - Cnt);
  Rec->Done.push_back(static_cast<std::uint32_t>(Rec->Fields.size()));
  Rec->Fields.push_back(R);
}

void TextReader::CloseChunk(vrk_CUtilSnkChunk *C, std::size_t FieldStart) {
  std::size_t Cnt = Fields.size() - FieldStart;
  if (Rec != nullptr) {
    Rec->ChunkStart.emplace(C, static_cast<std::uint32_t>(Rec->ChunkFields.size()));
    Rec->ChunkFields.insert(Rec->ChunkFields.end(), Rec->Done.end() - static_cast<std::ptrdiff_t>(Cnt),
                            Rec->Done.end());
    Rec->Done.resize(Rec->Done.size() - Cnt);
  }
  vrk_CUtilSnkField *Out = Inner::ChunkSetFieldsIn(C, Org, static_cast<std::uint32_t>(Cnt));
  for (std::size_t I = 0; I < Cnt; ++I) {
    const DoneField &D = Fields[FieldStart + I];
    Inner::FieldInit(Out[I], D.Key, D.Line, D.Col);
    Inner::FieldAdoptVals(Out[I], D.Cnt, D.One, D.Arr);
  }
  Fields.resize(FieldStart);
}

void TextReader::Abandon() {
  // Whatever was read stays referenced from the scratch lists only.
  for (vrk_CUtilSnkVal &V : Vals) Inner::Destroy(V);
  Vals.clear();
  for (DoneField &D : Fields) {
    if (D.Cnt == 1) Inner::Destroy(D.One);
    for (std::uint32_t I = 0; D.Cnt > 1 && I < D.Cnt; ++I) Inner::Destroy(D.Arr[I]);
  }
  Fields.clear();
  Frames.clear();
  vrk_CUtilPtrBase::RefReleaseOf(std::exchange(Root, nullptr));
}

vrk_CUtilSnkChunk *TextReader::Run() {
  if (Rec == nullptr && Org->KeepLayout) {
    // The text is kept first and read where it is kept, so that strings
    // standing in it as they are need no copy of their own.
    std::size_t Size = static_cast<std::size_t>(End - Begin);
    Org->KeepText(Begin, Size, nullptr);
    Org->StrInText = true;
    const char *Kept = Org->Text->GetData();
    LineStart = Kept + (LineStart - Begin);
    P = Kept + (P - Begin);
    Begin = Kept;
    End = Kept + Size;
    InKept = true;
  }
  // A recorded read is the layout writer's look at the text the tree keeps,
  // which outlives the tree read from it.
  StrInData = InKept || Rec != nullptr;
  Root = Inner::ChunkCreateIn(Org, 1, 1);
  vrk_CUtilPtrBase::RefAddOf(Root);
  if (End - P >= 3 && std::memcmp(P, "\xEF\xBB\xBF", 3) == 0) P += 3;
  if (P < End && *P == '%' && !ReadHeader()) return nullptr;
  Cur = Root;
  std::size_t BeatAt = vrk_CUtilSnkReadPulse::GetEvery();
  for (;;) {
    // A long read lets the program breathe, and stops when it is told to.
    if (static_cast<std::size_t>(P - Begin) >= BeatAt) {
      if (!vrk_CUtilSnkReadPulse::Beat()) return nullptr;
      BeatAt = static_cast<std::size_t>(P - Begin) + vrk_CUtilSnkReadPulse::GetEvery();
    }
    if (InValues) {
      if (!ReadValueStep()) return nullptr;
      continue;
    }
    SkipBlanks();
    if (P == End) break;
    if (!ReadLineStep()) return nullptr;
  }
  if (!Frames.empty()) {
    FailAt(Cur->GetLine(), Cur->GetCol(), "util/snk/util_snktext.open_chunk",
           "This chunk is not closed before the end of the file.");
    return nullptr;
  }
  CloseChunk(Root, 0);
  Inner::ChunkSetEnd(Root, Line, ColOf(P));
  // The text stays with the tree, so a save can keep what a person wrote.
  if (InKept)
    Org->TextRoot = Root;
  else if (Rec == nullptr)
    Org->KeepText(Begin, static_cast<std::size_t>(End - Begin), Root);
  return std::exchange(Root, nullptr);
}

bool TextReader::ReadLineStep() {
  switch (*P) {
    case '\n':
      NewLine();
      return true;
    case '\r':
      if (P + 1 < End && P[1] == '\n') {
        ++P;
        NewLine();
        return true;
      }
      return Fail(P, "util/snk/util_snktext.bad_line_end", "A carriage return must be followed by a line feed.");
    case '#': {
      const void *Nl = std::memchr(P, '\n', End - P);
      P = Nl != nullptr ? static_cast<const char *>(Nl) : End;
      return true;
    }
    case '}':
      return CloseStep();
    default:
      return StartField();
  }
}

bool TextReader::CloseStep() {
  if (Frames.empty()) return Fail(P, "util/snk/util_snktext.unmatched_close", "This \"}\" closes no chunk.");
  CloseChunk(Cur, CurFieldStart);
  Inner::ChunkSetEnd(Cur, Line, ColOf(P));
  const Frame &F = Frames.back();
  if (Rec != nullptr) {
    Rec->Open[F.RecIdx].End = static_cast<std::size_t>(P + 1 - Begin);
    Rec->Open[F.RecIdx].CloseLineStart = static_cast<std::size_t>(LineStart - Begin);
  }
  ++P;
  Cur = F.Chunk;
  CurFieldStart = F.FieldStart;
  Open = F.Parent;
  Frames.pop_back();
  InValues = true;
  Spaced = false;
  return true;
}

bool TextReader::StartField() {
  Open.Line = Line;
  Open.Col = ColOf(P);
  Open.LineAt = LineStart;
  Open.NameAt = P;
  if (!ReadName(Open.Key)) return false;
  Open.NameEnd = P;
  Open.ValStart = Vals.size();
  SkipBlanks();
  if (P < End && *P == '=') {
    ++P;
  } else if (P == End || *P != '{') {
    return Fail(P, "util/snk/util_snktext.expected_assign", "\"=\" or \"{\" is expected after the field name.");
  }
  InValues = true;
  Spaced = true;
  return true;
}

bool TextReader::ReadValueStep() {
  const char *Before = P;
  SkipBlanks();
  if (AtLineEnd()) {
    FinishField(Open, Before);
    InValues = false;
    return true;
  }
  if (!Spaced && P == Before) return Fail(P, "util/snk/util_snktext.expected_space", "Values are separated by spaces.");
  Spaced = false;
  char C = *P;
  if (C == '{') return OpenChunkValue();
  const char *Start = P;
  if (C == '"') {
    std::string_view S;
    if (!ReadQuoted(S)) return false;
    bool Readable12 = QuotedInPlace && End - S.data() >= 12;
    Inner::SetStrIn(NewVal(Start), Org, S.data(), S.size(), Readable12, QuotedInPlace && StrInData);
  } else if (C == '-' || IsCls(C, ClsDigit) || C == 'i' || C == 'n') {
    // The slot is filled in place; on a failure the read is abandoned, and
    // an empty slot is nothing to release.
    vrk_CUtilSnkVal &V = Vals.emplace_back();
    if (!ReadNumber(V)) return false;
    RecordVal(Start);
  } else {
    return Fail(P, "util/snk/util_snktext.bad_value", "A value is expected here (a string, number or chunk).");
  }
  return true;
}

bool TextReader::OpenChunkValue() {
  const char *Brace = P;
  std::uint32_t OpenCol = ColOf(P);
  if (Frames.size() >= static_cast<std::size_t>(vrk_UtilSnkMaxDepth))
    return FailAt(Line, OpenCol, "util/snk/util_snktext.too_deep", "Chunks are nested deeper than [1] levels.",
                  {vrk_CUtilStr(std::to_string(vrk_UtilSnkMaxDepth))});
  ++P;
  SkipBlanks();
  vrk_CUtilSnkVal V;
  if (P < End && *P == '}') {
    vrk_CUtilSnkChunk *E = Inner::ChunkCreateIn(Org, Line, OpenCol);
    Inner::ChunkSetEnd(E, Line, ColOf(P));
    vrk_CUtilPtrBase::RefAddOf(E);
    Inner::SetChunkRef(V, E);
    ++P;
    PushVal(V, Brace);
    return true;
  }
  if (!AtLineEnd())
    return Fail(P, "util/snk/util_snktext.expected_line_end", "A chunk's fields start on the line after \"{\".");
  vrk_CUtilSnkChunk *N = Inner::ChunkCreateIn(Org, Line, OpenCol);
  vrk_CUtilPtrBase::RefAddOf(N);
  Inner::SetChunkRef(V, N);
  PushVal(V, Brace);
  std::size_t RecIdx = 0;
  if (Rec != nullptr) {
    // The body starts after the line of the "{" (its blanks and comment).
    const void *Nl = std::memchr(P, '\n', End - P);
    RecIdx = Rec->Open.size() - 1;
    Rec->Open[RecIdx].BodyStart = Nl != nullptr ? static_cast<std::size_t>(static_cast<const char *>(Nl) + 1 - Begin)
                                                : static_cast<std::size_t>(End - Begin);
  }
  Frames.push_back(Frame{Cur, CurFieldStart, Open, RecIdx});
  Cur = N;
  CurFieldStart = Fields.size();
  InValues = false;
  return true;
}

// ---- writer

class TextWriter {
 public:
  // Hint: about how many bytes will be written.
  explicit TextWriter(std::string &InOut, std::size_t Hint = 0) : Out(InOut), Base(InOut.size()) {
    Out.resize(Base + (Hint > 4096 ? Hint : 4096));
    Cur = Out.data() + Base;
    Lim = Out.data() + Out.size();
  }
  ~TextWriter() { Out.resize(Cur - Out.data()); }

  void Ensure(std::size_t N) {
    if (static_cast<std::size_t>(Lim - Cur) >= N) [[likely]]
      return;
    Grow(N);
  }
  // Out of line: the appends stay small enough to be inlined.
  [[gnu::noinline]] void Grow(std::size_t N) {
    std::size_t Used = Cur - Out.data();
    std::size_t Want = Out.size() * 2;
    if (Want < Used + N) Want = Used + N;
    Out.resize(Want);
    Cur = Out.data() + Used;
    Lim = Out.data() + Out.size();
  }
  void Put(char C) {
    Ensure(1);
    *Cur++ = C;
  }
  void Put(std::string_view S) {
    Ensure(S.size());
    std::memcpy(Cur, S.data(), S.size());
    Cur += S.size();
  }
  void Indent(std::size_t Depth) {
    if (Depth > static_cast<std::size_t>(vrk_UtilSnkMaxDepth)) Depth = vrk_UtilSnkMaxDepth;
    Ensure(Depth * 2);
    std::memset(Cur, ' ', Depth * 2);
    Cur += Depth * 2;
  }
  void Indent(std::size_t Depth, const vrk_CUtilSnkTextStyle &Style) {
    if (Depth == 0) {
      Put(Style.Base0);
      return;
    }
    if (Depth > static_cast<std::size_t>(vrk_UtilSnkMaxDepth)) Depth = vrk_UtilSnkMaxDepth;
    Put(Style.Base1);
    for (std::size_t I = 1; I < Depth; ++I) Put(Style.Unit);
  }
  void Name(std::string_view N) {
    if (IsBare(N))
      Put(N);
    else
      Quoted(N);
  }
  static bool IsBare(std::string_view N) {
    bool Bare = !N.empty() && IsCls(N[0], ClsNameStart);
    for (std::size_t I = 1; Bare && I < N.size(); ++I) Bare = IsCls(N[I], ClsName);
    return Bare;
  }
  // A field's name: its key remembers whether it is written bare.
  void Name(const vrk_CUtilSnkKey *K) {
    if (K == nullptr) {
      Quoted(std::string_view());
      return;
    }
    if (K->Form == 0) K->Form = IsBare(K->View()) ? 1 : 2;
    if (K->Form == 1)
      Put(K->View());
    else
      Quoted(K->View());
  }
  void Quoted(std::string_view S);
  void Int(std::int64_t I) {
    Ensure(24);
    Cur = std::to_chars(Cur, Cur + 24, I).ptr;
  }
  void Real(double D) {
    if (std::isnan(D)) {
      Put("nan");
      return;
    }
    Ensure(32);
    char *Start = Cur;
    Cur = std::to_chars(Cur, Cur + 32, D).ptr;
    // Always recognisable as a real: "1" becomes "1.0".
    for (char *Q = Start; Q < Cur; ++Q)
      if (*Q == '.' || *Q == 'e' || *Q == 'i') return;
    *Cur++ = '.';
    *Cur++ = '0';
  }
  // A string, integer or real value; false (nothing written) for a chunk.
  bool Scalar(const vrk_CUtilSnkVal &V) {
    switch (V.GetType()) {
      case vrk_UtilSnkValStr:
        Quoted(Inner::GetStr(V));
        return true;
      case vrk_UtilSnkValInt:
        Int(Inner::GetInt(V));
        return true;
      case vrk_UtilSnkValReal:
        Real(Inner::GetReal(V));
        return true;
      default:
        return false;
    }
  }

 private:
  std::string &Out;
  std::size_t Base;
  char *Cur;
  char *Lim;
};

void TextWriter::Quoted(std::string_view S) {
  Ensure(S.size() + 2);
  *Cur++ = '"';
  const char *P = S.data();
  const char *End = P + S.size();
  while (P < End) {
    const char *Run = P;
    P = SkipPlain(P, End);
    if (P != Run) {
      Ensure(P - Run + 1);
      std::memcpy(Cur, Run, P - Run);
      Cur += P - Run;
    }
    if (P == End) break;
    unsigned char C = static_cast<unsigned char>(*P);
    if (C >= 0x80) {
      int N = Utf8SeqLen(reinterpret_cast<const unsigned char *>(P), reinterpret_cast<const unsigned char *>(End));
      if (N != 0) {
        Put(std::string_view(P, N));
        P += N;
        continue;
      }
    }
    ++P;
    Ensure(4);
    *Cur++ = '\\';
    switch (C) {
      case '"':
        *Cur++ = '"';
        break;
      case '\\':
        *Cur++ = '\\';
        break;
      case '\n':
        *Cur++ = 'n';
        break;
      case '\t':
        *Cur++ = 't';
        break;
      case '\r':
        *Cur++ = 'r';
        break;
      default:
        *Cur++ = 'x';
        *Cur++ = "0123456789abcdef"[C >> 4];
        *Cur++ = "0123456789abcdef"[C & 15];
    }
  }
  Put('"');
}

}  // namespace

bool vrk_UtilSnkTextRead(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Path, const char *Data, std::size_t Size,
                         vrk_CUtilPtr<vrk_CUtilSnkChunk> &Root) {
  return vrk_UtilSnkReadWith<TextReader>(Handler, Path, Data, Size, Root);
}

bool vrk_UtilSnkTextReadKept(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Path, const char *Data, std::size_t Size,
                             const vrk_CUtilSnkKeep &Keep, vrk_CUtilPtr<vrk_CUtilSnkChunk> &Root) {
  return vrk_UtilSnkReadKept<TextReader>(Keep, Handler, Path, Data, Size, Root);
}

bool vrk_UtilSnkTextReadRecorded(const char *Data, std::size_t Size, vrk_CUtilPtr<vrk_CUtilSnkChunk> &Root,
                                 vrk_CUtilSnkTextRec &Rec) {
  Rec = vrk_CUtilSnkTextRec();
  return vrk_UtilSnkReadWith<TextReader>(nullptr, vrk_CUtilStr(), Data, Size, Root, &Rec);
}

namespace {

// Writes fields [From, To) of Chunk and everything nested in them, with an
// explicit stack. Styled: laid out by Style, else canonically (the fast path).
template <bool Styled>
std::size_t WriteFieldRange(TextWriter &W, const vrk_CUtilSnkChunk *Chunk, int From, int To,
                            const vrk_CUtilSnkTextStyle &Style) {
  std::size_t MaxDepth = 0;
  auto Indent = [&](std::size_t Depth) {
    if constexpr (Styled)
      W.Indent(Depth, Style);
    else
      W.Indent(Depth);
  };
  auto Eol = [&]() {
    if constexpr (Styled)
      W.Put(Style.Eol);
    else
      W.Put('\n');
  };
  struct Pos {
    const vrk_CUtilSnkChunk *Chunk;
    int FieldIdx;
    int FieldEnd;
    int ValIdx;  // -1: the field's name is not written yet
  };
  std::vector<Pos> Stack;
  Stack.push_back(Pos{Chunk, From, To, -1});
  while (!Stack.empty()) {
    Pos &Top = Stack.back();
    std::size_t Depth = Stack.size() - 1;
    if (Top.FieldIdx >= Top.FieldEnd) {
      Stack.pop_back();
      if (Stack.empty()) break;
      Indent(Depth - 1);
      W.Put('}');
      continue;
    }
    const vrk_CUtilSnkField *F = Top.Chunk->GetFieldAt(Top.FieldIdx);
    int Cnt = F->GetValCnt();
    const vrk_CUtilSnkVal *Vals = Inner::FieldVals(*F);
    bool FirstSpaced = false;
    if (Top.ValIdx < 0) {
      Indent(Depth);
      W.Name(Inner::FieldKey(*F));
      if (Cnt == 0 || Vals[0].GetType() != vrk_UtilSnkValChunk) {
        if constexpr (Styled) {
          std::string_view A = Style.Assign;
          if (Cnt == 0)
            while (!A.empty() && (A.back() == ' ' || A.back() == '\t')) A.remove_suffix(1);
          W.Put(A);
          FirstSpaced = true;
        } else {
          W.Put(std::string_view(" =", 2));
        }
      }
      Top.ValIdx = 0;
    }
    bool Nested = false;
    while (Top.ValIdx < Cnt) {
      const vrk_CUtilSnkVal &V = Vals[Top.ValIdx++];
      if (!FirstSpaced) W.Put(' ');
      FirstSpaced = false;
      if (!W.Scalar(V)) {
        const vrk_CUtilSnkChunk *C = Inner::GetChunk(V);
        // An empty chunk nests as deep as any.
        if (Stack.size() > MaxDepth) MaxDepth = Stack.size();
        if (C->GetFieldCnt() == 0) {
          W.Put(std::string_view("{}", 2));
        } else {
          W.Put('{');
          Eol();
          Nested = true;
        }
      }
      if (Nested) {
        // Top is invalidated by the push.
        const vrk_CUtilSnkChunk *C = Inner::GetChunk(V);
        Stack.push_back(Pos{C, 0, C->GetFieldCnt(), -1});
        break;
      }
    }
    if (Nested) continue;
    Eol();
    ++Top.FieldIdx;
    Top.ValIdx = -1;
  }
  return MaxDepth;
}

}  // namespace

void vrk_UtilSnkTextWrite(const vrk_CUtilSnkChunk *Chunk, bool Header, std::string &Out, int *Deepest) {
  // A tree without nested chunks (or none at all) is 0 deep.
  if (Deepest != nullptr) *Deepest = 0;
  // A tree read from text writes back to about the text it was read from.
  const vrk_CUtilSnkOrigin *Org = Chunk != nullptr ? Inner::ChunkOrg(Chunk) : nullptr;
  std::size_t Hint =
      Org != nullptr && Org->TextRoot == Chunk ? Org->GetText().size() + Org->GetText().size() / 64 + 64 : 0;
  TextWriter W(Out, Hint);
  if (Header) {
    W.Put(HeaderText);
    W.Put('\n');
  }
  if (Chunk == nullptr) return;
  std::size_t MaxDepth = WriteFieldRange<false>(W, Chunk, 0, Chunk->GetFieldCnt(), vrk_CUtilSnkTextStyle());
  if (Deepest != nullptr) *Deepest = static_cast<int>(MaxDepth);
}

void vrk_UtilSnkTextWriteFields(const vrk_CUtilSnkChunk *Chunk, int From, int To, const vrk_CUtilSnkTextStyle &Style,
                                std::string &Out, int *Deepest) {
  if (Deepest != nullptr) *Deepest = 0;
  if (Chunk == nullptr) return;
  if (From < 0) From = 0;
  if (To > Chunk->GetFieldCnt()) To = Chunk->GetFieldCnt();
  TextWriter W(Out);
  std::size_t MaxDepth = WriteFieldRange<true>(W, Chunk, From, To, Style);
  if (Deepest != nullptr) *Deepest = static_cast<int>(MaxDepth);
}

void vrk_UtilSnkTextWriteChunkVal(const vrk_CUtilSnkChunk *Chunk, const vrk_CUtilSnkTextStyle &Style,
                                  std::string &Out) {
  TextWriter W(Out);
  if (Chunk == nullptr || Chunk->GetFieldCnt() == 0) {
    W.Put(std::string_view("{}", 2));
    return;
  }
  W.Put('{');
  W.Put(Style.Eol);
  // The fields stand one level in: depth 1 of Style is depth 0 of theirs.
  vrk_CUtilSnkTextStyle Inside = Style;
  Inside.Base0 = Style.Base1;
  std::string Deeper = std::string(Style.Base1) + std::string(Style.Unit);
  Inside.Base1 = Deeper;
  WriteFieldRange<true>(W, Chunk, 0, Chunk->GetFieldCnt(), Inside);
  W.Put(Style.Base0);
  W.Put('}');
}

void vrk_UtilSnkTextWriteScalar(const vrk_CUtilSnkVal &V, std::string &Out) {
  TextWriter W(Out);
  W.Scalar(V);
}

void vrk_UtilSnkTextWriteName(std::string_view Name, std::string &Out) {
  TextWriter W(Out);
  W.Name(Name);
}
