// Saves that keep the layout of a text file: what a person wrote stays byte
// for byte wherever the tree did not change. The rules are described in
// docs/chunk-format.md.
#pragma once

#include <string>
#include <string_view>

#include "sys/sys_api.h"

class vrk_CUtilSnkChunk;

VRK_API_BEGIN

// Replaces Out with Chunk as a whole text file laid out like the text it was
// read from: untouched parts byte for byte (comments, blank lines,
// indentation, spellings, line ends, a missing final newline), an edited
// value in its own characters, new fields and elements in the style of their
// neighbours, a deleted field with the comment lines directly above it.
// Only for the root of a text read (which keeps its text); false otherwise,
// and false too when the result would not read back equal to Chunk (a tree
// the readers would refuse, say): Out is then empty and the caller writes
// the canonical form.
[[nodiscard]] bool vrk_UtilSnkLayoutWrite(const vrk_CUtilSnkChunk *Chunk, std::string &Out);

// Chunk's tree was saved as Saved, in form Format (util_snkformat.h), to the
// file it was read from: its places become those of the saved file (lines
// and columns of the text form, offsets of the binary form), including what
// was made in code or taken from another file, and a text save becomes the
// layout that the next save keeps (a binary one keeps none). False, and
// nothing changed, for a chunk that was never read or bytes that do not read
// back equal to the tree.
[[nodiscard]] bool vrk_UtilSnkLayoutAdopt(vrk_CUtilSnkChunk *Chunk, int Format, std::string_view Saved);
// The same, taking Saved's bytes over as the layout kept instead of a copy;
// Saved is empty afterwards when they were taken.
[[nodiscard]] bool vrk_UtilSnkLayoutAdoptTaking(vrk_CUtilSnkChunk *Chunk, int Format, std::string &Saved);

VRK_API_END
