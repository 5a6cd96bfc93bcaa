// Reads either form, writes both, reads each again: the trees must be equal.
// A text file written again with its layout kept is byte for byte the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_snk_check.h"
#include "util/snk/util_snkchunk.h"
#include "util/snk/util_snkformat.h"
#include "util/snk/util_snklayout.h"
#include "util/snk/util_snkwork.h"

// One read feeds all the checks: a failed read ends the run once its error and format are checked,
// while a good one gives the tree that the layout writer, and then each listed format, must
// reproduce. A check that fails aborts the process, which is how the fuzzer notices it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Data, std::size_t Size) {
  vrk_CFuzzSnkCounter Counter;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Root;
  int Format = -1;
  bool Ok = vrk_CUtilSnkWork::ReadBuffer(&Counter, "fuzz", reinterpret_cast<const char *>(Data), Size, Format, Root);
  vrk_FuzzSnkCheckRead(Ok, Root, Counter, "fuzz");
  // Format is checked on failure too: it must then be vrk_UtilSnkFormatNone, not what the bytes
  // were detected as.
  vrk_FuzzSnkCheck(Ok ? Format == vrk_CUtilSnkWork::DetectFormat(reinterpret_cast<const char *>(Data), Size)
                      : Format == vrk_UtilSnkFormatNone,
                   "the format read");
  if (!Ok) return 0;
  if (Format == vrk_UtilSnkFormatText && Size != 0) {
    std::string Kept;
    vrk_FuzzSnkCheck(vrk_UtilSnkLayoutWrite(Root.Get(), Kept), "a text read keeps its layout");
    vrk_FuzzSnkCheck(Kept == std::string(reinterpret_cast<const char *>(Data), Size),
                     "read then written is byte-identical");
  }
  for (int Form : vrk_UtilSnkFormatList) {
    std::string Out;
    vrk_FuzzSnkCheck(vrk_CUtilSnkWork::WriteBuffer(nullptr, Form, Root.Get(), Out), "writing succeeds");
    vrk_CFuzzSnkCounter Again;
    vrk_CUtilPtr<vrk_CUtilSnkChunk> Back;
    int BackFormat = 0;
    vrk_FuzzSnkCheck(vrk_CUtilSnkWork::ReadBuffer(&Again, "fuzz", Out.data(), Out.size(), BackFormat, Back),
                     "what was written reads");
    // Compared separately, because a tree can come back equal even when its bytes were taken for
    // another form.
    vrk_FuzzSnkCheck(BackFormat == Form, "it reads in the form written");
    vrk_FuzzSnkCheck(vrk_CUtilSnkWork::IsChunkEqual(Root.Get(), Back.Get()), "the same tree comes back");
    // Back has just been shown equal to Root, so a failure here points at the copying, not at the
    // writer or reader.
    vrk_CUtilPtr<vrk_CUtilSnkChunk> Copy = vrk_CUtilSnkWork::CreateChunkCopy(Back.Get());
    vrk_FuzzSnkCheck(vrk_CUtilSnkWork::IsChunkEqual(Copy.Get(), Back.Get()), "a copy is equal");
  }
  return 0;
}
