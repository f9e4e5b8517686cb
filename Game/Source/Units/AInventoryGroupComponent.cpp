#include "Units/AInventoryGroupComponent.h"

#include "Units/AGeneralUnitComponentManager.h"
#include "Units/AInventoryComponent.h"
#include "Units/AInventoryItem.h"
#include "Units/AObjectTraits.h"
#include "Units/AUnitType.h"

using namespace Vorlen;

TDEFINE_CLASS(AInventoryGroupComponent, AUnitComponent, 0, 1)

void AInventoryGroupComponent::AddItem(const TPString8& a_rItem, TINT32 a_iCount, const TPString8& a_rGroup)
{
  if (a_iCount <= 0) return;
  for (TINT32 i = 0; i < m_aEntries.Size(); i++)
    if (m_aEntries[i].m_strItem == a_rItem && m_aEntries[i].m_strGroup == a_rGroup)
    {
      m_aEntries[i].m_iCount += a_iCount;
      return;
    }
  if (!m_aEntries.IsFull()) m_aEntries.PushBack(Entry{a_rItem, a_rGroup, a_iCount});
}

TINT32 AInventoryGroupComponent::GetItemCount(const TPString8& a_rItem) const
{
  TINT32 iCount = 0;
  for (TINT32 i = 0; i < m_aEntries.Size(); i++)
    if (m_aEntries[i].m_strItem == a_rItem) iCount += m_aEntries[i].m_iCount;
  for (TINT32 i = 0; i < m_apGroups.Size(); i++)
    if (AInventoryItem* pItem = m_apGroups[i]->FindItem(a_rItem)) iCount += pItem->GetCount();
  return iCount;
}

AInventoryGroupComponent::~AInventoryGroupComponent()
{
  for (TINT32 i = 0; i < m_apGroups.Size(); i++) delete m_apGroups[i];
  m_apGroups.Clear();
}

AInventoryComponent* AInventoryGroupComponent::GetGroup(const TPString8& a_rName) const
{
  for (TINT32 i = 0; i < m_apGroups.Size(); i++)
    if (m_apGroups[i]->GetName() == a_rName) return m_apGroups[i];
  return TNULL;
}

AInventoryComponent* AInventoryGroupComponent::AddGroup(const TPString8& a_rName)
{
  if (AInventoryComponent* pGroup = GetGroup(a_rName)) return pGroup;
  if (m_apGroups.IsFull()) return TNULL;
  AInventoryComponent* pGroup = new AInventoryComponent;
  pGroup->SetName(a_rName);
  pGroup->SetOwner(GetUnit());
  m_apGroups.PushBack(pGroup);
  return pGroup;
}

TBOOL AInventoryGroupComponent::MoveToUseGroup(AInventoryItem* a_pItem, TINT32 a_iCount)
{
  if (!a_pItem || !a_pItem->GetUnitType()) return TFALSE;
  AObjectTraits* pTraits = static_cast<AObjectTraits*>(a_pItem->GetUnitType()->GetStaticData(&TGetClass(AObjectTraits)));
  if (!pTraits || pTraits->GetInventoryForUse().IsEmpty()) return TFALSE;
  AInventoryComponent* pUse = AddGroup(pTraits->GetInventoryForUse());
  for (TINT32 i = 0; pUse && i < m_apGroups.Size(); i++)
    for (TINT32 j = 0; j < m_apGroups[i]->GetItemCount(); j++)
      if (m_apGroups[i]->GetItem(j) == a_pItem) return m_apGroups[i]->MoveItem(a_pItem, pUse, a_iCount);
  return TFALSE;
}

TBOOL AInventoryGroupComponent::RemoveUnit(AUnit* a_pUnit)
{
  for (TINT32 i = 0; i < m_apGroups.Size(); i++)
    if (m_apGroups[i]->RemoveUnit(a_pUnit)) return TTRUE;
  return TFALSE;
}

TBOOL AInventoryGroupComponent::ToggleItemUse(AInventoryItem* a_pItem, TINT32 a_iCount)
{
  if (!a_pItem || !a_pItem->GetUnitType()) return TFALSE;
  const TPString8 oEquip("Equip");
  AObjectTraits* pTraits = static_cast<AObjectTraits*>(a_pItem->GetUnitType()->GetStaticData(&TGetClass(AObjectTraits)));
  for (TINT32 i = 0; i < m_apGroups.Size(); i++)
    for (TINT32 j = 0; j < m_apGroups[i]->GetItemCount(); j++)
    {
      if (m_apGroups[i]->GetItem(j) != a_pItem) continue;
      const TBOOL bEquipped = m_apGroups[i]->GetName() == oEquip;
      if (bEquipped && (!pTraits || pTraits->GetInventoryForStore().IsEmpty())) return TFALSE;
      AInventoryComponent* pTo = AddGroup(bEquipped ? pTraits->GetInventoryForStore() : oEquip);
      return m_apGroups[i]->MoveItem(a_pItem, pTo, a_iCount);
    }
  return TFALSE;
}

TINT32 AInventoryGroupComponent::FindStack(const TPString8& a_rGroup, TINT32 a_iStack) const
{
  TINT32 iFound = 0;
  for (TINT32 i = 0; i < m_aEntries.Size(); i++)
    if (m_aEntries[i].m_strGroup == a_rGroup && iFound++ == a_iStack) return i;
  return -1;
}

TINT32 AInventoryGroupComponent::GetNumStacks(const TPString8& a_rGroup) const
{
  TINT32 iCount = 0;
  for (TINT32 i = 0; i < m_aEntries.Size(); i++) iCount += m_aEntries[i].m_strGroup == a_rGroup ? 1 : 0;
  return iCount;
}

TINT32 AInventoryGroupComponent::GetStackCount(const TPString8& a_rGroup, TINT32 a_iStack) const
{
  const TINT32 iEntry = FindStack(a_rGroup, a_iStack);
  return iEntry >= 0 ? m_aEntries[iEntry].m_iCount : 0;
}

void AInventoryGroupComponent::MoveItemToUseGroup(const TPString8& a_rGroup, TINT32 a_iStack, TINT32 a_iCount)
{
  const TINT32 iEntry = FindStack(a_rGroup, a_iStack);
  if (iEntry < 0 || a_iCount <= 0) return;
  Entry& rEntry = m_aEntries[iEntry];
  const TPString8 oItem = rEntry.m_strItem;
  const TINT32 iCount = a_iCount < rEntry.m_iCount ? a_iCount : rEntry.m_iCount;
  rEntry.m_iCount -= iCount;
  if (rEntry.m_iCount == 0) m_aEntries.Erase(m_aEntries.Begin() + iEntry);
  AddItem(oItem, iCount, TPString8());
}

void AInventoryGroupComponent::TransferItem(const TPString8& a_rItem, TINT32 a_iCount, const TPString8& a_rGroup)
{
  for (TINT32 i = 0; i < m_aEntries.Size() && a_iCount > 0;)
  {
    Entry& rEntry = m_aEntries[i];
    if (rEntry.m_strItem != a_rItem || rEntry.m_strGroup == a_rGroup)
    {
      i++;
      continue;
    }
    const TINT32 iCount = a_iCount < rEntry.m_iCount ? a_iCount : rEntry.m_iCount;
    rEntry.m_iCount -= iCount;
    a_iCount -= iCount;
    if (rEntry.m_iCount == 0)
      m_aEntries.Erase(m_aEntries.Begin() + i);
    else
      i++;
    AddItem(a_rItem, iCount, a_rGroup);
  }
}

AUnitComponentManager* AInventoryGroupComponent::GetManager()
{
  return AGeneralUnitComponentManager::GetSingleton();
}
