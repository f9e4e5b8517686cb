/*
 * Reads a unit type's "CategoryType" blocks into an array of category data and builds a grouped
 * inventory from it for a unit. Components keep a pointer to this data and read it later, so it
 * must outlive them.
 */
#include "Units/Components/AInventoryGroupComponentData.h"

#include "Plugins/PPropertyParser/PBProperties.h"
#include "Units/Components/AInventoryComponentData.h"
#include "Units/Components/AInventoryGroupComponent.h"
#include "Units/Core/AUnit.h"
#include "Vorlen/T2String8.h"

using namespace Vorlen;

TDEFINE_CLASS(AInventoryGroupComponentData, AUnitStaticData, 0, 1)

namespace {

TBOOL IsCategoryBlock(const PBProperties::PBProperty* a_pProperty)
{
  const PBPropertyName* pName = a_pProperty->GetName();
  const PBPropertyValue* pValue = a_pProperty->GetValue();
  return pName && pName->GetString() && pValue && T2String8::Compare(pName->GetString(), "CategoryType") == 0 &&
         pValue->GetType() == PBPropertyValue::Type::Properties;
}

}  // namespace

AInventoryGroupComponentData::~AInventoryGroupComponentData()
{
  delete[] m_pCategories;
}

TBOOL AInventoryGroupComponentData::Parse(const PBProperties* a_pProperties)
{
  // A second call keeps the categories already read, and null properties are accepted as having
  // none.
  if (!a_pProperties || m_pCategories) return TTRUE;
  TINT32 iCount = 0;
  for (const PBProperties::PBProperty* pProperty = a_pProperties->Begin(); pProperty != a_pProperties->End(); pProperty++)
    if (IsCategoryBlock(pProperty)) iCount++;
  if (iCount == 0) return TTRUE;
  m_pCategories = new AInventoryComponentData[iCount];
  m_iCategoryCount = iCount;
  TINT32 i = 0;
  // Uses the same test as the counting pass, which keeps i below iCount: two category blocks with
  // another key between them fill indices 0 and 1.
  for (const PBProperties::PBProperty* pProperty = a_pProperties->Begin(); pProperty != a_pProperties->End(); pProperty++)
    if (IsCategoryBlock(pProperty)) m_pCategories[i++].Parse(pProperty->GetValue()->GetProperties());
  return TTRUE;
}

AInventoryComponentData* AInventoryGroupComponentData::GetCategory(TINT32 a_iIndex) const
{
  return a_iIndex >= 0 && a_iIndex < m_iCategoryCount ? &m_pCategories[a_iIndex] : TNULL;
}

void AInventoryGroupComponentData::CreateComponent(AUnit* a_pUnit)
{
  if (!a_pUnit) return;
  AInventoryGroupComponent* pComponent = new AInventoryGroupComponent;
  // Must precede Initialise, which passes the group's unit on to each category.
  pComponent->SetUnit(a_pUnit);
  pComponent->Initialise(this);
  a_pUnit->AddComponent(pComponent);
}
