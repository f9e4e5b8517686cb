// Forward iterator over the intrusive lists whose nodes offer Next() (and
// Prev() for the doubly linked ones).
#pragma once

#include <cstdint>
#include <type_traits>

#include "Core/Types.h"
#include "Vorlen/TDebug.h"

namespace Vorlen {

// Converts between an element and its embedded list node (either way along a
// non-virtual base), mapping null to null. The lists also convert their
// sentinels, which live in the list object and are no element; the result of
// such a conversion is only ever compared or converted back, never used as an
// element. So the conversion is plain address arithmetic: no dynamic-type
// check of the sanitizer build, no bounds reasoning of the optimiser.
template <class TDerived, class TBase>
__attribute__((no_sanitize("vptr"))) inline std::uintptr_t TNodeBaseOffset()
{
  static_assert(std::is_base_of_v<TBase, TDerived>);
  constexpr std::uintptr_t uiProbe = 0x10000;
  return reinterpret_cast<std::uintptr_t>(static_cast<TBase*>(reinterpret_cast<TDerived*>(uiProbe))) - uiProbe;
}

template <class TTo, class TFrom>
inline TTo* TNodeCast(TFrom* a_pFrom)
{
  typedef std::remove_cv_t<TTo> To;
  typedef std::remove_cv_t<TFrom> From;
  if constexpr (std::is_same_v<To, From>)
  {
    return a_pFrom;
  }
  else
  {
    if (a_pFrom == TNULL) return TNULL;
    const std::uintptr_t uiAddress = reinterpret_cast<std::uintptr_t>(a_pFrom);
    if constexpr (std::is_base_of_v<From, To>)
      return reinterpret_cast<TTo*>(uiAddress - TNodeBaseOffset<To, From>());
    else
      return reinterpret_cast<TTo*>(uiAddress + TNodeBaseOffset<From, To>());
  }
}

template <class T, class Node>
class T2Iterator
{
public:
  T2Iterator() : m_pPtr(TNULL) {}
  T2Iterator(T* a_pPtr) : m_pPtr(a_pPtr) {}

  TBOOL operator==(const T2Iterator& a_rOther) const { return m_pPtr == a_rOther.m_pPtr; }
  TBOOL operator!=(const T2Iterator& a_rOther) const { return m_pPtr != a_rOther.m_pPtr; }

  T& operator*() const
  {
    TASSERT(m_pPtr != TNULL);
    return *m_pPtr;
  }

  T* operator->() const
  {
    TASSERT(m_pPtr != TNULL);
    return m_pPtr;
  }

  T2Iterator& operator++()
  {
    if (!TVERIFY(m_pPtr != TNULL)) return *this;
    m_pPtr = Neighbour(AsNode()->Next());
    return *this;
  }

  T2Iterator operator++(int)
  {
    T2Iterator oOld = *this;
    if (!TVERIFY(m_pPtr != TNULL)) return oOld;
    m_pPtr = Neighbour(AsNode()->Next());
    return oOld;
  }

  T2Iterator Next() const
  {
    if (!TVERIFY(m_pPtr != TNULL)) return T2Iterator();
    return T2Iterator(Neighbour(AsNode()->Next()));
  }

  T2Iterator Prev() const
  {
    if (!TVERIFY(m_pPtr != TNULL)) return T2Iterator();
    return T2Iterator(Neighbour(AsNode()->Prev()));
  }

  T* Get() const { return m_pPtr; }

private:
  Node* AsNode() const { return TNodeCast<Node>(m_pPtr); }

  // The neighbour may be returned as a base of Node (singly linked lists).
  template <class TLink>
  static T* Neighbour(TLink* a_pLink)
  {
    return TNodeCast<T>(TNodeCast<Node>(a_pLink));
  }

public:
  T* m_pPtr;
};

}  // namespace Vorlen
