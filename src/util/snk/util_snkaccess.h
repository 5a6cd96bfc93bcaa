// Reading single fields and reaching fields by path.
#pragma once

#include "sys/sys_api.h"
#include "util/str/util_str.h"

class vrk_CUtilMsgHandler;
class vrk_CUtilSnkChunk;
class vrk_CUtilSnkField;

VRK_API_BEGIN

class vrk_CUtilSnkAccess {
 public:
  // The field's first value as a string, and the field's place in Info. A
  // null field gives Default and "" silently; a field without values or
  // with another type first is an error (context: the field) and gives
  // Default.
  static void GetStr(vrk_CUtilStr &Info, vrk_CUtilStr &Val, vrk_CUtilMsgHandler *Handler,
                     const vrk_CUtilSnkField *Field, const vrk_CUtilStr &Default);
};

class vrk_CUtilSnkAccessTree {
 public:
  // The field that Path names below Chunk, or null. Path is field names
  // separated by "/"; every name but the last is a field whose first value
  // is a chunk, which the next name is looked up in (the first field of a
  // name counts). Create true: missing fields are appended, those on the
  // way with one empty chunk value, the last without values; a field on
  // the way without values gets an empty chunk. A field on the way whose
  // first value is not a chunk is never replaced. Report true: a path that
  // is not there (or an empty name in it, as in "a//b") is an error with
  // Info as context. A null chunk or an empty path gives null silently.
  // The answer is borrowed and valid until its chunk's field list changes.
  static vrk_CUtilSnkField *AccessFieldVal(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Info,
                                           vrk_CUtilSnkChunk *Chunk, const vrk_CUtilStr &Path, bool Report,
                                           bool Create);
};

VRK_API_END
