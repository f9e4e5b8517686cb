// The play state's life on the stack: insertion, the level's load,
// activation, the frame's update and drawing, deactivation and removal.
#include "GameInterface/Play/ASimState.h"

#include <strings.h>

#include "Animation/AAnimatableObject.h"
#include "Cameras/ACameraHelper.h"
#include "Cameras/ACameraManager.h"
#include "Presentation/Scripts/AMiscFunctions.h"
#include "FX/AGameTimeFXManager.h"
#include "FX/AMilkParticleManager.h"
#include "FX/AParticleEffectLocatorManager.h"
#include "GUI/AGUI2.h"
#include "GameInterface/Play/ASSeqState.h"
#include "Helpers/ABikeManager.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "Helpers/AGateManager.h"
#include "Presentation/Screens/AHighScoreManager.h"
#include "Helpers/AHintManager.h"
#include "Helpers/ALadderBeansGame.h"
#include "Helpers/ARegrowthManager.h"
#include "Helpers/ASimPersistData.h"
#include "Helpers/ASimTruck.h"
#include "HUD/AHudManager.h"
#include "HUD/ATimeLeftHudElement.h"
#include "Physics/AVehicleSkidManager.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSimProfile.h"
#include "Quests/AQuest.h"
#include "Quests/AQuestElement.h"
#include "Quests/AQuestInstance.h"
#include "Quests/AQuestManager.h"
#include "Render/TRenderInterface.h"
#include "Services/AMiniGameService.h"
#include "Services/AReplayService.h"
#include "Services/ASoundService.h"
#include "Services/AStateStackService.h"
#include "Sound/AMusicManager.h"
#include "Sound/AVoiceOverStreamer.h"
#include "Terrain/ATerrainInterface.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Population/AAnimalPopulationManager.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Interaction/AInteraction.h"
#include "Units/Interaction/AInteractionManager.h"
#include "Units/Interaction/AInteractionSequence.h"
#include "Units/Player/APlayerControlComponent.h"
#include "Units/Projectiles/ASimpleProjectileManager.h"
#include "Units/Requirements/ASpecialEventRequirement.h"
#include "Units/Core/AUnit.h"
#include "Units/Drives/AUnitBehaviour.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitPlayer.h"
#include "Units/Projectiles/AProjectileLauncher.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TSystemManager.h"

using namespace Vorlen;

namespace {

APlayerControlComponent* SimLifeControl(AUnit* a_pPlayer)
{
  return a_pPlayer ? a_pPlayer->GetComponent<APlayerControlComponent>() : TNULL;
}

// The class test comes before the cast, so a null unit or one of another class gives TNULL and
// callers have a single pointer to check.
AUnitPlayer* SimLifePlayerUnit(AUnit* a_pPlayer)
{
  return a_pPlayer && a_pPlayer->IsA(&TGetClass(AUnitPlayer)) ? static_cast<AUnitPlayer*>(a_pPlayer) : TNULL;
}

APlayerSimProfile* SimLifeProfile()
{
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  return pProfiles ? pProfiles->GetMainProfile() : TNULL;
}

}  // namespace

// A failed search empties a_rOut, so a unit held from an earlier call does not linger. A missing
// unit manager counts as a failed search.
void ASimState::FindUnitOfType(const char* a_szType, TRef<AUnitProxy>& a_rOut)
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  AUnit* pUnit = pUnits ? pUnits->FindUnitOfType(TPString8(a_szType)) : TNULL;
  if (pUnit)
    pUnit->GetProxyRef(a_rOut);
  else
    a_rOut.Release();
}

// Acts just when the secondary launcher is the active one. The first test on the active launcher
// matters: with neither launcher present, two null pointers would compare equal.
void ASimState::ReselectLauncher()
{
  AUnitPlayer* pPlayer = SimLifePlayerUnit(GetPlayer());
  if (pPlayer && pPlayer->GetActiveLauncher() && pPlayer->GetActiveLauncher() == pPlayer->GetSecondaryLauncher()) pPlayer->SelectDefaultLauncher(TFALSE);
}

// Goes through the player manager's slot 0 and looks the component up as an AControlComponent. No
// manager, no unit or no component all answer false, which holds back the bottles' drawing and the
// replay reach.
TBOOL ASimState::PlayerTakesInput() const
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  AUnit* pPlayer = pPlayers ? pPlayers->GetPlayerUnit(0) : TNULL;
  AUnitComponent* pControl = pPlayer ? pPlayer->GetComponent(&TGetClass(AControlComponent)) : TNULL;
  return pControl && pControl->IsEnabled();
}

// Insertion

// The squirters' super squirt as the world's events allow it, the milk
// particles, and the item counter added switched off.
void ASimState::InsertOptions()
{
  // Neither step is done while the barn is explored, so code that uses the milk particles has to
  // test for their manager, as UpdateSimObjects does.
  if (!AGameLoader::IsBarnExploreMiniGame())
  {
    AMiscFunctions::SetSuperSquirtEnabled(ASpecialEventRequirement::IsSuperSquirtAvailable());
    AMilkParticleManager::Create("Data/MilkParticles/SimMilk.kvz");
  }
  if (AHudManager* pHud = AHudManager::GetSingleton()) pHud->AddElement(&m_oItemCount, TFALSE, TTRUE, TFALSE);
  // This is the starting state: OnInsertion restores the counter's saved state further on, once
  // one has been written.
  m_oItemCount.SetEnabled(TFALSE);
}

// The three steps stand apart, so a missing player or profile does not keep the hints from
// loading. OnRemoval unloads the hints again.
void ASimState::InsertPlayerControl()
{
  if (APlayerControlComponent* pControl = SimLifeControl(GetPlayer())) pControl->SetInputEnabled(TTRUE);
  if (APlayerSimProfile* pProfile = SimLifeProfile()) pProfile->SetUpdateStamina(TTRUE);
  if (AHintManager* pHints = AHintManager::GetSingleton()) pHints->Load();
}

// The night bull or the companion, the clock's minute and the truck.
void ASimState::InsertNightAndDay()
{
  AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
  const TBOOL bBarn = AGameLoader::IsBarnExploreMiniGame();
  if (!bBarn && pTime)
  {
    // One of the two references is filled, by the hour; the other is not touched here. OnLoaded
    // looks for the bull again whatever the hour.
    if (pTime->IsItNight())
      FindUnitOfType("nb_bull", m_oNightBull);
    else
      FindUnitOfType("tamsin", m_oCompanion);
  }
  // Without a time manager the minute starts at 0. OnActivate reads it afresh when there is a
  // manager.
  m_iLastMinute = pTime ? pTime->GetCurrentMinute() : 0;
  if (!bBarn && pTime) PlaceTruck();
  // OnInsertion has made the replay markers by now, through InsertReplayMarkers; hiding them any
  // earlier would miss the new ones.
  AReplayService::Get().HideReplayMarkers();
}

// The time-of-day effects know the player starts in the barn.
void ASimState::SetBarnFlagFromSection()
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  AGameTimeFXManager* pEffects = AGameTimeFXManager::GetSingleton();
  // The section's number is checked at both ends before it is used as an index: with 5 sections, 0
  // to 4 pass, while -1 and 5 leave the flag as it was.
  if (!pTerrain || !pEffects || pTerrain->GetSectionID() < 0 || pTerrain->GetSectionID() >= pTerrain->GetNumSections()) return;
  const ATerrainSection* pSection = pTerrain->GetSection(pTerrain->GetSectionID());
  const char* szName = pSection ? pSection->GetName() : TNULL;
  // The comparison ignores case and looks at the start of the name, so "Barn" and "barn_loft"
  // match and "oldbarn" does not. Another name leaves the flag alone; it does not clear it.
  if (szName && (strncasecmp(szName, "Barn", 4) == 0 || strncasecmp(szName, "barnnorth", 9) == 0)) pEffects->SetInBarn(TTRUE);
}

// The order matters in several places: the item counter is added in InsertOptions before its saved
// state is restored, and the replay markers are made before InsertNightAndDay hides them.
// OnRemoval and its helpers undo much of this, so a step added here may need its counterpart
// there.
void ASimState::OnInsertion()
{
  m_strBarnExit = TPString8("barn_exit_trigger");
  SaveCameraFOV();
  RefreshPlayer();
  GetHUDParams().SetFlags(HUD_MASK);
  InsertOptions();
  InsertWorldLinks();
  if (ABikeManager* pBikes = ABikeManager::GetSingleton())
  {
    pBikes->CreateBikeRacks();
    pBikes->SpawnBikes(1);
  }
  // Pairs with StoreSimBike in OnRemoval. It comes after the racks and bikes have been made above.
  if (IsPlayState()) AGameLoader::RestoreSimBike();
  InsertCompanion();
  InsertHud();
  InsertOverlays();
  if (AGameTimeManager* pTime = AGameTimeManager::GetSingleton())
    m_oDateChangeListener.Connect(pTime->GetDateChangeEmitter(), this, &ASimState::OnDateChanged, 0);
  AGameState::OnInsertion();
  if (IsPlayState()) DressFarm();
  if (ACameraManager* pCameras = ACameraManager::GetSingleton())
  {
    // Both planes are saved before the near one is changed. Saved afterwards, the near plane would
    // be kept as 0.1 and RemoveCameras would put back that value in place of the earlier one.
    m_fSavedNearPlane = pCameras->GetNearPlane();
    m_fSavedFarPlane = pCameras->GetFarPlane();
    pCameras->SetNearPlane(0.1f);
  }
  if (AAnimalPopulationManager* pAnimals = AAnimalPopulationManager::GetSingleton()) pAnimals->SetMarkersEnabled(TTRUE);
  AimChaseCamera(TTRUE);
  InsertQuestMarkers();
  ASimPersistData* pPersist = ASimPersistData::GetSingleton();
  ARegrowthManager* pRegrowth = ARegrowthManager::GetSingleton();
  // Regrowth gets its new day on insertion except while the first-day flag is set. Without the
  // persistent data the flag can't be read, and the step is skipped too.
  if (IsPlayState() && pPersist && !pPersist->TestFlags(ASimPersistData::FLAG_FIRST_DAY) && pRegrowth) pRegrowth->NewDayAll();
  InsertReplayMarkers();
  // The null test keeps a game that is still held from being overwritten and leaked by another
  // insertion. OnRemoval gives it up through ReleaseLadderBeans.
  if (AGameLoader::IsMainGameLoaded() && !m_pLadderBeans)
  {
    m_pLadderBeans = new ALadderBeansGame;
    m_pLadderBeans->Create();
    // The main game keeps which plots' plants were found.
    SetHasCollectibleTracker(TTRUE);
  }
  InsertPlayerControl();
  InsertTargetArrows();
  if (IsPlayState())
    if (ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton(); pTerrain && pTerrain->GetVIS())
      m_oMilkBottles.AddBottlesFromLocators(pTerrain->GetLocatorList());
  InsertNightAndDay();
  // Until a state has been written, the counter keeps the switched-off state from InsertOptions.
  // OnRemoval saves into this same record.
  if (pPersist && pPersist->GetItemCountHudState().m_bWritten) m_oItemCount.RestoreState(pPersist->GetItemCountHudState());
  if (AStateStackService* pStates = AStateStackService::GetStack()) pStates->ShowOverlay(TTRUE, TFALSE, 1.0f, TFALSE);
  SetBarnFlagFromSection();
}

// The pending elements of every assigned quest show their markers.
void ASimState::InsertQuestMarkers()
{
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  for (TINT32 i = 0; pQuests && i < pQuests->GetNumAssignedQuests(); i++)
  {
    AQuestInstance* pInstance = pQuests->GetAssignedQuest(i);
    AQuest* pQuest = pInstance ? pInstance->GetQuest() : TNULL;
    // pQuest is set just when pInstance is, so the instance can be used in the loop without its
    // own test. Whether an element is pending is asked of the instance; the element and its
    // locator come from the quest.
    for (TINT32 e = 0; pQuest && e < pQuest->GetNumElements(); e++)
      if (pInstance->IsElementPending(e)) pQuest->GetElement(e)->GetLocator().AddMarker();
  }
}

// InsertNightAndDay hides the markers during insertion; this hides them again when the collision
// model has loaded.
void ASimState::OnCollisionModelLoaded(void*, void*)
{
  AReplayService::Get().HideReplayMarkers();
}

void ASimState::OnLoaded()
{
  if (APlayerSimProfile* pProfile = SimLifeProfile())
  {
    // The pickups won in a mini-game move to the profile's total, and the zero keeps them from
    // being counted twice: with 12 waiting, this load adds 12 and the next adds 0.
    pProfile->AddPickups(pProfile->GetMiniGamePickups());
    pProfile->SetMiniGamePickups(0);
  }
  // The search runs ahead of the early return, so the bull is looked up even when a mini-game is
  // waiting, and ahead of the GetNightBull test below, which needs the result.
  FindUnitOfType("nb_bull", m_oNightBull);
  AMiniGameService* pMiniGames = AMiniGameService::GetLive();
  // With a mini-game requested, no fade-in is asked for here.
  if (pMiniGames && !pMiniGames->GetRequestedMiniGame().IsEmpty()) return;
  AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
  // Past the return above, the fade-in is held back in one case: back from the barn, at night,
  // with the bull found. That is when UpdateBarnExploreReturn may start the barn exit interaction
  // between bull and player.
  if (AGameLoader::IsBarnExploreMiniGame() || !AGameLoader::WasBarnExploreMiniGame() || !pTime || !pTime->IsItNight() || !GetNightBull())
    m_bFadeInRequest = TTRUE;
}

// Activation

// The chase camera takes the player again, unless a ride has the camera.
void ASimState::ActivateCamera()
{
  ABikeManager* pBikes = ABikeManager::GetSingleton();
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  ACameraHelper* pChase = pCameras ? pCameras->GetSplitscreenCameraHelper(ACameraManager::SPLITSCREENHELPER_GTASTYLE) : TNULL;
  // While a bike is in use, the chase helper's target and the camera's transition are both left
  // alone. Otherwise the target is set before the snap, which needs to know whom to snap to.
  if ((!pBikes || !pBikes->IsActive()) && pChase)
  {
    pChase->SetTargetUnit(GetPlayer());
    // The helper's view starts behind the player; the camera moves there.
    pChase->SnapToTarget(TFALSE);
    pCameras->SetSmoothTransition(pChase, 0.6f);
  }
  RefreshPlayer();
}

// After a farmer's scene: the music back, the barn's gate closed again.
void ASimState::ActivateMusicAndGate()
{
  AStateStackService* pStates = AStateStackService::GetStack();
  AGameState* pCurrent = pStates ? pStates->GetCurrentState() : TNULL;
  // IsA also accepts classes derived from ASSeqState, so the music stays blocked while such a
  // state is current. Clearing the block at the end makes this run once for a block.
  if (pCurrent && !pCurrent->IsA(&TGetClass(ASSeqState)) && IsResultMusicBlocked())
  {
    if (AVoiceOverStreamer* pVoice = AVoiceOverStreamer::GetSingleton()) pVoice->Unload(TTRUE);
    if (AMusicManager* pMusic = AMusicManager::GetSingleton()) pMusic->SetEnabled(TTRUE, TTRUE);
    SetResultMusicBlocked(TFALSE);
  }
  // This compares the exact class, unlike the IsA test above: a state derived from ASimState does
  // not count as the play state on top.
  const TBOOL bPlayOnTop = pCurrent && pCurrent->GetClass() == &TGetClass(ASimState);
  // The farmer's scene is over: the farm's characters come back.
  if (bPlayOnTop && (m_uiStateFlags & FLAG_FARMER_SEQUENCE)) ASimTruck::SetCharactersHidden(TFALSE);
  if (bPlayOnTop && (m_uiStateFlags & FLAG_BARN_GATE_OPENED))
  {
    // The flag is cleared along with the closing, so a later activation does not close the gate
    // again unless it was opened in between.
    m_uiStateFlags &= ~TUINT32(FLAG_BARN_GATE_OPENED);
    if (AGateManager* pGates = AGateManager::GetSingleton()) pGates->SetGate(TPString8("barn"), TFALSE);
  }
}

void ASimState::OnActivate()
{
  RefreshPlayer();
  AHighScoreManager::UpdateChampionChart();
  if (AHintManager* pHints = AHintManager::GetSingleton()) pHints->OnActivate();
  if (AQuestManager* pQuests = AQuestManager::GetSingleton()) pQuests->OnActivate();
  if (AGUI2* pGUI = AGUI2::GetSingleton()) pGUI->SetCursorVisible(TFALSE);
  AStateStackService* pStates = AStateStackService::GetStack();
  AMiniGameService* pMiniGames = AMiniGameService::GetLive();
  const TBOOL bPending = pMiniGames && !pMiniGames->GetRequestedMiniGame().IsEmpty();
  // OnInsertion passes the plain HUD_MASK; here the mask depends on the stack's flags and on
  // whether a mini-game is waiting. Without a stack the flags count as 0.
  GetHUDParams().SetFlags(GetActiveHudMask(pStates ? pStates->GetFlags() : 0, bPending));
  ActivateCamera();
  AUnit* pPlayer = GetPlayer();
  AUnitBehaviour* pBehaviour = pPlayer ? pPlayer->GetComponent<AUnitBehaviour>() : TNULL;
  // The start command is given just while a saved game is being loaded, so returning from another
  // state in the same game does not repeat it.
  if (AGameLoader::IsLoadingSavedGame() && pBehaviour) pBehaviour->StartCommand(TPString8("player_startgame"), TNULL, TTRUE);
  m_oMiniMap.SetCentreUnit(m_oPlayer);
  if (AGUI2* pGUI = AGUI2::GetSingleton()) pGUI->SetCursorVisible(TFALSE);
  if (!AGameLoader::IsBarnExploreMiniGame()) m_oTargetArrows.SetEnabled(TFALSE);
  // Already true while AGameState::OnActivate runs, and already false while
  // AGameState::OnDeactivate runs. Code called from either sees the new value.
  m_bActive = TTRUE;
  AGameState::OnActivate();
  AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
  // Read again because the clock may have moved since insertion or since the state was last
  // active. Without a time manager the old minute stays.
  if (pTime) m_iLastMinute = pTime->GetCurrentMinute();
  ActivateMusicAndGate();
  ReselectLauncher();
}

void ASimState::OnDeactivate()
{
  m_bActive = TFALSE;
  if (AHintManager* pHints = AHintManager::GetSingleton()) pHints->OnDeactivate();
  if (AQuestManager* pQuests = AQuestManager::GetSingleton()) pQuests->OnDeactivate();
  if (TScheduler* pScheduler = g_oSystemManager.GetScheduler()) pScheduler->SetDebugDeltaTimeMult(TFALSE, 1.0f);
  if (!AGameLoader::IsBarnExploreMiniGame())
  {
    // Deactivation leaves the HUD in place until RemoveHud, so the timer's sound has to be stopped
    // by itself here.
    if (ATimeLeftHudElement* pTimeLeft = m_oHud.GetTimeLeftElement()) pTimeLeft->GetTimer().StopSound();
    m_oTargetArrows.SetEnabled(TFALSE);
  }
  AGameState::OnDeactivate();
}

// The frame

// Back from exploring the barn: the effects know it, and at night the bull
// sees the player out.
void ASimState::UpdateBarnExploreReturn()
{
  // Runs once for a return from the barn: the reset at the end clears what this line tests.
  if (!AGameLoader::WasBarnExploreMiniGame()) return;
  AGameTimeFXManager* pEffects = AGameTimeFXManager::GetSingleton();
  if (pEffects && !pEffects->IsInBarn()) pEffects->SetInBarn(TTRUE);
  AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
  AInteractionManager* pInteractions = AInteractionManager::GetSingleton();
  AUnit* pBull = GetNightBull();
  AUnit* pPlayer = GetPlayer();
  if (!AGameLoader::IsBarnExploreMiniGame() && pTime && pTime->IsItNight() && pBull && pPlayer && pInteractions)
  {
    const AUnit* apUnits[2] = {pBull, pPlayer};
    pInteractions->AssignInteractionToUnits(apUnits, 2, m_strBarnExit, 5);
  }
  // The reset stands outside the condition above, so a missing bull, player or manager means the
  // interaction is skipped, not tried again next frame.
  AGameLoader::ResetWasBarnExploreMiniGame();
}

// A companion on her own is marked on the map while her talk is a mission
// objective; the talk asked for is given back at once.
void ASimState::UpdateCompanionMarker()
{
  AUnit* pCompanion = GetCompanion();
  AAnimatableObject* pBody = pCompanion && pCompanion->IsA(&TGetClass(AAnimatedUnit)) ? static_cast<AAnimatedUnit*>(pCompanion)->GetAnimatableObject() : TNULL;
  APlayerControlComponent* pControl = SimLifeControl(GetPlayer());
  // A companion attached to a parent is not on her own and gets no marker. These checks come
  // before the sequence is asked for, so leaving here has nothing to give back.
  if (!pCompanion || (pBody && pBody->GetAttachedParent()) || !pControl) return;
  AInteractionSequence* pSequence = pControl->GetConversationInteraction(pCompanion, TTRUE);
  if (!pSequence) return;
  AInteraction* pInteraction = pSequence->GetInteraction();
  AAnimalPopulationManager* pAnimals = AAnimalPopulationManager::GetSingleton();
  if (pInteraction && (pInteraction->GetFlags() & AInteraction::INTERACTION_MISSION_OBJECTIVE) && pAnimals) pAnimals->SetMarker(pCompanion, 2, TTRUE);
  // From the moment a sequence is obtained, the code runs through to the release below, whether or
  // not a marker was set. A return added in between would keep the reference. The OR leaves the
  // sequence's other flags as they were.
  pSequence->SetFlags(pSequence->GetFlags() | AInteractionSequence::FLAG_SUSPENDED);
  APlayerControlComponent::ReleaseSequenceRef(pSequence);
}

void ASimState::UpdateFadeInRequest()
{
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  if (m_bFadeInRequest && !(pQuests && pQuests->IsTimerPaused()))
    if (AStateStackService* pStates = AStateStackService::GetStack()) pStates->SetFlags(4);
  // A request lasts for one update. It is cleared even when the quest timer is paused or there is
  // no state stack, and is not carried to the next frame.
  m_bFadeInRequest = TFALSE;
}

TBOOL ASimState::OnUpdate(TFLOAT a_fDeltaTime)
{
  if (IsPlayState()) UpdateDevTime(a_fDeltaTime);
  RefreshPlayer();
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  // Read once, ahead of the frame's other work. If an update below pauses or resumes the timer,
  // UpdatePendingFlags follows that from the next frame on.
  const TBOOL bTimerPaused = pQuests && pQuests->IsTimerPaused();
  UpdateFadeInRequest();
  UpdateBarnExploreReturn();
  if (!AGameLoader::IsBarnExploreMiniGame()) UpdateGraveVolume();
  UpdateCompanionAndBull();
  // Set after RefreshPlayer and before UpdateSimObjects, whose last step updates the mini-map, so
  // the map is drawn up around this frame's player.
  m_oMiniMap.SetCentreUnit(m_oPlayer);
  if (ABikeManager* pBikes = ABikeManager::GetSingleton()) pBikes->UpdatePlayerBike(a_fDeltaTime, TFALSE);
  UpdateSimObjects(a_fDeltaTime);
  if (IsPlayState()) UpdateScarecrows();
  if (m_pLadderBeans) m_pLadderBeans->Update(a_fDeltaTime);
  if (!bTimerPaused) UpdatePendingFlags();
  UpdateBarnPartyCue();
  AGameState::OnUpdate(a_fDeltaTime);
  // -1 stands for no sequence. Sequence 9 also has the stack save the game state; whatever the
  // number, the reset then keeps it from being handled again next frame.
  if (AGameLoader::GetLastScriptedSequence() != -1)
  {
    AStateStackService* pStates = AStateStackService::GetStack();
    if (AGameLoader::GetLastScriptedSequence() == 9 && pStates) pStates->SaveCurrentGameState(TFALSE, TFALSE, TFALSE);
    AGameLoader::ResetLastScriptedSequence();
  }
  return TTRUE;
}

void ASimState::UpdateSimObjects(TFLOAT a_fDeltaTime)
{
  // The bottles are updated even when the player takes no input, and are told so. OnRender does
  // not draw them in that case.
  if (!AGameLoader::IsBarnExploreMiniGame()) m_oMilkBottles.Update(a_fDeltaTime, PlayerTakesInput());
  if (AMilkParticleManager* pParticles = AMilkParticleManager::GetSingleton()) pParticles->Update(a_fDeltaTime);
  AUnitPlayer* pPlayer = SimLifePlayerUnit(GetPlayer());
  if (AProjectileLauncher* pLauncher = pPlayer ? pPlayer->GetActiveLauncher() : TNULL) pLauncher->Update(a_fDeltaTime);
  // The condition reads as (pPlayer && PlayerTakesInput()), so GetSteer is not called on a null
  // player. Without input the replay reach is not updated.
  if (ASteer* pSteer = pPlayer && PlayerTakesInput() ? pPlayer->GetSteer() : TNULL)
  {
    TVector4 vPlayer;
    pSteer->GetPosition(vPlayer);
    AReplayService::Get().UpdateReplayReach(vPlayer);
  }
  // The HUD comes last, so it is updated after the bottles, particles and launcher have had their
  // step for this frame.
  UpdateHud();
}

void ASimState::OnRender(TFLOAT a_fDeltaTime)
{
  RenderOverlays(a_fDeltaTime);
  if (AVehicleSkidManager* pSkids = AVehicleSkidManager::GetSingleton()) pSkids->Render();
  if (!AGameLoader::IsBarnExploreMiniGame() && PlayerTakesInput()) m_oMilkBottles.Render();
  if (m_pLadderBeans) m_pLadderBeans->UpdateFade();
}

// Removal

// The farm's world links, the ride, the cameras' planes and the listener.
void ASimState::RemoveWorld()
{
  RemoveWorldLinks();
  // OnRemoval has called StoreSimBike by now. Parking takes the player off the bike, so storing it
  // after this would record it without its rider.
  if (ABikeManager* pBikes = ABikeManager::GetSingleton(); pBikes && pBikes->IsActive()) pBikes->ParkBikeAndDismount();
  RemoveCameras();
  m_oDateChangeListener.Disconnect();
  ReleaseFarmProps();
  if (ACameraManager* pCameras = ACameraManager::GetSingleton())
  {
    // ActivateCamera made the player the chase helper's target; the helpers' targets are reset
    // here, before OnRemoval lets go of its units.
    pCameras->ResetHelperTargets();
    pCameras->DetachSplitscreenCameraHelpers();
  }
  if (ASimpleProjectileManager* pProjectiles = ASimpleProjectileManager::GetSingleton()) pProjectiles->DestroyAllPools();
}

void ASimState::RemoveCameras()
{
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  if (!pCameras) return;
  pCameras->DetachCameraHelpers();
  // Undoes the 0.1 set by OnInsertion. The saved value goes back to the manager before the member
  // is reset to 1.0.
  pCameras->SetNearPlane(m_fSavedNearPlane);
  m_fSavedNearPlane = 1.0f;
  pCameras->SetFarPlane(m_fSavedFarPlane);
}

void ASimState::OnRemoval()
{
  StopRumble();
  RestoreCameraFOV();
  if (IsPlayState()) AGameLoader::StoreSimBike();
  RemoveCompanion();
  if (AQuestManager* pQuests = AQuestManager::GetSingleton()) pQuests->HideTimeLeft();
  RemoveWorld();
  RemoveHud();
  RemoveOverlays();
  UndressFarm();
  ReleaseLadderBeans();
  if (AAnimalPopulationManager* pAnimals = AAnimalPopulationManager::GetSingleton()) pAnimals->SetMarkersEnabled(TFALSE);
  if (AHintManager* pHints = AHintManager::GetSingleton()) pHints->Unload();
  if (!AGameLoader::IsBarnExploreMiniGame()) m_oMilkBottles.RemoveAll();
  // The state is read from the counter itself, after RemoveHud has taken it off the HUD, and goes
  // into the persistent record that the next insertion looks at.
  if (ASimPersistData* pPersist = ASimPersistData::GetSingleton()) m_oItemCount.SaveState(pPersist->GetItemCountHudState());
  // -1 means that no cue is held. Putting it back after the stop keeps a second removal from
  // stopping a cue that is no longer this state's.
  if (m_iBarnPartyCue != -1)
  {
    ASoundService::Get().StopCue(m_iBarnPartyCue);
    m_iBarnPartyCue = -1;
  }
  if (AParticleEffectLocatorManager* pLocators = AParticleEffectLocatorManager::GetSingleton()) pLocators->ClearLocators();
  // No unit is held past the state's time on the stack.
  m_oPlayer.Release();
  m_oNightBull.Release();
  m_oCompanion.Release();
  AGameState::OnRemoval();
  if (TRenderInterface* pRenderer = TRenderInterface::GetSingleton())
  {
    // The flushes come after the units are released and AGameState::OnRemoval has run, so render
    // resources given up by those steps are already waiting when the renderer is asked to flush.
    pRenderer->FlushDyingResources();
    pRenderer->FlushDyingResources();
  }
}
