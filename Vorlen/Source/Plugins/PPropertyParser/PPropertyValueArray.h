// A reference-counted, growable array of values. Arrays are shared between
// the values that hold them, not copied.
#pragma once

#include "Plugins/PPropertyParser/PPropertyValue.h"

class PProperties::PPropertyValueArray : public Vorlen::TRefCounted
{
public:
  // Nothing allocated.
  PPropertyValueArray();
  // Grow size and capacity a_iCapacity, no values in use.
  explicit PPropertyValueArray(Vorlen::TINT32 a_iCapacity);
  // A copy of a_iCount values; grow size 1.
  PPropertyValueArray(const PPropertyValue* a_pValues, Vorlen::TINT32 a_iCount);
  ~PPropertyValueArray();

  PPropertyValueArray(const PPropertyValueArray&) = delete;
  PPropertyValueArray& operator=(const PPropertyValueArray&) = delete;

  Vorlen::TINT32 GetSize() const { return m_iCount; }
  Vorlen::TINT32 GetCapacity() const { return m_iCapacity; }
  Vorlen::TINT32 GetGrowSize() const { return m_iGrowSize; }
  // Unchecked.
  PPropertyValue* GetValue(Vorlen::TINT32 a_iIndex) { return m_pValues + a_iIndex; }
  const PPropertyValue* GetValue(Vorlen::TINT32 a_iIndex) const { return m_pValues + a_iIndex; }

  // Appends a copy; the new element, or null when no storage could be made.
  PPropertyValue* PushBack(const PPropertyValue& a_rValue);
  // Elements past a lowered count keep their contents.
  void Resize(Vorlen::TINT32 a_iCount);
  // Count 0; storage and contents stay.
  void Clear() { m_iCount = 0; }
  // 0 frees the storage; a capacity below the count drops the elements past it.
  void SetCapacity(Vorlen::TINT32 a_iCapacity);

  // Every element converts to a_pType (an empty array does); a_iCount -1
  // takes any count.
  Vorlen::TBOOL IsArrayOf(const Vorlen::TClass* a_pType, Vorlen::TINT32 a_iCount = -1) const;
  Vorlen::TBOOL IsVector2() const { return IsArrayOf(&PPropertyValue::TYPE_FLOAT, 2); }
  Vorlen::TBOOL IsVector3() const { return IsArrayOf(&PPropertyValue::TYPE_FLOAT, 3); }
  Vorlen::TBOOL IsVector4() const { return IsArrayOf(&PPropertyValue::TYPE_FLOAT, 4); }
  Vorlen::TBOOL GetVector2(Vorlen::TVector2& a_rOut) const;
  Vorlen::TBOOL GetVector3(Vorlen::TVector3& a_rOut) const;
  Vorlen::TBOOL GetVector4(Vorlen::TVector4& a_rOut) const;
  Vorlen::TBOOL GetVector4Strict(Vorlen::TVector4& a_rOut) const;

private:
  Vorlen::TINT32 m_iGrowSize;
  Vorlen::TINT32 m_iCount;
  Vorlen::TINT32 m_iCapacity;
  PPropertyValue* m_pValues;
};
