// The data of a grouped inventory: one category block per "CategoryType"
// property of the unit type's block "AInventoryGroupComponentData".
#pragma once

#include "Units/Core/AUnitStaticData.h"

class AInventoryComponentData;

class AInventoryGroupComponentData : public AUnitStaticData
{
  TDECLARE_CLASS(AInventoryGroupComponentData, AUnitStaticData)

public:
  AInventoryGroupComponentData() : m_iCategoryCount(0), m_pCategories(TNULL) {}
  // Deletes the categories' data.
  ~AInventoryGroupComponentData() override;

  // Counts the "CategoryType" blocks and reads each in order; true.
  Vorlen::TBOOL Parse(const PBProperties* a_pProperties) override;
  // A group component of this data, added to the unit.
  void CreateComponent(AUnit* a_pUnit) override;

  Vorlen::TINT32 GetCategoryCount() const { return m_iCategoryCount; }
  AInventoryComponentData* GetCategory(Vorlen::TINT32 a_iIndex) const;

private:
  Vorlen::TINT32 m_iCategoryCount;
  AInventoryComponentData* m_pCategories;
};
