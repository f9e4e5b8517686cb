// The play state's overlays: the week day's name at dawn, the target arrows
// of the player's aimed squirt and the milk particles.
#include "GameInterface/Play/ASimState.h"

#include "FX/AMilkParticleManager.h"
#include "GUI/AGUI2.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "Player/APlayerManager.h"
#include "Quests/AQuestManager.h"
#include "Units/Core/AUnit.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

void ASimState::InsertOverlays()
{
  m_oDayOfWeek.Create();
  // One screen-wide model renderer at a time: a second insertion keeps the
  // one there is.
  if (!AGUI2ModelRendererScreen::GetInstance()) m_pModelScreen = new AGUI2ModelRendererScreen();
  AGUI2ModelRendererScreen::GetInstance()->SetActive(TTRUE);
}

void ASimState::InsertTargetArrows()
{
  if (AGameLoader::IsBarnExploreMiniGame()) return;
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  AGUI2* pGUI = AGUI2::GetSingleton();
  m_oTargetArrows.Create(pPlayers ? pPlayers->GetPlayerUnit(0) : TNULL, 50.0f, pGUI ? pGUI->GetRootElement() : TNULL);
}

void ASimState::RemoveOverlays()
{
  if (AMilkParticleManager::GetSingleton()) AMilkParticleManager::DestroySingleton();
  m_oDayOfWeek.Remove();
  m_oDayOfWeek.RemoveSelf();
  // Its destructor takes it off the GUI and its task off the scheduler.
  delete m_pModelScreen;
  m_pModelScreen = TNULL;
}

void ASimState::RenderOverlays(TFLOAT a_fDeltaTime)
{
  if (m_bActive && !AGameLoader::IsBarnExploreMiniGame()) m_oTargetArrows.UpdateRetarget(a_fDeltaTime);
  if (AMilkParticleManager* pParticles = AMilkParticleManager::GetSingleton()) pParticles->Render();
}

TBOOL ASimState::ShowDayBanner()
{
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  AUnit* pPlayer = GetPlayer();
  AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
  if ((pQuests && pQuests->IsBannerShown()) || (pPlayer && pPlayer->IsInteracting()) || !pTime) return TFALSE;
  m_oDayOfWeek.Show(pTime->GetWeekDay());
  TUtil::Log(TUtil::LogType_Info, "[simstate] week day %d shown\n", pTime->GetWeekDay());
  m_uiStateFlags &= ~TUINT32(FLAG_DAY_BANNER_DUE);
  return TTRUE;
}
