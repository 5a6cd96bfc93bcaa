// Components: counted, weakly referable, typed objects that suppliers make.
#pragma once

#include "sys/sys_api.h"
#include "util/ptr/util_eye.h"
#include "util/ptr/util_ptr.h"
#include "util/rtti/util_rtti.h"

VRK_API_BEGIN

class vrk_CCompObj : public vrk_CUtilPtrBase, public virtual vrk_CUtilEyeBase, public virtual vrk_CUtilRttiBase {
 public:
  VRK_UTIL_RTTI_NAME(vrk_CCompObj)
  ~vrk_CCompObj() override;
  // Weak references read null before the object's own destructors run.
  void RefCntGotDownToZero() override;
  const char *RttiTypeName() const override;
  void *RttiCast(const char *TypeName) override;
};

VRK_API_END
