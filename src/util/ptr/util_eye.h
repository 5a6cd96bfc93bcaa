// Weak references: they observe an object and read null once it is gone.
#pragma once

#include "sys/sys_api.h"

VRK_API_BEGIN

class vrk_CUtilEyeRef;

// A target of weak references. When it is destroyed, or when it calls
// EyeNotifDisconnect earlier, every reference attached to it reads null.
//
// The references to one target share one small counted record that names
// the target, made at the first attach and cleared when the target goes; the
// last reference to let go frees it. A reference is one pointer: thousands
// of nodes watch the same tree and owner.
class vrk_CUtilEyeBase {
 public:
  vrk_CUtilEyeBase() = default;
  // A copy is another object: references stay with the original.
  vrk_CUtilEyeBase(const vrk_CUtilEyeBase &) {}
  vrk_CUtilEyeBase &operator=(const vrk_CUtilEyeBase &) { return *this; }
  virtual ~vrk_CUtilEyeBase();

  // Detaches every reference attached to this target.
  virtual void EyeNotifDisconnect();

 private:
  friend class vrk_CUtilEyeRef;
  struct EyeShared {
    vrk_CUtilEyeBase *Target;
    unsigned long Refs;
  };
  EyeShared *EyeSeen = nullptr;
};

// An untyped weak reference. Attaching and detaching take constant time.
class vrk_CUtilEyeRef {
 public:
  vrk_CUtilEyeRef() = default;
  vrk_CUtilEyeRef(const vrk_CUtilEyeRef &Other) { EyeAttachTo(Other.EyeGetTarget()); }
  vrk_CUtilEyeRef &operator=(const vrk_CUtilEyeRef &Other) {
    if (this != &Other) EyeAttachTo(Other.EyeGetTarget());
    return *this;
  }
  // Not virtual, and no virtual hook: a node holds a few of these, and a
  // level holds a node per element.
  ~vrk_CUtilEyeRef() { Detach(); }

  // Attaches to Target; null detaches.
  void EyeAttachTo(vrk_CUtilEyeBase *NewTarget);
  vrk_CUtilEyeBase *EyeGetTarget() const { return At != nullptr ? At->Target : nullptr; }

 private:
  void Detach();
  vrk_CUtilEyeBase::EyeShared *At = nullptr;
};

// A weak reference with a typed pointer to its target. T must derive
// (possibly virtually) from vrk_CUtilEyeBase.
template <class T>
class vrk_CUtilEyePtr : private vrk_CUtilEyeRef {
 public:
  vrk_CUtilEyePtr() = default;
  explicit vrk_CUtilEyePtr(T *Obj) { Attach(Obj); }
  vrk_CUtilEyePtr(const vrk_CUtilEyePtr &Other) : vrk_CUtilEyeRef(Other), Typed(Other.Get()) {}
  vrk_CUtilEyePtr &operator=(const vrk_CUtilEyePtr &Other) {
    if (this != &Other) Attach(Other.Get());
    return *this;
  }

  // Attaches to Obj; null detaches.
  void Attach(T *Obj) {
    Typed = Obj;
    EyeAttachTo(Obj);
  }
  // The target, or null once it is gone (the reference is detached then,
  // and Typed is not read again).
  T *Get() const { return EyeGetTarget() != nullptr ? Typed : nullptr; }
  T *operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }

 private:
  T *Typed = nullptr;
};

VRK_API_END
