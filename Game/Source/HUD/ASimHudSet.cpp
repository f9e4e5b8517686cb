/*
 * Builds, feeds, switches and deletes a group of HUD elements held through raw pointers and one
 * flag byte. Create hands each element to the HUD manager without giving up ownership, so Destroy
 * has to take each one out of the HUD before deleting it. A null pointer means the set is not
 * built; Update, SetVisible and SetTimeLeftMode test for that and may run before Create or after
 * Destroy.
 */
#include "HUD/ASimHudSet.h"

#include "HUD/AGameTimeHudElement.h"
#include "HUD/AHudManager.h"
#include "HUD/ASimPlayerMainHudElement.h"
#include "HUD/ASimPlayerPickUpHudElement.h"
#include "HUD/ATimeLeftHudElement.h"
#include "Helpers/ABikeManager.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSimProfile.h"
#include "Units/Core/AUnitPlayer.h"

using namespace Vorlen;

namespace {

// The pointer comes by reference so that the caller's member ends up null; a second Destroy, or
// the destructor after one, then does nothing.
template <class T>
void SimHudSetRemove(T*& a_rpElement)
{
  if (!a_rpElement) return;
  a_rpElement->RemoveFromHud();
  delete a_rpElement;
  a_rpElement = TNULL;
}

}  // namespace

// Forgets the elements without deleting them, so it fits only a set that holds none, as in the
// constructor.
void ASimHudSet::Clear()
{
  m_pClock = TNULL;
  m_pPlayerPanel = TNULL;
  m_pPickUpCounter = TNULL;
  m_pTimeLeft = TNULL;
  m_uiFlags = 0;
}

void ASimHudSet::Create()
{
  // The clock stands for the whole set, since the elements are made and destroyed together.
  if (m_pClock) Destroy();
  m_pClock = new AGameTimeHudElement;
  m_pPlayerPanel = new ASimPlayerMainHudElement;
  m_pPickUpCounter = new ASimPlayerPickUpHudElement;
  m_pTimeLeft = new ATimeLeftHudElement;
  if (AHudManager* pHud = AHudManager::GetSingleton())
    for (AHudElement* pElement : {static_cast<AHudElement*>(m_pPlayerPanel), static_cast<AHudElement*>(m_pClock),
                                  static_cast<AHudElement*>(m_pPickUpCounter), static_cast<AHudElement*>(m_pTimeLeft)})
      pHud->AddElement(pElement, TFALSE, TTRUE, TFALSE);
  TINT32 iClockWidth = 0, iClockHeight = 0, iWidth = 0, iHeight = 0;
  // The scale is clock size over display size: a clock 120 wide and a display 80 wide give 1.5
  // across.
  m_pTimeLeft->GetDimensions(iWidth, iHeight);
  m_pClock->GetDimensions(iClockWidth, iClockHeight);
  // A display of no size keeps its scale.
  if (iWidth > 0 && iHeight > 0) m_pTimeLeft->SetScale(TFLOAT(iClockWidth) / TFLOAT(iWidth), TFLOAT(iClockHeight) / TFLOAT(iHeight));
  m_pTimeLeft->SetHidden(TTRUE);
}

void ASimHudSet::Destroy()
{
  SimHudSetRemove(m_pClock);
  SimHudSetRemove(m_pPlayerPanel);
  SimHudSetRemove(m_pPickUpCounter);
  SimHudSetRemove(m_pTimeLeft);
}

void ASimHudSet::Update()
{
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  if (!pProfiles || !m_pPlayerPanel) return;
  ABikeManager* pBikes = ABikeManager::GetSingleton();
  // The panel takes a fraction, so a stamina of 2.5 is passed as 0.5. While a bike is active the
  // panel keeps its last value.
  if (!pBikes || !pBikes->IsActive()) m_pPlayerPanel->SetStamina(pProfiles->GetMainProfile()->GetStamina() / 5.0f);
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  AUnit* pPlayer = pPlayers ? pPlayers->GetPlayerUnit(0) : TNULL;
  AUnitPlayer* pUnitPlayer = pPlayer && pPlayer->IsA(&TGetClass(AUnitPlayer)) ? static_cast<AUnitPlayer*>(pPlayer) : TNULL;
  if (pUnitPlayer && pUnitPlayer->GetActiveLauncher()) m_pPlayerPanel->SetMilkAmmo(pUnitPlayer->GetActiveLauncher());
}

void ASimHudSet::SetVisible(TBOOL a_bVisible)
{
  if (m_pPlayerPanel) m_pPlayerPanel->SetHidden(!a_bVisible);
  if (m_pPickUpCounter) m_pPickUpCounter->SetHidden(!a_bVisible);
  // Only the time display in use is touched; the other one must stay hidden.
  AHudElement* pTime = IsTimeLeftMode() ? static_cast<AHudElement*>(m_pTimeLeft) : static_cast<AHudElement*>(m_pClock);
  if (pTime) pTime->SetHidden(!a_bVisible);
}

void ASimHudSet::SetTimeLeftMode(TBOOL a_bOn)
{
  if (a_bOn)
    m_uiFlags |= FLAG_TIME_LEFT;
  else
    m_uiFlags &= TUINT8(~FLAG_TIME_LEFT);
  if (m_pTimeLeft) m_pTimeLeft->SetHidden(!a_bOn);
  if (m_pClock) m_pClock->SetHidden(a_bOn);
}
