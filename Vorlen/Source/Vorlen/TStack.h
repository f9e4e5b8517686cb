// A fixed-capacity stack of N items held in place. Pushing hands out the new
// top uninitialised; popping never goes below the first item.
#pragma once

#include "Core/Types.h"
#include "Vorlen/TDebug.h"

namespace Vorlen {

template <class T, TINT32 N>
class TStack
{
public:
  static_assert(N > 0);

  TStack() : m_iTop(-1) {}

  void Reset() { m_iTop = -1; }

  // The new top. A full stack does not grow: the current top is handed out.
  T& Push()
  {
    if (!TVERIFY_MSG(m_iTop + 1 < N, "TStack is full")) return m_aItems[m_iTop];
    return m_aItems[++m_iTop];
  }

  // Goes back to the previous item, staying on the first one.
  void Pop()
  {
    if (m_iTop > 0) m_iTop--;
  }

  // The current item; the first one while the stack is empty.
  T& Top() { return m_aItems[m_iTop < 0 ? 0 : m_iTop]; }
  const T& Top() const { return m_aItems[m_iTop < 0 ? 0 : m_iTop]; }

  TINT32 GetTopIndex() const { return m_iTop; }
  TINT32 Count() const { return m_iTop + 1; }
  TBOOL IsEmpty() const { return m_iTop < 0; }
  static constexpr TINT32 Capacity() { return N; }

private:
  TINT32 m_iTop;
  T m_aItems[N];
};

}  // namespace Vorlen
