/*
 * Compares type names as text, reports failed casts and makes compiler type names readable.
 */
#include "util/rtti/util_rtti.h"

#include <cxxabi.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "util/msg/util_msg.h"

vrk_CUtilRttiBase::~vrk_CUtilRttiBase() = default;

const char *vrk_CUtilRttiBase::RttiTypeName() const { return RttiStaticTypeName(); }

// Knows only this class's own name; any other name gives null.
void *vrk_CUtilRttiBase::RttiCast(const char *TypeName) {
  return vrk_UtilRttiIsName(TypeName, RttiStaticTypeName()) ? this : nullptr;
}

// Compares characters, not addresses, so equal names stored twice still match. Null matches
// nothing, not even null.
bool vrk_UtilRttiIsName(const char *A, const char *B) { return A != nullptr && B != nullptr && std::strcmp(A, B) == 0; }

void vrk_UtilRttiCastWrongType(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Info, const char *ActualType,
                               const char *WantedType) {
  vrk_UtilMsgReport(Handler, vrk_CUtilMsg::KindError, "util/rtti/util_rtti.cast_wrong_type",
                    "The component is of type \"[1]\", but a component of type \"[2]\" is needed.", Info,
                    {ActualType != nullptr ? ActualType : "", WantedType != nullptr ? WantedType : ""});
}

std::string vrk_UtilDemangle(const std::type_info &Type) {
  int Status = 0;
  // __cxa_demangle allocates the result with malloc, hence free as the deleter. If it fails, the
  // raw name is answered.
  std::unique_ptr<char, void (*)(void *)> Name(abi::__cxa_demangle(Type.name(), nullptr, nullptr, &Status), std::free);
  return Status == 0 && Name ? std::string(Name.get()) : std::string(Type.name());
}
