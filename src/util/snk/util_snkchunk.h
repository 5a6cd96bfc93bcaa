// Chunks and fields: the nodes of the engine's configuration tree.
//
// A chunk holds an ordered list of fields; a field has a name and a list of
// values; a value is a string, a 64-bit integer, a real or a nested chunk.
// Chunks are shared by counted pointer and changed in place. Every chunk and
// field keeps its place in the file it was read from ("path:line:col"); the
// path is shared by all nodes of one read, never copied per node.
//
// Fields live inline in their chunk. A field pointer handed out by a chunk is
// valid until that chunk's field list changes (insert or delete of a field),
// like an iterator. A field can also live on its own as a counted object
// (`new (Source, __LINE__) vrk_CUtilSnkField(...)`); a counted pointer to a
// field inside a chunk does not keep it alive: hold the chunk instead.
//
// Index rules: reading at an index outside the values or fields answers the
// neutral result (type None, "", 0, 0.0, null); inserting, setting or
// deleting outside throws vrk_CUtilArrayOutOfRange, like the engine's arrays.
//
// A tree is used by one thread at a time (counts are not atomic).
//
// Memory of a read: the chunks, field arrays, value arrays, keys and long
// strings one read makes come from big blocks owned by one origin (its
// arena), which every node of the read names. Nodes stay ordinary counted
// chunks: each arena chunk holds a reference on its origin, so a chunk held
// from outside (by a list, the undo history, the clipboard, an editor)
// keeps the blocks alive, and nothing of the tree is ever freed under it.
// Whatever an edit adds (a grown field or value array, a string set, a new
// name) lives on the normal heap and is freed by its node, as for a tree
// made in code; a chunk moved into another tree keeps its origin with it.
//
// Releasing the read's root frees the blocks at once, without visiting the
// nodes, only when the tree is still exactly what the read made: no node of
// the read was changed (every change marks the origin), the origin has no
// holder but the tree's own nodes (as counted when the read ended), no key
// is used by a field outside the tree, and every chunk whose address was
// handed out (the origin lists those) is referenced by its parent alone.
// Otherwise the tree is released node by node, and an arena goes with the
// last of its nodes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "sys/sys_api.h"
#include "util/ptr/util_ptr.h"
#include "util/str/util_str.h"

VRK_API_BEGIN

class vrk_CUtilSnkChunk;
struct vrk_CUtilSnkOrigin;
struct vrk_CUtilSnkKey;
struct vrk_CUtilSnkInner;

enum vrk_EUtilSnkValType : int {
  vrk_UtilSnkValNone = 0,  // no value (an index outside the field)
  vrk_UtilSnkValStr = 1,
  vrk_UtilSnkValInt = 2,
  vrk_UtilSnkValReal = 3,
  vrk_UtilSnkValChunk = 4,
};

// One value of a field, 12 bytes, 4-aligned: an 8-byte payload and a word
// ending in the tag. Strings of up to 11 bytes are stored in the value
// itself; a chunk value holds one reference to its chunk.
class vrk_CUtilSnkVal {
 public:
  int GetType() const { return Raw[11] & 7; }

 private:
  friend class vrk_CUtilSnkField;
  friend struct vrk_CUtilSnkInner;
  alignas(4) unsigned char Raw[12];
};

class vrk_CUtilSnkField : public vrk_CUtilPtrBase {
 public:
  // A field without name, values or place.
  vrk_CUtilSnkField();
  // A field named Name, without values or place.
  explicit vrk_CUtilSnkField(std::string_view Name);
  // Copies name, place and values; chunk values are shared with Other, not
  // copied (vrk_CUtilSnkWork::CreateFieldCopy copies them too).
  vrk_CUtilSnkField(const vrk_CUtilSnkField &Other);
  vrk_CUtilSnkField(vrk_CUtilSnkField &&Other) noexcept;
  vrk_CUtilSnkField &operator=(const vrk_CUtilSnkField &Other);
  ~vrk_CUtilSnkField() override;

  // Destroys a field that lives on its own; a field inside a chunk stays.
  void RefCntGotDownToZero() override;

  vrk_CUtilStr GetName() const;
  std::string_view GetNameView() const;
  bool IsName(std::string_view Name) const { return GetNameView() == Name; }
  // Renames the field; its place stays.
  void SetName(std::string_view Name);

  // "path:line:col" of the field's name, or "" for a field made in code.
  // Fields read from the binary form have line 0 and the byte offset as col.
  vrk_CUtilStr GetInfo() const;
  // The path of the file it was read from, or "".
  vrk_CUtilStr GetPath() const;
  std::uint32_t GetLine() const { return Line; }
  std::uint32_t GetCol() const { return Col; }

  int GetValCnt() const { return Many ? static_cast<int>(Vec.Cnt) : 1; }
  // vrk_UtilSnkValStr .. vrk_UtilSnkValChunk, or vrk_UtilSnkValNone outside.
  int GetValType(int Idx) const;
  // The value at Idx, or the neutral result when it is of another type.
  vrk_CUtilStr GetStrAt(int Idx) const;
  // A view of the string at Idx, valid until this field changes.
  std::string_view GetStrViewAt(int Idx) const;
  std::int64_t GetIntAt(int Idx) const;
  double GetRealAt(int Idx) const;
  // Borrowed: the field holds the reference.
  vrk_CUtilSnkChunk *GetChunkAt(int Idx) const;

  // Idx may equal the count: the value is appended.
  void InsertStrAt(int Idx, std::string_view Val);
  void InsertIntAt(int Idx, std::int64_t Val);
  void InsertRealAt(int Idx, double Val);
  // Inserts Chunk, or a new empty chunk when Chunk is null; answers the
  // chunk inserted (borrowed).
  vrk_CUtilSnkChunk *InsertChunkAt(int Idx, const vrk_CUtilPtr<vrk_CUtilSnkChunk> &Chunk);
  void AppendStr(std::string_view Val) { InsertStrAt(GetValCnt(), Val); }
  void AppendInt(std::int64_t Val) { InsertIntAt(GetValCnt(), Val); }
  void AppendReal(double Val) { InsertRealAt(GetValCnt(), Val); }
  vrk_CUtilSnkChunk *AppendChunk(const vrk_CUtilPtr<vrk_CUtilSnkChunk> &Chunk) {
    return InsertChunkAt(GetValCnt(), Chunk);
  }

  // Replace the value at Idx, whatever its type was.
  void SetStrAt(int Idx, std::string_view Val);
  void SetIntAt(int Idx, std::int64_t Val);
  void SetRealAt(int Idx, double Val);
  // A null Chunk sets a new empty chunk; answers the chunk set (borrowed).
  vrk_CUtilSnkChunk *SetChunkAt(int Idx, const vrk_CUtilPtr<vrk_CUtilSnkChunk> &Chunk);

  void DeleteValAt(int Idx);
  void DeleteAllVals();

 private:
  friend class vrk_CUtilSnkChunk;
  friend struct vrk_CUtilSnkInner;

  const vrk_CUtilSnkVal *ValsPtr() const { return Many ? Vec.Arr() : &One; }
  vrk_CUtilSnkVal *ValsPtr() { return Many ? Vec.Arr() : &One; }
  const vrk_CUtilSnkVal *ValAt(int Idx) const;
  // Opens a slot at Idx (checked) and answers it; the caller fills it.
  vrk_CUtilSnkVal *OpenSlot(int Idx, const char *Func);
  vrk_CUtilSnkVal *CheckedSlot(int Idx, const char *Func);
  void ClearVals();
  void CopyValsFrom(const vrk_CUtilSnkField &Other);

  // Laid out for 40 bytes: the first word fills the counted base's last
  // word, and the values are 4-aligned. Line saturates at 2^29 - 1. Many:
  // the values are in Vec (else exactly one, in One). ArrOwned: Vec's array
  // came from the heap, with its capacity before it (else from the origin's
  // arena, as many as it holds). InChunk: the field is an element of a chunk.
  std::uint32_t Line : 29;
  std::uint32_t Many : 1;
  std::uint32_t ArrOwned : 1;
  std::uint32_t InChunk : 1;
  vrk_CUtilSnkKey *Key = nullptr;
  std::uint32_t Col = 0;
  struct ValVec {
    // The array's address, kept as bytes so that it needs no 8-alignment.
    unsigned char At[8];
    std::uint32_t Cnt;
    vrk_CUtilSnkVal *Arr() const {
      vrk_CUtilSnkVal *A;
      std::memcpy(&A, At, sizeof A);
      return A;
    }
    void SetArr(vrk_CUtilSnkVal *A) { std::memcpy(At, &A, sizeof A); }
  };
  union {
    vrk_CUtilSnkVal One;
    ValVec Vec;
  };
};

class vrk_CUtilSnkChunk : public vrk_CUtilPtrBase {
 public:
  // An empty chunk without place.
  vrk_CUtilSnkChunk();
  // Copying is deep and explicit: vrk_CUtilSnkWork::CreateChunkCopy.
  vrk_CUtilSnkChunk(const vrk_CUtilSnkChunk &) = delete;
  vrk_CUtilSnkChunk &operator=(const vrk_CUtilSnkChunk &) = delete;
  ~vrk_CUtilSnkChunk() override;

  // Destroys the chunk; nested chunks that go with it are destroyed one
  // after another, never recursively, so a tree of any depth is safe.
  void RefCntGotDownToZero() override;

  int GetFieldCnt() const { return static_cast<int>(FieldCnt); }
  // The field at Idx, or null outside.
  vrk_CUtilSnkField *GetFieldAt(int Idx);
  const vrk_CUtilSnkField *GetFieldAt(int Idx) const;
  // The first field named Name at or after From, or null / -1.
  vrk_CUtilSnkField *FindField(std::string_view Name);
  const vrk_CUtilSnkField *FindField(std::string_view Name) const;
  int FindFieldIdx(std::string_view Name, int From = 0) const;

  // Inserts a new field without values or place at Idx (Idx may equal the
  // count) and answers it.
  vrk_CUtilSnkField *InsertFieldAt(int Idx, std::string_view Name);
  // Inserts a copy of Field (which may be a field of this chunk) at Idx.
  vrk_CUtilSnkField *InsertFieldCopyAt(int Idx, const vrk_CUtilSnkField &Field);
  vrk_CUtilSnkField *AppendField(std::string_view Name) { return InsertFieldAt(GetFieldCnt(), Name); }
  void DeleteFieldAt(int Idx);
  void DeleteAllFields();

  // "path:line:col" where the chunk starts ("{" or the start of the file)
  // and where it ends ("}" or the end of the file); "" for a chunk made in
  // code. Chunks of the binary form have line 0 and byte offsets.
  vrk_CUtilStr GetInfo() const;
  vrk_CUtilStr GetEndInfo() const;
  vrk_CUtilStr GetPath() const;
  std::uint32_t GetLine() const { return Line; }
  std::uint32_t GetCol() const { return Col; }
  std::uint32_t GetEndLine() const { return EndLine; }
  std::uint32_t GetEndCol() const { return EndCol; }

 private:
  friend struct vrk_CUtilSnkInner;
  // Makes room for one more field at Idx (checked) and answers the slot.
  vrk_CUtilSnkField *OpenFieldSlot(int Idx, const char *Func);
  void ClearFields();

  // Laid out for 48 bytes: the first word fills the counted base's last
  // word. FieldsOwned: Fields came from the heap, with their capacity before
  // them (else from the origin's arena, as many as it holds). InArena: this
  // chunk itself lives in the origin's arena. Escaped: its address was
  // handed out (the origin lists it).
  std::uint32_t FieldCnt : 29;
  std::uint32_t FieldsOwned : 1;
  std::uint32_t InArena : 1;
  std::uint32_t Escaped : 1;
  vrk_CUtilSnkOrigin *Org = nullptr;
  vrk_CUtilSnkField *Fields = nullptr;
  std::uint32_t Line = 0;
  std::uint32_t Col = 0;
  std::uint32_t EndLine = 0;
  std::uint32_t EndCol = 0;
};

VRK_API_END
