/*
 * Looks up named fields of one configuration chunk, checks their values and turns them into plain
 * results, sending problems to a message handler. Assign must come first, since it sets the chunk
 * and one read flag per field. The typed calls and ExtractField go through Take, which finds the
 * field and sets its flag; the typed calls then check count and type themselves. CheckForUnknown
 * belongs after the last extraction, because it reports the fields whose flag is still unset.
 */
#include "util/snk/util_snkextract.h"

#include "util/msg/util_msg.h"
#include "util/snk/util_snkchunk.h"
#include "util/snk/util_snkinner.h"

void vrk_CUtilSnkExtract::Assign(vrk_CUtilMsgHandler *NewHandler, vrk_CUtilSnkChunk *NewChunk) {
  Handler = NewHandler;
  Chunk = NewChunk;
  // The flags are indexed like the chunk's fields, so inserting or deleting a field afterwards
  // would make them describe the wrong ones.
  Read.assign(NewChunk != nullptr ? static_cast<std::size_t>(NewChunk->GetFieldCnt()) : 0, false);
}

vrk_CUtilStr vrk_CUtilSnkExtract::GetInfo() const { return Chunk != nullptr ? Chunk->GetInfo() : vrk_CUtilStr(); }

const vrk_CUtilSnkField *vrk_CUtilSnkExtract::Take(const vrk_CUtilStr &Name, bool Required) {
  // A null chunk takes the same path as a missing key, so the code below the early return can use
  // Chunk without another check.
  int Idx = Chunk != nullptr ? Chunk->FindFieldIdx(Name.View()) : -1;
  if (Idx < 0) {
    if (Required)
      vrk_UtilSnkReportError(Handler, "util/snk/util_snkextract.missing_key", "The required key \"[1]\" is missing.",
                             GetInfo(), {Name});
    return nullptr;
  }
  if (static_cast<std::size_t>(Idx) < Read.size()) Read[Idx] = true;
  return Chunk->GetFieldAt(Idx);
}

// Take has already marked the field, so a value of the wrong type is not reported a second time by
// CheckForUnknown.
void vrk_CUtilSnkExtract::ReportWrongType(const vrk_CUtilSnkField *Field, const char *Wanted) {
  vrk_UtilSnkReportError(Handler, "util/snk/util_snkextract.wrong_type", "The key \"[1]\" needs one [2] value.",
                         Field->GetInfo(), {Field->GetName(), vrk_CUtilStr(Wanted)});
}

vrk_CUtilStr vrk_CUtilSnkExtract::ExtractStr(const vrk_CUtilStr &Name, bool Required, const vrk_CUtilStr &Default) {
  vrk_CUtilStr Info, Val;
  ExtractStr(Info, Val, Name, Required, Default);
  return Val;
}

void vrk_CUtilSnkExtract::ExtractStr(vrk_CUtilStr &Info, vrk_CUtilStr &Val, const vrk_CUtilStr &Name, bool Required,
                                     const vrk_CUtilStr &Default) {
  const vrk_CUtilSnkField *F = Take(Name, Required);
  Info = F != nullptr ? F->GetInfo() : vrk_CUtilStr();
  if (F == nullptr) {
    Val = Default;
  } else if (F->GetValCnt() != 1 || F->GetValType(0) != vrk_UtilSnkValStr) {
    ReportWrongType(F, "string");
    Val = Default;
  } else {
    Val = F->GetStrAt(0);
  }
}

std::int64_t vrk_CUtilSnkExtract::ExtractInt(const vrk_CUtilStr &Name, bool Required, std::int64_t Default) {
  const vrk_CUtilSnkField *F = Take(Name, Required);
  if (F == nullptr) return Default;
  if (F->GetValCnt() != 1 || F->GetValType(0) != vrk_UtilSnkValInt) {
    ReportWrongType(F, "integer");
    return Default;
  }
  return F->GetIntAt(0);
}

double vrk_CUtilSnkExtract::ExtractReal(const vrk_CUtilStr &Name, bool Required, double Default) {
  const vrk_CUtilSnkField *F = Take(Name, Required);
  if (F == nullptr) return Default;
  if (F->GetValCnt() == 1 && F->GetValType(0) == vrk_UtilSnkValReal) return F->GetRealAt(0);
  // An integer 3 gives 3.0; magnitudes above 2^53 may be rounded by the conversion.
  if (F->GetValCnt() == 1 && F->GetValType(0) == vrk_UtilSnkValInt) return static_cast<double>(F->GetIntAt(0));
  ReportWrongType(F, "real");
  return Default;
}

bool vrk_CUtilSnkExtract::ExtractBool(const vrk_CUtilStr &Name, bool Required, bool Default) {
  const vrk_CUtilSnkField *F = Take(Name, Required);
  if (F == nullptr) return Default;
  // The type is tested before the number, so a string is rejected here and not read as the neutral
  // 0, which would pass for false. An integer 2 is reported and gives Default.
  if (F->GetValCnt() != 1 || F->GetValType(0) != vrk_UtilSnkValInt || (F->GetIntAt(0) != 0 && F->GetIntAt(0) != 1)) {
    ReportWrongType(F, "boolean (0 or 1)");
    return Default;
  }
  return F->GetIntAt(0) == 1;
}

vrk_CUtilPtr<vrk_CUtilSnkChunk> vrk_CUtilSnkExtract::ExtractChunk(const vrk_CUtilStr &Name, bool Required) {
  const vrk_CUtilSnkField *F = Take(Name, Required);
  if (F == nullptr) return nullptr;
  if (F->GetValCnt() != 1 || F->GetValType(0) != vrk_UtilSnkValChunk) {
    ReportWrongType(F, "chunk");
    return nullptr;
  }
  // The borrowed pointer becomes a counted one here, so the caller's result holds its own
  // reference.
  return F->GetChunkAt(0);
}

const vrk_CUtilSnkField *vrk_CUtilSnkExtract::ExtractField(const vrk_CUtilStr &Name, bool Required) {
  return Take(Name, Required);
}

void vrk_CUtilSnkExtract::CheckForUnknown() {
  if (Chunk == nullptr) return;
  int Cnt = Chunk->GetFieldCnt();
  for (int I = 0; I < Cnt; ++I) {
    if (static_cast<std::size_t>(I) < Read.size() && Read[I]) continue;
    const vrk_CUtilSnkField *F = Chunk->GetFieldAt(I);
    int First = Chunk->FindFieldIdx(F->GetNameView());
    if (First < I)
      vrk_UtilSnkReportError(Handler, "util/snk/util_snkextract.duplicate_key",
                             "The key \"[1]\" is given again; only its first field counts.", F->GetInfo(),
                             {F->GetName()});
    else
      vrk_UtilSnkReportError(Handler, "util/snk/util_snkextract.unknown_key", "Unknown key \"[1]\".", F->GetInfo(),
                             {F->GetName()});
  }
}
