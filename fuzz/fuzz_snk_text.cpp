// Reads any bytes as the text form; what reads must rewrite canonically.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_snk_check.h"
#include "util/snk/util_snkchunk.h"
#include "util/snk/util_snktext.h"
#include "util/snk/util_snkwork.h"

// Calls the text reader directly, with no format detection in front, then takes a good tree
// through write, read and write again. Input that does not read only has its error checked.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Data, std::size_t Size) {
  vrk_CFuzzSnkCounter Counter;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Root;
  bool Ok = vrk_UtilSnkTextRead(&Counter, "fuzz.snk", reinterpret_cast<const char *>(Data), Size, Root);
  vrk_FuzzSnkCheckRead(Ok, Root, Counter, "fuzz.snk");
  if (!Ok) return 0;
  std::string Text;
  vrk_UtilSnkTextWrite(Root.Get(), true, Text);
  vrk_CFuzzSnkCounter Again;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Back;
  vrk_FuzzSnkCheck(vrk_UtilSnkTextRead(&Again, "fuzz.snk", Text.data(), Text.size(), Back), "the writer's text reads");
  vrk_FuzzSnkCheck(vrk_CUtilSnkWork::IsChunkEqual(Root.Get(), Back.Get()), "the text gives the same tree");
  std::string Twice;
  // The second text is compared with the first, not with Data, which may be laid out differently
  // and still give the same tree.
  vrk_UtilSnkTextWrite(Back.Get(), true, Twice);
  vrk_FuzzSnkCheck(Twice == Text, "the writer's text is canonical");
  return 0;
}
