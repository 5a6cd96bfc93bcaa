/*
 * Gets a string out of one field and walks slash-separated names from chunk to chunk down to a
 * field. Trouble goes to the handler with a place text as context, and the caller still gets an
 * answer: the default string or a null field.
 */
#include "util/snk/util_snkaccess.h"

#include <string_view>

#include "util/msg/util_msg.h"
#include "util/snk/util_snkchunk.h"
#include "util/snk/util_snkinner.h"

void vrk_CUtilSnkAccess::GetStr(vrk_CUtilStr &Info, vrk_CUtilStr &Val, vrk_CUtilMsgHandler *Handler,
                                const vrk_CUtilSnkField *Field, const vrk_CUtilStr &Default) {
  if (Field == nullptr) {
    Info = vrk_CUtilStr();
    Val = Default;
    return;
  }
  Info = Field->GetInfo();
  // A field without values answers vrk_UtilSnkValNone here, so it takes the error path just as a
  // number or a chunk does.
  if (Field->GetValType(0) != vrk_UtilSnkValStr) {
    vrk_UtilSnkReportError(Handler, "util/snk/util_snkaccess.not_string", "The key \"[1]\" needs a string value.", Info,
                           {Field->GetName()});
    Val = Default;
    return;
  }
  Val = Field->GetStrAt(0);
}

vrk_CUtilSnkField *vrk_CUtilSnkAccessTree::AccessFieldVal(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Info,
                                                          vrk_CUtilSnkChunk *Chunk, const vrk_CUtilStr &Path,
                                                          bool Report, bool Create) {
  if (Chunk == nullptr || Path.IsEmpty()) return nullptr;
  auto Fail = [&](const char *Code, const char *Text) -> vrk_CUtilSnkField * {
    if (Report) vrk_UtilSnkReportError(Handler, Code, Text, Info, {Path});
    return nullptr;
  };
  std::string_view Rest = Path.View();
  vrk_CUtilSnkChunk *Cur = Chunk;
  for (;;) {
    std::size_t Slash = Rest.find('/');
    std::string_view Name = Rest.substr(0, Slash);
    // A trailing slash ends here too: after "a/" the rest is empty. With Create, names before the
    // empty one have been created by then and stay in the tree.
    if (Name.empty()) return Fail("util/snk/util_snkaccess.bad_path", "The path \"[1]\" has an empty name in it.");
    bool Last = Slash == std::string_view::npos;
    vrk_CUtilSnkField *F = Cur->FindField(Name);
    if (F == nullptr) {
      if (!Create) return Fail("util/snk/util_snkaccess.path_missing", "The path \"[1]\" is not in the chunk.");
      F = Cur->AppendField(Name);
    }
    if (Last) return F;
    if (F->GetValCnt() == 0 && Create) F->AppendChunk(nullptr);
    vrk_CUtilSnkChunk *Next = F->GetChunkAt(0);
    if (Next == nullptr) {
      // Reached without Create: a field with no values has nothing to descend into, so the path
      // counts as missing rather than as blocked by another type.
      if (F->GetValCnt() == 0)
        return Fail("util/snk/util_snkaccess.path_missing", "The path \"[1]\" is not in the chunk.");
      return Fail("util/snk/util_snkaccess.not_chunk", "The path \"[1]\" goes through a field that is not a chunk.");
    }
    Cur = Next;
    Rest = Rest.substr(Slash + 1);
  }
}
