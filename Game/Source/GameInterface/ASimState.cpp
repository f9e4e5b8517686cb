#include "GameInterface/ASimState.h"

#include "Cameras/ACameraHelper.h"
#include "Cameras/ACameraManager.h"
#include "GameInterface/AGameStateController.h"
#include "GameInterface/AInventoryState2.h"
#include "Helpers/ALadderBeansGame.h"
#include "Helpers/ARegrowthManager.h"
#include "Helpers/ASimPersistData.h"
#include "Input/AInputHandler.h"
#include "Input/AInputMapManager.h"
#include "Helpers/ABikeManager.h"
#include "Helpers/AGameLoader.h"
#include "Helpers/AGameTimeManager.h"
#include "Helpers/ASimTruck.h"
#include "Player/APlayerManager.h"
#include "Sound/AMusicManager.h"
#include "Units/ASimAnimModelHelperManager.h"
#include "Units/AWindmillHelper.h"

using namespace Vorlen;

TDEFINE_CLASS(ASimState, AGameState, 0, 1)

ASimState::ASimState()
{
  static const TPString8 s_oInputMap("NormalPastrel");
  AInputMapManager* pMaps = AInputMapManager::GetSingleton();
  if (pMaps && pMaps->FindMap(s_oInputMap)) SetInputMap(s_oInputMap);
  if (AGameLoader::IsMainGameLoaded()) ASimTruck::Create(AGameMode::IsStoryMode() || AGameLoader::IsLoadingSavedGame());
}

ASimState::~ASimState()
{
  ReleaseFarmProps();
  ReleaseLadderBeans();
  ASimTruck::Destroy();
}

void ASimState::OnInsertion()
{
  AGameState::OnInsertion();
  ASimPersistData* pPersist = ASimPersistData::GetSingleton();
  ARegrowthManager* pRegrowth = ARegrowthManager::GetSingleton();
  if (GetClass() == &TGetClass(ASimState) && pPersist && !pPersist->TestFlags(ASimPersistData::FLAG_FIRST_DAY) && pRegrowth) pRegrowth->NewDayAll();
  if (ABikeManager* pBikes = ABikeManager::GetSingleton())
  {
    pBikes->CreateBikeRacks();
    pBikes->SpawnBikes(1);
  }
  AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
  if (pTime) ASimTruck::UpdateForTimeOfDay(pTime->IsItNight());
  ASimAnimModelHelperManager* pHelpers = ASimAnimModelHelperManager::GetSingleton();
  if (pHelpers && !m_pFarmProps && AGameLoader::IsMainGameLoaded())
  {
    m_pFarmProps = new AWindmillHelper;
    m_pFarmProps->CreateFarmObjects();
    pHelpers->AddModelHelper(m_pFarmProps);
  }
  if (!m_pLadderBeans && AGameLoader::IsMainGameLoaded())
  {
    m_pLadderBeans = new ALadderBeansGame;
    m_pLadderBeans->Create();
  }
  InsertHud();
}

void ASimState::OnRemoval()
{
  RemoveHud();
  ReleaseFarmProps();
  ReleaseLadderBeans();
  AGameState::OnRemoval();
}

void ASimState::ReleaseLadderBeans()
{
  if (m_pLadderBeans) m_pLadderBeans->Delete();
  m_pLadderBeans = TNULL;
}

void ASimState::ReleaseFarmProps()
{
  if (!m_pFarmProps) return;
  if (ASimAnimModelHelperManager* pHelpers = ASimAnimModelHelperManager::GetSingleton()) pHelpers->RemoveModelHelper(m_pFarmProps);
  m_pFarmProps->OnDestroy();
  delete m_pFarmProps;
  m_pFarmProps = TNULL;
}

TBOOL ASimState::OnUpdate(TFLOAT a_fDeltaTime)
{
  if (ABikeManager* pBikes = ABikeManager::GetSingleton()) pBikes->UpdatePlayerBike(a_fDeltaTime, TFALSE);
  AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
  if (pTime) ASimTruck::UpdateForTimeOfDay(pTime->IsItNight());
  if (m_pLadderBeans)
  {
    m_pLadderBeans->Update(a_fDeltaTime);
    m_pLadderBeans->UpdateFade();
  }
  UpdateHud();
  return AGameState::OnUpdate(a_fDeltaTime);
}

TINT32 ASimState::GetSound()
{
  ABikeManager* pBikes = ABikeManager::GetSingleton();
  AMusicManager* pMusic = AMusicManager::GetSingleton();
  if (!pBikes || !pBikes->IsActive() || !pMusic) return AGameState::GetSound();
  pMusic->SetForcedSound(ABikeManager::GetBikeMusic());
  pMusic->ForceUpdate();
  return -1;
}

TBOOL ASimState::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  if (a_eCommand == AInputCommand_Cancel || a_eCommand == AInputCommand_Quit)
  {
    AInputHandler* pHandler = AInputHandler::GetSingleton();
    if (a_pEvent && pHandler && pHandler->IsValidDevice(a_pEvent->GetSource()))
    {
      AGameStateController* pController = AGameStateController::GetSingleton();
      if (pController && !FindChildState(&TGetClass(AInventoryState2))) pController->StartMenuIfPossible();
      return TTRUE;
    }
  }
  return AGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
}

void ASimState::OnActivate()
{
  AGameState::OnActivate();
  // Free roaming shows its HUD (the section label among it).
  GetHUDParams().SetFlags(HUD_MASK);
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  ACameraHelper* pChase = pCameras ? pCameras->GetSplitscreenCameraHelper(ACameraManager::SPLITSCREENHELPER_GTASTYLE) : TNULL;
  if (!pChase) return;
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  pChase->SetTargetUnit(pPlayers ? pPlayers->GetPlayerUnit(0) : TNULL);
  // The helper's view starts behind the player; the camera moves there.
  pChase->SnapToTarget(TFALSE);
  pCameras->SetSmoothTransition(pChase, 0.6f);
}
