// Ordered set and ordered map of the engine, ascending by the key's ordering
// (for strings: vrk_CUtilStr's byte-wise order).
#pragma once

#include <map>
#include <set>
#include <utility>

template <class K>
class vrk_CUtilSet {
 public:
  // Adds Key. Answers true when Key was already defined, false when it is new.
  bool DefineAt(const K &Key) { return !Keys.insert(Key).second; }
  // Removes Key; answers whether it was there.
  bool DeleteAt(const K &Key) { return Keys.erase(Key) > 0; }
  bool IsDefined(const K &Key) const { return Keys.count(Key) > 0; }
  bool IsEmpty() const { return Keys.empty(); }
  int GetCnt() const { return static_cast<int>(Keys.size()); }
  // The smallest key; only when not empty.
  const K &GetFirst() const { return *Keys.begin(); }
  void DeleteAll() { Keys.clear(); }

  auto begin() const { return Keys.begin(); }
  auto end() const { return Keys.end(); }
  const std::set<K> &Std() const { return Keys; }

 private:
  std::set<K> Keys;
};

template <class K, class V>
class vrk_CUtilMap {
 public:
  // Sets Key to Val, replacing an earlier value. Answers true when Key was new.
  bool SetAt(const K &Key, V Val) { return Map.insert_or_assign(Key, std::move(Val)).second; }
  // The value of Key, or null.
  const V *Lookup(const K &Key) const {
    auto It = Map.find(Key);
    return It == Map.end() ? nullptr : &It->second;
  }
  V *Lookup(const K &Key) {
    auto It = Map.find(Key);
    return It == Map.end() ? nullptr : &It->second;
  }
  bool DeleteAt(const K &Key) { return Map.erase(Key) > 0; }
  bool IsEmpty() const { return Map.empty(); }
  int GetCnt() const { return static_cast<int>(Map.size()); }
  void DeleteAll() { Map.clear(); }

  auto begin() const { return Map.begin(); }
  auto end() const { return Map.end(); }

 private:
  std::map<K, V> Map;
};
