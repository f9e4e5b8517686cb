/*
 * Owns the main profile, passes save and load on to it, and relays date changes from the game
 * clock through a listener connected for the manager's lifetime.
 */
#include "Player/APlayerProfileManager.h"

using namespace Vorlen;

TDEFINE_CLASS(APlayerProfileManager, TObject, 0, 1)

APlayerProfileManager::APlayerProfileManager()
{
  // If the clock doesn't exist yet, nothing connects later and the profile hears of no date
  // changes.
  if (AGameTimeManager* pTime = AGameTimeManager::GetSingleton())
    m_oDateListener.Connect(pTime->GetDateChangeEmitter(), this, &APlayerProfileManager::OnDateChanged, 0);
}

APlayerProfileManager::~APlayerProfileManager()
{
  m_oDateListener.Disconnect();
}

TBOOL APlayerProfileManager::SaveMainProfile(AHackedQuickSave::Buffer* a_pBuffer)
{
  m_oMainProfile.Save(a_pBuffer);
  return TTRUE;
}

TBOOL APlayerProfileManager::LoadMainProfile(AHackedQuickSave::Buffer* a_pBuffer)
{
  m_oMainProfile.Load(a_pBuffer);
  return TTRUE;
}

TBOOL APlayerProfileManager::OnDateChanged(APlayerProfileManager* a_pManager, AGameTimeManager*, AGameTimeManager::DateChangeEvent* a_pEvent)
{
  if (a_pManager) a_pManager->m_oMainProfile.OnDateChanged(a_pEvent);
  return TTRUE;
}
