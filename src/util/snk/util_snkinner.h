// Inside the chunk model: origins with their arenas, field keys and the raw
// value operations the readers, writers and tree functions share. Not for
// use outside src/util/snk.
#pragma once

#include <atomic>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "util/cont/util_bytes.h"
#include "util/msg/util_msg.h"
#include "util/snk/util_snkchunk.h"

// Where a tree was read from: the path, shared by all its nodes, and the
// arena its nodes were allocated in. Counted by every chunk and every used
// key of that read, and by whatever else names that read's file; the arena
// goes when the last of them does. What the read made is recorded at its
// end (Root, TreeRefs, each key's ReadUses), so that the root's release can
// tell in a few steps whether the tree is still only what the read made.
struct vrk_CUtilSnkOrigin {
  long RefCnt = 0;
  std::string Path;
  // A text read keeps the bytes it read, so that a save can keep their
  // layout; TextRoot is the root chunk they are the file of (arena memory:
  // the address stays unique while the origin lives). Set before the read,
  // Text is the block the bytes are read from, kept as it is; KeepLayout
  // false keeps nothing.
  vrk_CUtilPtr<vrk_CUtilBytes> Text;
  const vrk_CUtilSnkChunk *TextRoot = nullptr;
  // StrInText: the read's long strings may stand in Text (they point there
  // instead of being copied), so that text lives as long as the origin:
  // once a save gives the origin another Text, StrText holds the first.
  bool StrInText = false;
  vrk_CUtilPtr<vrk_CUtilBytes> StrText;
  // The read's root and the references the tree held on the origin when the
  // read ended; null after a failed read.
  const vrk_CUtilSnkChunk *Root = nullptr;
  long TreeRefs = 0;
  // Set by any change to a node of this read (a value, a field, a name, a
  // field list): then the tree may hold heap memory or foreign chunks.
  bool Changed = false;
  // Chunks of this read whose address was handed out (they may be held).
  std::vector<const vrk_CUtilSnkChunk *> Escaped;
  // Every arena key of this read.
  vrk_CUtilSnkKey *Keys = nullptr;
  bool KeepLayout = true;
  // Objects grow upwards from Low, byte strings downwards from High, so
  // neither pads the other.
  char *Low = nullptr;
  char *High = nullptr;
  std::size_t NextBlock = 0;
  std::vector<void *> Blocks;

  ~vrk_CUtilSnkOrigin() {
    for (void *B : Blocks) std::free(B);
  }
  void *AllocObj(std::size_t Size) {
    Size = (Size + 7) & ~static_cast<std::size_t>(7);
    if (static_cast<std::size_t>(High - Low) < Size) return Grow(Size, true);
    void *P = Low;
    Low += Size;
    return P;
  }
  char *AllocBytes(std::size_t Size) {
    if (static_cast<std::size_t>(High - Low) < Size) return static_cast<char *>(Grow(Size, false));
    High -= Size;
    return High;
  }
  // Value arrays need only 4-alignment: they come from the strings' end, so
  // that they pad neither the objects nor each other. A fresh block's end
  // is aligned.
  vrk_CUtilSnkVal *AllocVals(std::size_t Cnt) {
    std::size_t Size = Cnt * sizeof(vrk_CUtilSnkVal);
    std::size_t Pad = reinterpret_cast<std::uintptr_t>(High) & (alignof(vrk_CUtilSnkVal) - 1);
    if (static_cast<std::size_t>(High - Low) < Size + Pad) return static_cast<vrk_CUtilSnkVal *>(Grow(Size, false));
    High -= Size + Pad;
    return reinterpret_cast<vrk_CUtilSnkVal *>(High);
  }
  void *Grow(std::size_t Size, bool Obj);

  std::string_view GetText() const { return Text ? Text->View() : std::string_view(); }
  // The bytes of the file as saved now (null: none to keep).
  void SetText(vrk_CUtilPtr<vrk_CUtilBytes> New) {
    if (StrInText && !StrText) StrText = Text;
    Text = std::move(New);
  }
  // The text of a read that gave TextOf: the block it came from when that
  // is the one set before the read, else a copy.
  void KeepText(const char *Data, std::size_t Size, const vrk_CUtilSnkChunk *TextOf);
};

// Asks for large pages for the whole 2 MiB pages inside [P, P + Size).
void vrk_UtilSnkAskHugePages(void *P, std::size_t Size);

inline void vrk_CUtilSnkOrigin::KeepText(const char *Data, std::size_t Size, const vrk_CUtilSnkChunk *TextOf) {
  TextRoot = nullptr;
  if (!KeepLayout) {
    Text = nullptr;
    return;
  }
  if (!Text || Text->GetData() != Data || Text->GetSize() != Size) {
    Text = vrk_CUtilBytes::CreateRoom(Size);
    vrk_UtilSnkAskHugePages(Text->GetRoom(), Text->GetCap());
    if (Size != 0) std::memcpy(Text->GetRoom(), Data, Size);
    Text->SetSize(Size);
  }
  TextRoot = TextOf;
}

// A field's name together with the origin of the field: fields of one read
// with the same name share one key. Keys of a read live in its arena; keys
// made in code live on the heap. A key holds its origin while used.
struct vrk_CUtilSnkKey {
  std::uint32_t RefCnt;
  std::uint32_t Len;
  vrk_CUtilSnkOrigin *Org;
  bool InArena;
  // How the text writer spells the name: 0 not known yet, 1 bare, 2 quoted.
  mutable unsigned char Form;
  // Arena keys: the fields of the read that used it when the read ended,
  // and the next key of the read.
  std::uint32_t ReadUses;
  vrk_CUtilSnkKey *Next;
  const char *Text() const { return reinterpret_cast<const char *>(this + 1); }
  char *Text() { return reinterpret_cast<char *>(this + 1); }
  std::string_view View() const { return std::string_view(Text(), Len); }
};

struct vrk_CUtilSnkInner {
  // Tag byte of a value: the type in bits 0-2. Strings: bit 3 long (pointer
  // and length), bit 4 long and heap-owned, bit 5 long and big (its length
  // stands before its bytes, not in the value); short strings keep their
  // length in bits 4-7.
  enum : unsigned char { TagLong = 8, TagOwned = 16, TagBig = 32 };
  static constexpr std::size_t ShortMax = 11;
  // Long strings below this length keep it in 24 bits of the value.
  static constexpr std::size_t BigMin = std::size_t(1) << 24;
  // Fields a chunk can hold (its capacity has 29 bits).
  static constexpr std::uint32_t MaxFields = (1u << 29) - 1;

  static void OrgAdd(vrk_CUtilSnkOrigin *Org) {
    if (Org != nullptr) ++Org->RefCnt;
  }
  static void OrgRelease(vrk_CUtilSnkOrigin *Org) {
    if (Org != nullptr && --Org->RefCnt == 0) delete Org;
  }
  static void KeyAdd(vrk_CUtilSnkKey *Key) {
    if (Key != nullptr && Key->RefCnt++ == 0) OrgAdd(Key->Org);
  }
  static void KeyRelease(vrk_CUtilSnkKey *Key) {
    if (Key == nullptr || --Key->RefCnt != 0) return;
    vrk_CUtilSnkOrigin *Org = Key->Org;
    if (!Key->InArena) std::free(Key);
    OrgRelease(Org);
  }
  // A heap key, unused (count 0).
  static vrk_CUtilSnkKey *KeyCreate(std::string_view Name, vrk_CUtilSnkOrigin *Org);
  // An arena key of Org, unused.
  static vrk_CUtilSnkKey *KeyCreateIn(vrk_CUtilSnkOrigin *Org, std::string_view Name) {
    auto *K = static_cast<vrk_CUtilSnkKey *>(Org->AllocObj(sizeof(vrk_CUtilSnkKey) + Name.size()));
    K->RefCnt = 0;
    K->Len = static_cast<std::uint32_t>(Name.size());
    K->Org = Org;
    K->InArena = true;
    K->Form = 0;
    K->ReadUses = 0;
    K->Next = std::exchange(Org->Keys, K);
    if (!Name.empty()) std::memcpy(K->Text(), Name.data(), Name.size());
    return K;
  }

  // The read ended well with Root: records what its tree holds. Org's own
  // count is the tree's alone by now (the read's reference has gone).
  static void OrgReadDone(vrk_CUtilSnkOrigin *Org, const vrk_CUtilSnkChunk *Root) {
    Org->Root = Root;
    Org->TreeRefs = Org->RefCnt;
    Org->Changed = false;
    for (vrk_CUtilSnkKey *K = Org->Keys; K != nullptr; K = K->Next) K->ReadUses = K->RefCnt;
  }
  // Whether Org's arena holds nothing but the tree of its root, as the read
  // made it, and nothing outside holds a part of it: then releasing the root
  // may free the arena's blocks without visiting the nodes.
  static bool OrgOnlyTree(const vrk_CUtilSnkOrigin *Org);
  // Counts every change of any node and every release of a chunk: while
  // the count stays, every chunk alive holds what it held, and one at an
  // address is the chunk that was there. Other threads' trees count too:
  // they only cost a save a compare more.
  static inline std::atomic<std::uint64_t> Changes{0};
  static std::uint64_t ChangeCnt() { return Changes.load(std::memory_order_relaxed); }
  static void CountChange() { Changes.fetch_add(1, std::memory_order_relaxed); }
  // A node of some read, or made in code, is about to change.
  static void Touch(const vrk_CUtilSnkField &F) {
    CountChange();
    if (F.Key != nullptr && F.Key->Org != nullptr) F.Key->Org->Changed = true;
  }
  static void Touch(const vrk_CUtilSnkChunk *C) {
    CountChange();
    if (C->Org != nullptr) C->Org->Changed = true;
  }
  // C's address leaves the tree: whoever got it may hold it.
  static void Escape(const vrk_CUtilSnkChunk *C) {
    if (C->InArena && !C->Escaped) {
      const_cast<vrk_CUtilSnkChunk *>(C)->Escaped = 1;
      C->Org->Escaped.push_back(C);
    }
  }

  // Raw values. A value is set over whatever was there: the caller has
  // destroyed or never filled it.
  static unsigned char Tag(const vrk_CUtilSnkVal &V) { return V.Raw[11]; }
  // A value is stored as two whole words: the readers fill values one after
  // another, and a value assembled from narrower stores would be read back
  // slowly. Lo holds bytes 0-7 (the payload), Hi bytes 8-11 with the tag in
  // byte 11. Values are only 4-aligned: every access goes through memcpy.
  static_assert(std::endian::native == std::endian::little, "values are laid out for little-endian words");
  static void SetWords(vrk_CUtilSnkVal &V, std::uint64_t Lo, std::uint32_t Hi) {
    std::memcpy(V.Raw, &Lo, 8);
    std::memcpy(V.Raw + 8, &Hi, 4);
  }
  static std::uint32_t TagWord(unsigned Tag) { return static_cast<std::uint32_t>(Tag) << 24; }
  static std::uint32_t HiWord(const vrk_CUtilSnkVal &V) {
    std::uint32_t Hi;
    std::memcpy(&Hi, V.Raw + 8, 4);
    return Hi;
  }
  static const char *LongPtr(const vrk_CUtilSnkVal &V) {
    const char *P;
    std::memcpy(&P, V.Raw, sizeof P);
    return P;
  }
  static void SetInt(vrk_CUtilSnkVal &V, std::int64_t I) {
    SetWords(V, static_cast<std::uint64_t>(I), TagWord(vrk_UtilSnkValInt));
  }
  static void SetReal(vrk_CUtilSnkVal &V, double R) {
    std::uint64_t Bits;
    std::memcpy(&Bits, &R, sizeof R);
    SetWords(V, Bits, TagWord(vrk_UtilSnkValReal));
  }
  // Takes over one reference the caller holds.
  static void SetChunkRef(vrk_CUtilSnkVal &V, vrk_CUtilSnkChunk *C) {
    SetWords(V, reinterpret_cast<std::uintptr_t>(C), TagWord(vrk_UtilSnkValChunk));
  }
  static void SetShortStr(vrk_CUtilSnkVal &V, const char *S, std::size_t Len) {
    if (Len != 0) std::memcpy(V.Raw, S, Len);
    V.Raw[11] = static_cast<unsigned char>(vrk_UtilSnkValStr | (Len << 4));
  }
  // As SetShortStr, for a string with at least 12 readable bytes at S.
  static void SetShortStrFrom12(vrk_CUtilSnkVal &V, const char *S, std::size_t Len) {
    std::uint64_t Lo;
    std::uint32_t Hi;
    std::memcpy(&Lo, S, 8);
    std::memcpy(&Hi, S + 8, 4);
    if (Len < 8) {
      Lo &= (std::uint64_t(1) << (8 * Len)) - 1;
      Hi = 0;
    } else {
      Hi &= (std::uint32_t(1) << (8 * (Len - 8))) - 1;
    }
    SetWords(V, Lo, Hi | TagWord(static_cast<unsigned>(vrk_UtilSnkValStr | (Len << 4))));
  }
  // Whether a long string of Len bytes keeps its length in the 8 bytes
  // before its first byte (else in the value).
  static bool IsBigStr(std::size_t Len) { return Len > BigMin - 1; }
  // Room for a long string of Len bytes at the answer, with its length
  // before it when it is big; From is what the room is taken from.
  static char *PlaceLong(char *From, std::size_t Len) {
    if (!IsBigStr(Len)) return From;
    std::uint64_t L = Len;
    std::memcpy(From, &L, 8);
    return From + 8;
  }
  static std::size_t LongRoom(std::size_t Len) { return IsBigStr(Len) ? Len + 8 : Len; }
  // P is the string's first byte; a big one has its length before it.
  static void SetLongStr(vrk_CUtilSnkVal &V, const char *P, std::size_t Len, bool Owned) {
    unsigned T = unsigned(vrk_UtilSnkValStr) | unsigned(TagLong) | (Owned ? unsigned(TagOwned) : 0u);
    if (IsBigStr(Len)) {
      SetWords(V, reinterpret_cast<std::uintptr_t>(P), TagWord(T | TagBig));
      return;
    }
    SetWords(V, reinterpret_cast<std::uintptr_t>(P), static_cast<std::uint32_t>(Len) | TagWord(T));
  }
  // A string on the heap (or inline when short).
  static void SetStrHeap(vrk_CUtilSnkVal &V, std::string_view S);
  // A string in Org's arena (or inline when short). Readable12: at least 12
  // bytes can be read at S. Kept: S stands in memory that lives as long as
  // Org (the text the read keeps), so a long string that is not big points
  // there instead of being copied.
  static void SetStrIn(vrk_CUtilSnkVal &V, vrk_CUtilSnkOrigin *Org, const char *S, std::size_t Len,
                       bool Readable12 = false, bool Kept = false) {
    if (Len <= ShortMax) {
      if (Readable12)
        SetShortStrFrom12(V, S, Len);
      else
        SetShortStr(V, S, Len);
      return;
    }
    if (Kept && !IsBigStr(Len)) {
      SetLongStr(V, S, Len, false);
      return;
    }
    char *P = PlaceLong(Org->AllocBytes(LongRoom(Len)), Len);
    std::memcpy(P, S, Len);
    SetLongStr(V, P, Len, false);
  }

  static std::int64_t GetInt(const vrk_CUtilSnkVal &V) {
    std::int64_t I;
    std::memcpy(&I, V.Raw, sizeof I);
    return I;
  }
  static double GetReal(const vrk_CUtilSnkVal &V) {
    double R;
    std::memcpy(&R, V.Raw, sizeof R);
    return R;
  }
  static vrk_CUtilSnkChunk *GetChunk(const vrk_CUtilSnkVal &V) {
    vrk_CUtilSnkChunk *C;
    std::memcpy(&C, V.Raw, sizeof C);
    return C;
  }
  static std::string_view GetStr(const vrk_CUtilSnkVal &V) {
    std::uint32_t Hi = HiWord(V);
    unsigned char T = static_cast<unsigned char>(Hi >> 24);
    if ((T & TagLong) == 0) return std::string_view(reinterpret_cast<const char *>(V.Raw), T >> 4);
    const char *P = LongPtr(V);
    if ((T & TagBig) == 0) return std::string_view(P, Hi & 0xFFFFFFu);
    std::uint64_t Len;
    std::memcpy(&Len, P - 8, 8);
    return std::string_view(P, static_cast<std::size_t>(Len));
  }
  // Whether two string values hold the same bytes; those that stand at the
  // same place of one text need no look at the bytes.
  static bool IsStrEqual(const vrk_CUtilSnkVal &A, const vrk_CUtilSnkVal &B) {
    std::string_view X = GetStr(A), Y = GetStr(B);
    return X.size() == Y.size() && (X.data() == Y.data() || X == Y);
  }
  // Releases what the value owns: a heap string, a chunk reference.
  static void Destroy(vrk_CUtilSnkVal &V) {
    unsigned char T = V.Raw[11];
    if ((T & 7) == vrk_UtilSnkValChunk) {
      vrk_CUtilPtrBase::RefReleaseOf(GetChunk(V));
    } else if ((T & 7) == vrk_UtilSnkValStr && (T & (TagLong | TagOwned)) == (TagLong | TagOwned)) {
      const char *P = LongPtr(V);
      std::free(const_cast<char *>((T & TagBig) != 0 ? P - 8 : P));
    }
  }
  // Another value with the same content, owning its own resources (heap
  // string, added chunk reference).
  static void CopyInto(vrk_CUtilSnkVal &Dst, const vrk_CUtilSnkVal &Src) {
    unsigned char T = Src.Raw[11];
    if ((T & 7) == vrk_UtilSnkValStr && (T & TagLong) != 0) {
      SetStrHeap(Dst, GetStr(Src));
      return;
    }
    Dst = Src;
    if ((T & 7) == vrk_UtilSnkValChunk) {
      Escape(GetChunk(Src));
      vrk_CUtilPtrBase::RefAddOf(GetChunk(Src));
    }
  }

  // Heap arrays of values and of fields keep their capacity just before
  // their first element; arena arrays hold exactly as many as they have.
  static constexpr std::size_t ValHead = alignof(vrk_CUtilSnkVal);
  static constexpr std::size_t FieldHead = alignof(vrk_CUtilSnkField);
  static_assert(ValHead >= sizeof(std::uint32_t) && FieldHead >= sizeof(std::uint32_t));
  // Room for Cap values (at least one), or throws std::bad_alloc.
  static vrk_CUtilSnkVal *NewValArr(std::uint32_t Cap);
  static void FreeValArr(vrk_CUtilSnkVal *Arr) { std::free(reinterpret_cast<char *>(Arr) - ValHead); }
  static vrk_CUtilSnkField *NewFieldArr(std::uint32_t Cap);
  static void FreeFieldArr(vrk_CUtilSnkField *Arr) { std::free(reinterpret_cast<char *>(Arr) - FieldHead); }
  static std::uint32_t HeapCap(const void *Arr, std::size_t Head) {
    std::uint32_t Cap;
    std::memcpy(&Cap, static_cast<const char *>(Arr) - Head, sizeof Cap);
    return Cap;
  }
  // The values a field holds without a new array.
  static std::uint32_t ValCap(const vrk_CUtilSnkField &F) {
    if (!F.Many) return 1;
    return F.ArrOwned ? HeapCap(F.Vec.Arr(), ValHead) : F.Vec.Cnt;
  }
  static std::uint32_t FieldCap(const vrk_CUtilSnkChunk *C) {
    return C->FieldsOwned ? HeapCap(C->Fields, FieldHead) : C->FieldCnt;
  }

  // Fields and chunks from the readers.
  static vrk_CUtilSnkChunk *ChunkCreateIn(vrk_CUtilSnkOrigin *Org, std::uint32_t Line, std::uint32_t Col) {
    auto *C = ::new (Org->AllocObj(sizeof(vrk_CUtilSnkChunk))) vrk_CUtilSnkChunk();
    C->InArena = 1;
    C->Org = Org;
    OrgAdd(Org);
    C->Line = Line;
    C->Col = Col;
    return C;
  }
  // A chunk on the heap (through the hooks) with Org's place.
  static vrk_CUtilSnkChunk *ChunkCreatePlaced(vrk_CUtilSnkOrigin *Org, std::uint32_t Line, std::uint32_t Col,
                                              std::uint32_t EndLine, std::uint32_t EndCol);
  static void ChunkSetEnd(vrk_CUtilSnkChunk *C, std::uint32_t EndLine, std::uint32_t EndCol) {
    C->EndLine = EndLine;
    C->EndCol = EndCol;
  }
  static vrk_CUtilSnkOrigin *ChunkOrg(const vrk_CUtilSnkChunk *C) { return C->Org; }
  static bool ChunkInArena(const vrk_CUtilSnkChunk *C) { return C->InArena != 0; }
  // Gives C a place in a file of Org. A chunk of another read's arena keeps
  // its origin and its places: they name that read's file.
  static void ChunkSetPlace(vrk_CUtilSnkChunk *C, vrk_CUtilSnkOrigin *Org, std::uint32_t Line, std::uint32_t Col,
                            std::uint32_t EndLine, std::uint32_t EndCol) {
    if (C->Org != Org) {
      if (C->InArena) return;
      OrgAdd(Org);
      OrgRelease(std::exchange(C->Org, Org));
    }
    C->Line = Line;
    C->Col = Col;
    C->EndLine = EndLine;
    C->EndCol = EndCol;
  }
  // Gives F its value array and long strings on the heap, where they stand
  // in an arena or a kept text.
  static void FieldOwnVals(vrk_CUtilSnkField &F);
  // Gives F a place in a file of Org; a key of another origin (or none) is
  // replaced by one of Org with the same name. The values of a field of
  // another read may stand in that read's arena or text, which the old key
  // held for a field moved out of its chunk: they take their own copies.
  static void FieldSetPlace(vrk_CUtilSnkField &F, vrk_CUtilSnkOrigin *Org, std::uint32_t Line, std::uint32_t Col) {
    if (F.Key == nullptr || F.Key->Org != Org) {
      Touch(F);
      if (F.Key != nullptr && F.Key->Org != nullptr) FieldOwnVals(F);
      vrk_CUtilSnkKey *NewKey = KeyCreate(F.GetNameView(), Org);
      KeyAdd(NewKey);
      KeyRelease(std::exchange(F.Key, NewKey));
    }
    F.Line = Line < (1u << 29) ? Line : (1u << 29) - 1;
    F.Col = Col;
  }
  // Gives C an arena array of Cnt fields, each without name or values; the
  // caller fills them with FieldInit.
  static vrk_CUtilSnkField *ChunkSetFieldsIn(vrk_CUtilSnkChunk *C, vrk_CUtilSnkOrigin *Org, std::uint32_t Cnt) {
    if (Cnt == 0) return nullptr;
    auto *F = static_cast<vrk_CUtilSnkField *>(Org->AllocObj(sizeof(vrk_CUtilSnkField) * Cnt));
    for (std::uint32_t I = 0; I < Cnt; ++I) {
      ::new (F + I) vrk_CUtilSnkField();
      F[I].InChunk = 1;
    }
    C->Fields = F;
    C->FieldCnt = Cnt;
    C->FieldsOwned = 0;
    return F;
  }
  // Names and places a field that has no key yet.
  static void FieldInit(vrk_CUtilSnkField &F, vrk_CUtilSnkKey *Key, std::uint32_t Line, std::uint32_t Col) {
    KeyAdd(Key);
    F.Key = Key;
    F.Line = Line < (1u << 29) ? Line : (1u << 29) - 1;
    F.Col = Col;
  }
  // Gives a field without values Cnt values: Cnt 1 is inline, more go to an
  // arena array of Org. The slots are to be filled by the caller.
  static vrk_CUtilSnkVal *FieldSetValsIn(vrk_CUtilSnkField &F, vrk_CUtilSnkOrigin *Org, std::uint32_t Cnt) {
    if (Cnt == 1) {
      F.Many = 0;
      SetInt(F.One, 0);
      return &F.One;
    }
    F.Many = 1;
    F.ArrOwned = 0;
    F.Vec.Cnt = 0;
    F.Vec.SetArr(Cnt != 0 ? Org->AllocVals(Cnt) : nullptr);
    return F.Vec.Arr();
  }
  // After FieldSetValsIn for more than one value: how many slots are filled,
  // so a tree abandoned half-read is destroyed cleanly.
  static void FieldSetFilled(vrk_CUtilSnkField &F, std::uint32_t Cnt) {
    if (F.Many) F.Vec.Cnt = Cnt;
  }
  // Gives a field without values the values a reader gathered: Cnt 1 in
  // One, more in Arr (arena memory of the field's origin).
  static void FieldAdoptVals(vrk_CUtilSnkField &F, std::uint32_t Cnt, const vrk_CUtilSnkVal &One,
                             vrk_CUtilSnkVal *Arr) {
    if (Cnt == 1) {
      F.Many = 0;
      F.One = One;
      return;
    }
    F.Many = 1;
    F.ArrOwned = 0;
    F.Vec.SetArr(Arr);
    F.Vec.Cnt = Cnt;
  }
  static const vrk_CUtilSnkKey *FieldKey(const vrk_CUtilSnkField &F) { return F.Key; }
  static const vrk_CUtilSnkVal *FieldVals(const vrk_CUtilSnkField &F) { return F.ValsPtr(); }
  // An empty field for the copy functions: Src's key and place, no values.
  static void FieldInitLike(vrk_CUtilSnkField &Dst, const vrk_CUtilSnkField &Src) {
    KeyAdd(Src.Key);
    KeyRelease(Dst.Key);
    Dst.Key = Src.Key;
    Dst.Line = Src.Line;
    Dst.Col = Src.Col;
  }
  // Appends a value slot to a field (heap array); the caller fills it.
  static vrk_CUtilSnkVal *FieldAppendSlot(vrk_CUtilSnkField &F) { return F.OpenSlot(F.GetValCnt(), "Append"); }
  // Appends an empty field to C on the heap (for copies) and answers it.
  static vrk_CUtilSnkField *ChunkAppendField(vrk_CUtilSnkChunk *C) {
    return ::new (C->OpenFieldSlot(C->GetFieldCnt(), "Append")) vrk_CUtilSnkField();
  }
  static void ChunkReserveFields(vrk_CUtilSnkChunk *C, std::uint32_t Cnt);
  static void FieldReserveVals(vrk_CUtilSnkField &F, std::uint32_t Cnt);
};

// Reports one error through Handler (when not null): Ctx first, then the
// infos for "[1]", "[2]"...
inline void vrk_UtilSnkReportError(vrk_CUtilMsgHandler *Handler, const char *Code, const char *Text,
                                   const vrk_CUtilStr &Ctx, std::initializer_list<vrk_CUtilStr> Infos = {}) {
  vrk_UtilMsgReport(Handler, vrk_CUtilMsg::KindError, Code, Text, Ctx, Infos);
}

// "path:line:col".
inline vrk_CUtilStr vrk_UtilSnkPlaceInfo(const std::string &Path, std::uint64_t Line, std::uint64_t Col) {
  return vrk_CUtilStr(Path + ":" + std::to_string(Line) + ":" + std::to_string(Col));
}

// What a text read keeps of its bytes for a save that keeps their layout:
// by default a copy; Block, when the bytes are its own, without a copy;
// nothing when Layout is false.
struct vrk_CUtilSnkKeep {
  bool Layout = true;
  vrk_CUtilBytes *Block = nullptr;
};

// Runs one read of a form's Reader (constructed with the handler, the read's
// origin and the bytes; Run gives the root with one reference, or null) and
// hands the root over: the frame both forms share.
template <class Reader, class... Extra>
bool vrk_UtilSnkReadKept(const vrk_CUtilSnkKeep &Keep, vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Path,
                         const char *Data, std::size_t Size, vrk_CUtilPtr<vrk_CUtilSnkChunk> &Root, Extra... More) {
  Root = nullptr;
  if (Data == nullptr) Size = 0;
  auto *Org = new vrk_CUtilSnkOrigin;
  Org->Path = Path.Std();
  Org->KeepLayout = Keep.Layout;
  Org->Text = Keep.Block;
  // A first block near the size the tree will take saves many small ones.
  Org->NextBlock = Size * 3 < 4096 ? 4096 : (Size * 3 > (std::size_t(1) << 20) ? std::size_t(1) << 20 : Size * 3);
  vrk_CUtilSnkInner::OrgAdd(Org);
  vrk_CUtilSnkChunk *Got = nullptr;
  {
    Reader R(Handler, Org, Data != nullptr ? Data : "", Size, More...);
    Got = R.Run();
  }
  vrk_CUtilSnkInner::OrgRelease(Org);
  if (Got == nullptr) return false;
  vrk_CUtilSnkInner::OrgReadDone(Org, Got);
  Root = Got;
  vrk_CUtilPtrBase::RefReleaseOf(Got);
  return true;
}

// The read with the default keeping (a copy of a text's bytes).
template <class Reader, class... Extra>
bool vrk_UtilSnkReadWith(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Path, const char *Data, std::size_t Size,
                         vrk_CUtilPtr<vrk_CUtilSnkChunk> &Root, Extra... More) {
  return vrk_UtilSnkReadKept<Reader>(vrk_CUtilSnkKeep(), Handler, Path, Data, Size, Root, More...);
}

// Byte offsets of what a text read met, for a save that keeps the layout.
// A value: [Start, End); a chunk with a body (not "{}") also has BodyStart,
// just after the line of its "{", and CloseLineStart, where the line of its
// "}" starts (0 for the others).
struct vrk_CUtilSnkTextRecVal {
  std::size_t Start, End, BodyStart, CloseLineStart;
};
// A field: its line starts at LineStart (the indentation), the name is
// [NameStart, NameEnd), the blanks after the last value start at TrailStart,
// and End is just after its last line's line end (or the end of the text).
// Its values are Vals[FirstVal, FirstVal + ValCnt).
struct vrk_CUtilSnkTextRecField {
  std::uint32_t Line, Col;
  std::size_t LineStart, NameStart, NameEnd, TrailStart, End;
  std::uint32_t FirstVal, ValCnt;
};
struct vrk_CUtilSnkTextRec {
  std::vector<vrk_CUtilSnkTextRecField> Fields;
  std::vector<vrk_CUtilSnkTextRecVal> Vals;
  // The values of the field lines still open while reading.
  std::vector<vrk_CUtilSnkTextRecVal> Open;
  // Each chunk's fields, in order: Fields[ChunkFields[ChunkStart[chunk] + i]]
  // is its field i.
  std::vector<std::uint32_t> ChunkFields;
  std::unordered_map<const vrk_CUtilSnkChunk *, std::uint32_t> ChunkStart;
  // The fields done while their chunk is still open.
  std::vector<std::uint32_t> Done;
};

// vrk_UtilSnkTextRead, keeping of the bytes what Keep says.
[[nodiscard]] bool vrk_UtilSnkTextReadKept(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Path, const char *Data,
                                           std::size_t Size, const vrk_CUtilSnkKeep &Keep,
                                           vrk_CUtilPtr<vrk_CUtilSnkChunk> &Root);

// Reads Data as the text form (no handler, no path, the text not kept) and
// records where every field and value stands. Long strings written without
// escapes point into Data, which must outlive the tree.
[[nodiscard]] bool vrk_UtilSnkTextReadRecorded(const char *Data, std::size_t Size,
                                               vrk_CUtilPtr<vrk_CUtilSnkChunk> &Root, vrk_CUtilSnkTextRec &Rec);

// How newly written text is laid out: line ends, the text between a name and
// its first value, and the indentation at depth 0, 1, and each level deeper.
struct vrk_CUtilSnkTextStyle {
  std::string_view Eol = "\n";
  std::string_view Assign = " = ";
  std::string_view Base0 = "";
  std::string_view Base1 = "  ";
  std::string_view Unit = "  ";
};

// Appends the fields [From, To) of Chunk at depth 0 of Style, each ending in
// Style.Eol. Deepest learns how deep chunks nest below them (0: none).
void vrk_UtilSnkTextWriteFields(const vrk_CUtilSnkChunk *Chunk, int From, int To, const vrk_CUtilSnkTextStyle &Style,
                                std::string &Out, int *Deepest = nullptr);
// Appends one chunk value: "{}", or "{", its fields at depth 1 and "}" at
// depth 0 of Style.
void vrk_UtilSnkTextWriteChunkVal(const vrk_CUtilSnkChunk *Chunk, const vrk_CUtilSnkTextStyle &Style, std::string &Out);
// Appends a string, integer or real value as the writer spells it.
void vrk_UtilSnkTextWriteScalar(const vrk_CUtilSnkVal &V, std::string &Out);
// Appends a field name, bare or quoted.
void vrk_UtilSnkTextWriteName(std::string_view Name, std::string &Out);
