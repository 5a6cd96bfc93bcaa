// Reading and saving chunk files for the tool, its messages on stderr, and
// values as the text form spells them.
#pragma once

#include <string>

#include "util/file/util_filestate.h"
#include "util/msg/util_msg.h"
#include "util/ptr/util_ptr.h"
#include "util/snk/util_snkchunk.h"
#include "util/str/util_str.h"

// Exit codes: success, something found (a check, a difference, a conflict),
// a usage or read error.
inline constexpr int vrk_ToolSnkExitOk = 0;
inline constexpr int vrk_ToolSnkExitFound = 1;
inline constexpr int vrk_ToolSnkExitError = 2;

// Prints every message on stderr as "path:line:col: reason" (warnings say
// so); a message without a place is prefixed with the program's name.
class vrk_CToolSnkMsgPrinter : public vrk_CUtilMsgHandler {
 protected:
  void MsgHandle(int Kind, const vrk_CUtilMsg &Msg) override;
};

// One chunk file as read.
struct vrk_CToolSnkDoc {
  vrk_CUtilStr Path;
  int Format = 0;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Root;
  // The bytes read and the file's state then, for saves that must not
  // replace a version another program wrote meanwhile.
  std::string Bytes;
  vrk_CUtilFileState State;
};

enum class vrk_EToolSnkRead { Ok, NotOpened, NotRead };

// Reads Path in whichever form it is, as the editor does. NotOpened: the
// file could not be read at all; NotRead: its content is not a chunk file.
// Either is reported through Handler.
vrk_EToolSnkRead vrk_ToolSnkRead(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Path, vrk_CToolSnkDoc &Doc);

// Writes Chunk in Format over Path through the atomic save. Expect, when not
// null and existing, is the state the target must still be in.
bool vrk_ToolSnkSave(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Path, const vrk_CUtilFileState *Expect,
                     int Format, const vrk_CUtilSnkChunk *Chunk);
// The same for bytes made already.
bool vrk_ToolSnkSaveBytes(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Path, const vrk_CUtilFileState *Expect,
                          const std::string &Bytes);

// Writes to stdout; false (and one error) when the output failed.
bool vrk_ToolSnkPrint(vrk_CUtilMsgHandler *Handler, const std::string &Text);

// The values of a field as the text form writes them after "name =": "1.5",
// "12.0 0.0 -4.5", "\"oak\"", chunks over several lines; "" without values.
std::string vrk_ToolSnkValsText(const vrk_CUtilSnkField &Field);
// One value of a field, the same way.
std::string vrk_ToolSnkValText(const vrk_CUtilSnkField &Field, int Idx);
// The same, cut to one line ("{...}" for a chunk with fields) for messages.
std::string vrk_ToolSnkValsLine(const vrk_CUtilSnkField *Field);

// Same type and content (reals by their bits, NaNs equal; chunks deeply).
bool vrk_ToolSnkIsValEqual(const vrk_CUtilSnkField &A, int IdxA, const vrk_CUtilSnkField &B, int IdxB);
// Sets value Idx of Dst (Idx may equal the count: appended) to value
// FromIdx of From. A chunk is shared, not copied.
void vrk_ToolSnkSetVal(vrk_CUtilSnkField &Dst, int Idx, const vrk_CUtilSnkField &From, int FromIdx);
// Gives Dst the values of From, touching only the values that differ, so a
// layout-keeping writer changes only their characters. True when anything
// changed.
bool vrk_ToolSnkAssignVals(vrk_CUtilSnkField &Dst, const vrk_CUtilSnkField &From);
// A field whose values are all chunks (a list of elements).
bool vrk_ToolSnkIsList(const vrk_CUtilSnkField &Field);
