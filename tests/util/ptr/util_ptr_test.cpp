#include "util/ptr/util_ptr.h"

#include <gtest/gtest.h>

#include "sys/sys_mem.h"
#include "util/ptr/util_eye.h"

namespace {

struct Counted : vrk_CUtilPtrBase, vrk_CUtilEyeBase {
  explicit Counted(int *InAlive) : Alive(InAlive) { ++*Alive; }
  ~Counted() override { --*Alive; }
  int *Alive;
};

TEST(UtilPtr, LastReleaseDestroysThroughTheHooks) {
  int Alive = 0;
  long Before = vrk_SysLiveBlockCnt("tests/util/ptr");
  {
    vrk_CUtilPtr<Counted> A(new ("tests/util/ptr", __LINE__) Counted(&Alive));
    EXPECT_EQ(vrk_SysLiveBlockCnt("tests/util/ptr"), Before + 1);
    vrk_CUtilPtr<Counted> B = A;
    A.Reset();
    EXPECT_EQ(Alive, 1);
  }
  EXPECT_EQ(Alive, 0);
  EXPECT_EQ(vrk_SysLiveBlockCnt("tests/util/ptr"), Before);
}

TEST(UtilPtr, SelfAssignmentKeepsTheObject) {
  int Alive = 0;
  vrk_CUtilPtr<Counted> A(new Counted(&Alive));
  Counted *Raw = A.Get();
  A = Raw;  // adds before it releases
  vrk_CUtilPtr<Counted> &Same = A;
  A = Same;
  EXPECT_EQ(Alive, 1);
  EXPECT_EQ(A->RefGetCnt(), 1);
}

TEST(UtilEye, ReadsNullOnceTheTargetIsGone) {
  int Alive = 0;
  vrk_CUtilEyePtr<Counted> Weak;
  vrk_CUtilEyePtr<Counted> Copy;
  {
    vrk_CUtilPtr<Counted> Strong(new Counted(&Alive));
    Weak.Attach(Strong.Get());
    Copy = Weak;
    EXPECT_EQ(Weak.Get(), Strong.Get());
    EXPECT_EQ(Copy.Get(), Strong.Get());
  }
  EXPECT_EQ(Weak.Get(), nullptr);
  EXPECT_EQ(Copy.Get(), nullptr);
  // Taken from one whose target is gone: null, and attached to nothing.
  vrk_CUtilEyePtr<Counted> Assigned;
  Assigned = Weak;
  vrk_CUtilEyePtr<Counted> Built(Weak);
  EXPECT_EQ(Assigned.Get(), nullptr);
  EXPECT_FALSE(Built);
}

TEST(UtilEye, ReferencesDetachInAnyOrder) {
  int Alive = 0;
  Counted Target(&Alive);
  auto *A = new vrk_CUtilEyePtr<Counted>(&Target);
  auto *B = new vrk_CUtilEyePtr<Counted>(&Target);
  auto *C = new vrk_CUtilEyePtr<Counted>(&Target);
  delete B;
  C->Attach(nullptr);
  EXPECT_EQ(C->Get(), nullptr);
  EXPECT_EQ(A->Get(), &Target);
  Target.EyeNotifDisconnect();
  EXPECT_EQ(A->Get(), nullptr);
  delete A;
  delete C;
}

// The references share what they know of the target: each way it can end
// (disconnected and watched again, every reference gone and new ones come,
// the target gone before its references) keeps every reference right.
TEST(UtilEye, ReferencesComeAndGoAroundATargetsEnd) {
  int Alive = 0;
  auto *Target = new Counted(&Alive);
  vrk_CUtilEyePtr<Counted> Old(Target);
  Target->EyeNotifDisconnect();
  vrk_CUtilEyePtr<Counted> After(Target);
  EXPECT_EQ(Old.Get(), nullptr);
  EXPECT_EQ(After.Get(), Target);
  Old = After;
  EXPECT_EQ(Old.Get(), Target);
  Old.Attach(nullptr);
  After.Attach(nullptr);
  // None is left: a new reference starts afresh.
  vrk_CUtilEyePtr<Counted> Fresh(Target);
  vrk_CUtilEyePtr<Counted> Again(Target);
  Again.Attach(Target);
  EXPECT_EQ(Fresh.Get(), Target);
  delete Target;
  EXPECT_EQ(Fresh.Get(), nullptr);
  EXPECT_EQ(Again.Get(), nullptr);
  // A reference to a target that is gone attaches to a new one.
  Counted Next(&Alive);
  Fresh.Attach(&Next);
  EXPECT_EQ(Fresh.Get(), &Next);
  EXPECT_EQ(Again.Get(), nullptr);
}

}  // namespace
