// The binary form of chunk files (format 2): reader and writer on buffers.
// The layout is described in docs/chunk-format.md.
#pragma once

#include <cstddef>
#include <string>

#include "sys/sys_api.h"
#include "util/ptr/util_ptr.h"
#include "util/str/util_str.h"

class vrk_CUtilMsgHandler;
class vrk_CUtilSnkChunk;

VRK_API_BEGIN

// The first bytes of every file in the binary form; no text-form file can
// start with a zero byte.
inline constexpr char vrk_UtilSnkBinaryMagic[8] = {'\0', 'S', 'N', 'K', 'B', '\r', '\n', '\x01'};

// Reads Data as the binary form; Path names the places. All or nothing: on
// any error one error is reported (context "path:0:offset", the offset of
// the offending byte, or the size for a cut file), Root is null and the
// answer false. Nodes read get line 0 and byte offsets as columns.
[[nodiscard]] bool vrk_UtilSnkBinaryRead(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Path, const char *Data,
                                         std::size_t Size, vrk_CUtilPtr<vrk_CUtilSnkChunk> &Root);

// Appends Chunk in the binary form to Out; a null chunk writes an empty root.
// Deepest, when not null, learns how deep chunks nest below Chunk (0: none).
void vrk_UtilSnkBinaryWrite(const vrk_CUtilSnkChunk *Chunk, std::string &Out, int *Deepest = nullptr);

VRK_API_END
