/*
 * Checks how objects are created by identifier through a chain of suppliers, and which messages a
 * failure leaves. The fixture chains two suppliers that make one type each; its tests ask the
 * chain for objects and read the outcome from a recording message handler. Two further tests do
 * without the chain: one passes a null supplier, the other watches a weak pointer while its object
 * is destroyed.
 */
#include "comp/comp_suppl.h"

#include <gtest/gtest.h>

#include "sys/sys_version.h"

namespace {

constexpr const char *Version = vrk_SysCompVersion;

struct Widget : vrk_CCompObj {
  VRK_UTIL_RTTI_NAME(Widget)
  const char *RttiTypeName() const override { return RttiStaticTypeName(); }
  void *RttiCast(const char *Name) override {
    return vrk_UtilRttiIsName(Name, RttiStaticTypeName()) ? this : vrk_CCompObj::RttiCast(Name);
  }
};
// Overrides neither RttiTypeName nor RttiCast, so it goes by its base's name;
// WrongTypeIsReportedAndGivesNull relies on that when it expects "vrk_CCompObj".
struct Gadget : vrk_CCompObj {
  VRK_UTIL_RTTI_NAME(Gadget)
};

// Knows one identifier; checks the version first, as suppliers must.
class OneSuppl : public vrk_CCompSuppl {
 public:
  explicit OneSuppl(const char *InIdent) : Ident(InIdent) {}
  vrk_CUtilPtr<vrk_CCompObj> SupplCreateObj(vrk_CUtilMsgHandler *H, const vrk_CUtilStr &Info, const vrk_CUtilStr &Id,
                                            const vrk_CUtilStr &Ver) override {
    // A mismatch returns before the identifier is looked at, which is why
    // VersionMismatchNamesBothVersions can expect no unknown_ident message.
    if (!vrk_CompSupplCheckVersion(H, Info, Id, Version, Ver)) return nullptr;
    if (Id == vrk_CUtilStr("widget") && Id == Ident) return new Widget;
    if (Id == vrk_CUtilStr("gadget") && Id == Ident) return new Gadget;
    vrk_CompSupplUnknownIdent(H, Info, Id);
    return nullptr;
  }
  vrk_CUtilStr Ident;
};

class CompSupplChain : public testing::Test {
 protected:
  void SetUp() override {
    Chain = new vrk_CCompSupplChain;
    // The order matters: a request for "widget" meets the gadget supplier first, which reports it
    // as unknown, so the success test shows that this message is dropped.
    Chain->Register(new OneSuppl("gadget"));
    Chain->Register(new OneSuppl("widget"));
  }
  vrk_CUtilPtr<vrk_CCompSupplChain> Chain;
  vrk_CUtilMsgRecorder Rec;
};

TEST_F(CompSupplChain, AsksEachSupplierInTurnAndStaysSilentOnSuccess) {
  vrk_CUtilPtr<Widget> W = vrk_CompSupplObjAs<Widget>(&Rec, "cfg:1:1", Chain.Get(), "widget", Version);
  EXPECT_TRUE(W);
  EXPECT_TRUE(Rec.GetEntries().empty());
}

TEST_F(CompSupplChain, UnknownIdentifierIsReportedOnceWhateverTheNumberOfSuppliers) {
  EXPECT_FALSE(vrk_CompSupplObj(&Rec, "cfg:1:1", Chain.Get(), "nothing", Version));
  ASSERT_EQ(Rec.GetEntries().size(), 1u);
  EXPECT_EQ(Rec.GetEntries()[0].Msg.GetCode(), vrk_CUtilStr("comp/comp_suppl.unknown_ident"));
  EXPECT_EQ(Rec.GetEntries()[0].Msg.GetCtxInfo(), vrk_CUtilStr("cfg:1:1"));
  EXPECT_NE(Rec.GetEntries()[0].Msg.CalcFilledText().Find("nothing"), vrk_CUtilStr::npos);
}

TEST_F(CompSupplChain, VersionMismatchNamesBothVersions) {
  EXPECT_FALSE(vrk_CompSupplObj(&Rec, "", Chain.Get(), "widget", "korvex_old"));
  // At least one, since both suppliers in the chain check the version and may report it.
  ASSERT_GE(Rec.GetEntries().size(), 1u);
  vrk_CUtilStr Text = Rec.GetEntries()[0].Msg.CalcFilledText();
  EXPECT_EQ(Rec.GetEntries()[0].Msg.GetCode(), vrk_CUtilStr("comp/comp_suppl.version_mismatch"));
  EXPECT_NE(Text.Find("korvex_old"), vrk_CUtilStr::npos);
  EXPECT_NE(Text.Find(Version), vrk_CUtilStr::npos);
  EXPECT_EQ(Rec.CountCode("comp/comp_suppl.unknown_ident"), 0);
}

TEST_F(CompSupplChain, WrongTypeIsReportedAndGivesNull) {
  EXPECT_FALSE(vrk_CompSupplObjAs<Widget>(&Rec, "cfg:2:3", Chain.Get(), "gadget", Version));
  ASSERT_EQ(Rec.GetEntries().size(), 1u);
  EXPECT_EQ(Rec.GetEntries()[0].Msg.GetCode(), vrk_CUtilStr("util/rtti/util_rtti.cast_wrong_type"));
  EXPECT_EQ(Rec.GetEntries()[0].Msg.GetInfo(1), vrk_CUtilStr("vrk_CCompObj"));
  EXPECT_EQ(Rec.GetEntries()[0].Msg.GetInfo(2), vrk_CUtilStr("Widget"));
}

TEST(CompSuppl, NullSupplierIsAnErrorNotACrash) {
  vrk_CUtilMsgRecorder Rec;
  EXPECT_FALSE(vrk_CompSupplObj(&Rec, "", nullptr, "widget", Version));
  EXPECT_EQ(Rec.CountKind(vrk_CUtilMsg::KindError), 1);
  // With no handler there is nowhere to report to, and the call must still just give null.
  EXPECT_FALSE(vrk_CompSupplObj(nullptr, "", nullptr, "widget", Version));
}

TEST(CompObj, WeakReferencesReadNullBeforeTheDestructorsRun) {
  struct Watched : vrk_CCompObj {
    vrk_CUtilEyePtr<Watched> *Probe = nullptr;
    bool SawNull = false;
    ~Watched() override {
      // This body runs before the base class destructors, so null here means the weak pointer was
      // cleared before destruction began.
      SawNull = Probe->Get() == nullptr;
      *Result = SawNull;
    }
    bool *Result = nullptr;
  };
  // Starts false, so the test also fails when the destructor has not run by the end of the block.
  bool Result = false;
  vrk_CUtilEyePtr<Watched> Weak;
  {
    vrk_CUtilPtr<Watched> W(new Watched);
    W->Probe = &Weak;
    W->Result = &Result;
    Weak.Attach(W.Get());
  }
  EXPECT_TRUE(Result);
}

}  // namespace
