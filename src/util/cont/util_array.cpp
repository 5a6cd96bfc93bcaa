/*
 * Builds the exception that an array index check throws, as both a message record and a standard
 * exception with the same text.
 */
#include "util/cont/util_array.h"

#include "util/rtti/util_rtti.h"

namespace {
vrk_CUtilMsg MakeOutOfRangeMsg(const std::type_info &ElemType, const char *Func, long long Cnt, long long Idx) {
  vrk_CUtilMsg Msg("util/cont/util_array.idx_out_of_range",
                   "Array of element type \"[1]\". Function \"[2]\". Containing [3] elements. Index [4] is out of "
                   "range.");
  // The context comes first, so the element type lands at [1]; the order must match the template.
  // FetchAt(5) on three elements fills [3] with 3 and [4] with 5.
  Msg.AddInfo("");
  Msg.AddInfo(vrk_UtilDemangle(ElemType));
  Msg.AddInfo(Func);
  Msg.AddInfo(vrk_CUtilStrUtil::StrOfIntps(Cnt, 0, 0));
  Msg.AddInfo(vrk_CUtilStrUtil::StrOfIntps(Idx, 0, 0));
  return Msg;
}
}  // namespace

vrk_CUtilArrayOutOfRange::vrk_CUtilArrayOutOfRange(const std::type_info &ElemType, const char *Func, long long Cnt,
                                                   long long Idx)
    : vrk_CUtilArrayOutOfRange(MakeOutOfRangeMsg(ElemType, Func, Cnt, Idx)) {}

vrk_CUtilArrayOutOfRange::vrk_CUtilArrayOutOfRange(const vrk_CUtilMsg &Msg)
    : std::out_of_range(Msg.CalcFilledText().Std()), vrk_CUtilMsg(Msg) {}

vrk_CUtilArrayOutOfRange::~vrk_CUtilArrayOutOfRange() = default;
