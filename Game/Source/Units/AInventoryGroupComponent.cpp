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

AUnitComponentManager* AInventoryGroupComponent::GetManager()
{
  return AGeneralUnitComponentManager::GetSingleton();
}
