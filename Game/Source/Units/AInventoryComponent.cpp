#include "Units/AInventoryComponent.h"

#include "Units/AGeneralUnitComponentManager.h"
#include "Units/AInventoryItem.h"
#include "Units/AUnit.h"
#include "Units/AUnitManager.h"
#include "Units/AUnitType.h"
#include "Units/AVisibleUnit.h"

using namespace Vorlen;

TDEFINE_CLASS(AInventoryComponent, AUnitComponent, 0, 1)

TBOOL AInventoryComponent::Callbacks::CanAdd(AInventoryItem* a_pItem, AInventoryComponent*, TINT32)
{
  AUnit* pUnit = a_pItem ? a_pItem->GetUnit() : TNULL;
  if (pUnit && pUnit->IsA(&TGetClass(AVisibleUnit))) static_cast<AVisibleUnit*>(pUnit)->SetVisible(TFALSE);
  return TTRUE;
}

AInventoryComponent::~AInventoryComponent()
{
  while (m_apItems.Size() > 0) DeleteItem(m_apItems.Size() - 1, TFALSE);
}

AUnitComponentManager* AInventoryComponent::GetManager()
{
  return AGeneralUnitComponentManager::GetSingleton();
}

AInventoryItem* AInventoryComponent::FindItem(const TPString8& a_rTypeName) const
{
  for (TINT32 i = 0; i < m_apItems.Size(); i++)
    if (m_apItems[i]->GetUnitType() && m_apItems[i]->GetUnitType()->GetName() == a_rTypeName) return m_apItems[i];
  return TNULL;
}

TBOOL AInventoryComponent::AddUnit(AUnit* a_pUnit, TINT32 a_iCount, const TPString8&)
{
  if (!a_pUnit || a_iCount <= 0) return TFALSE;
  AUnitType* pType = a_pUnit->GetUnitType();
  AInventoryItem* pItem = pType ? FindItem(pType->GetName()) : TNULL;
  if (pItem)
  {
    // The entry stands for them all: a unit that joins it leaves the world.
    if (pItem->GetUnit() != a_pUnit)
      if (AUnitManager* pUnits = AUnitManager::GetSingleton()) pUnits->DestroyUnit(a_pUnit);
    pItem->SetCount(pItem->GetCount() + a_iCount);
    if (m_pCallbacks) m_pCallbacks->OnAdded(pItem, this, a_iCount);
    return TTRUE;
  }
  pItem = new AInventoryItem;
  pItem->SetUnit(a_pUnit);
  pItem->SetUnitType(pType);
  pItem->SetCount(a_iCount);
  if (m_pCallbacks && !m_pCallbacks->CanAdd(pItem, this, a_iCount))
  {
    delete pItem;
    return TFALSE;
  }
  m_apItems.Push(pItem);
  if (m_pCallbacks) m_pCallbacks->OnAdded(pItem, this, a_iCount);
  return TTRUE;
}

void AInventoryComponent::DeleteItem(TINT32 a_iIndex, TBOOL a_bDestroy)
{
  AInventoryItem* pItem = m_apItems[a_iIndex];
  for (TINT32 i = a_iIndex; i + 1 < m_apItems.Size(); i++) m_apItems[i] = m_apItems[i + 1];
  m_apItems.Pop();
  AUnit* pUnit = pItem->GetUnit();
  if (a_bDestroy && pUnit)
    if (AUnitManager* pUnits = AUnitManager::GetSingleton()) pUnits->DestroyUnit(pUnit);
  delete pItem;
}

TINT32 AInventoryComponent::RemoveByName(const TPString8& a_rName, TINT32 a_iCount, TBOOL a_bDestroy)
{
  for (TINT32 i = 0; i < m_apItems.Size(); i++)
  {
    AInventoryItem* pItem = m_apItems[i];
    if (!pItem->GetUnitType() || pItem->GetUnitType()->GetName() != a_rName) continue;
    const TINT32 iRemoved = a_iCount < pItem->GetCount() ? a_iCount : pItem->GetCount();
    if (iRemoved <= 0) return 0;
    if (m_pCallbacks && !m_pCallbacks->CanRemove(pItem, this, iRemoved)) return 0;
    pItem->SetCount(pItem->GetCount() - iRemoved);
    if (pItem->GetCount() == 0) DeleteItem(i, a_bDestroy);
    return iRemoved;
  }
  return 0;
}

TBOOL AInventoryComponent::RemoveUnit(AUnit* a_pUnit)
{
  for (TINT32 i = 0; a_pUnit && i < m_apItems.Size(); i++)
  {
    if (m_apItems[i]->GetUnit() != a_pUnit) continue;
    if (m_pCallbacks && !m_pCallbacks->CanRemove(m_apItems[i], this, m_apItems[i]->GetCount())) return TFALSE;
    DeleteItem(i, TFALSE);
    return TTRUE;
  }
  return TFALSE;
}

TBOOL AInventoryComponent::MoveItem(AInventoryItem* a_pItem, AInventoryComponent* a_pTo, TINT32 a_iCount)
{
  if (!a_pItem || !a_pTo || a_pTo == this || a_iCount <= 0) return TFALSE;
  TINT32 iIndex = -1;
  for (TINT32 i = 0; i < m_apItems.Size(); i++)
    if (m_apItems[i] == a_pItem) iIndex = i;
  if (iIndex < 0) return TFALSE;
  const TINT32 iCount = a_iCount < a_pItem->GetCount() ? a_iCount : a_pItem->GetCount();
  if (m_pCallbacks && !m_pCallbacks->CanMove(a_pItem, this, a_pTo, iCount)) return TFALSE;
  AUnitType* pType = a_pItem->GetUnitType();
  AInventoryItem* pTarget = pType ? a_pTo->FindItem(pType->GetName()) : TNULL;
  if (pTarget)
    pTarget->SetCount(pTarget->GetCount() + iCount);
  else
  {
    pTarget = new AInventoryItem;
    pTarget->SetUnit(a_pItem->GetUnit());
    pTarget->SetUnitType(pType);
    pTarget->SetCount(iCount);
    a_pTo->m_apItems.Push(pTarget);
  }
  a_pItem->SetCount(a_pItem->GetCount() - iCount);
  if (a_pItem->GetCount() == 0) DeleteItem(iIndex, TFALSE);
  if (m_pCallbacks) m_pCallbacks->OnMoved(pTarget, this, a_pTo, iCount);
  return TTRUE;
}

AUnit* AInventoryComponent::RemoveFirstItem()
{
  if (m_apItems.Size() == 0) return TNULL;
  AUnit* pUnit = m_apItems[0]->GetUnit();
  DeleteItem(0, TFALSE);
  return pUnit;
}
