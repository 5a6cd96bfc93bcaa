#include "util/ptr/util_eye.h"

vrk_CUtilEyeBase::~vrk_CUtilEyeBase() { vrk_CUtilEyeBase::EyeNotifDisconnect(); }

void vrk_CUtilEyeBase::EyeNotifDisconnect() {
  while (EyeFirst != nullptr) {
    vrk_CUtilEyeRef *Ref = EyeFirst;
    Ref->EyeAttachTo(nullptr);
  }
}

void vrk_CUtilEyeRef::EyeAttachTo(vrk_CUtilEyeBase *NewTarget) {
  if (NewTarget == Target) return;
  if (Target != nullptr) {
    if (Prev != nullptr)
      Prev->Next = Next;
    else
      Target->EyeFirst = Next;
    if (Next != nullptr) Next->Prev = Prev;
    Prev = Next = nullptr;
  }
  Target = NewTarget;
  if (Target != nullptr) {
    Next = Target->EyeFirst;
    if (Next != nullptr) Next->Prev = this;
    Target->EyeFirst = this;
  }
}
