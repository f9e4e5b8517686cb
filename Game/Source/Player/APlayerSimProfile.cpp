#include "Player/APlayerSimProfile.h"

#include "Sound/ASoundManager.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(APlayerSimProfile, TObject, 0, 1)

void APlayerSimProfile::SetPickups(TINT32 a_iCount, TBOOL, TBOOL)
{
  if (a_iCount < 0) a_iCount = 0;
  if (a_iCount > MAX_PICKUPS) a_iCount = MAX_PICKUPS;
  m_iPickups = a_iCount;
  m_iDisplayedPickups = a_iCount;
  if (ASoundManager* pSound = ASoundManager::GetSingleton()) pSound->PlayCue(PICKUP_SOUND_CUE);
}

void APlayerSimProfile::SetMaxStamina(TFLOAT a_fMaxStamina)
{
  if (a_fMaxStamina < MIN_MAX_STAMINA) a_fMaxStamina = MIN_MAX_STAMINA;
  if (a_fMaxStamina > MAX_MAX_STAMINA) a_fMaxStamina = MAX_MAX_STAMINA;
  m_fMaxStamina = a_fMaxStamina;
}

TBOOL APlayerSimProfile::OnDateChanged(const AGameTimeManager::DateChangeEvent* a_pEvent)
{
  if (a_pEvent && a_pEvent->m_iKind == 2) SetMaxStamina(m_fMaxStamina - 1.0f);
  return TTRUE;
}

void APlayerSimProfile::AddUsedItem(const TWCHAR* a_wszText, TPString8 a_strCharacter, TINT32 a_iTextId, TBOOL a_bNotify)
{
  if (m_aUsedItems.IsFull()) return;
  m_aUsedItems.PushBack(Item{a_wszText, a_iTextId, a_strCharacter, a_bNotify});
}

void APlayerSimProfile::AddPendingItem(const TWCHAR* a_wszText, TPString8 a_strCharacter, TINT32 a_iTextId)
{
  if (m_aPendingItems.IsFull()) return;
  m_aPendingItems.PushBack(Item{a_wszText, a_iTextId, a_strCharacter, TTRUE});
}

void APlayerSimProfile::ReleaseItem(TPString8 a_strCharacter)
{
  for (TINT32 i = m_aUsedItems.Size() - 1; i >= 0; i--)
    if (m_aUsedItems[i].m_strCharacter == a_strCharacter) m_aUsedItems.Erase(m_aUsedItems.Begin() + i);
  for (TINT32 i = m_aPendingItems.Size() - 1; i >= 0; i--)
    if (m_aPendingItems[i].m_strCharacter == a_strCharacter) m_aPendingItems.Erase(m_aPendingItems.Begin() + i);
}

void APlayerSimProfile::ReleaseAllItems()
{
  m_aUsedItems.Clear();
  m_aPendingItems.Clear();
}
