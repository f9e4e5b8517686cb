/*
 * Keeps a flat list of entries, each a count of one item in one group, and answers stack questions
 * by scanning it. A group's n-th stack is its n-th entry in list order, so erasing an emptied
 * entry renumbers the later stacks of that group. Moving and transferring put items back through
 * AddItem, which keeps one entry for each pair of item and group.
 */
#include "Units/AInventoryGroupComponent.h"

#include "Units/AGeneralUnitComponentManager.h"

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
  return iCount;
}

TINT32 AInventoryGroupComponent::FindStack(const TPString8& a_rGroup, TINT32 a_iStack) const
{
  // Counts up only on entries of the group: with entries in groups A, B, A, stack 1 of A is index
  // 2.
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
  // Copied before the erase, which takes away the entry that rEntry refers to.
  const TPString8 oItem = rEntry.m_strItem;
  const TINT32 iCount = a_iCount < rEntry.m_iCount ? a_iCount : rEntry.m_iCount;
  rEntry.m_iCount -= iCount;
  if (rEntry.m_iCount == 0) m_aEntries.Erase(m_aEntries.Begin() + iEntry);
  AddItem(oItem, iCount, TPString8());
}

void AInventoryGroupComponent::TransferItem(const TPString8& a_rItem, TINT32 a_iCount, const TPString8& a_rGroup)
{
  // Entries already in the target group are passed over, so what AddItem puts there is not moved
  // again. With a_iCount 5 and entries of 3 and 4 in other groups, 3 and then 2 are moved and the
  // second keeps 2.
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
