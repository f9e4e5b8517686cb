// A plain fixed array whose index is checked.
#pragma once

#include "Core/Types.h"
#include "Vorlen/TDebug.h"

namespace Vorlen {

template <class T, TINT32 Capacity>
class T2Array
{
public:
  static_assert(Capacity > 0);

  // An index out of range is reported and reads or writes the first element.
  T& operator[](TINT32 a_iIndex)
  {
    if (!TVERIFY(a_iIndex >= 0 && a_iIndex < Capacity)) return m_aData[0];
    return m_aData[a_iIndex];
  }
  const T& operator[](TINT32 a_iIndex) const
  {
    if (!TVERIFY(a_iIndex >= 0 && a_iIndex < Capacity)) return m_aData[0];
    return m_aData[a_iIndex];
  }

  void Fill(const T& a_rValue)
  {
    for (TINT32 i = 0; i < Capacity; i++) m_aData[i] = a_rValue;
  }

  static constexpr TINT32 Size() { return Capacity; }
  T* Data() { return m_aData; }
  const T* Data() const { return m_aData; }

private:
  T m_aData[Capacity];
};

}  // namespace Vorlen
