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
  if (m_fStamina > m_fMaxStamina) m_fStamina = m_fMaxStamina;
}

void APlayerSimProfile::AddStamina(TFLOAT a_fAmount)
{
  if (!m_bUpdateStamina) return;
  const TFLOAT fStamina = m_fStamina + a_fAmount;
  m_fStamina = fStamina > m_fMaxStamina ? m_fMaxStamina : (fStamina < 0.0f ? 0.0f : fStamina);
}

TBOOL APlayerSimProfile::OnDateChanged(const AGameTimeManager::DateChangeEvent* a_pEvent)
{
  if (a_pEvent && a_pEvent->m_iKind == 2) SetMaxStamina(m_fMaxStamina - 1.0f);
  return TTRUE;
}
