/*
 * Asks suppliers for components and reports why none could be made. The chain gives each supplier
 * its own message holder instead of the caller's handler, then decides from the outcome and the
 * message codes what the caller gets to see. The free functions report the common failures, and
 * the code for an unknown identifier is what ties them to the chain's decision.
 */
#include "comp/comp_suppl.h"

#include <memory>
#include <vector>

namespace {
// Both the report and the chain's test use this code. A supplier that reports an unknown
// identifier under another code is taken to know it, and its message is passed on.
constexpr const char *UnknownIdentCode = "comp/comp_suppl.unknown_ident";

// Keeps a supplier's messages until the chain knows whether to pass them on.
class HeldMsgs : public vrk_CUtilMsgHandler {
 public:
  std::vector<std::pair<int, vrk_CUtilMsg>> Msgs;
  // True for an empty list as well, so a supplier that fails without a word counts as not knowing
  // the identifier.
  bool OnlyUnknownIdent() const {
    for (const auto &[Kind, Msg] : Msgs)
      if (Msg.GetCode() != vrk_CUtilStr(UnknownIdentCode)) return false;
    return true;
  }
  void PassOn(vrk_CUtilMsgHandler *To) const {
    if (To == nullptr) return;
    for (const auto &[Kind, Msg] : Msgs) To->Report(Kind, Msg);
  }

 protected:
  void MsgHandle(int Kind, const vrk_CUtilMsg &Msg) override { Msgs.emplace_back(Kind, Msg); }
};
}  // namespace

vrk_CCompSuppl::~vrk_CCompSuppl() = default;

void vrk_CCompSuppl::RefCntGotDownToZero() {
  // Weak references are cut while the object is still whole; the delete comes last because no
  // member may be touched after it.
  EyeNotifDisconnect();
  delete this;
}

const char *vrk_CCompSuppl::RttiTypeName() const { return RttiStaticTypeName(); }

void *vrk_CCompSuppl::RttiCast(const char *TypeName) {
  if (vrk_UtilRttiIsName(TypeName, RttiStaticTypeName())) return this;
  return vrk_CUtilRttiBase::RttiCast(TypeName);
}

vrk_CCompModuleCover::~vrk_CCompModuleCover() = default;

vrk_CUtilPtr<vrk_CCompObj> vrk_CompSupplObj(vrk_CUtilMsgHandler *MsgHandler, const vrk_CUtilStr &Info,
                                            vrk_CCompSuppl *Suppl, const vrk_CUtilStr &Ident,
                                            const vrk_CUtilStr &Version) {
  if (Suppl == nullptr) {
    vrk_UtilMsgReport(MsgHandler, vrk_CUtilMsg::KindError, "comp/comp_suppl.no_suppl",
                      "No supplier to create the component \"[1]\".", Info, {Ident});
    return nullptr;
  }
  return Suppl->SupplCreateObj(MsgHandler, Info, Ident, Version);
}

bool vrk_CompSupplCheckVersion(vrk_CUtilMsgHandler *MsgHandler, const vrk_CUtilStr &Info, const vrk_CUtilStr &Ident,
                               const vrk_CUtilStr &OwnVersion, const vrk_CUtilStr &RequestedVersion) {
  if (OwnVersion == RequestedVersion) return true;
  vrk_UtilMsgReport(MsgHandler, vrk_CUtilMsg::KindError, "comp/comp_suppl.version_mismatch",
                    "The component \"[1]\" is requested at interface version \"[2]\", but its supplier has version "
                    "\"[3]\".",
                    Info, {Ident, RequestedVersion, OwnVersion});
  return false;
}

void vrk_CompSupplUnknownIdent(vrk_CUtilMsgHandler *MsgHandler, const vrk_CUtilStr &Info, const vrk_CUtilStr &Ident) {
  vrk_UtilMsgReport(MsgHandler, vrk_CUtilMsg::KindError, UnknownIdentCode, "Unknown component identifier \"[1]\".",
                    Info, {Ident});
}

void vrk_CCompSupplChain::Register(const vrk_CUtilPtr<vrk_CCompSuppl> &Suppl) {
  // Null suppliers are dropped here, which lets SupplCreateObj call each entry without a test.
  if (Suppl) Suppls.push_back(Suppl);
}

vrk_CUtilPtr<vrk_CCompObj> vrk_CCompSupplChain::SupplCreateObj(vrk_CUtilMsgHandler *MsgHandler,
                                                               const vrk_CUtilStr &Info, const vrk_CUtilStr &Ident,
                                                               const vrk_CUtilStr &Version) {
  // What each supplier said is held until one makes the object. A level
  // makes thousands of nodes, mostly from the first supplier asked: its
  // messages are held on the stack, the others' only when it cannot.
  HeldMsgs First;
  std::vector<std::unique_ptr<HeldMsgs>> Others;
  for (std::size_t I = 0; I < Suppls.size(); ++I) {
    // With three suppliers that all fail, the first writes into First and the other two into one
    // heap holder each.
    HeldMsgs &Into = I == 0 ? First : *Others.emplace_back(std::make_unique<HeldMsgs>());
    vrk_CUtilPtr<vrk_CCompObj> Obj = Suppls[I]->SupplCreateObj(&Into, Info, Ident, Version);
    if (Obj) {
      // Only the maker's own messages go on; what earlier suppliers said is dropped, even a
      // version mismatch, since the request was met in the end.
      Into.PassOn(MsgHandler);
      return Obj;
    }
  }
  // Nobody made it: pass on what those who knew the identifier said.
  bool AnyKnew = false;
  auto PassOnKnown = [&](const HeldMsgs &H) {
    // If one supplier reports an unknown identifier and the next a version mismatch, only the
    // mismatch reaches the caller.
    if (H.OnlyUnknownIdent()) return;
    AnyKnew = true;
    H.PassOn(MsgHandler);
  };
  if (!Suppls.empty()) PassOnKnown(First);
  for (const std::unique_ptr<HeldMsgs> &H : Others) PassOnKnown(*H);
  // Also reached with no suppliers registered, so an empty chain still reports one error.
  if (!AnyKnew) vrk_CompSupplUnknownIdent(MsgHandler, Info, Ident);
  return nullptr;
}
