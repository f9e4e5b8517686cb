/*
 * Keeps a heap block of values with a count in use and a capacity, and reads short arrays as
 * vectors. PushBack, Resize and two constructors get storage through SetCapacity, which replaces
 * the whole block, so a pointer from PushBack or GetValue lasts only until the next such call. A
 * failed allocation leaves the array as it was, and callers detect it by checking the storage
 * afterwards.
 */
#include "Plugins/PPropertyParser/PPropertyValueArray.h"

#include "Math/TVector2.h"
#include "Math/TVector3.h"
#include "Math/TVector4.h"

using namespace Vorlen;

PProperties::PPropertyValueArray::PPropertyValueArray() : m_iGrowSize(0), m_iCount(0), m_iCapacity(0), m_pValues(TNULL) {}

PProperties::PPropertyValueArray::PPropertyValueArray(TINT32 a_iCapacity)
    : m_iGrowSize(a_iCapacity), m_iCount(0), m_iCapacity(0), m_pValues(TNULL)
{
  if (a_iCapacity > 0) SetCapacity(a_iCapacity);
}

PProperties::PPropertyValueArray::PPropertyValueArray(const PPropertyValue* a_pValues, TINT32 a_iCount)
    : m_iGrowSize(1), m_iCount(0), m_iCapacity(0), m_pValues(TNULL)
{
  if (a_iCount <= 0) return;
  SetCapacity(a_iCount);
  if (!m_pValues) return;
  for (TINT32 i = 0; i < a_iCount; i++) m_pValues[i] = a_pValues[i];
  m_iCount = a_iCount;
}

PProperties::PPropertyValueArray::~PPropertyValueArray()
{
  // Slots past the count, such as those left by Clear, are full values too and release what they
  // hold here.
  delete[] m_pValues;
  m_iCount = 0;
}

PPropertyValue* PProperties::PPropertyValueArray::PushBack(const PPropertyValue& a_rValue)
{
  if (m_iCount + 1 > m_iCapacity)
  {
    // The value may be one of ours: keep it across the move.
    const PPropertyValue oValue(a_rValue);
    TINT32 iCapacity = m_iGrowSize + m_iCapacity;
    // Growth adds the grow size, so 4 on a full capacity of 4 gives 8. A default-built array has
    // grow size 0, and this line lifts 0 to 1 so the append fits.
    if (iCapacity < m_iCount + 1) iCapacity = m_iCount + 1;
    SetCapacity(iCapacity);
    if (m_iCount + 1 > m_iCapacity) return TNULL;
    PPropertyValue* pValue = m_pValues + m_iCount++;
    *pValue = oValue;
    return pValue;
  }
  PPropertyValue* pValue = m_pValues + m_iCount++;
  *pValue = a_rValue;
  return pValue;
}

void PProperties::PPropertyValueArray::Resize(TINT32 a_iCount)
{
  if (a_iCount < 0) a_iCount = 0;
  if (m_iCapacity < a_iCount)
  {
    SetCapacity(a_iCount);
    if (m_iCapacity < a_iCount) return;
  }
  // Raising the count within the capacity shows old contents again: with three values, Resize(1)
  // then Resize(3) brings back the second and third.
  m_iCount = a_iCount;
}

void PProperties::PPropertyValueArray::SetCapacity(TINT32 a_iCapacity)
{
  if (a_iCapacity <= 0)
  {
    delete[] m_pValues;
    m_pValues = TNULL;
    m_iCapacity = 0;
    m_iCount = 0;
    return;
  }
  PPropertyValue* pValues = new (std::nothrow) PPropertyValue[a_iCapacity];
  if (!pValues) return;
  if (m_iCount > a_iCapacity) m_iCount = a_iCapacity;
  // Assigned one by one because a value may own text or hold a counted reference, which a byte
  // copy would miss.
  for (TINT32 i = 0; i < m_iCount; i++) pValues[i] = m_pValues[i];
  delete[] m_pValues;
  m_pValues = pValues;
  m_iCapacity = a_iCapacity;
}

TBOOL PProperties::PPropertyValueArray::IsArrayOf(const TClass* a_pType, TINT32 a_iCount) const
{
  if (a_iCount != -1 && a_iCount != m_iCount) return TFALSE;
  for (TINT32 i = 0; i < m_iCount; i++)
    if (!m_pValues[i].CanConvertTo(a_pType)) return TFALSE;
  return TTRUE;
}

TBOOL PProperties::PPropertyValueArray::GetVector2(TVector2& a_rOut) const
{
  if (!IsVector2()) return TFALSE;
  a_rOut.Set(m_pValues[0].GetFloat(), m_pValues[1].GetFloat());
  return TTRUE;
}

TBOOL PProperties::PPropertyValueArray::GetVector3(TVector3& a_rOut) const
{
  // A fourth element is accepted and dropped: {1, 2, 3, 9} gives (1, 2, 3).
  if (!IsVector3() && !IsVector4()) return TFALSE;
  a_rOut.Set(m_pValues[0].GetFloat(), m_pValues[1].GetFloat(), m_pValues[2].GetFloat());
  return TTRUE;
}

TBOOL PProperties::PPropertyValueArray::GetVector4(TVector4& a_rOut) const
{
  if (IsVector3())
  {
    a_rOut.Set(m_pValues[0].GetFloat(), m_pValues[1].GetFloat(), m_pValues[2].GetFloat(), 1.0f);
    return TTRUE;
  }
  return GetVector4Strict(a_rOut);
}

TBOOL PProperties::PPropertyValueArray::GetVector4Strict(TVector4& a_rOut) const
{
  if (!IsVector4()) return TFALSE;
  a_rOut.Set(m_pValues[0].GetFloat(), m_pValues[1].GetFloat(), m_pValues[2].GetFloat(), m_pValues[3].GetFloat());
  return TTRUE;
}
