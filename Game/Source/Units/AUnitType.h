// One kind of unit as read from the unit-type data: its name, the steer class
// its units use and its static data records, in the order of the type block.
// Least version: only what its callers need so far.
#pragma once

#include "Units/AUnitStaticData.h"
#include "Vorlen/TPString8.h"

class PBProperties;

class AUnitType
{
public:
  AUnitType() = default;
  // Deletes every static data record.
  ~AUnitType();

  AUnitType(const AUnitType&) = delete;
  AUnitType& operator=(const AUnitType&) = delete;

  // The "Unit" block (name, steer class), then the static data.
  Vorlen::TBOOL Parse(const PBProperties* a_pProperties);
  // One record for each block whose key names a static data class.
  void ParseStaticData(const PBProperties* a_pProperties);

  const Vorlen::TPString8& GetName() const { return m_Name; }
  const Vorlen::TPString8& GetSteerClassName() const { return m_SteerClassName; }
  // The first record whose class is exactly a_pClass, or null.
  AUnitStaticData* GetStaticData(const Vorlen::TClass* a_pClass) const;
  Vorlen::TDList<AUnitStaticData>& GetStaticDataList() { return m_oStaticData; }

private:
  Vorlen::TPString8 m_Name;
  Vorlen::TPString8 m_SteerClassName;
  Vorlen::TDList<AUnitStaticData> m_oStaticData;
};
