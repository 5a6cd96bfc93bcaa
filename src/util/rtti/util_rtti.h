// Run-time types by name, so a component made by one module can be cast by
// another without sharing its C++ type information.
#pragma once

#include <string>
#include <typeinfo>

#include "sys/sys_api.h"

VRK_API_BEGIN

class vrk_CUtilMsgHandler;
class vrk_CUtilStr;

// Virtual base of every typed engine object. A class that can be cast to
// declares VRK_UTIL_RTTI_DECLARE and overrides RttiCast to answer its own name
// and hand other names to its bases.
class vrk_CUtilRttiBase {
 public:
  virtual ~vrk_CUtilRttiBase();
  // Name of the object's type ("vrk_CGuiInterfNode", say).
  virtual const char *RttiTypeName() const;
  // The subobject of type TypeName, or null when the object is none.
  virtual void *RttiCast(const char *TypeName);

  static const char *RttiStaticTypeName() { return "vrk_CUtilRttiBase"; }
};

// True when the two type names are the same.
bool vrk_UtilRttiIsName(const char *A, const char *B);

// Reports, as an error through Handler, that a component of ActualType was
// given where WantedType was needed. A null handler reports nothing.
void vrk_UtilRttiCastWrongType(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Info, const char *ActualType,
                               const char *WantedType);

// Readable name of a C++ type, for messages ("int", "vrk_CUtilStr").
std::string vrk_UtilDemangle(const std::type_info &Type);

VRK_API_END

// Casts Obj to T by run-time type name; null for null or another type.
template <class T>
T *vrk_UtilRttiCastTo(vrk_CUtilRttiBase *Obj) {
  return Obj != nullptr ? static_cast<T *>(Obj->RttiCast(T::RttiStaticTypeName())) : nullptr;
}

// In a class body: the class's static type name.
#define VRK_UTIL_RTTI_NAME(Name) \
  static const char *RttiStaticTypeName() { return #Name; }
