// Reading, writing, copying and comparing chunk trees.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "sys/sys_api.h"
#include "util/ptr/util_ptr.h"
#include "util/str/util_str.h"

class vrk_CUtilMsgHandler;
class vrk_CUtilCachedFile;
class vrk_CUtilDestFile;
class vrk_CUtilSnkChunk;
class vrk_CUtilSnkField;

VRK_API_BEGIN

class vrk_CUtilSnkWork {
 public:
  // Reads the file's content in whichever form it is (a first byte 0 means
  // the binary form, anything else the text form), sets Format to the
  // form's number (util_snkformat.h) and Root to the root chunk. All or
  // nothing: on an error one error is reported with the place in the file
  // ("path:line:col"; binary: "path:0:offset"), Root is null, Format 0, and
  // the answer false. A file that is null or not open gives false, Root
  // null and no message (the file reported its own failure). EmptyIsError
  // true: an empty file is an error; false: it is an empty root chunk in the
  // text form. Info is the context of the request (unused by the reader itself,
  // whose messages name places in the file). A tree read from the text form
  // keeps the file's content (the file's own bytes, not a copy) for a save
  // that keeps its layout; KeepLayout false keeps nothing, for a tree that
  // is only read.
  static bool ReadStream(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Info, vrk_CUtilCachedFile *File,
                         bool EmptyIsError, int &Format, vrk_CUtilPtr<vrk_CUtilSnkChunk> &Root, bool KeepLayout = true);

  // Writes Chunk in form Format into File (File->Write; File stays open, the
  // caller closes it). WithHeader true: a whole file. In the text form, the
  // root of a tree read from the text form keeps that text's layout
  // (util_snklayout.h: untouched parts byte for byte), anything else is
  // written canonically, starting with the header line. WithHeader false: a
  // snippet, canonical and without the header. The binary form ignores it.
  // Reports an unknown format, a null chunk or file, or a tree deeper than
  // the readers accept, with Info as the context, and answers false then. A
  // failed write answers false too; the file has reported it (once).
  // Written, when not null, receives the bytes written (empty on failure),
  // for AdoptSaved.
  [[nodiscard]] static bool WriteStream(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Info, vrk_CUtilDestFile *File,
                                        bool WithHeader, int Format, const vrk_CUtilSnkChunk *Chunk,
                                        std::string *Written = nullptr);

  // After Saved (what WriteStream wrote of Chunk, in form Format) has replaced
  // the file Chunk was read from: the tree's places name the lines of the file
  // as saved, and the next text save keeps the layout just saved. Nothing
  // changes for a tree that was not read from a file, or for bytes that are
  // not the tree (its places then stay those of the file as read).
  static void AdoptSaved(vrk_CUtilSnkChunk *Chunk, int Format, const std::string &Saved);
  // The same, taking Saved's bytes over as the text kept (Saved is left
  // empty when they were taken, else as it was).
  static void AdoptSaved(vrk_CUtilSnkChunk *Chunk, int Format, std::string &&Saved);

  // ReadStream on a buffer; Path names the places. An empty buffer is an
  // empty root in the text form. The caller keeps its bytes: a tree read
  // from the text form keeps a copy.
  static bool ReadBuffer(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Path, const char *Data, std::size_t Size,
                         int &Format, vrk_CUtilPtr<vrk_CUtilSnkChunk> &Root);
  // Replaces Out with Chunk as a whole file in form Format, the text form in
  // its canonical layout with its header (vrk_UtilSnkLayoutWrite keeps the
  // layout a tree was read with). An unknown format or a null chunk is
  // reported (without context), leaves Out empty and answers false.
  static bool WriteBuffer(vrk_CUtilMsgHandler *Handler, int Format, const vrk_CUtilSnkChunk *Chunk, std::string &Out);

  // The form of a file's content: binary when it starts with a zero byte,
  // else text.
  static int DetectFormat(const char *Data, std::size_t Size);

  // A deep copy: fields, values and nested chunks, places kept. Null gives null.
  static vrk_CUtilPtr<vrk_CUtilSnkChunk> CreateChunkCopy(const vrk_CUtilSnkChunk *Chunk);
  // A standalone deep copy of a field (name, place, values, nested chunks).
  static vrk_CUtilPtr<vrk_CUtilSnkField> CreateFieldCopy(const vrk_CUtilSnkField *Field);

  // Same content, places ignored: names and order of fields, values and
  // their types. Reals are equal when their bits are (so 0.0 and -0.0
  // differ) or when both are NaN. Two nulls are equal, null and a chunk not.
  [[nodiscard]] static bool IsChunkEqual(const vrk_CUtilSnkChunk *A, const vrk_CUtilSnkChunk *B);
  [[nodiscard]] static bool IsFieldEqual(const vrk_CUtilSnkField *A, const vrk_CUtilSnkField *B);

  // True when the place CtxInfo names ("path:line:col", or "path:line" for
  // a whole line) lies within Chunk: the same source path, and between its
  // start and its end, both included. A bare path, a chunk made in code or a
  // null chunk: false.
  [[nodiscard]] static bool ChunkHasInfo(const vrk_CUtilSnkChunk *Chunk, const vrk_CUtilStr &CtxInfo);
};

// The pulse of a long read. While one lives, the reads on its thread call it
// after every few MiB of input; an answer false stops the read there: it
// gives no root, reports nothing and answers false, and WasStopped tells.
// The innermost pulse of a thread is the one called.
class vrk_CUtilSnkReadPulse {
 public:
  explicit vrk_CUtilSnkReadPulse(std::function<bool()> Op);
  ~vrk_CUtilSnkReadPulse();
  vrk_CUtilSnkReadPulse(const vrk_CUtilSnkReadPulse &) = delete;
  vrk_CUtilSnkReadPulse &operator=(const vrk_CUtilSnkReadPulse &) = delete;

  bool WasStopped() const { return Stopped; }

  // For the readers: calls the pulse of this thread, if any; false when the
  // read is to stop.
  static bool Beat();
  // How much input comes between two beats (4 MiB; tests set a few bytes).
  static std::size_t GetEvery();
  static void SetEvery(std::size_t Bytes);

 private:
  std::function<bool()> Op;
  vrk_CUtilSnkReadPulse *Outer;
  bool Stopped = false;
};

VRK_API_END
