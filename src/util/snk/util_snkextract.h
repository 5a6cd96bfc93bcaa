// Reading a configuration chunk key by key, with one message per problem.
#pragma once

#include <cstdint>
#include <vector>

#include "sys/sys_api.h"
#include "util/ptr/util_ptr.h"
#include "util/str/util_str.h"

class vrk_CUtilMsgHandler;
class vrk_CUtilSnkChunk;
class vrk_CUtilSnkField;

VRK_API_BEGIN

// Keys are field names. Each Extract* call reads the first field of that
// name and marks it read. A missing required key is one error naming the
// key, with the chunk's place as context, and gives the default; a missing
// optional key gives the default silently. A field that does not hold
// exactly one value of the wanted type is one error naming the key, with
// the field's place, and gives the default. CheckForUnknown then reports
// every field no call read: an unknown key, or a repeated one (a later field
// of a name that an earlier field has; only the first counts).
// A null chunk: required keys are reported missing (empty context), nothing
// else is. A null handler reports nothing. The chunk must not change its
// fields while it is being extracted.
class vrk_CUtilSnkExtract {
 public:
  vrk_CUtilSnkExtract() = default;
  vrk_CUtilSnkExtract(vrk_CUtilMsgHandler *InHandler, vrk_CUtilSnkChunk *InChunk) { Assign(InHandler, InChunk); }

  // Starts over on Chunk, nothing read yet. Chunk is borrowed: it must
  // outlive the extraction (it is not counted, so a fresh chunk nobody holds
  // yet is not destroyed by it).
  void Assign(vrk_CUtilMsgHandler *Handler, vrk_CUtilSnkChunk *Chunk);

  vrk_CUtilStr ExtractStr(const vrk_CUtilStr &Name, bool Required, const vrk_CUtilStr &Default);
  // Also fills Info with the field's place ("" when the key is missing).
  void ExtractStr(vrk_CUtilStr &Info, vrk_CUtilStr &Val, const vrk_CUtilStr &Name, bool Required,
                  const vrk_CUtilStr &Default);
  std::int64_t ExtractInt(const vrk_CUtilStr &Name, bool Required, std::int64_t Default);
  // An integer value is taken as a real too.
  double ExtractReal(const vrk_CUtilStr &Name, bool Required, double Default);
  // The integer 0 or 1.
  bool ExtractBool(const vrk_CUtilStr &Name, bool Required, bool Default);
  // The one chunk value of the key, or null.
  vrk_CUtilPtr<vrk_CUtilSnkChunk> ExtractChunk(const vrk_CUtilStr &Name, bool Required);
  // The field itself, with any values (borrowed from the chunk), or null.
  const vrk_CUtilSnkField *ExtractField(const vrk_CUtilStr &Name, bool Required);

  // The chunk's place, or "" for a null chunk.
  vrk_CUtilStr GetInfo() const;
  // One error per field that no Extract* call read, with its place.
  void CheckForUnknown();

 private:
  // The first field of Name, marked read; a missing required one is reported.
  const vrk_CUtilSnkField *Take(const vrk_CUtilStr &Name, bool Required);
  void ReportWrongType(const vrk_CUtilSnkField *Field, const char *Wanted);

  vrk_CUtilMsgHandler *Handler = nullptr;
  vrk_CUtilSnkChunk *Chunk = nullptr;
  std::vector<bool> Read;
};

VRK_API_END
