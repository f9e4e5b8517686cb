// The type a unit is made from, with its list of static data records.
// Least version: only what its callers need so far.
#pragma once

#include "Units/AUnitStaticData.h"
#include "Vorlen/T2Vector.h"

class AUnitType
{
public:
  AUnitType() = default;
  // Deletes the records.
  ~AUnitType();
  AUnitType(const AUnitType&) = delete;
  AUnitType& operator=(const AUnitType&) = delete;

  // The record of exactly that class, or null.
  AUnitStaticData* GetStaticData(const Vorlen::TClass* a_pClass) const;
  // Takes the record over.
  void AddStaticData(AUnitStaticData* a_pData);

private:
  Vorlen::T2Vector<AUnitStaticData*, 32> m_oStaticData;
};
