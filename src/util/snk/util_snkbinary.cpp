/*
 * Turns chunk trees into bytes and back: the magic, a table of names, then the tree with each
 * chunk's fields following the value that holds it. Numbers are written seven bits to a byte, and
 * fields refer to their names by table index. Both directions walk the tree with a stack of their
 * own instead of recursion, so nesting does not use up the call stack. The reader checks each
 * count against the bytes that remain before it makes room, and gives its root away after the last
 * byte has been used. The writer goes through the tree twice, first for the names and then for the
 * fields.
 */
#include "util/snk/util_snkbinary.h"

#include <climits>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "util/snk/util_snkinner.h"
#include "util/snk/util_snktext.h"
#include "util/snk/util_snkwork.h"

namespace {

using Inner = vrk_CUtilSnkInner;

// These numbers are part of the file layout: WriteValue emits them and ReadValue switches on them,
// so changing one makes existing files unreadable.
enum : unsigned char { TagStr = 1, TagInt = 2, TagReal = 3, TagChunk = 4 };

// One instance reads one buffer. P moves forward from Beg to End, and Stack holds the chunks still
// open, the root at the bottom. The reader owns one reference on Root until Run hands it over, so
// an early return leaves the partial tree to the destructor.
class BinaryReader {
 public:
  BinaryReader(vrk_CUtilMsgHandler *InHandler, vrk_CUtilSnkOrigin *InOrg, const char *Data, std::size_t Size)
      : Handler(InHandler),
        Org(InOrg),
        Beg(reinterpret_cast<const unsigned char *>(Data)),
        P(Beg),
        End(Beg + Size),
        ItemBudget(Size / 2) {}
  ~BinaryReader() { vrk_CUtilPtrBase::RefReleaseOf(Root); }

  vrk_CUtilSnkChunk *Run();

 private:
  std::uint32_t Off(const unsigned char *At) const {
    std::size_t O = static_cast<std::size_t>(At - Beg);
    // Nodes keep their columns in 32 bits, so an offset beyond that sticks at UINT32_MAX instead
    // of wrapping to a small, misleading one.
    return O < UINT32_MAX ? static_cast<std::uint32_t>(O) : UINT32_MAX;
  }
  std::size_t Left() const { return static_cast<std::size_t>(End - P); }
  // Answers false so that a check can return the call directly. The methods above it pass the
  // false on without reporting again, which keeps a failed read at one error.
  bool Fail(const unsigned char *At, const char *Code, const char *Text,
            std::initializer_list<vrk_CUtilStr> Infos = {}) {
    vrk_UtilSnkReportError(Handler, Code, Text, vrk_UtilSnkPlaceInfo(Org->Path, 0, At - Beg), Infos);
    return false;
  }
  bool Cut() { return Fail(End, "util/snk/util_snkbinary.truncated", "The file ends in the middle of its tree."); }
  // The low seven bits of each byte are data, lowest group first, and the high bit says that
  // another byte follows. The bytes AC 02 give 0x2C + (2 << 7) = 300.
  bool ReadVar(std::uint64_t &V) {
    V = 0;
    for (int Shift = 0; Shift < 64; Shift += 7) {
      if (P == End) return Cut();
      unsigned char B = *P++;
      // Nine bytes have filled 63 bits, so the tenth has room for a single one. Anything above 1
      // would overflow or ask for an eleventh byte.
      if (Shift == 63 && B > 1) return Fail(P - 1, "util/snk/util_snkbinary.bad_varint", "A number is too long.");
      V |= static_cast<std::uint64_t>(B & 0x7F) << Shift;
      if ((B & 0x80) == 0) return true;
    }
    return Fail(P - 1, "util/snk/util_snkbinary.bad_varint", "A number is too long.");
  }
  // A count of items that take at least MinBytes each; never more than the
  // bytes left allow, so nothing is allocated for a count that lies.
  bool ReadCnt(std::uint32_t &Cnt, std::size_t MinBytes, std::uint64_t Max) {
    const unsigned char *At = P;
    std::uint64_t V;
    if (!ReadVar(V)) return false;
    // Dividing the bytes left avoids the overflow that V * MinBytes could have: with 5 bytes left
    // and a minimum of 2, a count of 3 fails. Text lengths are read with a minimum of 1, so the P
    // += Len after them cannot pass End.
    if (V > Max || V > Left() / MinBytes)
      return Fail(At, "util/snk/util_snkbinary.bad_count", "The count [1] does not fit in the rest of the file.",
                  {vrk_CUtilStr(std::to_string(V))});
    Cnt = static_cast<std::uint32_t>(V);
    return true;
  }
  // A count of fields or values, which get room before they are read: all
  // such counts of the file together fit in the budget, since each item
  // takes at least two bytes. So nested counts that lie cannot claim the
  // rest of the file again and again.
  bool ReadItemCnt(std::uint32_t &Cnt, std::uint64_t Max) {
    const unsigned char *At = P;
    if (!ReadCnt(Cnt, 2, Max)) return false;
    // A 100-byte buffer starts with a budget of 50. Once a count of 30 is granted, a nested count
    // of 21 fails here even when 42 bytes are left.
    if (Cnt > ItemBudget)
      return Fail(At, "util/snk/util_snkbinary.bad_count", "The count [1] does not fit in the rest of the file.",
                  {vrk_CUtilStr(std::to_string(Cnt))});
    ItemBudget -= Cnt;
    return true;
  }
  bool StartChunk(vrk_CUtilSnkChunk *C);

  // An open chunk and how far it has been read. Vals, ValCnt and ValIdx belong to the field at
  // FieldIdx and mean something while InField is true.
  struct Pos {
    vrk_CUtilSnkChunk *Chunk;
    vrk_CUtilSnkField *Fields;
    std::uint32_t FieldCnt, FieldIdx;
    vrk_CUtilSnkVal *Vals;
    std::uint32_t ValCnt, ValIdx;
    bool InField;
  };
  // The magic and the name table.
  bool ReadHead();
  // A field's name index and value count.
  bool ReadFieldHead(Pos &Top);
  // One value of the field at Top; a chunk is pushed and read next.
  bool ReadValue(Pos &Top);

  vrk_CUtilMsgHandler *Handler;
  vrk_CUtilSnkOrigin *Org;
  const unsigned char *Beg;
  const unsigned char *P;
  const unsigned char *End;
  std::size_t ItemBudget;
  std::vector<vrk_CUtilSnkKey *> Names;
  std::vector<Pos> Stack;
  vrk_CUtilSnkChunk *Root = nullptr;
};

// Makes room for all fields of C and opens it on the stack. The push may move the stack's memory,
// so a caller's reference to a Pos must not be used afterwards.
bool BinaryReader::StartChunk(vrk_CUtilSnkChunk *C) {
  std::uint32_t Cnt;
  // A field takes at least two bytes: its name index and its value count.
  if (!ReadItemCnt(Cnt, Inner::MaxFields)) return false;
  vrk_CUtilSnkField *F = Inner::ChunkSetFieldsIn(C, Org, Cnt);
  Stack.push_back(Pos{C, F, Cnt, 0, nullptr, 0, 0, false});
  return true;
}

// Each turn of the loop takes one step: it closes a finished chunk, moves on from a finished
// field, or reads one value, after the field's head if that is due. A nested chunk goes on top of
// the stack and is read to its end before its parent continues.
vrk_CUtilSnkChunk *BinaryReader::Run() {
  if (!ReadHead()) return nullptr;
  Root = Inner::ChunkCreateIn(Org, 0, 0);
  // Counted at once, so that the release in the destructor is matched on each return that follows.
  vrk_CUtilPtrBase::RefAddOf(Root);
  if (!StartChunk(Root)) return nullptr;
  std::size_t BeatAt = vrk_CUtilSnkReadPulse::GetEvery();
  while (!Stack.empty()) {
    // A long read lets the program breathe, and stops when it is told to.
    if (static_cast<std::size_t>(P - Beg) >= BeatAt) {
      if (!vrk_CUtilSnkReadPulse::Beat()) return nullptr;
      // Measured from where P is now, so a long string that jumps over several intervals causes
      // one beat, not a series of them.
      BeatAt = static_cast<std::size_t>(P - Beg) + vrk_CUtilSnkReadPulse::GetEvery();
    }
    Pos &Top = Stack.back();
    if (!Top.InField) {
      if (Top.FieldIdx == Top.FieldCnt) {
        Inner::ChunkSetEnd(Top.Chunk, 0, Off(P));
        Stack.pop_back();
        continue;
      }
      if (!ReadFieldHead(Top)) return nullptr;
    }
    // A field with a count of 0 passes through here in the same turn in which its head was read.
    if (Top.ValIdx == Top.ValCnt) {
      Top.InField = false;
      ++Top.FieldIdx;
      continue;
    }
    // Top is invalidated when a nested chunk is pushed.
    if (!ReadValue(Top)) return nullptr;
  }
  if (P != End) {
    Fail(P, "util/snk/util_snkbinary.trailing", "There are bytes after the end of the tree.");
    return nullptr;
  }
  Inner::ChunkSetEnd(Root, 0, Off(End));
  // The reader's reference leaves with the pointer. Root becomes null, so the destructor does not
  // release the tree that was just handed out.
  return std::exchange(Root, nullptr);
}

bool BinaryReader::ReadHead() {
  // The length is checked for all eight bytes, but seven are compared: the eighth is the version
  // and gets its own error below.
  if (Left() < sizeof vrk_UtilSnkBinaryMagic || std::memcmp(P, vrk_UtilSnkBinaryMagic, 7) != 0)
    return Fail(P, "util/snk/util_snkbinary.bad_magic", "The file does not start like a binary chunk file.");
  if (P[7] != static_cast<unsigned char>(vrk_UtilSnkBinaryMagic[7]))
    return Fail(P + 7, "util/snk/util_snkbinary.bad_version", "Binary form version [1] is not supported (only 1).",
                {vrk_CUtilStr(std::to_string(P[7]))});
  P += sizeof vrk_UtilSnkBinaryMagic;
  std::uint32_t NameCnt;
  if (!ReadCnt(NameCnt, 1, UINT32_MAX)) return false;
  // Each name takes at least its length byte, so ReadCnt has already limited this reservation to
  // the number of bytes left.
  Names.reserve(NameCnt);
  for (std::uint32_t I = 0; I < NameCnt; ++I) {
    std::uint32_t Len;
    if (!ReadCnt(Len, 1, UINT32_MAX)) return false;
    Names.push_back(Inner::KeyCreateIn(Org, std::string_view(reinterpret_cast<const char *>(P), Len)));
    P += Len;
  }
  return true;
}

// Opens the next field of Top: checks the name index against the table, then takes room for all
// its values. The field's column is the offset of its name index.
bool BinaryReader::ReadFieldHead(Pos &Top) {
  const unsigned char *At = P;
  std::uint64_t NameIdx;
  if (!ReadVar(NameIdx)) return false;
  if (NameIdx >= Names.size())
    return Fail(At, "util/snk/util_snkbinary.bad_name", "The name index [1] is not in the name table.",
                {vrk_CUtilStr(std::to_string(NameIdx))});
  vrk_CUtilSnkField &F = Top.Fields[Top.FieldIdx];
  Inner::FieldInit(F, Names[NameIdx], 0, Off(At));
  // A value takes at least two bytes: its tag and one more.
  if (!ReadItemCnt(Top.ValCnt, INT_MAX)) return false;
  Top.Vals = Inner::FieldSetValsIn(F, Org, Top.ValCnt);
  Top.ValIdx = 0;
  Top.InField = true;
  return true;
}

bool BinaryReader::ReadValue(Pos &Top) {
  vrk_CUtilSnkField &F = Top.Fields[Top.FieldIdx];
  vrk_CUtilSnkVal &V = Top.Vals[Top.ValIdx];
  if (P == End) return Cut();
  const unsigned char *At = P;
  switch (*P++) {
    case TagStr: {
      std::uint32_t Len;
      if (!ReadCnt(Len, 1, UINT32_MAX)) return false;
      Inner::SetStrIn(V, Org, reinterpret_cast<const char *>(P), Len);
      P += Len;
      break;
    }
    case TagInt: {
      std::uint64_t Z;
      if (!ReadVar(Z)) return false;
      // Signed numbers are folded so that small negatives stay short: 0, -1, 1, -2 are stored as
      // 0, 1, 2, 3. For Z = 3, 1 ^ all ones gives -2; for Z = 4, 2 ^ 0 gives 2.
      Inner::SetInt(V, static_cast<std::int64_t>((Z >> 1) ^ (0 - (Z & 1))));
      break;
    }
    case TagReal: {
      if (Left() < 8) return Cut();
      std::uint64_t Bits = 0;
      // The lowest byte comes first in the file. Putting the bits together with shifts gives the
      // same number on machines of either byte order.
      for (int I = 7; I >= 0; --I) Bits = (Bits << 8) | P[I];
      double D;
      std::memcpy(&D, &Bits, sizeof D);
      Inner::SetReal(V, D);
      P += 8;
      break;
    }
    case TagChunk: {
      // Stack counts the root too, which is not a nested level. With a limit of 2, the root and
      // two nested chunks make a size of 3, and a third nested chunk is refused.
      if (Stack.size() > static_cast<std::size_t>(vrk_UtilSnkMaxDepth))
        return Fail(At, "util/snk/util_snkbinary.too_deep", "Chunks are nested deeper than [1] levels.",
                    {vrk_CUtilStr(std::to_string(vrk_UtilSnkMaxDepth))});
      vrk_CUtilSnkChunk *C = Inner::ChunkCreateIn(Org, 0, Off(P));
      // This reference belongs to the value V, which receives the chunk on the next line.
      vrk_CUtilPtrBase::RefAddOf(C);
      Inner::SetChunkRef(V, C);
      // The value is complete as soon as it refers to the chunk, so it is counted now; once
      // StartChunk has pushed, Top can no longer be used for it.
      Inner::FieldSetFilled(F, ++Top.ValIdx);
      // Top is invalidated by the push.
      return StartChunk(C);
    }
    default:
      return Fail(At, "util/snk/util_snkbinary.bad_tag", "Unknown value tag [1].", {vrk_CUtilStr(std::to_string(*At))});
  }
  Inner::FieldSetFilled(F, ++Top.ValIdx);
  return true;
}

class BinaryWriter {
 public:
  explicit BinaryWriter(std::string &InOut) : Out(InOut) {}
  void Var(std::uint64_t V) {
    // 64 bits in groups of seven need at most ten bytes. 300 becomes AC 02, the form ReadVar takes
    // apart.
    char Buf[10];
    int N = 0;
    while (V >= 0x80) {
      Buf[N++] = static_cast<char>((V & 0x7F) | 0x80);
      V >>= 7;
    }
    Buf[N++] = static_cast<char>(V);
    Out.append(Buf, N);
  }
  void Bytes(std::string_view S) {
    Var(S.size());
    Out.append(S.data(), S.size());
  }
  std::string &Out;
};

}  // namespace

bool vrk_UtilSnkBinaryRead(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Path, const char *Data, std::size_t Size,
                           vrk_CUtilPtr<vrk_CUtilSnkChunk> &Root) {
  return vrk_UtilSnkReadWith<BinaryReader>(Handler, Path, Data, Size, Root);
}

namespace {

// Writes the name table, every name once in the order the names first
// appear; KeyIdx learns each field key's index in it.
void WriteNames(BinaryWriter &W, const vrk_CUtilSnkChunk *Chunk,
                std::unordered_map<const vrk_CUtilSnkKey *, std::uint32_t> &KeyIdx) {
  // Different key objects may spell the same name. Idx joins them by text, while KeyIdx spares a
  // key that is shared by many fields a second lookup. The views point into the keys' text, so the
  // tree must not change during the write.
  std::unordered_map<std::string_view, std::uint32_t> Idx;
  std::vector<std::string_view> Names;
  std::vector<const vrk_CUtilSnkChunk *> Todo;
  if (Chunk != nullptr) Todo.push_back(Chunk);
  while (!Todo.empty()) {
    const vrk_CUtilSnkChunk *C = Todo.back();
    Todo.pop_back();
    // Pushed from last to first, so that the stack gives the nested chunks back in reading order.
    // A chunk held in two places is visited, and later written, once for each.
    for (int I = C->GetFieldCnt() - 1; I >= 0; --I) {
      const vrk_CUtilSnkField *F = C->GetFieldAt(I);
      const vrk_CUtilSnkVal *Vals = Inner::FieldVals(*F);
      for (int J = F->GetValCnt() - 1; J >= 0; --J)
        if (Vals[J].GetType() == vrk_UtilSnkValChunk) Todo.push_back(Inner::GetChunk(Vals[J]));
    }
    for (int I = 0; I < C->GetFieldCnt(); ++I) {
      const vrk_CUtilSnkField *F = C->GetFieldAt(I);
      const vrk_CUtilSnkKey *K = Inner::FieldKey(*F);
      if (KeyIdx.count(K) != 0) continue;
      auto [It, New] = Idx.emplace(F->GetNameView(), static_cast<std::uint32_t>(Names.size()));
      if (New) Names.push_back(F->GetNameView());
      KeyIdx.emplace(K, It->second);
    }
  }
  W.Var(Names.size());
  for (std::string_view N : Names) W.Bytes(N);
}

// Writes a value; a chunk only its tag and field count, its fields follow.
void WriteValue(BinaryWriter &W, const vrk_CUtilSnkVal &V) {
  std::string &Out = W.Out;
  switch (V.GetType()) {
    case vrk_UtilSnkValStr:
      Out += static_cast<char>(TagStr);
      W.Bytes(Inner::GetStr(V));
      break;
    case vrk_UtilSnkValInt: {
      std::int64_t I = Inner::GetInt(V);
      Out += static_cast<char>(TagInt);
      // The inverse of the unfolding in ReadValue: -2 becomes 3 and 2 becomes 4. The shift is done
      // unsigned because the sign bit may fall out.
      W.Var((static_cast<std::uint64_t>(I) << 1) ^ (I < 0 ? ~std::uint64_t(0) : 0));
      break;
    }
    case vrk_UtilSnkValReal: {
      double D = Inner::GetReal(V);
      std::uint64_t Bits;
      std::memcpy(&Bits, &D, sizeof Bits);
      char Buf[9];
      Buf[0] = static_cast<char>(TagReal);
      for (int I = 0; I < 8; ++I) Buf[1 + I] = static_cast<char>(Bits >> (8 * I));
      Out.append(Buf, 9);
      break;
    }
    default:
      Out += static_cast<char>(TagChunk);
      W.Var(Inner::GetChunk(V)->GetFieldCnt());
      break;
  }
}

}  // namespace

void vrk_UtilSnkBinaryWrite(const vrk_CUtilSnkChunk *Chunk, std::string &Out, int *Deepest) {
  // A tree without nested chunks (or none at all) is 0 deep.
  if (Deepest != nullptr) *Deepest = 0;
  std::size_t MaxDepth = 0;
  BinaryWriter W(Out);
  Out.append(vrk_UtilSnkBinaryMagic, sizeof vrk_UtilSnkBinaryMagic);
  std::unordered_map<const vrk_CUtilSnkKey *, std::uint32_t> KeyIdx;
  WriteNames(W, Chunk, KeyIdx);
  // The name table is already out with a count of 0, so the output is the magic and two zero
  // counts, which read back as an empty root.
  if (Chunk == nullptr) {
    W.Var(0);
    return;
  }
  struct Pos {
    const vrk_CUtilSnkChunk *Chunk;
    int FieldIdx;
    int ValIdx;  // -1: the field's head is not written yet
  };
  std::vector<Pos> Stack;
  W.Var(Chunk->GetFieldCnt());
  Stack.push_back(Pos{Chunk, 0, -1});
  while (!Stack.empty()) {
    Pos &Top = Stack.back();
    if (Top.FieldIdx >= Top.Chunk->GetFieldCnt()) {
      Stack.pop_back();
      continue;
    }
    const vrk_CUtilSnkField *F = Top.Chunk->GetFieldAt(Top.FieldIdx);
    const vrk_CUtilSnkVal *Vals = Inner::FieldVals(*F);
    int Cnt = F->GetValCnt();
    if (Top.ValIdx < 0) {
      W.Var(KeyIdx[Inner::FieldKey(*F)]);
      W.Var(static_cast<std::uint64_t>(Cnt));
      Top.ValIdx = 0;
    }
    const vrk_CUtilSnkChunk *Nested = nullptr;
    while (Top.ValIdx < Cnt && Nested == nullptr) {
      // The index moves on before a nested chunk is pushed, so the parent resumes with the value
      // after it.
      const vrk_CUtilSnkVal &V = Vals[Top.ValIdx++];
      WriteValue(W, V);
      if (V.GetType() == vrk_UtilSnkValChunk) Nested = Inner::GetChunk(V);
    }
    if (Nested != nullptr) {
      Stack.push_back(Pos{Nested, 0, -1});
      // The root is the first entry and does not count, hence the minus one: a chunk directly in a
      // root field gives a depth of 1.
      if (Stack.size() - 1 > MaxDepth) MaxDepth = Stack.size() - 1;
      continue;
    }
    ++Top.FieldIdx;
    Top.ValIdx = -1;
  }
  if (Deepest != nullptr) *Deepest = static_cast<int>(MaxDepth);
}
