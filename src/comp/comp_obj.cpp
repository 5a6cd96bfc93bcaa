/*
 * Ends a component's life when its count reaches zero and answers casts by type name, falling back
 * to the base.
 */
#include "comp/comp_obj.h"

vrk_CCompObj::~vrk_CCompObj() = default;

void vrk_CCompObj::RefCntGotDownToZero() {
  EyeNotifDisconnect();
  delete this;
}

const char *vrk_CCompObj::RttiTypeName() const { return RttiStaticTypeName(); }

void *vrk_CCompObj::RttiCast(const char *TypeName) {
  if (vrk_UtilRttiIsName(TypeName, RttiStaticTypeName())) return this;
  return vrk_CUtilRttiBase::RttiCast(TypeName);
}
