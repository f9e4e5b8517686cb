// A key and a value, ordered by the key alone.
#pragma once

#include "Vorlen/T2RedBlackTree.h"

namespace Vorlen {

template <typename K, typename V, typename C = T2Comparator<K>>
class T2Pair
{
public:
  // Applies C to the keys only.
  class Comparator
  {
  public:
    static TINT32 Compare(const T2Pair& a_rA, const T2Pair& a_rB) { return C::Compare(a_rA.first, a_rB.first); }
  };

  T2Pair(const K& a_rKey, const V& a_rValue) : first(a_rKey), second(a_rValue) {}
  // A search key: the value is value-initialised.
  explicit T2Pair(const K& a_rKey) : first(a_rKey), second() {}

  K& GetFirst() { return first; }
  const K& GetFirst() const { return first; }
  V& GetSecond() { return second; }
  const V& GetSecond() const { return second; }

  K first;
  V second;
};

}  // namespace Vorlen
