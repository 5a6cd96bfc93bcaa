/*
 * Pins down two things about the base kind: casts by type name along its inheritance chain, and
 * the empty answers of its virtual methods. FileIlk adds one level below the base, so casts can be
 * tried both towards the bases and towards a derived type that is not there.
 */
#include "gui/interf/gui_interf_ilk.h"

#include <gtest/gtest.h>

#include "gui/interf/gui_interf_node.h"

namespace {

struct FileIlk : vrk_CGuiInterfIlk {
  VRK_UTIL_RTTI_NAME(FileIlk)
  const char *RttiTypeName() const override { return RttiStaticTypeName(); }
  // Answers for its own name and hands any other name to the base, so the search climbs one level
  // per call.
  void *RttiCast(const char *Name) override {
    return vrk_UtilRttiIsName(Name, RttiStaticTypeName()) ? this : vrk_CGuiInterfIlk::RttiCast(Name);
  }
};

// A module casts the kinds it gets by name; each level of the chain must
// answer its own subobject and nothing else.
TEST(GuiInterfIlk, CastsByNameAlongTheChain) {
  vrk_CUtilPtr<FileIlk> Ilk = new ("tests/gui/interf", __LINE__) FileIlk;
  vrk_CUtilRttiBase *Base = Ilk.Get();
  EXPECT_EQ(vrk_UtilRttiCastTo<FileIlk>(Base), Ilk.Get());
  EXPECT_EQ(vrk_UtilRttiCastTo<vrk_CGuiInterfIlk>(Base), static_cast<vrk_CGuiInterfIlk *>(Ilk.Get()));
  EXPECT_EQ(vrk_UtilRttiCastTo<vrk_CCompObj>(Base), static_cast<vrk_CCompObj *>(Ilk.Get()));
  EXPECT_EQ(vrk_UtilRttiCastTo<vrk_CGuiInterfNode>(Base), nullptr);

  vrk_CUtilPtr<vrk_CGuiInterfIlk> Plain = new ("tests/gui/interf", __LINE__) vrk_CGuiInterfIlk;
  EXPECT_STREQ(Plain->RttiTypeName(), "vrk_CGuiInterfIlk");
  EXPECT_EQ(vrk_UtilRttiCastTo<FileIlk>(Plain.Get()), nullptr);
}

TEST(GuiInterfIlk, BaseKindMakesNothingAndLeavesNoStaleText) {
  vrk_CUtilPtr<vrk_CGuiInterfIlk> Ilk = new ("tests/gui/interf", __LINE__) vrk_CGuiInterfIlk;
  // Filled beforehand: a method that merely left its output arguments alone would fail here.
  vrk_CUtilStr Desc = "stale", IconName = "stale", IconInfo = "stale";
  Ilk->IlkGetDesc(Desc);
  Ilk->IlkGetIcon(IconName, IconInfo);
  EXPECT_TRUE(Desc.IsEmpty());
  EXPECT_TRUE(IconName.IsEmpty());
  EXPECT_TRUE(IconInfo.IsEmpty());
  EXPECT_FALSE(Ilk->IlkCreateNode());
  EXPECT_EQ(Ilk->IlkCreateEditor(), nullptr);
  EXPECT_FALSE(Ilk->IlkCreateFile("/nowhere/x"));
}

}  // namespace
