// Counted objects and the counted pointer that owns them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "sys/sys_api.h"
#include "sys/sys_mem.h"

VRK_API_BEGIN

// An object that lives as long as counted pointers hold it. It is allocated
// through the engine's hooks (`new (Source, __LINE__) T(...)`); the last
// release calls RefCntGotDownToZero, which destroys it.
class vrk_CUtilPtrBase {
 public:
  VRK_SYS_HEAP_OPERATORS

  vrk_CUtilPtrBase() = default;
  // A copy is a new object: it starts without references.
  vrk_CUtilPtrBase(const vrk_CUtilPtrBase &) {}
  vrk_CUtilPtrBase &operator=(const vrk_CUtilPtrBase &) { return *this; }
  virtual ~vrk_CUtilPtrBase();

  // Called once the last reference is released; destroys the object.
  virtual void RefCntGotDownToZero();

  // Null is ignored by all three.
  static void RefAddOf(const vrk_CUtilPtrBase *Obj) {
    if (Obj != nullptr) ++Obj->RefCnt;
  }
  static void RefReleaseOf(const vrk_CUtilPtrBase *Obj) {
    if (Obj != nullptr && --Obj->RefCnt == 0) const_cast<vrk_CUtilPtrBase *>(Obj)->RefCntGotDownToZero();
  }
  // Adds a reference to Add before it releases Release, so Add == Release is safe.
  static void RefAddReleaseOf(const vrk_CUtilPtrBase *Add, const vrk_CUtilPtrBase *Release) {
    RefAddOf(Add);
    RefReleaseOf(Release);
  }

  long RefGetCnt() const { return static_cast<long>(RefCnt); }

 private:
  // 32 bits: a derived class's first members fill the rest of the word
  // after the vptr, which matters for objects as small as a chunk's fields.
  mutable std::uint32_t RefCnt = 0;
};

// Holds one reference to a counted object of type T (or null).
template <class T>
class vrk_CUtilPtr {
 public:
  vrk_CUtilPtr() = default;
  vrk_CUtilPtr(std::nullptr_t) {}
  // Takes a reference to Obj, which may be fresh from new (count 0).
  vrk_CUtilPtr(T *InObj) : Obj(InObj) { vrk_CUtilPtrBase::RefAddOf(Base(Obj)); }
  vrk_CUtilPtr(const vrk_CUtilPtr &Other) : Obj(Other.Obj) { vrk_CUtilPtrBase::RefAddOf(Base(Obj)); }
  vrk_CUtilPtr(vrk_CUtilPtr &&Other) noexcept : Obj(std::exchange(Other.Obj, nullptr)) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U *, T *>>>
  vrk_CUtilPtr(const vrk_CUtilPtr<U> &Other) : Obj(Other.Get()) {
    vrk_CUtilPtrBase::RefAddOf(Base(Obj));
  }
  ~vrk_CUtilPtr() { vrk_CUtilPtrBase::RefReleaseOf(Base(Obj)); }

  // The new reference is added before the old one is released, so assigning
  // a pointer to the object it already holds never destroys it.
  vrk_CUtilPtr &operator=(const vrk_CUtilPtr &Other) {
    Assign(Other.Obj);
    return *this;
  }
  vrk_CUtilPtr &operator=(vrk_CUtilPtr &&Other) noexcept {
    if (this != &Other) {
      T *Old = std::exchange(Obj, std::exchange(Other.Obj, nullptr));
      vrk_CUtilPtrBase::RefReleaseOf(Base(Old));
    }
    return *this;
  }
  vrk_CUtilPtr &operator=(T *NewObj) {
    Assign(NewObj);
    return *this;
  }
  vrk_CUtilPtr &operator=(std::nullptr_t) {
    Assign(nullptr);
    return *this;
  }

  T *Get() const { return Obj; }
  T *operator->() const { return Obj; }
  T &operator*() const { return *Obj; }
  explicit operator bool() const { return Obj != nullptr; }
  bool IsNull() const { return Obj == nullptr; }
  void Reset() { Assign(nullptr); }

  friend bool operator==(const vrk_CUtilPtr &A, const vrk_CUtilPtr &B) { return A.Obj == B.Obj; }
  friend bool operator==(const vrk_CUtilPtr &A, std::nullptr_t) { return A.Obj == nullptr; }

 private:
  static const vrk_CUtilPtrBase *Base(const T *P) { return P; }
  void Assign(T *NewObj) {
    T *Old = Obj;
    vrk_CUtilPtrBase::RefAddOf(Base(NewObj));
    Obj = NewObj;
    vrk_CUtilPtrBase::RefReleaseOf(Base(Old));
  }

  T *Obj = nullptr;
};

VRK_API_END
