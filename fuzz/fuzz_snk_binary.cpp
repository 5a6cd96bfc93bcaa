// Reads any bytes as the binary form. Inputs that do not start with a zero
// byte get the header put in front, so mutations reach the tree.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_snk_check.h"
#include "util/snk/util_snkbinary.h"
#include "util/snk/util_snkchunk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Data, std::size_t Size) {
  std::string Bytes;
  if (Size == 0 || Data[0] != 0) Bytes.assign(vrk_UtilSnkBinaryMagic, sizeof vrk_UtilSnkBinaryMagic);
  Bytes.append(reinterpret_cast<const char *>(Data), Size);
  vrk_CFuzzSnkCounter Counter;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Root;
  bool Ok = vrk_UtilSnkBinaryRead(&Counter, "fuzz.snkb", Bytes.data(), Bytes.size(), Root);
  vrk_FuzzSnkCheckRead(Ok, Root, Counter, "fuzz.snkb");
  return 0;
}
