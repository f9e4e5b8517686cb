/*
 * Keeps a unit's stacks by moving item objects between a held list and a spare list. An add ends
 * in a new stack through Hold or in the existing stack of that type, then goes through AfterAdd; a
 * removal puts the object back among the spares. The callbacks can refuse most changes beforehand
 * and hear of additions and transfers afterwards, but Initialise, RemoveAllItems and LoadState do
 * not ask them. Initialise has to run before anything is added, because without spare objects no
 * new type can be held.
 */
#include "Units/Components/AInventoryComponent.h"

#include "Animation/AAnimatableObject.h"
#include "Assets/AModelInstance.h"
#include "Math/TMatrix44.h"
#include "Services/AGameMode.h"
#include "Services/AHudService.h"
#include "Units/Components/AInventoryComponentData.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/ACarryableUnit.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitProxy.h"
#include "Units/Core/AUnitType.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS(AInventoryComponent, AUnitComponent, 0, 1)

// Callbacks

TBOOL AInventoryComponent::Callbacks::CanRemove(AInventoryItem*, AInventoryComponent*, TINT32)
{
  return TTRUE;
}

// This check has a side effect: the unit is stopped, hidden if it can be, and has its state bits
// changed before the add is settled. A callbacks object that overrides it must do this itself or
// call this version. An item without a unit passes, and AddItem then reports success without
// storing anything.
TBOOL AInventoryComponent::Callbacks::CanAdd(AInventoryItem* a_pItem, AInventoryComponent*, TINT32)
{
  AUnit* pUnit = a_pItem ? a_pItem->GetUnit() : TNULL;
  if (!pUnit) return TTRUE;
  pUnit->SetMovement(TFALSE);
  pUnit->SetStateBit2(TFALSE);
  pUnit->SetStateBit6(TFALSE);
  if (pUnit->IsA(&TGetClass(AVisibleUnit))) static_cast<AVisibleUnit*>(pUnit)->SetVisible(TFALSE);
  pUnit->SetStateBit5(TTRUE);
  if (pUnit->IsA(&TGetClass(AAnimatedUnit)))
    if (AAnimatableObject* pObject = static_cast<AAnimatedUnit*>(pUnit)->GetAnimatableObject()) pObject->SetAnimControllersDisabled(TFALSE);
  return TTRUE;
}

// AfterAdd ignores the result, so returning false here does not undo the addition.
TBOOL AInventoryComponent::Callbacks::OnAdded(AInventoryItem*, AInventoryComponent*, TINT32)
{
  return TTRUE;
}

TBOOL AInventoryComponent::Callbacks::CanTransfer(AInventoryItem*, AInventoryComponent*, AInventoryComponent*, TINT32)
{
  return TTRUE;
}

// Called once the target has taken the items; TransferItem ignores the result.
TBOOL AInventoryComponent::Callbacks::OnTransferred(AInventoryItem*, AInventoryComponent*, AInventoryComponent*, TINT32)
{
  return TTRUE;
}

// One object serves all components that keep the default, so it must not hold state about a single
// inventory. Components never delete their callbacks, so a custom object must outlive its use by
// them.
AInventoryComponent::Callbacks* AInventoryComponent::Callbacks::GetDefault()
{
  static Callbacks s_oDefault;
  return &s_oDefault;
}

// The component

AInventoryComponent::AInventoryComponent() : m_pData(TNULL), m_pCallbacks(Callbacks::GetDefault()), m_iItemCount(0), m_iNumCreated(0) {}

// Both lists share one deletion count, capped at the number of objects Initialise made. Each item
// is unlinked before it is deleted, because the list runs through the items themselves.
AInventoryComponent::~AInventoryComponent()
{
  TINT32 iDeleted = 0;
  for (t_Items* pList : {&m_oItems, &m_oSpareItems})
    while (!pList->IsEmpty() && iDeleted < m_iNumCreated)
    {
      AInventoryItem* pItem = pList->Begin();
      pItem->Remove();
      pItem->Clear();
      delete pItem;
      iDeleted++;
    }
  m_oItems.RemoveAll();
  m_oSpareItems.RemoveAll();
}

void AInventoryComponent::Initialise(AInventoryComponentData* a_pData, AUnit* a_pOwner)
{
  SetUnit(a_pOwner);
  m_pData = a_pData;
  // The extra object gives one more slot than MaxItems: 5 makes 6 objects, and -1 makes none.
  const TINT32 iObjects = a_pData ? a_pData->GetMaxItems() + 1 : 0;
  for (TINT32 i = 0; i < iObjects; i++)
  {
    m_oSpareItems.PushBack(new AInventoryItem);
    m_iNumCreated++;
  }
  if (!a_pData) return;
  for (AInventoryItemData* pData = a_pData->GetItems(); pData; pData = pData->m_pNext)
  {
    AInventoryItem* pItem = TakeSpare();
    if (!pItem)
    {
      TUtil::Log(TUtil::LogType_Warning, "AInventoryComponent: more initial items than the %d slots of '%s'; the rest are dropped\n", iObjects,
                 a_pData->GetCategoryName().IsEmpty() ? "" : a_pData->GetCategoryName().GetString());
      break;
    }
    pData->CreateItem(pItem, a_pOwner);
    if (!pItem->GetUnit())
    {
      // The type is missing from the data (logged by the factory).
      pItem->Clear();
      // Back at the end of the spares, the object is the one TakeSpare returns for the next
      // initial item, so a bad entry costs no slot.
      m_oSpareItems.PushBack(pItem);
      continue;
    }
    // Initial stacks are held directly, without CanAdd, OnAdded or a merge with a stack of the
    // same type.
    Hold(pItem);
  }
}

// Takes from the end, where ToSpare puts items, so the item freed last is reused first. The empty
// check must come first, since End()->Prev() is an item only when the list has one.
AInventoryItem* AInventoryComponent::TakeSpare()
{
  if (m_oSpareItems.IsEmpty()) return TNULL;
  AInventoryItem* pItem = m_oSpareItems.End()->Prev();
  pItem->Remove();
  return pItem;
}

// Only relinks the object: its unit, type and count stay readable until it is cleared or reused.
// The caller adjusts m_iItemCount.
void AInventoryComponent::ToSpare(AInventoryItem* a_pItem)
{
  a_pItem->Remove();
  m_oSpareItems.PushBack(a_pItem);
}

// Works for an item already unlinked by TakeSpare and for one still in the spare list, as in
// LoadState.
void AInventoryComponent::Hold(AInventoryItem* a_pItem)
{
  a_pItem->Remove();
  m_oItems.PushBack(a_pItem);
  m_iItemCount++;
}

// Every successful add that reaches a stack ends here. A count below 1 goes through RemoveItem, so
// CanRemove may still keep the stack; the add reports success either way.
void AInventoryComponent::AfterAdd(AInventoryItem* a_pStack)
{
  if (a_pStack->GetCount() < 1)
    RemoveItem(a_pStack);
  else
    m_pCallbacks->OnAdded(a_pStack, this, a_pStack->GetCount());
}

void AInventoryComponent::MergeInto(AInventoryItem* a_pStack, AUnit* a_pUnit, TINT32 a_iCount)
{
  // Read before Rebind, which replaces the stack's unit.
  AUnit* pOld = a_pStack->GetUnit();
  a_pStack->Rebind(a_pUnit, GetUnit());
  a_pStack->AddCount(a_iCount);
  // Adding the unit the stack already has must not delete it, hence the comparison.
  if (pOld && pOld != a_pUnit)
    if (AUnitManager* pUnits = AUnitManager::GetSingleton()) pUnits->RequestUnitDeletion(pOld);
}

// The caller's item object is never linked into this inventory: its unit and count go into a stack
// of our own. When they merge into an existing stack, the passed item is cleared, so callers must
// copy what they need from it beforehand.
TBOOL AInventoryComponent::AddItem(AInventoryItem* a_pItem, TPString8)
{
  if (!a_pItem) return TFALSE;
  if (!m_pCallbacks->CanAdd(a_pItem, this, a_pItem->GetCount())) return TFALSE;
  AUnit* pUnit = a_pItem->GetUnit();
  if (!pUnit) return TTRUE;

  AInventoryItem* pStack = FindItemByTypeName(a_pItem->GetTypeName());
  if (!pStack)
  {
    pStack = TakeSpare();
    if (!pStack) return TFALSE;
    pStack->InitFromUnit(pUnit, GetUnit(), a_pItem->GetCount());
    Hold(pStack);
  }
  else if (pStack != a_pItem)
  {
    MergeInto(pStack, pUnit, a_pItem->GetCount());
    a_pItem->Clear();
  }
  AfterAdd(pStack);
  return TTRUE;
}

TBOOL AInventoryComponent::AddItemByName(const TPString8& a_rTypeName, TINT32 a_iCount, TPString8)
{
  // An existing stack only grows: no unit is made and CanAdd is not asked.
  if (AInventoryItem* pExisting = FindItemByTypeName(a_rTypeName))
  {
    pExisting->AddCount(a_iCount);
    AfterAdd(pExisting);
    return TTRUE;
  }
  AInventoryItem* pItem = TakeSpare();
  if (!pItem) return TFALSE;
  pItem->InitByTypeName(a_rTypeName, GetUnit(), a_iCount);
  if (!pItem->GetUnit())
  {
    TUtil::Log(TUtil::LogType_Warning, "[inventory] refused %d of '%s': no unit type\n", int(a_iCount), a_rTypeName.GetCString());
    pItem->Clear();
    m_oSpareItems.PushBack(pItem);
    return TFALSE;
  }
  if (!m_pCallbacks->CanAdd(pItem, this, a_iCount))
  {
    // The unit made for the refused item is not kept stowed in the world.
    if (AUnit* pRefused = pItem->GetUnit())
      if (AUnitManager* pUnits = AUnitManager::GetSingleton()) pUnits->RequestUnitDeletion(pRefused);
    pItem->Clear();
    m_oSpareItems.PushBack(pItem);
    return TFALSE;
  }
  // Looked up again because CanAdd may run custom code that adds a stack of this type in the
  // meantime.
  AInventoryItem* pStack = FindItemByTypeName(pItem->GetTypeName());
  if (pStack)
  {
    pStack->AddCount(pItem->GetCount());
    // The stack already has a unit, so the one made for this item is surplus and is deleted.
    if (AUnit* pSpawned = pItem->GetUnit())
      if (AUnitManager* pUnits = AUnitManager::GetSingleton()) pUnits->RequestUnitDeletion(pSpawned);
    pItem->Clear();
    m_oSpareItems.PushBack(pItem);
  }
  else
  {
    pStack = pItem;
    Hold(pStack);
  }
  AfterAdd(pStack);
  return TTRUE;
}

// Wraps the unit in a spare item first, so that CanAdd has an item to judge. With no spare left
// the add fails, even if a stack of the type exists.
TBOOL AInventoryComponent::AddUnit(AUnit* a_pUnit, TINT32 a_iCount, TPString8)
{
  if (!a_pUnit) return TFALSE;
  AInventoryItem* pItem = TakeSpare();
  if (!pItem) return TFALSE;
  pItem->InitFromUnit(a_pUnit, GetUnit(), a_iCount);
  if (AGameMode::IsMainGameLoaded() && a_pUnit->IsA(&TGetClass(ACarryableUnit)) && AHudService::Get().HasMiniMap())
  {
    TRef<AUnitProxy> oUnit;
    a_pUnit->GetProxyRef(oUnit);
    AHudService::Get().RemoveMapIcon(oUnit);
  }
  if (!m_pCallbacks->CanAdd(pItem, this, a_iCount))
  {
    pItem->Clear();
    m_oSpareItems.PushBack(pItem);
    return TFALSE;
  }
  AInventoryItem* pStack = FindItemByTypeName(pItem->GetTypeName());
  if (pStack)
  {
    // The stack switches to the newly added unit and its former one is deleted, the reverse of
    // AddItemByName, which keeps the old unit.
    MergeInto(pStack, a_pUnit, pItem->GetCount());
    pItem->Clear();
    m_oSpareItems.PushBack(pItem);
  }
  else
  {
    pStack = pItem;
    Hold(pStack);
  }
  AfterAdd(pStack);
  return TTRUE;
}

AUnit* AInventoryComponent::DropItem(AInventoryItem* a_pItem)
{
  AUnit* pUnit = a_pItem ? a_pItem->GetUnit() : TNULL;
  if (!pUnit) return TNULL;
  // A stack has one unit whatever its count, so only the last piece hands that unit out. From a
  // stack of 3, another unit of the type is spawned and 2 remain.
  if (a_pItem->GetCount() == 1)
  {
    if (RemoveItem(a_pItem)) a_pItem->Clear();
    return pUnit;
  }
  if (!m_pCallbacks->CanRemove(a_pItem, this, 1)) return pUnit;

  TMatrix44 oTransform = TMatrix44::IDENTITY;
  AModelInstance* pInstance = pUnit->IsA(&TGetClass(AVisibleUnit)) ? static_cast<AVisibleUnit*>(pUnit)->GetModelInstance() : TNULL;
  if (pInstance) pInstance->GetLocalMatrix(oTransform);
  TVector4 vPosition(0.0f, 0.0f, 0.0f, 1.0f);
  TVector4 vDirection(0.0f, -1.0f, 0.0f, 1.0f);
  // Without a steer, the spawn uses the origin and the direction (0, -1, 0) set above.
  if (pUnit->GetSteer())
  {
    vPosition = oTransform.AsBasisVector4(3);
    vPosition.w = 1.0f;
    vDirection = oTransform.AsBasisVector4(1);
    vDirection.w = 1.0f;
  }
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  AUnit* pNew = pUnits ? pUnits->SpawnUnitByNameAt(a_pItem->GetTypeName(), vPosition, vDirection) : TNULL;
  if (pNew)
  {
    // The spawn call takes only a position and a direction; copying the whole matrix gives the new
    // model the old one's exact transform.
    if (pNew->IsA(&TGetClass(AVisibleUnit)))
      if (AModelInstance* pNewInstance = static_cast<AVisibleUnit*>(pNew)->GetModelInstance()) pNewInstance->SetTransform(oTransform);
    if (ACarryableUnitHelper* pHelper = pNew->GetCarryableHelper()) pHelper->SetCarrier(GetUnit());
  }
  a_pItem->SubtractCount(1);
  return pNew;
}

AUnit* AInventoryComponent::DropItemByName(const TPString8& a_rTypeName)
{
  return DropItem(FindItemByTypeName(a_rTypeName));
}

// The returned item already lies among the spares but keeps its contents, which TransferItem still
// reads. It must be used before another TakeSpare hands it out again.
AInventoryItem* AInventoryComponent::RemoveItem(AInventoryItem* a_pItem)
{
  if (!ContainsItem(a_pItem)) return TNULL;
  if (!m_pCallbacks->CanRemove(a_pItem, this, a_pItem->GetCount())) return TNULL;
  ToSpare(a_pItem);
  m_iItemCount--;
  return a_pItem;
}

// Returns how many were really taken, which is less than asked when stacks run out or CanRemove
// refuses. Asking for 5 from a single stack of 3 takes 3 and returns 3.
TINT32 AInventoryComponent::RemoveItems(const TPString8& a_rTypeName, TINT32 a_iCount, TBOOL a_bDestroyUnits)
{
  // Stacks that have lost their unit are dropped first, whatever their type and without asking
  // CanRemove; they do not count towards the result.
  for (AInventoryItem* pItem = m_oItems.Begin(); pItem != m_oItems.End();)
  {
    // Fetched before ToSpare relinks the item, after which Next() would lead into the spare list.
    AInventoryItem* pNext = pItem->Next();
    if (!pItem->GetUnit())
    {
      ToSpare(pItem);
      m_iItemCount--;
    }
    pItem = pNext;
  }

  TINT32 iRemaining = a_iCount;
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  for (AInventoryItem* pItem = m_oItems.Begin(); pItem != m_oItems.End() && iRemaining > 0;)
  {
    AInventoryItem* pNext = pItem->Next();
    if (pItem->GetTypeName() == a_rTypeName)
    {
      const TINT32 iTaken = iRemaining < pItem->GetCount() ? iRemaining : pItem->GetCount();
      if (m_pCallbacks->CanRemove(pItem, this, iTaken))
      {
        pItem->SubtractCount(iTaken);
        if (pItem->GetCount() == 0)
        {
          ToSpare(pItem);
          m_iItemCount--;
          if (a_bDestroyUnits)
          {
            // The unit is destroyed before Clear, which drops the item's reference to it. Without
            // a_bDestroyUnits the unit stays in existence.
            if (pUnits) pUnits->DestroyUnit(pItem->GetUnit());
            pItem->Clear();
          }
        }
        iRemaining -= iTaken;
      }
    }
    pItem = pNext;
  }
  return a_iCount - iRemaining;
}

TINT32 AInventoryComponent::TransferItem(AInventoryItem* a_pItem, AInventoryComponentInterface* a_pTarget, TINT32 a_iCount)
{
  if (!a_pItem || !a_pTarget || a_pTarget == this) return 0;
  // Only a target of exactly this class is passed on; for other kinds the callbacks receive null
  // as the target and must allow for it.
  AInventoryComponent* pTargetCategory = a_pTarget->GetClass() == &TGetClass(AInventoryComponent) ? static_cast<AInventoryComponent*>(a_pTarget) : TNULL;
  if (!m_pCallbacks->CanTransfer(a_pItem, this, pTargetCategory, a_iCount)) return 0;

  // Asking for the whole stack or more moves the stack's own unit: 5 asked of a stack of 3 moves 3
  // and returns 3. A smaller request moves only a count.
  if (a_pItem->GetCount() <= a_iCount)
  {
    if (!RemoveItem(a_pItem)) return 0;
    // Copied now because the target's AddItem clears the item when it merges it.
    const TPString8 oType = a_pItem->GetTypeName();
    const TINT32 iMoved = a_pItem->GetCount();
    if (a_pTarget->AddItem(a_pItem))
    {
      m_pCallbacks->OnTransferred(a_pTarget->FindItemByTypeName(oType), this, pTargetCategory, a_iCount);
      return iMoved;
    }
    // The target refused, so the stack is put back. If no other stack of the type is held,
    // TakeSpare returns this same object, which RemoveItem just placed at the end.
    AddItem(a_pItem);
    return 0;
  }

  if (!m_pCallbacks->CanRemove(a_pItem, this, a_iCount)) return 0;
  const TPString8 oType = a_pItem->GetTypeName();
  // The unit stays with this stack and the target gets its share by type name. For 2 out of 5, the
  // count drops to 3, and goes back to 5 if the target refuses.
  a_pItem->SubtractCount(a_iCount);
  if (a_pTarget->AddItemByName(oType, a_iCount))
  {
    m_pCallbacks->OnTransferred(a_pTarget->FindItemByTypeName(oType), this, pTargetCategory, a_iCount);
    return a_iCount;
  }
  a_pItem->AddCount(a_iCount);
  return 0;
}

TINT32 AInventoryComponent::TransferByName(const TPString8& a_rTypeName, AInventoryComponentInterface* a_pTarget, TINT32 a_iCount)
{
  AInventoryItem* pItem = FindItemByTypeName(a_rTypeName);
  return pItem ? TransferItem(pItem, a_pTarget, a_iCount) : 0;
}

AInventoryItem* AInventoryComponent::FindItemByUnit(AUnit* a_pUnit)
{
  if (!a_pUnit) return TNULL;
  for (AInventoryItem* pItem = m_oItems.Begin(); pItem != m_oItems.End(); pItem = pItem->Next())
    if (pItem->GetUnit() == a_pUnit) return pItem;
  return TNULL;
}

AInventoryItem* AInventoryComponent::FindItemByTypeName(const TPString8& a_rTypeName)
{
  // An empty name matches no stack, not even one whose own name is empty.
  if (a_rTypeName.IsEmpty()) return TNULL;
  for (AInventoryItem* pItem = m_oItems.Begin(); pItem != m_oItems.End(); pItem = pItem->Next())
    if (pItem->GetTypeName() == a_rTypeName) return pItem;
  return TNULL;
}

TINT32 AInventoryComponent::GetTotalCount()
{
  TINT32 iCount = 0;
  for (AInventoryItem* pItem = m_oItems.Begin(); pItem != m_oItems.End(); pItem = pItem->Next()) iCount += pItem->GetCount();
  return iCount;
}

// Sums over all matches, because initial and loaded stacks are not merged and a type can occur
// more than once.
TINT32 AInventoryComponent::GetCountOfType(const TPString8& a_rTypeName)
{
  TINT32 iCount = 0;
  for (AInventoryItem* pItem = m_oItems.Begin(); pItem != m_oItems.End(); pItem = pItem->Next())
    if (pItem->GetTypeName() == a_rTypeName) iCount += pItem->GetCount();
  return iCount;
}

const TPString8& AInventoryComponent::GetCategoryName()
{
  return m_pData ? m_pData->GetCategoryName() : AInventoryComponentInterface::GetCategoryName();
}

// Takes the first stack until none is left, without asking CanRemove. The items let go of their
// units but do not delete them.
void AInventoryComponent::RemoveAllItems()
{
  while (!m_oItems.IsEmpty())
  {
    AInventoryItem* pItem = m_oItems.Begin();
    pItem->Clear();
    ToSpare(pItem);
  }
}

// Walks the list, so an index is only good until a stack is added or removed.
AInventoryItem* AInventoryComponent::GetItem(TINT32 a_iIndex) const
{
  if (a_iIndex < 0) return TNULL;
  TINT32 i = 0;
  for (AInventoryItem* pItem = m_oItems.Begin(); pItem != m_oItems.End(); pItem = pItem->Next(), i++)
    if (i == a_iIndex) return pItem;
  return TNULL;
}

TINT32 AInventoryComponent::GetItemCount() const
{
  TINT32 iCount = 0;
  for (AInventoryItem* pItem = m_oItems.Begin(); pItem != m_oItems.End(); pItem = pItem->Next()) iCount++;
  return iCount;
}

TINT32 AInventoryComponent::GetNumSpareItems() const
{
  TINT32 iCount = 0;
  for (AInventoryItem* pItem = m_oSpareItems.Begin(); pItem != m_oSpareItems.End(); pItem = pItem->Next()) iCount++;
  return iCount;
}

// Compares addresses without reading the item. RemoveItem relies on it to turn away spares and
// items of other inventories.
TBOOL AInventoryComponent::ContainsItem(AInventoryItem* a_pItem) const
{
  if (!a_pItem) return TFALSE;
  for (AInventoryItem* pItem = m_oItems.Begin(); pItem != m_oItems.End(); pItem = pItem->Next())
    if (pItem == a_pItem) return TTRUE;
  return TFALSE;
}

TBOOL AInventoryComponent::ContainsUnit(AUnit* a_pUnit) const
{
  // The cast is needed because the interface's find methods are not const; the search changes
  // nothing.
  return a_pUnit && const_cast<AInventoryComponent*>(this)->FindItemByUnit(a_pUnit) != TNULL;
}

TBOOL AInventoryComponent::ContainsType(const TPString8& a_rTypeName) const
{
  return const_cast<AInventoryComponent*>(this)->FindItemByTypeName(a_rTypeName) != TNULL;
}

// Save data

void AInventoryComponent::SaveState(AHackedQuickSave::Buffer* a_pBuffer)
{
  if (!a_pBuffer) return;
  // The stacks written, counted: the kept count is not brought down by
  // RemoveAllItems.
  a_pBuffer->WriteInt32(GetItemCount());
  for (AInventoryItem* pItem = m_oItems.Begin(); pItem != m_oItems.End(); pItem = pItem->Next()) pItem->SaveState(a_pBuffer);
}

void AInventoryComponent::LoadState(AHackedQuickSave::Buffer* a_pBuffer)
{
  if (!a_pBuffer) return;
  RemoveAllItems();
  m_iItemCount = 0;
  const TINT32 iSaved = a_pBuffer->ReadInt32();
  // Counted after RemoveAllItems, so it covers the objects just freed as well.
  const TINT32 iSpare = GetNumSpareItems();
  const char* szName = GetCategoryName().IsEmpty() ? "" : GetCategoryName().GetString();
  if (iSaved < 0 || iSaved > iSpare)
    TUtil::Log(TUtil::LogType_Warning, "AInventoryComponent: the save holds %d stacks for '%s', which has %d item slots; the rest are skipped\n", iSaved,
               szName, iSpare);
  // A negative count reads nothing, and an overrun ends the loop when the data is shorter than its
  // count. With 8 saved stacks and 6 slots, 6 are loaded and 2 are read past.
  for (TINT32 i = 0; i < iSaved && !a_pBuffer->HasOverrun(); i++)
  {
    AInventoryItem* pItem = m_oSpareItems.IsEmpty() ? TNULL : m_oSpareItems.Begin();
    if (!pItem)
    {
      // Read past, so that the records after it are read where they lie.
      TPString8 oSkipped;
      // One number and two strings make up a stack's record; these reads must stay in step with
      // what AInventoryItem saves.
      a_pBuffer->ReadInt32();
      a_pBuffer->ReadPString(oSkipped);
      a_pBuffer->ReadPString(oSkipped);
      continue;
    }
    Hold(pItem);
    if (!pItem->LoadState(a_pBuffer))
    {
      TUtil::Log(TUtil::LogType_Warning, "AInventoryComponent: a saved stack of '%s' names a unit type that cannot be made; it is skipped\n", szName);
      pItem->Clear();
      // Undoes the Hold above, so the object can serve a later record.
      ToSpare(pItem);
      m_iItemCount--;
    }
  }
}
