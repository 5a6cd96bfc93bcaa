/*
 * Keeps the shared record in step with its target and its references, whichever goes first.
 */
#include "util/ptr/util_eye.h"

// Qualified, because a derived override can no longer run here.
vrk_CUtilEyeBase::~vrk_CUtilEyeBase() { vrk_CUtilEyeBase::EyeNotifDisconnect(); }

void vrk_CUtilEyeBase::EyeNotifDisconnect() {
  // The references keep the record, now naming nothing; a later attach
  // makes a new one.
  if (EyeSeen == nullptr) return;
  EyeSeen->Target = nullptr;
  EyeSeen = nullptr;
}

void vrk_CUtilEyeRef::EyeAttachTo(vrk_CUtilEyeBase *NewTarget) {
  if (NewTarget != nullptr && EyeGetTarget() == NewTarget) return;
  Detach();
  if (NewTarget == nullptr) return;
  vrk_CUtilEyeBase::EyeShared *S = NewTarget->EyeSeen;
  if (S == nullptr) {
    S = new vrk_CUtilEyeBase::EyeShared{NewTarget, 0};
    NewTarget->EyeSeen = S;
  }
  ++S->Refs;
  At = S;
}

void vrk_CUtilEyeRef::Detach() {
  vrk_CUtilEyeBase::EyeShared *S = At;
  if (S == nullptr) return;
  At = nullptr;
  if (--S->Refs != 0) return;
  // A living target must forget the record before it is freed, or the next attach would use freed
  // memory.
  if (S->Target != nullptr) S->Target->EyeSeen = nullptr;
  delete S;
}
