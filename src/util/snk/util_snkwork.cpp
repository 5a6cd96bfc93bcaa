/*
 * Chunk trees are read, written, copied, compared and matched against places here, on top of the
 * text, binary and layout modules. Reading picks the form from the first byte and hands the buffer
 * to that form's reader. Writing to a file or a buffer goes through WriteForm, which builds the
 * whole output in a string first, so a refused tree never reaches the file. Copying and comparing
 * walk the trees with a work list instead of recursion, so deep nesting costs heap and not call
 * stack. The pulses at the end form a per-thread chain of callbacks, the newest in front.
 */
#include "util/snk/util_snkwork.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "util/file/util_cachedfile.h"
#include "util/file/util_destfile.h"
#include "util/snk/util_snkbinary.h"
#include "util/snk/util_snkformat.h"
#include "util/snk/util_snkinner.h"
#include "util/snk/util_snklayout.h"
#include "util/snk/util_snktext.h"

namespace {

using Inner = vrk_CUtilSnkInner;

bool IsRealEqual(double A, double B) {
  // Two NaNs can differ in their bits, so they are settled before the bytes are compared.
  if (std::isnan(A) && std::isnan(B)) return true;
  return std::memcmp(&A, &B, sizeof A) == 0;
}

using ChunkPairs = std::vector<std::pair<const vrk_CUtilSnkChunk *, const vrk_CUtilSnkChunk *>>;

// Compares the fields' own content; nested chunk pairs go to Todo.
bool IsFieldEqualFlat(const vrk_CUtilSnkField &A, const vrk_CUtilSnkField &B, ChunkPairs &Todo) {
  int Cnt = A.GetValCnt();
  // Equal counts also let the loop below index both arrays with one bound.
  if (A.GetNameView() != B.GetNameView() || Cnt != B.GetValCnt()) return false;
  const vrk_CUtilSnkVal *VA = Inner::FieldVals(A);
  const vrk_CUtilSnkVal *VB = Inner::FieldVals(B);
  for (int I = 0; I < Cnt; ++I) {
    int Type = VA[I].GetType();
    // The types must agree before the getters run, since each case reads both values as the type
    // of A's. An integer 1 and a real 1.0 therefore differ.
    if (Type != VB[I].GetType()) return false;
    switch (Type) {
      case vrk_UtilSnkValStr:
        if (!Inner::IsStrEqual(VA[I], VB[I])) return false;
        break;
      case vrk_UtilSnkValInt:
        if (Inner::GetInt(VA[I]) != Inner::GetInt(VB[I])) return false;
        break;
      case vrk_UtilSnkValReal:
        if (!IsRealEqual(Inner::GetReal(VA[I]), Inner::GetReal(VB[I]))) return false;
        break;
      default: {
        const vrk_CUtilSnkChunk *CA = Inner::GetChunk(VA[I]);
        const vrk_CUtilSnkChunk *CB = Inner::GetChunk(VB[I]);
        // A chunk shared by both sides equals itself and needs no walk. IsEqualAll dereferences
        // both pointers of each pair queued here.
        if (CA != CB) Todo.emplace_back(CA, CB);
      }
    }
  }
  return true;
}

bool IsEqualAll(ChunkPairs &Todo) {
  while (!Todo.empty()) {
    // The pair is copied out, because pop_back destroys the entry and the field comparison below
    // may grow the vector and move its storage.
    auto [A, B] = Todo.back();
    Todo.pop_back();
    int Cnt = A->GetFieldCnt();
    if (Cnt != B->GetFieldCnt()) return false;
    for (int I = 0; I < Cnt; ++I)
      if (!IsFieldEqualFlat(*A->GetFieldAt(I), *B->GetFieldAt(I), Todo)) return false;
  }
  return true;
}

using CopyPairs = std::vector<std::pair<const vrk_CUtilSnkChunk *, vrk_CUtilSnkChunk *>>;

// Makes a chunk with Src's origin and places but no fields; CopyAll fills it later. The callers
// put the raw pointer into a vrk_CUtilPtr at once, which then owns it.
vrk_CUtilSnkChunk *CopyChunkShell(const vrk_CUtilSnkChunk *Src) {
  return Inner::ChunkCreatePlaced(Inner::ChunkOrg(Src), Src->GetLine(), Src->GetCol(), Src->GetEndLine(),
                                  Src->GetEndCol());
}

// Copies Src's values into Dst (which has none); nested chunks get empty
// copies, queued in Todo to be filled.
void CopyFieldFlat(vrk_CUtilSnkField &Dst, const vrk_CUtilSnkField &Src, CopyPairs &Todo) {
  Inner::FieldInitLike(Dst, Src);
  int Cnt = Src.GetValCnt();
  // The count is known, so room for the values is asked for once, before the first slot is
  // appended.
  Inner::FieldReserveVals(Dst, static_cast<std::uint32_t>(Cnt));
  const vrk_CUtilSnkVal *Vals = Inner::FieldVals(Src);
  for (int I = 0; I < Cnt; ++I) {
    if (Vals[I].GetType() != vrk_UtilSnkValChunk) {
      vrk_CUtilSnkVal V;
      Inner::CopyInto(V, Vals[I]);
      *Inner::FieldAppendSlot(Dst) = V;
      continue;
    }
    const vrk_CUtilSnkChunk *SrcChunk = Inner::GetChunk(Vals[I]);
    // C owns the new chunk until the slot has a reference of its own.
    vrk_CUtilPtr<vrk_CUtilSnkChunk> C = CopyChunkShell(SrcChunk);
    vrk_CUtilSnkVal *Slot = Inner::FieldAppendSlot(Dst);
    // This reference belongs to the slot. C gives up its own at the end of the pass, and without
    // the extra one the slot would be left pointing at a freed chunk.
    vrk_CUtilPtrBase::RefAddOf(C.Get());
    Inner::SetChunkRef(*Slot, C.Get());
    Todo.emplace_back(SrcChunk, C.Get());
  }
}

// Every Dst in the list must still be without fields, as the fields are appended. The chunk queued
// last is filled first, which does not affect the result: each pair names its own target, and the
// fields of one chunk are copied in index order.
void CopyAll(CopyPairs &Todo) {
  while (!Todo.empty()) {
    auto [Src, Dst] = Todo.back();
    Todo.pop_back();
    int Cnt = Src->GetFieldCnt();
    Inner::ChunkReserveFields(Dst, static_cast<std::uint32_t>(Cnt));
    for (int I = 0; I < Cnt; ++I) CopyFieldFlat(*Inner::ChunkAppendField(Dst), *Src->GetFieldAt(I), Todo);
  }
}

void ReportNoContext(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Info, const char *Code, const char *Text,
                     std::initializer_list<vrk_CUtilStr> Infos = {}) {
  vrk_UtilSnkReportError(Handler, Code, Text, Info, Infos);
}

// Writes the form into Out; false for an unknown format or a null chunk.
// Keep: a whole text file keeps the layout of the text it was read from.
bool WriteForm(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Info, int Format, bool Header, bool Keep,
               const vrk_CUtilSnkChunk *Chunk, std::string &Out) {
  // This check and the next come before any writing, so Out is left as the caller passed it when
  // they fail.
  if (Format != vrk_UtilSnkFormatText && Format != vrk_UtilSnkFormatBinary) {
    ReportNoContext(Handler, Info, "util/snk/util_snkwork.unknown_format", "Unknown chunk file format [1].",
                    {vrk_CUtilStrUtil::StrOfIntps(Format, 0, 0)});
    return false;
  }
  if (Chunk == nullptr) {
    ReportNoContext(Handler, Info, "util/snk/util_snkwork.no_chunk", "There is no chunk to write.");
    return false;
  }
  // A whole text file read from text keeps what a person wrote; the layout
  // writer answers only what reads back as the tree.
  if (Format == vrk_UtilSnkFormatText && Header && Keep && vrk_UtilSnkLayoutWrite(Chunk, Out)) return true;
  // The writers measure the depth while they write, so the limit can be checked only afterwards: a
  // depth of 200 passes, 201 is refused.
  int Deepest = 0;
  if (Format == vrk_UtilSnkFormatText)
    vrk_UtilSnkTextWrite(Chunk, Header, Out, &Deepest);
  else
    vrk_UtilSnkBinaryWrite(Chunk, Out, &Deepest);
  // What the readers would refuse is never written: the file could not be
  // opened again, and the one on disk is kept.
  if (Deepest > vrk_UtilSnkMaxDepth) {
    // The canonical writer has already filled Out by now; clearing it keeps the caller from using
    // text that was refused.
    Out.clear();
    ReportNoContext(Handler, Info, "util/snk/util_snkwork.too_deep",
                    "The chunks nest deeper than [1] levels, more than a chunk file can hold; nothing is written.",
                    {vrk_CUtilStrUtil::StrOfIntps(vrk_UtilSnkMaxDepth, 0, 0)});
    return false;
  }
  return true;
}

// Splits ":digits" off the end of S; false when there is none.
bool SplitNumber(std::string_view &S, std::uint64_t &Num) {
  std::size_t Colon = S.find_last_of(':');
  // The npos test must come first, as the other two calculate with Colon. The last one allows the
  // colon and at most 11 digits, so N stays below 10 to the 11th and cannot overflow 64 bits. A
  // colon at the very end has no digits and is refused.
  if (Colon == std::string_view::npos || Colon + 1 == S.size() || S.size() - Colon > 12) return false;
  std::uint64_t N = 0;
  for (std::size_t I = Colon + 1; I < S.size(); ++I) {
    if (S[I] < '0' || S[I] > '9') return false;
    N = N * 10 + static_cast<unsigned>(S[I] - '0');
  }
  // S and Num change only after every digit has passed, so on failure the caller still holds its
  // text whole. ChunkHasInfo relies on that for a place without a column.
  Num = N;
  S = S.substr(0, Colon);
  return true;
}

}  // namespace

int vrk_CUtilSnkWork::DetectFormat(const char *Data, std::size_t Size) {
  // Null and empty input are ruled out before the first byte is looked at; both count as text.
  return Data != nullptr && Size != 0 && Data[0] == '\0' ? vrk_UtilSnkFormatBinary : vrk_UtilSnkFormatText;
}

bool vrk_CUtilSnkWork::ReadBuffer(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Path, const char *Data,
                                  std::size_t Size, int &Format, vrk_CUtilPtr<vrk_CUtilSnkChunk> &Root) {
  // Both results are reset before reading, so a failure cannot leave an earlier root or format
  // with the caller.
  Format = vrk_UtilSnkFormatNone;
  Root = nullptr;
  int Detected = DetectFormat(Data, Size);
  bool Ok = Detected == vrk_UtilSnkFormatBinary ? vrk_UtilSnkBinaryRead(Handler, Path, Data, Size, Root)
                                                : vrk_UtilSnkTextRead(Handler, Path, Data, Size, Root);
  if (Ok) Format = Detected;
  return Ok;
}

bool vrk_CUtilSnkWork::ReadStream(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr & /*Info*/,
                                  vrk_CUtilCachedFile *File, bool EmptyIsError, int &Format,
                                  vrk_CUtilPtr<vrk_CUtilSnkChunk> &Root, bool KeepLayout) {
  Format = vrk_UtilSnkFormatNone;
  Root = nullptr;
  if (File == nullptr || !File->IsOpen()) return false;
  // With EmptyIsError false an empty file goes on below: DetectFormat calls it text, and the text
  // reader makes an empty root of it.
  if (EmptyIsError && File->GetSize() == 0) {
    vrk_UtilSnkReportError(Handler, "util/snk/util_snkwork.empty_file", "The chunk file is empty.",
                           vrk_UtilSnkPlaceInfo(File->GetPath().Std(), 1, 1));
    return false;
  }
  const char *Data = File->GetData();
  std::size_t Size = File->GetSize();
  if (DetectFormat(Data, Size) == vrk_UtilSnkFormatBinary) {
    // The binary reader gets no Keep, so KeepLayout has no effect on this form.
    if (!vrk_UtilSnkBinaryRead(Handler, File->GetPath(), Data, Size, Root)) return false;
    Format = vrk_UtilSnkFormatBinary;
    return true;
  }
  // The tree keeps the file's own bytes: the text is not copied again.
  vrk_CUtilSnkKeep Keep;
  Keep.Layout = KeepLayout;
  Keep.Block = File->GetBytes().Get();
  if (!vrk_UtilSnkTextReadKept(Handler, File->GetPath(), Data, Size, Keep, Root)) return false;
  Format = vrk_UtilSnkFormatText;
  return true;
}

bool vrk_CUtilSnkWork::WriteBuffer(vrk_CUtilMsgHandler *Handler, int Format, const vrk_CUtilSnkChunk *Chunk,
                                   std::string &Out) {
  // WriteForm does not touch Out when it refuses the format or a null chunk, so old content has to
  // go here.
  Out.clear();
  return WriteForm(Handler, vrk_CUtilStr(), Format, true, false, Chunk, Out);
}

bool vrk_CUtilSnkWork::WriteStream(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Info, vrk_CUtilDestFile *File,
                                   bool WithHeader, int Format, const vrk_CUtilSnkChunk *Chunk, std::string *Written) {
  // Cleared before the first return, so it is empty on each path that fails.
  if (Written != nullptr) Written->clear();
  if (File == nullptr) {
    ReportNoContext(Handler, Info, "util/snk/util_snkwork.no_file", "There is no file to write the chunks to.");
    return false;
  }
  std::string Out;
  // Keep is passed as true, but WriteForm heeds it only for text with a header; a snippet stays
  // canonical.
  if (!WriteForm(Handler, Info, Format, WithHeader, true, Chunk, Out)) return false;
  // The file reports its own failure (and one at its creation) once, naming
  // the file and the cause: a second message would only repeat it.
  if (!File->Write(Out)) return false;
  // Handed over only after the file took the bytes, and moved because Out is not needed again.
  if (Written != nullptr) *Written = std::move(Out);
  return true;
}

void vrk_CUtilSnkWork::AdoptSaved(vrk_CUtilSnkChunk *Chunk, int Format, const std::string &Saved) {
  // Bytes that are not the tree leave the places as they were.
  static_cast<void>(vrk_UtilSnkLayoutAdopt(Chunk, Format, Saved));
}

void vrk_CUtilSnkWork::AdoptSaved(vrk_CUtilSnkChunk *Chunk, int Format, std::string &&Saved) {
  static_cast<void>(vrk_UtilSnkLayoutAdoptTaking(Chunk, Format, Saved));
}

vrk_CUtilPtr<vrk_CUtilSnkChunk> vrk_CUtilSnkWork::CreateChunkCopy(const vrk_CUtilSnkChunk *Chunk) {
  if (Chunk == nullptr) return nullptr;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Copy = CopyChunkShell(Chunk);
  CopyPairs Todo{{Chunk, Copy.Get()}};
  CopyAll(Todo);
  return Copy;
}

vrk_CUtilPtr<vrk_CUtilSnkField> vrk_CUtilSnkWork::CreateFieldCopy(const vrk_CUtilSnkField *Field) {
  if (Field == nullptr) return nullptr;
  vrk_CUtilPtr<vrk_CUtilSnkField> Copy = new ("util/snk/util_snkwork", __LINE__) vrk_CUtilSnkField();
  CopyPairs Todo;
  // The field has no chunk around it, so its own values are copied directly; that queues its
  // nested chunks for CopyAll.
  CopyFieldFlat(*Copy, *Field, Todo);
  CopyAll(Todo);
  return Copy;
}

bool vrk_CUtilSnkWork::IsChunkEqual(const vrk_CUtilSnkChunk *A, const vrk_CUtilSnkChunk *B) {
  // With at least one null, the pointers are equal only when both are null.
  if (A == nullptr || B == nullptr) return A == B;
  ChunkPairs Todo{{A, B}};
  return IsEqualAll(Todo);
}

bool vrk_CUtilSnkWork::IsFieldEqual(const vrk_CUtilSnkField *A, const vrk_CUtilSnkField *B) {
  if (A == nullptr || B == nullptr) return A == B;
  ChunkPairs Todo;
  return IsFieldEqualFlat(*A, *B, Todo) && IsEqualAll(Todo);
}

bool vrk_CUtilSnkWork::ChunkHasInfo(const vrk_CUtilSnkChunk *Chunk, const vrk_CUtilStr &CtxInfo) {
  if (Chunk == nullptr || Inner::ChunkOrg(Chunk) == nullptr) return false;
  std::string_view S = CtxInfo.View();
  std::uint64_t Last = 0, Before = 0;
  if (!SplitNumber(S, Last)) return false;
  // Numbers come off the right end. "a/b:12:5" gives Last 5, then Before 12, and leaves "a/b";
  // "a/b:12" gives Last 12, the second split fails, and Last is the line.
  bool HasCol = SplitNumber(S, Before);
  if (S != Inner::ChunkOrg(Chunk)->Path) return false;
  std::uint64_t Line = HasCol ? Before : Last;
  if (Line < Chunk->GetLine() || Line > Chunk->GetEndLine()) return false;
  if (!HasCol) return true;
  std::uint64_t Col = Last;
  // Columns count only on the first and last line. For a chunk from 3:5 to 7:2, 3:4 and 7:3 lie
  // outside and 5:1 inside. A chunk on a single line has to pass both tests.
  if (Line == Chunk->GetLine() && Col < Chunk->GetCol()) return false;
  if (Line == Chunk->GetEndLine() && Col > Chunk->GetEndCol()) return false;
  return true;
}

namespace {
// The innermost living pulse of this thread, or null; the outer ones hang on it through Outer.
thread_local vrk_CUtilSnkReadPulse *ThePulse = nullptr;
// 4 << 20 is 4194304 bytes. Unlike ThePulse, this is one value for all threads.
std::size_t PulseEvery = std::size_t{4} << 20;
}  // namespace

vrk_CUtilSnkReadPulse::vrk_CUtilSnkReadPulse(std::function<bool()> InOp) : Op(std::move(InOp)), Outer(ThePulse) {
  ThePulse = this;
}

// Pulses must end on the thread that made them and in reverse order, as local variables do;
// otherwise ThePulse could be left pointing at a destroyed one.
vrk_CUtilSnkReadPulse::~vrk_CUtilSnkReadPulse() { ThePulse = Outer; }

bool vrk_CUtilSnkReadPulse::Beat() {
  vrk_CUtilSnkReadPulse *P = ThePulse;
  // Without a pulse, or with one holding an empty function, reads simply go on. Outer pulses are
  // not asked.
  if (P == nullptr || !P->Op) return true;
  // Once stopped, every read on the thread stops until the pulse ends.
  if (P->Stopped || !P->Op()) P->Stopped = true;
  return !P->Stopped;
}

std::size_t vrk_CUtilSnkReadPulse::GetEvery() { return PulseEvery; }

// Zero becomes 1, so the distance between beats is never zero.
void vrk_CUtilSnkReadPulse::SetEvery(std::size_t Bytes) { PulseEvery = Bytes > 0 ? Bytes : 1; }
