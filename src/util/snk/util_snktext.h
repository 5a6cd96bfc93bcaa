// The text form of chunk files (format 1): reader and writer on buffers.
// The syntax is described in docs/chunk-format.md.
#pragma once

#include <cstddef>
#include <string>

#include "sys/sys_api.h"
#include "util/ptr/util_ptr.h"
#include "util/str/util_str.h"

class vrk_CUtilMsgHandler;
class vrk_CUtilSnkChunk;

VRK_API_BEGIN

// Deepest nesting of chunks below the root that the readers accept.
inline constexpr int vrk_UtilSnkMaxDepth = 200;

// Reads Data as the text form; Path names the places. All or nothing: on
// any error one error is reported (context "path:line:col", both counted
// from 1 in bytes), Root is null and the answer false. An empty buffer is
// an empty root chunk.
[[nodiscard]] bool vrk_UtilSnkTextRead(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Path, const char *Data,
                                       std::size_t Size, vrk_CUtilPtr<vrk_CUtilSnkChunk> &Root);

// Appends Chunk in the canonical text form to Out: the header line when
// Header is true, then one field per line, nested chunks indented by two
// spaces per level (no deeper than the readers' limit). A null chunk
// appends nothing but the header. Deepest, when not null, learns how deep
// chunks nest below Chunk (0: none nested).
void vrk_UtilSnkTextWrite(const vrk_CUtilSnkChunk *Chunk, bool Header, std::string &Out, int *Deepest = nullptr);

VRK_API_END
