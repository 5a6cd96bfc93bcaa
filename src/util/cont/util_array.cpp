#include "util/cont/util_array.h"

#include "util/rtti/util_rtti.h"

vrk_CUtilArrayOutOfRange::vrk_CUtilArrayOutOfRange(const std::type_info &ElemType, const char *Func, long long Cnt,
                                                   long long Idx)
    : vrk_CUtilMsg("util/cont/util_array.idx_out_of_range",
                   "Array of element type \"[1]\". Function \"[2]\". Containing [3] elements. Index [4] is out of "
                   "range.") {
  AddInfo("");
  AddInfo(vrk_UtilDemangle(ElemType));
  AddInfo(Func);
  AddInfo(vrk_CUtilStrUtil::StrOfIntps(Cnt, 0, 0));
  AddInfo(vrk_CUtilStrUtil::StrOfIntps(Idx, 0, 0));
}

vrk_CUtilArrayOutOfRange::~vrk_CUtilArrayOutOfRange() = default;
