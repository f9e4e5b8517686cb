/*
 * Reads an inventory category from properties and builds a filled component for each unit. Parse
 * collects the initial items in a linked list that this data owns and frees; the component walks
 * that list in Initialise to create its stacks. One data object can serve many units, so creating
 * a component leaves the list unchanged.
 */
#include "Units/Components/AInventoryComponentData.h"

#include "Plugins/PPropertyParser/PBProperties.h"
#include "Units/Components/AInventoryComponent.h"
#include "Units/Components/AInventoryItem.h"
#include "Units/Core/AUnit.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS(AInventoryComponentData, AUnitStaticData, 0, 1)

TBOOL AInventoryItemData::Parse(const PBProperties* a_pProperties)
{
  if (!a_pProperties) return TTRUE;
  a_pProperties->GetOptionalPString("Name", m_strName);
  a_pProperties->GetOptionalInt("Count", m_iCount);
  return TTRUE;
}

void AInventoryItemData::CreateItem(AInventoryItem* a_pItem, AUnit* a_pCarrier)
{
  if (a_pItem) a_pItem->InitByTypeName(m_strName, a_pCarrier, m_iCount);
}

AInventoryComponentData::AInventoryComponentData() : m_iMaxItems(5), m_iScreenName(-1), m_pItems(TNULL) {}

AInventoryComponentData::~AInventoryComponentData()
{
  while (m_pItems)
  {
    AInventoryItemData* pNext = m_pItems->m_pNext;
    delete m_pItems;
    m_pItems = pNext;
  }
}

TBOOL AInventoryComponentData::Parse(const PBProperties* a_pProperties)
{
  if (!a_pProperties) return TTRUE;
  a_pProperties->GetOptionalInt("MaxItems", m_iMaxItems);
  // The lower bound is -1 because the component makes MaxItems + 1 objects: -1 gives none, and -3
  // is raised to -1.
  if (m_iMaxItems < -1 || m_iMaxItems > MAX_MAX_ITEMS)
  {
    TUtil::Log(TUtil::LogType_Warning, "AInventoryComponentData: MaxItems %d is out of range; %d is used\n", m_iMaxItems,
               m_iMaxItems < -1 ? -1 : MAX_MAX_ITEMS);
    m_iMaxItems = m_iMaxItems < -1 ? -1 : MAX_MAX_ITEMS;
  }
  a_pProperties->GetOptionalPString("CategoryName", m_strCategoryName);
  if (!a_pProperties->GetOptionalLocaleStringID("ScreenName", m_iScreenName)) m_iScreenName = -1;

  // Starts at the end of the current list, so items keep their order in the file and a second
  // Parse appends.
  AInventoryItemData** ppTail = &m_pItems;
  while (*ppTail) ppTail = &(*ppTail)->m_pNext;
  for (const PBProperties::PBProperty* pProperty = a_pProperties->Begin(); pProperty != a_pProperties->End(); pProperty++)
  {
    const PBPropertyName* pName = pProperty->GetName();
    const PBPropertyValue* pValue = pProperty->GetValue();
    // Other names are skipped, as is an "Item" whose value is not a property block.
    if (!pName || !pName->GetString() || !pValue || T2String8::Compare(pName->GetString(), "Item") != 0) continue;
    if (pValue->GetType() != PBPropertyValue::Type::Properties) continue;
    AInventoryItemData* pItem = new AInventoryItemData;
    pItem->Parse(pValue->GetProperties());
    *ppTail = pItem;
    ppTail = &pItem->m_pNext;
  }
  return TTRUE;
}

TINT32 AInventoryComponentData::GetNumItems() const
{
  TINT32 iCount = 0;
  for (AInventoryItemData* pItem = m_pItems; pItem; pItem = pItem->m_pNext) iCount++;
  return iCount;
}

void AInventoryComponentData::CreateComponent(AUnit* a_pUnit)
{
  if (!a_pUnit) return;
  AInventoryComponent* pComponent = new AInventoryComponent;
  // Filled before the unit receives it, so the initial stacks are already there when AddComponent
  // runs.
  pComponent->Initialise(this, a_pUnit);
  a_pUnit->AddComponent(pComponent);
}
