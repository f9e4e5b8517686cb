// One entry of an inventory group: a count of items of one unit type,
// with the unit that stands for them in the world (or none).
// Least version: only what its callers need so far.
#pragma once

#include "Units/AUnitProxy.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TRefCounted.h"

class AUnit;
class AUnitType;

class AInventoryItem : public Vorlen::TObject
{
  TDECLARE_CLASS(AInventoryItem, Vorlen::TObject)

public:
  AInventoryItem() : m_pUnitType(TNULL), m_iCount(0) {}
  ~AInventoryItem() override = default;

  // Null once the unit is gone.
  AUnit* GetUnit() const { return m_pUnit.Get() ? m_pUnit.Get()->GetUnit() : TNULL; }
  void SetUnit(AUnit* a_pUnit);
  AUnitType* GetUnitType() const { return m_pUnitType; }
  void SetUnitType(AUnitType* a_pType) { m_pUnitType = a_pType; }
  Vorlen::TINT32 GetCount() const { return m_iCount; }
  void SetCount(Vorlen::TINT32 a_iCount) { m_iCount = a_iCount; }

private:
  Vorlen::TRef<AUnitProxy> m_pUnit;
  AUnitType* m_pUnitType;
  Vorlen::TINT32 m_iCount;
};
