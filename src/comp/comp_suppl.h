// Suppliers make components by identifier; module covers make suppliers.
#pragma once

#include <vector>

#include "comp/comp_obj.h"
#include "sys/sys_api.h"
#include "util/msg/util_msg.h"
#include "util/str/util_str.h"

VRK_API_BEGIN

class vrk_CUtilSnkChunk;

class vrk_CCompSuppl : public vrk_CUtilPtrBase, public virtual vrk_CUtilEyeBase, public virtual vrk_CUtilRttiBase {
 public:
  VRK_UTIL_RTTI_NAME(vrk_CCompSuppl)
  ~vrk_CCompSuppl() override;
  void RefCntGotDownToZero() override;

  // A new component for Ident at interface Version, or null; failures are
  // reported through MsgHandler with Info as the context.
  virtual vrk_CUtilPtr<vrk_CCompObj> SupplCreateObj(vrk_CUtilMsgHandler *MsgHandler, const vrk_CUtilStr &Info,
                                                    const vrk_CUtilStr &Ident, const vrk_CUtilStr &Version) = 0;

  const char *RttiTypeName() const override;
  void *RttiCast(const char *TypeName) override;
};

// What a module's entry point hands out: names the module and makes suppliers.
class vrk_CCompModuleCover {
 public:
  virtual ~vrk_CCompModuleCover();
  virtual vrk_CUtilStr CoverModuleName() = 0;
  virtual vrk_CUtilStr CoverModuleDesc() = 0;
  // A new supplier. The host passes its message handler, a context info and
  // the module's configuration chunk (may be null); a module may ignore them.
  virtual vrk_CUtilPtr<vrk_CCompSuppl> CoverCreateSuppl(vrk_CUtilMsgHandler *MsgHandler, const vrk_CUtilStr &Info,
                                                        vrk_CUtilSnkChunk *Param) = 0;
};

// The signature of a module's exported entry point.
using vrk_CompModuleEntranceFunc = void (*)(int *OutLen, int BufSize, char *Buf, vrk_CCompModuleCover **OutCover);

// Asks Suppl for a component; a null supplier is reported as an error.
vrk_CUtilPtr<vrk_CCompObj> vrk_CompSupplObj(vrk_CUtilMsgHandler *MsgHandler, const vrk_CUtilStr &Info,
                                            vrk_CCompSuppl *Suppl, const vrk_CUtilStr &Ident,
                                            const vrk_CUtilStr &Version);

// Accepts exactly OwnVersion; otherwise reports one error naming Ident and
// both versions (code "comp/comp_suppl.version_mismatch") and answers false.
bool vrk_CompSupplCheckVersion(vrk_CUtilMsgHandler *MsgHandler, const vrk_CUtilStr &Info, const vrk_CUtilStr &Ident,
                               const vrk_CUtilStr &OwnVersion, const vrk_CUtilStr &RequestedVersion);

// Reports one error naming Ident (code "comp/comp_suppl.unknown_ident").
void vrk_CompSupplUnknownIdent(vrk_CUtilMsgHandler *MsgHandler, const vrk_CUtilStr &Info, const vrk_CUtilStr &Ident);

// A supplier that asks each registered supplier in turn, in the order of
// registration. Suppliers that do not know the identifier stay silent; when
// none knows it, one unknown-identifier error is reported. The messages of a
// supplier that knows it (a version mismatch, say) are passed on.
class vrk_CCompSupplChain : public vrk_CCompSuppl {
 public:
  void Register(const vrk_CUtilPtr<vrk_CCompSuppl> &Suppl);
  void UnregisterAll() { Suppls.clear(); }
  int GetCnt() const { return static_cast<int>(Suppls.size()); }
  vrk_CUtilPtr<vrk_CCompObj> SupplCreateObj(vrk_CUtilMsgHandler *MsgHandler, const vrk_CUtilStr &Info,
                                            const vrk_CUtilStr &Ident, const vrk_CUtilStr &Version) override;

 private:
  std::vector<vrk_CUtilPtr<vrk_CCompSuppl>> Suppls;
};

VRK_API_END

// Asks Suppl for a component and casts it to T by run-time type. A component
// of another type is reported with vrk_UtilRttiCastWrongType and gives null.
template <class T>
vrk_CUtilPtr<T> vrk_CompSupplObjAs(vrk_CUtilMsgHandler *MsgHandler, const vrk_CUtilStr &Info, vrk_CCompSuppl *Suppl,
                                   const vrk_CUtilStr &Ident, const vrk_CUtilStr &Version) {
  vrk_CUtilPtr<vrk_CCompObj> Obj = vrk_CompSupplObj(MsgHandler, Info, Suppl, Ident, Version);
  if (!Obj) return nullptr;
  T *Cast = vrk_UtilRttiCastTo<T>(Obj.Get());
  if (Cast == nullptr) {
    vrk_UtilRttiCastWrongType(MsgHandler, Info, Obj->RttiTypeName(), T::RttiStaticTypeName());
    return nullptr;
  }
  return vrk_CUtilPtr<T>(Cast);
}
