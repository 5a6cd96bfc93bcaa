/*
 * Holds chunk trees in memory and lets callers edit them, whether their nodes came from a reader's
 * arena or from the heap. A field keeps a lone value inside itself and several in an array, and
 * flags tell whether an array is the node's own or borrowed from the arena. Editing marks the
 * origin as changed through Touch. When the last reference to a root goes, an unchanged tree that
 * nothing outside refers to is dropped with its arena in one step; otherwise its nodes are
 * destroyed one by one. Chunks that reach zero references pass through a per-thread list, so deep
 * trees are released without recursion.
 */
#include "util/snk/util_snkchunk.h"

#include <sys/mman.h>

#include <charconv>
#include <climits>
#include <stdexcept>
#include <typeinfo>
#include <utility>

#include "util/cont/util_array.h"
#include "util/snk/util_snkinner.h"

// The memory a loaded tree takes rests on these sizes.
static_assert(sizeof(vrk_CUtilSnkVal) == 12 && alignof(vrk_CUtilSnkVal) == 4);
static_assert(sizeof(vrk_CUtilSnkField) == 40);
static_assert(sizeof(vrk_CUtilSnkChunk) == 48);

namespace {
constexpr const char *SourceName = "util/snk/util_snkchunk";

void *MallocOrThrow(std::size_t Size) {
  // malloc may answer null for a size of 0, which would look like a lack of memory; one byte
  // avoids that.
  void *P = std::malloc(Size != 0 ? Size : 1);
  if (P == nullptr) throw std::bad_alloc();
  return P;
}

// Gives "path:line:column", or an empty string without an origin. A 32-bit number has at most ten
// digits, so Buf has room for either number and the results of to_chars need no check.
vrk_CUtilStr PlaceText(const vrk_CUtilSnkOrigin *Org, std::uint32_t Line, std::uint32_t Col) {
  if (Org == nullptr) return vrk_CUtilStr();
  std::string S;
  S.reserve(Org->Path.size() + 24);
  S += Org->Path;
  char Buf[16];
  S += ':';
  S.append(Buf, std::to_chars(Buf, Buf + sizeof Buf, Line).ptr);
  S += ':';
  S.append(Buf, std::to_chars(Buf, Buf + sizeof Buf, Col).ptr);
  return vrk_CUtilStr(std::move(S));
}

// Chunks whose count went down to zero wait here while an outer release
// destroys its chunk, so nested chunks go one after another instead of
// recursively. Trivially destructible: chunks may still be released by
// static destructors after the thread's own objects are gone.
struct DoomedChunks {
  // The first 64 entries live in the object itself, so releasing a small tree needs no allocation.
  static constexpr std::size_t SmallCnt = 64;
  vrk_CUtilSnkChunk *Small[SmallCnt];
  vrk_CUtilSnkChunk **Big;
  std::size_t Cnt, BigCap;
  bool Draining;

  void Push(vrk_CUtilSnkChunk *C) {
    if (Cnt < SmallCnt) {
      Small[Cnt++] = C;
      return;
    }
    // Entries past the first 64 are in Big: the 65th has index 0 there. Big starts as null, for
    // which realloc acts like malloc.
    std::size_t Idx = Cnt - SmallCnt;
    if (Idx == BigCap) {
      std::size_t NewCap = BigCap == 0 ? 256 : BigCap * 2;
      auto *NewBig = static_cast<vrk_CUtilSnkChunk **>(std::realloc(Big, NewCap * sizeof(vrk_CUtilSnkChunk *)));
      // Nothing sensible is left to do when a destructor cannot go on.
      if (NewBig == nullptr) std::abort();
      Big = NewBig;
      BigCap = NewCap;
    }
    Big[Idx] = C;
    ++Cnt;
  }
  vrk_CUtilSnkChunk *Pop() {
    --Cnt;
    return Cnt < SmallCnt ? Small[Cnt] : Big[Cnt - SmallCnt];
  }
};
// Being thread_local, it starts out zeroed. Push and the release loop rely on that: Cnt is 0, Big
// is null and Draining is false without a constructor.
thread_local DoomedChunks TheDoomed;
}  // namespace

void vrk_UtilSnkAskHugePages(void *P, std::size_t Size) {
  // A big tree is written once, all of it, right after it is allocated:
  // large pages save the system most of the faults of fresh memory.
  constexpr std::uintptr_t Huge = std::uintptr_t(2) << 20;
  // Advice is given for whole 2 MiB pages, so the start is rounded up and the end down. For 4 MiB
  // at address 3 MiB that leaves 4 to 6 MiB; a range that holds no whole page leaves nothing.
  std::uintptr_t B = (reinterpret_cast<std::uintptr_t>(P) + Huge - 1) & ~(Huge - 1);
  std::uintptr_t E = (reinterpret_cast<std::uintptr_t>(P) + Size) & ~(Huge - 1);
  // Only advice: memory that cannot have them stays as it is.
  if (E > B) static_cast<void>(::madvise(reinterpret_cast<void *>(B), E - B, MADV_HUGEPAGE));
}

void *vrk_CUtilSnkOrigin::Grow(std::size_t Size, bool Obj) {
  // Blocks double up to 8 MiB; a large request gets a block of its own, so
  // the tail left behind stays small.
  constexpr std::size_t MaxBlock = std::size_t(8) << 20;
  if (NextBlock == 0) NextBlock = 4096;
  // Both ends of a block stay aligned: value arrays are taken from the top.
  NextBlock = (NextBlock + 15) & ~static_cast<std::size_t>(15);
  // While the next block would be 4096 bytes, a request above 1024 is served here. Low and High
  // stay as they are, so the current block goes on being filled by later small requests.
  if (Size > NextBlock / 4) {
    void *P = MallocOrThrow(Size);
    Blocks.push_back(P);
    vrk_UtilSnkAskHugePages(P, Size);
    return P;
  }
  char *B = static_cast<char *>(MallocOrThrow(NextBlock));
  vrk_UtilSnkAskHugePages(B, NextBlock);
  Blocks.push_back(B);
  Low = B;
  High = B + NextBlock;
  if (NextBlock < MaxBlock) NextBlock *= 2;
  // The fresh block is at least four times Size, so this second attempt finds room.
  return Obj ? AllocObj(Size) : AllocBytes(Size);
}

// Header and text share one allocation, without a terminating zero. The key starts with no
// references: the caller counts the first with KeyAdd, as the field constructor and SetName do.
vrk_CUtilSnkKey *vrk_CUtilSnkInner::KeyCreate(std::string_view Name, vrk_CUtilSnkOrigin *Org) {
  if (Name.size() > UINT32_MAX) throw std::length_error("field name too long");
  auto *K = static_cast<vrk_CUtilSnkKey *>(MallocOrThrow(sizeof(vrk_CUtilSnkKey) + Name.size()));
  K->RefCnt = 0;
  K->Len = static_cast<std::uint32_t>(Name.size());
  K->Org = Org;
  K->InArena = false;
  K->Form = 0;
  K->ReadUses = 0;
  K->Next = nullptr;
  if (!Name.empty()) std::memcpy(K->Text(), Name.data(), Name.size());
  return K;
}

// Texts up to ShortMax go into the value itself and need no memory of their own. Nothing here
// frees what V held, so a caller that overwrites a value keeps a copy of it and destroys that
// afterwards, as SetStrAt does.
void vrk_CUtilSnkInner::SetStrHeap(vrk_CUtilSnkVal &V, std::string_view S) {
  if (S.size() <= ShortMax) {
    SetShortStr(V, S.data(), S.size());
    return;
  }
  if (S.size() > UINT32_MAX) throw std::length_error("string value too long");
  char *P = PlaceLong(static_cast<char *>(MallocOrThrow(LongRoom(S.size()))), S.size());
  std::memcpy(P, S.data(), S.size());
  SetLongStr(V, P, S.size(), true);
}

// The capacity is stored in the ValHead bytes before the first element, and the pointer returned
// is past them, so the array has to go back through FreeValArr and not to free directly. The slots
// are raw memory until a value is written.
vrk_CUtilSnkVal *vrk_CUtilSnkInner::NewValArr(std::uint32_t Cap) {
  char *B = static_cast<char *>(MallocOrThrow(ValHead + sizeof(vrk_CUtilSnkVal) * std::size_t(Cap ? Cap : 1)));
  std::memcpy(B, &Cap, sizeof Cap);
  return reinterpret_cast<vrk_CUtilSnkVal *>(B + ValHead);
}

// Laid out like a value array, with the capacity in front. The elements are not constructed:
// fields are put in with placement new and must be destroyed one by one before the array is freed.
vrk_CUtilSnkField *vrk_CUtilSnkInner::NewFieldArr(std::uint32_t Cap) {
  char *B = static_cast<char *>(MallocOrThrow(FieldHead + sizeof(vrk_CUtilSnkField) * std::size_t(Cap ? Cap : 1)));
  std::memcpy(B, &Cap, sizeof Cap);
  return reinterpret_cast<vrk_CUtilSnkField *>(B + FieldHead);
}

// Makes a heap chunk that remembers a place in Org. The reference taken on Org here is given back
// in the chunk's destructor, since such a chunk is not in the arena.
vrk_CUtilSnkChunk *vrk_CUtilSnkInner::ChunkCreatePlaced(vrk_CUtilSnkOrigin *Org, std::uint32_t Line, std::uint32_t Col,
                                                        std::uint32_t EndLine, std::uint32_t EndCol) {
  auto *C = new (SourceName, __LINE__) vrk_CUtilSnkChunk();
  C->Org = Org;
  OrgAdd(Org);
  C->Line = Line;
  C->Col = Col;
  C->EndLine = EndLine;
  C->EndCol = EndCol;
  return C;
}

bool vrk_CUtilSnkInner::OrgOnlyTree(const vrk_CUtilSnkOrigin *Org) {
  // Unchanged since the read, every node holds only arena memory, keys of
  // this read and chunks of this tree, each referenced once from inside.
  // References from outside show as more on the origin (copies, placed
  // chunks, heap keys), more on a key (fields using it elsewhere) or more on
  // a chunk whose address was handed out.
  if (Org->Changed || Org->Root == nullptr || Org->RefCnt != Org->TreeRefs) return false;
  for (const vrk_CUtilSnkKey *K = Org->Keys; K != nullptr; K = K->Next)
    if (K->RefCnt != K->ReadUses) return false;
  // The root is left out because this is asked when its count has already gone down to zero. Other
  // chunks are expected to have the one reference of the value that holds them.
  for (const vrk_CUtilSnkChunk *C : Org->Escaped)
    if (C != Org->Root && C->RefGetCnt() != 1) return false;
  return true;
}

// Works on an empty chunk that has less room than asked for, so there are no fields to move. The
// new array is allocated before the old one is freed; if that throws, the chunk keeps its old
// array.
void vrk_CUtilSnkInner::ChunkReserveFields(vrk_CUtilSnkChunk *C, std::uint32_t Cnt) {
  if (C->FieldCnt != 0 || Cnt <= FieldCap(C) || Cnt >= MaxFields) return;
  Touch(C);
  vrk_CUtilSnkField *Arr = NewFieldArr(Cnt);
  if (C->FieldsOwned) FreeFieldArr(C->Fields);
  C->Fields = Arr;
  C->FieldsOwned = 1;
}

// One value needs no array, since it fits in the field. The empty array left here is marked as
// owned, which is how OpenSlot knows to fill it instead of the inline slot.
void vrk_CUtilSnkInner::FieldReserveVals(vrk_CUtilSnkField &F, std::uint32_t Cnt) {
  if (F.GetValCnt() != 0 || Cnt <= 1 || Cnt > INT_MAX) return;
  Touch(F);
  vrk_CUtilSnkVal *Arr = NewValArr(Cnt);
  if (F.Many && F.ArrOwned) FreeValArr(F.Vec.Arr());
  F.Many = 1;
  F.Vec.SetArr(Arr);
  F.Vec.Cnt = 0;
  F.ArrOwned = 1;
}

// Makes the field's value array and its texts independent of arena memory. Chunk values go on
// referring to the same chunks.
void vrk_CUtilSnkInner::FieldOwnVals(vrk_CUtilSnkField &F) {
  const int Cnt = F.GetValCnt();
  vrk_CUtilSnkVal *Vals = F.ValsPtr();
  // Bytes are enough for this move: references and owned texts pass to the new array, and the old
  // one is left behind in the arena without being destroyed.
  if (F.Many && !F.ArrOwned && Cnt != 0) {
    vrk_CUtilSnkVal *Arr = NewValArr(static_cast<std::uint32_t>(Cnt));
    std::memcpy(static_cast<void *>(Arr), Vals, sizeof(vrk_CUtilSnkVal) * static_cast<std::size_t>(Cnt));
    F.Vec.SetArr(Arr);
    F.ArrOwned = 1;
    Vals = Arr;
  }
  // A long text without the owned tag lies in memory that the value does not free, so it is
  // copied. Short texts moved along with the value.
  for (int I = 0; I < Cnt; ++I)
    if (Vals[I].GetType() == vrk_UtilSnkValStr && (Tag(Vals[I]) & (TagLong | TagOwned)) == TagLong)
      SetStrHeap(Vals[I], GetStr(Vals[I]));
}

// ---- field

vrk_CUtilSnkField::vrk_CUtilSnkField() : Line(0), Many(1), ArrOwned(0), InChunk(0), Vec{} {}

vrk_CUtilSnkField::vrk_CUtilSnkField(std::string_view Name) : vrk_CUtilSnkField() {
  Key = vrk_CUtilSnkInner::KeyCreate(Name, nullptr);
  vrk_CUtilSnkInner::KeyAdd(Key);
}

// The copy shares the key, and through it the origin, so it reports the same place as Other.
// InChunk starts at 0: the copy stands alone until a chunk puts it into its array.
vrk_CUtilSnkField::vrk_CUtilSnkField(const vrk_CUtilSnkField &Other)
    : vrk_CUtilPtrBase(), Line(Other.Line), Many(1), ArrOwned(0), InChunk(0), Key(Other.Key), Col(Other.Col), Vec{} {
  vrk_CUtilSnkInner::KeyAdd(Key);
  CopyValsFrom(Other);
}

vrk_CUtilSnkField::vrk_CUtilSnkField(vrk_CUtilSnkField &&Other) noexcept
    : vrk_CUtilPtrBase(),
      Line(Other.Line),
      Many(Other.Many),
      ArrOwned(Other.ArrOwned),
      InChunk(0),
      Key(std::exchange(Other.Key, nullptr)),
      Col(Other.Col) {
  // Other's tree changes: its origin is marked through the key, which has
  // already left Other.
  vrk_CUtilSnkInner::Touch(*this);
  if (Many)
    Vec = Other.Vec;
  else
    One = Other.One;
  // The values now belong to the new field. Without this reset both destructors would free them;
  // with it Other is an empty field without a name.
  Other.Many = 1;
  Other.ArrOwned = 0;
  Other.Vec = ValVec{};
}

vrk_CUtilSnkField &vrk_CUtilSnkField::operator=(const vrk_CUtilSnkField &Other) {
  if (this == &Other) return *this;
  vrk_CUtilSnkInner::Touch(*this);
  // Copied before the old values go, because Other may lie in a chunk that this field holds. If
  // the copy throws, the field still has its old name and values.
  vrk_CUtilSnkField Tmp(Other);
  ClearVals();
  std::swap(Key, Tmp.Key);
  Line = Tmp.Line;
  Col = Tmp.Col;
  Many = Tmp.Many;
  ArrOwned = Tmp.ArrOwned;
  if (Many)
    Vec = Tmp.Vec;
  else
    One = Tmp.One;
  // Its values have been taken over, so Tmp must not free them. It does release the old key, which
  // the swap gave it.
  Tmp.Many = 1;
  Tmp.ArrOwned = 0;
  Tmp.Vec = ValVec{};
  return *this;
}

vrk_CUtilSnkField::~vrk_CUtilSnkField() {
  ClearVals();
  vrk_CUtilSnkInner::KeyRelease(std::exchange(Key, nullptr));
}

void vrk_CUtilSnkField::RefCntGotDownToZero() {
  // A field in a chunk's array was not allocated by itself, so the chunk destroys it and a count
  // of zero means nothing there.
  if (!InChunk) delete this;
}

vrk_CUtilStr vrk_CUtilSnkField::GetName() const { return vrk_CUtilStr(GetNameView()); }

std::string_view vrk_CUtilSnkField::GetNameView() const { return Key != nullptr ? Key->View() : std::string_view(); }

// Other fields may share the key, so the name is replaced by a new key rather than changed in
// place. It gets the same origin, which keeps GetInfo and GetPath working. The old key is released
// last because Name may be a view of its text.
void vrk_CUtilSnkField::SetName(std::string_view Name) {
  vrk_CUtilSnkInner::Touch(*this);
  vrk_CUtilSnkKey *NewKey = vrk_CUtilSnkInner::KeyCreate(Name, Key != nullptr ? Key->Org : nullptr);
  vrk_CUtilSnkInner::KeyAdd(NewKey);
  vrk_CUtilSnkInner::KeyRelease(std::exchange(Key, NewKey));
}

vrk_CUtilStr vrk_CUtilSnkField::GetInfo() const { return PlaceText(Key != nullptr ? Key->Org : nullptr, Line, Col); }

vrk_CUtilStr vrk_CUtilSnkField::GetPath() const {
  return Key != nullptr && Key->Org != nullptr ? vrk_CUtilStr(Key->Org->Path) : vrk_CUtilStr();
}

// Answers null for an index out of range. The typed getters rest on this and turn it into their
// own neutral answer: no type, an empty text, 0, 0.0 or a null chunk.
const vrk_CUtilSnkVal *vrk_CUtilSnkField::ValAt(int Idx) const {
  if (Idx < 0 || Idx >= GetValCnt()) return nullptr;
  return ValsPtr() + Idx;
}

int vrk_CUtilSnkField::GetValType(int Idx) const {
  const vrk_CUtilSnkVal *V = ValAt(Idx);
  return V != nullptr ? V->GetType() : vrk_UtilSnkValNone;
}

vrk_CUtilStr vrk_CUtilSnkField::GetStrAt(int Idx) const { return vrk_CUtilStr(GetStrViewAt(Idx)); }

// The view is borrowed. A short text lies in the value itself, so the view can end when the values
// are shifted or the field moves, not just when this text is replaced.
std::string_view vrk_CUtilSnkField::GetStrViewAt(int Idx) const {
  const vrk_CUtilSnkVal *V = ValAt(Idx);
  if (V == nullptr || V->GetType() != vrk_UtilSnkValStr) return std::string_view();
  return vrk_CUtilSnkInner::GetStr(*V);
}

std::int64_t vrk_CUtilSnkField::GetIntAt(int Idx) const {
  const vrk_CUtilSnkVal *V = ValAt(Idx);
  return V != nullptr && V->GetType() == vrk_UtilSnkValInt ? vrk_CUtilSnkInner::GetInt(*V) : 0;
}

// Nothing is converted: an integer value read as a real gives 0.0, and GetIntAt gives 0 for a real
// one.
double vrk_CUtilSnkField::GetRealAt(int Idx) const {
  const vrk_CUtilSnkVal *V = ValAt(Idx);
  return V != nullptr && V->GetType() == vrk_UtilSnkValReal ? vrk_CUtilSnkInner::GetReal(*V) : 0.0;
}

vrk_CUtilSnkChunk *vrk_CUtilSnkField::GetChunkAt(int Idx) const {
  const vrk_CUtilSnkVal *V = ValAt(Idx);
  if (V == nullptr || V->GetType() != vrk_UtilSnkValChunk) return nullptr;
  vrk_CUtilSnkChunk *C = vrk_CUtilSnkInner::GetChunk(*V);
  // Records that the address has left the tree. OrgOnlyTree looks for outside references among the
  // recorded chunks, so one handed out without this would be missed.
  vrk_CUtilSnkInner::Escape(C);
  return C;
}

// Opens a gap at Idx, which may equal the count to append, and counts it in. The slot holds
// leftover bytes: the caller must write a value into it without destroying what is there.
vrk_CUtilSnkVal *vrk_CUtilSnkField::OpenSlot(int Idx, const char *Func) {
  int Cnt = GetValCnt();
  if (Idx < 0 || Idx > Cnt || Cnt == INT_MAX) throw vrk_CUtilArrayOutOfRange(typeid(vrk_CUtilSnkVal), Func, Cnt, Idx);
  vrk_CUtilSnkInner::Touch(*this);
  if (Cnt == 0 && !ArrOwned) {
    // A single value lives in the field itself.
    Many = 0;
    ArrOwned = 0;
    return &One;
  }
  // A second value moves the inline one into an array with room for four. It is copied out first,
  // and from then on Many says that Vec is in use instead of One.
  if (!Many) {
    vrk_CUtilSnkVal *Arr = vrk_CUtilSnkInner::NewValArr(4);
    Arr[0] = One;
    Vec.SetArr(Arr);
    Vec.Cnt = 1;
    Many = 1;
    ArrOwned = 1;
  } else if (std::uint32_t Cap = vrk_CUtilSnkInner::ValCap(*this); Vec.Cnt == Cap) {
    // Room grows 4, 8, 16 and so on, and sticks at UINT32_MAX where doubling would overflow.
    std::uint32_t NewCap = Cap < 4 ? 4 : (Cap > UINT32_MAX / 2 ? UINT32_MAX : Cap * 2);
    vrk_CUtilSnkVal *Arr = vrk_CUtilSnkInner::NewValArr(NewCap);
    if (Vec.Cnt != 0) std::memcpy(static_cast<void *>(Arr), Vec.Arr(), sizeof(vrk_CUtilSnkVal) * Vec.Cnt);
    if (ArrOwned) vrk_CUtilSnkInner::FreeValArr(Vec.Arr());
    Vec.SetArr(Arr);
    ArrOwned = 1;
  }
  vrk_CUtilSnkVal *Arr = Vec.Arr();
  // Values may be moved as plain bytes, so no references change. With three values and Idx 1, the
  // last two go to places 2 and 3.
  std::memmove(static_cast<void *>(Arr + Idx + 1), Arr + Idx, sizeof(vrk_CUtilSnkVal) * (Vec.Cnt - Idx));
  ++Vec.Cnt;
  return Arr + Idx;
}

// For changing a value that exists, so unlike in OpenSlot an Idx equal to the count throws. The
// origin is marked before the pointer is given out.
vrk_CUtilSnkVal *vrk_CUtilSnkField::CheckedSlot(int Idx, const char *Func) {
  int Cnt = GetValCnt();
  if (Idx < 0 || Idx >= Cnt) throw vrk_CUtilArrayOutOfRange(typeid(vrk_CUtilSnkVal), Func, Cnt, Idx);
  vrk_CUtilSnkInner::Touch(*this);
  return ValsPtr() + Idx;
}

void vrk_CUtilSnkField::InsertStrAt(int Idx, std::string_view Val) {
  // The new value is built first: Val may be a view into this very field.
  vrk_CUtilSnkVal V;
  vrk_CUtilSnkInner::SetStrHeap(V, Val);
  // OpenSlot throws for a bad index or a lack of memory, and the text built above would then have
  // no owner. On success the slot takes it over along with the bytes of V.
  try {
    *OpenSlot(Idx, "InsertStrAt") = V;
  } catch (...) {
    vrk_CUtilSnkInner::Destroy(V);
    throw;
  }
}

void vrk_CUtilSnkField::InsertIntAt(int Idx, std::int64_t Val) {
  vrk_CUtilSnkInner::SetInt(*OpenSlot(Idx, "InsertIntAt"), Val);
}

void vrk_CUtilSnkField::InsertRealAt(int Idx, double Val) {
  vrk_CUtilSnkInner::SetReal(*OpenSlot(Idx, "InsertRealAt"), Val);
}

vrk_CUtilSnkChunk *vrk_CUtilSnkField::InsertChunkAt(int Idx, const vrk_CUtilPtr<vrk_CUtilSnkChunk> &Chunk) {
  int Cnt = GetValCnt();
  // Checked here as well as in OpenSlot, so that a bad index throws before a chunk is made for it.
  if (Idx < 0 || Idx > Cnt) throw vrk_CUtilArrayOutOfRange(typeid(vrk_CUtilSnkVal), "InsertChunkAt", Cnt, Idx);
  vrk_CUtilPtr<vrk_CUtilSnkChunk> C =
      Chunk ? Chunk : vrk_CUtilPtr<vrk_CUtilSnkChunk>(new (SourceName, __LINE__) vrk_CUtilSnkChunk());
  vrk_CUtilSnkVal *Slot = OpenSlot(Idx, "InsertChunkAt");
  // Counted for the slot, and after OpenSlot has had its chance to throw. C drops its own
  // reference on return, so the pointer returned is borrowed from the field.
  vrk_CUtilPtrBase::RefAddOf(C.Get());
  vrk_CUtilSnkInner::SetChunkRef(*Slot, C.Get());
  vrk_CUtilSnkInner::Escape(C.Get());
  return C.Get();
}

void vrk_CUtilSnkField::SetStrAt(int Idx, std::string_view Val) {
  vrk_CUtilSnkVal *Slot = CheckedSlot(Idx, "SetStrAt");
  // The old value is destroyed after the new one is in place, so a Val that views its long text
  // can still be read during the copy.
  vrk_CUtilSnkVal Old = *Slot;
  vrk_CUtilSnkInner::SetStrHeap(*Slot, Val);
  vrk_CUtilSnkInner::Destroy(Old);
}

void vrk_CUtilSnkField::SetIntAt(int Idx, std::int64_t Val) {
  vrk_CUtilSnkVal *Slot = CheckedSlot(Idx, "SetIntAt");
  vrk_CUtilSnkVal Old = *Slot;
  vrk_CUtilSnkInner::SetInt(*Slot, Val);
  vrk_CUtilSnkInner::Destroy(Old);
}

void vrk_CUtilSnkField::SetRealAt(int Idx, double Val) {
  vrk_CUtilSnkVal *Slot = CheckedSlot(Idx, "SetRealAt");
  vrk_CUtilSnkVal Old = *Slot;
  vrk_CUtilSnkInner::SetReal(*Slot, Val);
  vrk_CUtilSnkInner::Destroy(Old);
}

vrk_CUtilSnkChunk *vrk_CUtilSnkField::SetChunkAt(int Idx, const vrk_CUtilPtr<vrk_CUtilSnkChunk> &Chunk) {
  vrk_CUtilSnkVal *Slot = CheckedSlot(Idx, "SetChunkAt");
  vrk_CUtilPtr<vrk_CUtilSnkChunk> C =
      Chunk ? Chunk : vrk_CUtilPtr<vrk_CUtilSnkChunk>(new (SourceName, __LINE__) vrk_CUtilSnkChunk());
  vrk_CUtilSnkVal Old = *Slot;
  // The new reference is counted before the old value goes, so setting the chunk that the slot
  // already holds does not bring its count to zero.
  vrk_CUtilPtrBase::RefAddOf(C.Get());
  vrk_CUtilSnkInner::SetChunkRef(*Slot, C.Get());
  vrk_CUtilSnkInner::Destroy(Old);
  vrk_CUtilSnkInner::Escape(C.Get());
  return C.Get();
}

void vrk_CUtilSnkField::DeleteValAt(int Idx) {
  vrk_CUtilSnkVal Old = *CheckedSlot(Idx, "DeleteValAt");
  // The inline value was the only one, so the field returns to the empty state with no array. An
  // array, by contrast, keeps its room for later values.
  if (!Many) {
    Many = 1;
    ArrOwned = 0;
    Vec = ValVec{};
  } else {
    vrk_CUtilSnkVal *Arr = Vec.Arr();
    std::memmove(static_cast<void *>(Arr + Idx), Arr + Idx + 1, sizeof(vrk_CUtilSnkVal) * (Vec.Cnt - Idx - 1));
    --Vec.Cnt;
  }
  // Last: releasing a chunk may run destructors.
  vrk_CUtilSnkInner::Destroy(Old);
}

void vrk_CUtilSnkField::DeleteAllVals() {
  vrk_CUtilSnkInner::Touch(*this);
  ClearVals();
}

// Does not mark the origin, since the destructor uses it too; DeleteAllVals does that first.
void vrk_CUtilSnkField::ClearVals() {
  if (!Many) {
    vrk_CUtilSnkVal Old = One;
    Many = 1;
    ArrOwned = 0;
    Vec = ValVec{};
    vrk_CUtilSnkInner::Destroy(Old);
    return;
  }
  // The field is made empty before its values are destroyed, so code that reaches it from a
  // destructor finds no half-freed values. A borrowed array has its values destroyed but is left
  // to the arena.
  ValVec Old = Vec;
  bool Owned = ArrOwned;
  Vec = ValVec{};
  ArrOwned = 0;
  vrk_CUtilSnkVal *Arr = Old.Arr();
  for (std::uint32_t I = 0; I < Old.Cnt; ++I) vrk_CUtilSnkInner::Destroy(Arr[I]);
  if (Owned) vrk_CUtilSnkInner::FreeValArr(Arr);
}

// Expects a field that is still empty, as in the copy constructor: what it held before is
// overwritten, not freed.
void vrk_CUtilSnkField::CopyValsFrom(const vrk_CUtilSnkField &Other) {
  int Cnt = Other.GetValCnt();
  const vrk_CUtilSnkVal *Src = Other.ValsPtr();
  if (Cnt == 1) {
    vrk_CUtilSnkInner::CopyInto(One, Src[0]);
    Many = 0;
    return;
  }
  if (Cnt == 0) return;
  vrk_CUtilSnkVal *Arr = vrk_CUtilSnkInner::NewValArr(static_cast<std::uint32_t>(Cnt));
  Vec.SetArr(Arr);
  ArrOwned = 1;
  for (int I = 0; I < Cnt; ++I) {
    vrk_CUtilSnkInner::CopyInto(Arr[I], Src[I]);
    // Raised one value at a time, so the count does not cover a slot that has not been filled yet.
    Vec.Cnt = static_cast<std::uint32_t>(I + 1);
  }
}

// ---- chunk

vrk_CUtilSnkChunk::vrk_CUtilSnkChunk() : FieldCnt(0), FieldsOwned(0), InArena(0), Escaped(0) {}

vrk_CUtilSnkChunk::~vrk_CUtilSnkChunk() {
  ClearFields();
  // An arena chunk's origin is released by whoever destroys it, after the
  // destructor: the arena holds the chunk's own memory.
  if (!InArena) vrk_CUtilSnkInner::OrgRelease(std::exchange(Org, nullptr));
}

// Destroying a chunk may bring its nested chunks to zero, which calls this again. Those calls find
// Draining set, leave their chunk in the list and return, and the outermost call works the list
// off.
void vrk_CUtilSnkChunk::RefCntGotDownToZero() {
  DoomedChunks &D = TheDoomed;
  D.Push(this);
  if (D.Draining) return;
  D.Draining = true;
  vrk_CUtilSnkInner::CountChange();
  while (D.Cnt != 0) {
    vrk_CUtilSnkChunk *C = D.Pop();
    // The arena can go at once when C is its root and nothing outside uses the tree. The node
    // destructors are then skipped, as all they would free lies in the arena.
    if (C->InArena && C->Org->Root == C && vrk_CUtilSnkInner::OrgOnlyTree(C->Org)) {
      // The whole tree goes with its arena; nothing else refers into it.
      delete C->Org;
    } else if (C->InArena) {
      // Fetched before the destructor runs, because C itself lies in the arena that the release
      // may free. With Root cleared, OrgOnlyTree answers false for this origin from then on.
      vrk_CUtilSnkOrigin *O = C->Org;
      if (O->Root == C) O->Root = nullptr;
      C->~vrk_CUtilSnkChunk();
      vrk_CUtilSnkInner::OrgRelease(O);
    } else {
      delete C;
    }
  }
  // Given back after each run, so a thread does not hold on to the room one big tree needed.
  std::free(D.Big);
  D.Big = nullptr;
  D.BigCap = 0;
  D.Draining = false;
}

vrk_CUtilSnkField *vrk_CUtilSnkChunk::GetFieldAt(int Idx) {
  return Idx >= 0 && static_cast<std::uint32_t>(Idx) < FieldCnt ? Fields + Idx : nullptr;
}

const vrk_CUtilSnkField *vrk_CUtilSnkChunk::GetFieldAt(int Idx) const {
  return Idx >= 0 && static_cast<std::uint32_t>(Idx) < FieldCnt ? Fields + Idx : nullptr;
}

// Looks at the fields in order, so the first of several with the same name wins. A negative From
// starts at 0, and one past the end finds nothing.
int vrk_CUtilSnkChunk::FindFieldIdx(std::string_view Name, int From) const {
  for (std::uint32_t I = From < 0 ? 0 : static_cast<std::uint32_t>(From); I < FieldCnt; ++I)
    if (Fields[I].IsName(Name)) return static_cast<int>(I);
  return -1;
}

// A missing name gives index -1, which GetFieldAt answers with null.
vrk_CUtilSnkField *vrk_CUtilSnkChunk::FindField(std::string_view Name) { return GetFieldAt(FindFieldIdx(Name)); }

const vrk_CUtilSnkField *vrk_CUtilSnkChunk::FindField(std::string_view Name) const {
  return GetFieldAt(FindFieldIdx(Name));
}

// Opens a raw slot at Idx and counts it in at once, so the caller must construct a field there
// without a chance to throw. Fields move when the array grows or shifts, which ends the use of
// pointers to them.
vrk_CUtilSnkField *vrk_CUtilSnkChunk::OpenFieldSlot(int Idx, const char *Func) {
  int Cnt = GetFieldCnt();
  if (Idx < 0 || Idx > Cnt || FieldCnt >= vrk_CUtilSnkInner::MaxFields)
    throw vrk_CUtilArrayOutOfRange(typeid(vrk_CUtilSnkField), Func, Cnt, Idx);
  vrk_CUtilSnkInner::Touch(this);
  if (std::uint32_t Cap = vrk_CUtilSnkInner::FieldCap(this); FieldCnt == Cap) {
    constexpr std::uint32_t Max = vrk_CUtilSnkInner::MaxFields;
    // Room doubles from 4 upward and is cut to MaxFields when doubling would reach or pass it.
    std::uint32_t NewCap = Cap < 4 ? 4 : (Cap >= Max / 2 ? Max : Cap * 2);
    vrk_CUtilSnkField *Arr = vrk_CUtilSnkInner::NewFieldArr(NewCap);
    for (std::uint32_t I = 0; I < FieldCnt; ++I) {
      ::new (Arr + I) vrk_CUtilSnkField(std::move(Fields[I]));
      // The move constructor starts with InChunk at 0, so it is set again after each move;
      // otherwise a reference count going to zero would delete a field inside the array.
      Arr[I].InChunk = 1;
      Fields[I].~vrk_CUtilSnkField();
    }
    if (FieldsOwned) vrk_CUtilSnkInner::FreeFieldArr(Fields);
    Fields = Arr;
    FieldsOwned = 1;
  }
  // Goes from the end so that each move lands in a raw slot. With three fields and Idx 1, field 2
  // moves to 3, then 1 to 2, and slot 1 is left free.
  for (std::uint32_t I = FieldCnt; I > static_cast<std::uint32_t>(Idx); --I) {
    ::new (Fields + I) vrk_CUtilSnkField(std::move(Fields[I - 1]));
    Fields[I].InChunk = 1;
    Fields[I - 1].~vrk_CUtilSnkField();
  }
  ++FieldCnt;
  return Fields + Idx;
}

vrk_CUtilSnkField *vrk_CUtilSnkChunk::InsertFieldAt(int Idx, std::string_view Name) {
  // Built before the slot is opened: Name may view a field that is about to move, and an
  // allocation that throws must not leave a counted slot unfilled. The move into the slot cannot
  // throw.
  vrk_CUtilSnkField Tmp(Name);
  vrk_CUtilSnkField *F = ::new (OpenFieldSlot(Idx, "InsertFieldAt")) vrk_CUtilSnkField(std::move(Tmp));
  F->InChunk = 1;
  return F;
}

vrk_CUtilSnkField *vrk_CUtilSnkChunk::InsertFieldCopyAt(int Idx, const vrk_CUtilSnkField &Field) {
  // Field may belong to this very chunk, where opening the slot would move it, so it is copied
  // first.
  vrk_CUtilSnkField Tmp(Field);
  vrk_CUtilSnkField *F = ::new (OpenFieldSlot(Idx, "InsertFieldCopyAt")) vrk_CUtilSnkField(std::move(Tmp));
  F->InChunk = 1;
  return F;
}

void vrk_CUtilSnkChunk::DeleteFieldAt(int Idx) {
  int Cnt = GetFieldCnt();
  if (Idx < 0 || Idx >= Cnt) throw vrk_CUtilArrayOutOfRange(typeid(vrk_CUtilSnkField), "DeleteFieldAt", Cnt, Idx);
  vrk_CUtilSnkInner::Touch(this);
  // Moved out first and destroyed last: its values may run destructors.
  vrk_CUtilSnkField Gone(std::move(Fields[Idx]));
  Fields[Idx].~vrk_CUtilSnkField();
  // Closes the gap from the front, the reverse of the order used for inserting: after deleting
  // field 0 of three, field 1 moves to 0 and 2 to 1. The last slot ends up raw and drops out of
  // the count.
  for (std::uint32_t I = static_cast<std::uint32_t>(Idx) + 1; I < FieldCnt; ++I) {
    ::new (Fields + I - 1) vrk_CUtilSnkField(std::move(Fields[I]));
    Fields[I - 1].InChunk = 1;
    Fields[I].~vrk_CUtilSnkField();
  }
  --FieldCnt;
}

void vrk_CUtilSnkChunk::DeleteAllFields() {
  vrk_CUtilSnkInner::Touch(this);
  ClearFields();
}

// The array is detached before its fields are destroyed, so code reached from their destructors
// sees an empty chunk. A borrowed array is not freed here. The destructor calls this as well, so
// marking the origin is left to DeleteAllFields.
void vrk_CUtilSnkChunk::ClearFields() {
  vrk_CUtilSnkField *Old = std::exchange(Fields, nullptr);
  std::uint32_t Cnt = FieldCnt;
  bool Owned = FieldsOwned;
  FieldCnt = 0;
  FieldsOwned = 0;
  for (std::uint32_t I = 0; I < Cnt; ++I) Old[I].~vrk_CUtilSnkField();
  if (Owned) vrk_CUtilSnkInner::FreeFieldArr(Old);
}

vrk_CUtilStr vrk_CUtilSnkChunk::GetInfo() const { return PlaceText(Org, Line, Col); }

vrk_CUtilStr vrk_CUtilSnkChunk::GetEndInfo() const { return PlaceText(Org, EndLine, EndCol); }

vrk_CUtilStr vrk_CUtilSnkChunk::GetPath() const { return Org != nullptr ? vrk_CUtilStr(Org->Path) : vrk_CUtilStr(); }
