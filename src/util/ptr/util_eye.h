// Weak references: they observe an object and read null once it is gone.
#pragma once

#include "sys/sys_api.h"

VRK_API_BEGIN

class vrk_CUtilEyeRef;

// A target of weak references. When it is destroyed, or when it calls
// EyeNotifDisconnect earlier, every reference attached to it reads null.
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
  vrk_CUtilEyeRef *EyeFirst = nullptr;
};

// An untyped weak reference. Attaching and detaching take constant time.
class vrk_CUtilEyeRef {
 public:
  vrk_CUtilEyeRef() = default;
  vrk_CUtilEyeRef(const vrk_CUtilEyeRef &Other) { EyeAttachTo(Other.Target); }
  vrk_CUtilEyeRef &operator=(const vrk_CUtilEyeRef &Other) {
    if (this != &Other) EyeAttachTo(Other.Target);
    return *this;
  }
  // Not virtual, and no virtual hook: a node holds a few of these, and a
  // level holds a node per element.
  ~vrk_CUtilEyeRef() { EyeAttachTo(nullptr); }

  // Attaches to Target; null detaches.
  void EyeAttachTo(vrk_CUtilEyeBase *NewTarget);
  vrk_CUtilEyeBase *EyeGetTarget() const { return Target; }

 private:
  friend class vrk_CUtilEyeBase;
  vrk_CUtilEyeBase *Target = nullptr;
  vrk_CUtilEyeRef *Prev = nullptr;
  vrk_CUtilEyeRef *Next = nullptr;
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
