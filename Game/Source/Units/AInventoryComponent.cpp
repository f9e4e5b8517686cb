/*
 * Keeps a unit's items as counts by type name in a fixed list of stacks. Adding merges into the
 * type's stack and removal erases a stack that reaches zero, so a type has at most one stack.
 */
#include "Units/AInventoryComponent.h"

#include "Units/AGeneralUnitComponentManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AInventoryComponent, AUnitComponent, 0, 1)

AUnitComponentManager* AInventoryComponent::GetManager()
{
  return AGeneralUnitComponentManager::GetSingleton();
}

TBOOL AInventoryComponent::AddItemByName(const TPString8& a_rType, TINT32 a_iCount)
{
  if (a_iCount < 1) return TFALSE;
  for (TINT32 i = 0; i < m_aStacks.Size(); i++)
    if (m_aStacks[i].m_strType == a_rType)
    {
      m_aStacks[i].m_iCount += a_iCount;
      return TTRUE;
    }
  // Reached only for a type without a stack, so a full list still takes more of the types it
  // holds.
  if (m_aStacks.IsFull()) return TFALSE;
  m_aStacks.PushBack(Stack{a_rType, a_iCount});
  return TTRUE;
}

TINT32 AInventoryComponent::GetCountOfType(const TPString8& a_rType) const
{
  TINT32 iCount = 0;
  for (TINT32 i = 0; i < m_aStacks.Size(); i++)
    if (m_aStacks[i].m_strType == a_rType) iCount += m_aStacks[i].m_iCount;
  return iCount;
}

TINT32 AInventoryComponent::RemoveItems(const TPString8& a_rType, TINT32 a_iCount, TBOOL)
{
  TINT32 iRemoved = 0;
  for (TINT32 i = 0; i < m_aStacks.Size() && iRemoved < a_iCount;)
  {
    Stack& rStack = m_aStacks[i];
    if (rStack.m_strType != a_rType)
    {
      i++;
      continue;
    }
    // The smaller of the stack and what is still wanted: with a stack of 3 and a request for 5, 3
    // are taken, the stack goes and 3 is returned.
    const TINT32 iTaken = rStack.m_iCount < a_iCount - iRemoved ? rStack.m_iCount : a_iCount - iRemoved;
    rStack.m_iCount -= iTaken;
    iRemoved += iTaken;
    if (rStack.m_iCount <= 0)
      m_aStacks.Erase(m_aStacks.Begin() + i);
    else
      i++;
  }
  return iRemoved;
}
