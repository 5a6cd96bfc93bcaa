// The engine's array. Every index is checked: one outside the range throws a
// vrk_CUtilArrayOutOfRange record naming the element type, the operation,
// the element count and the index. It is a std::out_of_range too, so what
// guards a handler with std::exception catches it with its text.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <typeinfo>
#include <utility>
#include <vector>

#include "sys/sys_api.h"
#include "util/msg/util_msg.h"
#include "util/ptr/util_ptr.h"

VRK_API_BEGIN

// Code "util/cont/util_array.idx_out_of_range"; infos: "" (context), the
// element type's name, the operation, the element count, the index.
// what() is the filled text.
class vrk_CUtilArrayOutOfRange : public std::out_of_range, public vrk_CUtilMsg {
 public:
  vrk_CUtilArrayOutOfRange(const std::type_info &ElemType, const char *Func, long long Cnt, long long Idx);
  ~vrk_CUtilArrayOutOfRange() override;

 private:
  explicit vrk_CUtilArrayOutOfRange(const vrk_CUtilMsg &Msg);
};

VRK_API_END

template <class T>
class vrk_CUtilArray {
 public:
  vrk_CUtilArray() = default;

  int GetCnt() const { return static_cast<int>(Elems.size()); }
  bool IsEmpty() const { return Elems.empty(); }
  bool IsValidIdx(long long Idx) const { return Idx >= 0 && Idx < static_cast<long long>(Elems.size()); }

  const T &FetchAt(long long Idx) const {
    Check(Idx, "FetchAt", false);
    return Elems[Idx];
  }
  T &FetchAt(long long Idx) {
    Check(Idx, "FetchAt", false);
    return Elems[Idx];
  }
  void SetAt(long long Idx, T Val) {
    Check(Idx, "SetAt", false);
    Elems[Idx] = std::move(Val);
  }
  // Idx may equal the count: the element is appended.
  void InsertAt(long long Idx, T Val) {
    Check(Idx, "InsertAt", true);
    Elems.insert(Elems.begin() + Idx, std::move(Val));
  }
  void InsertBack(T Val) { Elems.push_back(std::move(Val)); }
  void DeleteAt(long long Idx) {
    Check(Idx, "DeleteAt", false);
    Elems.erase(Elems.begin() + Idx);
  }
  void DeleteAll() { Elems.clear(); }
  void Reserve(std::size_t Cnt) { Elems.reserve(Cnt); }

  auto begin() const { return Elems.begin(); }
  auto end() const { return Elems.end(); }
  auto begin() { return Elems.begin(); }
  auto end() { return Elems.end(); }
  const std::vector<T> &Std() const { return Elems; }
  std::vector<T> &Std() { return Elems; }

 private:
  void Check(long long Idx, const char *Func, bool EndAllowed) const {
    long long Cnt = static_cast<long long>(Elems.size());
    if (Idx < 0 || Idx > Cnt || (Idx == Cnt && !EndAllowed)) throw vrk_CUtilArrayOutOfRange(typeid(T), Func, Cnt, Idx);
  }

  std::vector<T> Elems;
};

// An array of counted pointers.
template <class T>
using vrk_CUtilPtrArray = vrk_CUtilArray<vrk_CUtilPtr<T>>;
