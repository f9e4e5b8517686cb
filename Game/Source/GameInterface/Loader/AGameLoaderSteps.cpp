// The game loader's shared steps: the pieces the transitions are made of.
#include "GameInterface/Loader/AGameLoader.h"

#include "ALoadScreen.h"
#include "Assets/AAssetLoader.h"
#include "Cameras/ABoneAttachCameraHelper.h"
#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "FX/AAniEffectManager.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "GameInterface/Stack/AHackedQuickSave.h"
#include "HUD/AHudManager.h"
#include "Helpers/AGameTimeManager.h"
#include "Helpers/AGateManager.h"
#include "Helpers/AInstanceManager.h"
#include "Helpers/ARegrowthManager.h"
#include "Helpers/ATreasureManager.h"
#include "Helpers/AWeatherManager.h"
#include "Physics/ACollisionManager.h"
#include "Player/APlayerManager.h"
#include "Render/TRenderInterface.h"
#include "Services/AGameMode.h"
#include "Services/AMiniGameService.h"
#include "Sound/AMusicManager.h"
#include "Sound/ASoundManager.h"
#include "Tasks/AGameSystemManager.h"
#include "Tasks/ARootTask.h"
#include "UnitMovement/Steering/APlayerSteer.h"

#include "GameInterface/Loader/AGameLoaderPrivate.h"
#include "Vorlen/TPString8.h"

using namespace Vorlen;
using namespace AGameLoaderPrivate;

// Shared steps

void AGameLoader::UpdateLoadScreen()
{
  // A transition holds control until it is done, so the load screen moves on only where a step
  // calls this.
  g_oLoadScreen.Update(1.0f, TTRUE);
}

void AGameLoader::EmptyStack()
{
  Trace("EmptyStack");
  // As in most of the steps here, a manager that does not exist means that the step does nothing,
  // so a transition can call it without checking first.
  if (AGameStateController* pStates = Get<AGameStateController>()) pStates->ResetStack();
}

void AGameLoader::UpdateHUD()
{
  Trace("UpdateHUD");
  // Gives the HUD one tick of 1/30 second at once; TransitionToScriptedSequence calls it right
  // after emptying the stack.
  if (AHudManager* pHud = Get<AHudManager>()) pHud->OnUpdate(kFrameTime);
}

void AGameLoader::StopMusic()
{
  Trace("StopMusic");
  if (AMusicManager* pMusic = Get<AMusicManager>())
  {
    pMusic->SetEnabled(TFALSE, TTRUE);
    // One update runs straight after the switch, so that the music manager can act on it now
    // rather than at its next ordinary update.
    pMusic->OnUpdate(kFrameTime);
  }
}

void AGameLoader::StartMusic()
{
  Trace("StartMusic");
  if (AMusicManager* pMusic = Get<AMusicManager>())
  {
    pMusic->SetEnabled(TTRUE, TTRUE);
    pMusic->OnUpdate(kFrameTime);
  }
}

void AGameLoader::ResetSound()
{
  Trace("ResetSound");
  if (ASoundManager* pSound = Get<ASoundManager>())
  {
    pSound->Reset();
    // Drops the samples that LoadMusicSamples brings in; music needs that call again after this
    // one.
    pSound->UnloadWaveBankSamples("music");
  }
}

void AGameLoader::LoadMusicSamples()
{
  Trace("LoadMusicSamples");
  if (ASoundManager* pSound = Get<ASoundManager>())
  {
    // The flag is static and shared by later loads, so it is raised just around the wave bank's
    // load and lowered before the sound bank's samples are loaded.
    ASoundManager::ms_bShouldUpdateLoadingScreen = TTRUE;
    pSound->LoadWaveBankSamples("music", 0, -1);
    ASoundManager::ms_bShouldUpdateLoadingScreen = TFALSE;
    pSound->LoadSoundBankSamples("music");
  }
}

void AGameLoader::ResetInstances()
{
  Trace("ResetInstances");
  if (AInstanceManager* pInstances = Get<AInstanceManager>()) pInstances->Reset();
}

void AGameLoader::FlushDyingResources()
{
  Trace("FlushDyingResources");
  if (TRenderInterface* pRenderer = TRenderInterface::GetSingleton()) pRenderer->FlushDyingResources();
}

void AGameLoader::DeleteAniEffectManager()
{
  Trace("DeleteAniEffectManager");
  if (AAniEffectManager* pEffects = Get<AAniEffectManager>()) delete pEffects;
}

void AGameLoader::CreateAniEffectManager()
{
  Trace("CreateAniEffectManager");
  // The pointer is not kept, since the manager is reached through its singleton. The test prevents
  // a second one when the step is called twice.
  if (!Get<AAniEffectManager>()) new AAniEffectManager;
}

void AGameLoader::DeactivateRegrowth()
{
  Trace("DeactivateRegrowth");
  if (ARegrowthManager* pRegrowth = Get<ARegrowthManager>()) pRegrowth->Deactivate();
}

void AGameLoader::ResetGameSystem()
{
  Trace("ResetGameSystem");
  if (AGameSystemManager* pSystem = Get<AGameSystemManager>()) pSystem->Reset();
  // The units are gone: no player set keeps one.
  if (APlayerManager* pPlayers = Get<APlayerManager>())
    for (TINT32 i = 0; i < 2; i++)
      if (APlayerSet* pSet = pPlayers->GetPlayerSet(i)) pSet->ResetPlayerUnits();
}

void AGameLoader::StopBoneCameraHelper(TBOOL a_bRelease)
{
  Trace("StopBoneCameraHelper");
  ACameraManager* pCameras = Get<ACameraManager>();
  ACameraHelper* pBone = pCameras ? pCameras->GetCameraHelper(ACameraManager::CAMERAHELPER_BONEATTACH) : TNULL;
  // Without a camera manager pBone is null, so the first test also protects the use of pCameras in
  // the second. A bone helper that is not the current one is left alone.
  if (!pBone || pCameras->GetCurrentCameraHelper() != pBone) return;
  static_cast<ABoneAttachCameraHelper*>(pBone)->Stop();
  // Leaving for exit asks for the detach as well; a transition to a sequence just stops the
  // helper.
  if (a_bRelease) pBone->OnDetach();
}

void AGameLoader::DetachCameraHelpers()
{
  Trace("DetachCameraHelpers");
  if (ACameraManager* pCameras = Get<ACameraManager>())
  {
    pCameras->DetachCameraHelpers();
    pCameras->ResetHelperTargets();
  }
}

void AGameLoader::SetupInstanceSet(TINT32 a_iInstanceSet)
{
  TRACEF("SetupInstanceSet %d", a_iInstanceSet);
  // The index is passed on unchecked, even a negative one. Callers that go on to read the instance
  // set table check the range themselves.
  ACollisionManager::SetupForInstanceSet(a_iInstanceSet);
}

void AGameLoader::SetGameSystemMode(TINT32 a_iMode)
{
  TRACEF("GameSystemMode %d", a_iMode);
  if (AGameSystemManager* pSystem = Get<AGameSystemManager>()) pSystem->SetMode(a_iMode);
}

void AGameLoader::SetWeather(TBOOL a_bLocked)
{
  if (AWeatherManager* pWeather = Get<AWeatherManager>())
  {
    // Weather 0 is set whatever the argument says; the argument decides only about the lock.
    pWeather->SetWeather(0);
    pWeather->SetWeatherLocked(a_bLocked);
  }
}

void AGameLoader::ChangePhaseOfDay(TINT32 a_iPhase)
{
  TRACEF("ChangePhaseOfDay %d", a_iPhase);
  if (AGameTimeManager* pTime = Get<AGameTimeManager>()) pTime->ChangePhaseOfDay(a_iPhase, TTRUE, TTRUE);
}

void AGameLoader::PushGameTime()
{
  // Each push needs a matching PopGameTime. TransitionToScriptedSequence pushes and returns
  // without popping, so the pop is left to whatever ends the sequence.
  if (AGameTimeManager* pTime = Get<AGameTimeManager>()) pTime->PushUpdateState();
}

void AGameLoader::PopGameTime()
{
  if (AGameTimeManager* pTime = Get<AGameTimeManager>()) pTime->PopUpdateState();
}

void AGameLoader::CreateGateManager()
{
  // DestroyLevel deletes the gate manager, so a level that needs gates calls this again. An
  // existing manager is kept along with its gates.
  if (!Get<AGateManager>())
  {
    Trace("CreateGateManager");
    new AGateManager;
  }
}

void AGameLoader::OpenGates(TINT32 a_iType)
{
  if (AGateManager* pGates = Get<AGateManager>()) pGates->OpenGatesOfType(a_iType, TFALSE);
}

void AGameLoader::DeactivateTreasure()
{
  if (ATreasureManager* pTreasure = Get<ATreasureManager>()) pTreasure->Deactivate();
}

void AGameLoader::DestroyPack(const char* a_szLibrary)
{
  TRACEF("DestroyPack %s", a_szLibrary);
  // This touches none of the loaded flags or names. The Release steps below wrap it and bring that
  // state up to date.
  AAssetLoader::DestroyAssetPackOfLibrary(a_szLibrary);
}

void AGameLoader::ReleaseMiniGamePack()
{
  AMiniGameService* pMiniGames = AMiniGameService::GetLive();
  // The name is looked up through m_iCurrMiniGame, so the index must still be that of the
  // mini-game being left when this is called.
  DestroyPack(pMiniGames ? pMiniGames->GetMiniGameLibraryName(ms_oState.m_iCurrMiniGame) : "");
  AGameMode::SetInMiniGame(TFALSE);
}

void AGameLoader::ReleaseGameStatePack()
{
  // The name has to be used before it is cleared below, as it is what identifies the pack.
  DestroyPack(ms_oState.m_strGameState.GetCString());
  AGameMode::SetGameStateLibraryLoaded(TFALSE);
  ms_oState.m_strGameState = TPString8();
}

void AGameLoader::ReleaseSequencePack()
{
  // Clearing the index afterwards makes a second call harmless: -1 fails this test and no pack is
  // destroyed twice.
  if (ms_oState.m_iScriptedSequence >= 0 && ms_oState.m_iScriptedSequence < NUM_SCRIPTED_SEQUENCES)
  {
    char szLibrary[128];
    snprintf(szLibrary, sizeof(szLibrary), "%s%s", kSequenceFolder, ms_aScriptedSequences[ms_oState.m_iScriptedSequence].m_szFileBase);
    DestroyPack(szLibrary);
  }
  ms_oState.m_iScriptedSequence = -1;
}

void AGameLoader::ReleaseMainGamePack()
{
  // Treasure is switched off while the main game's pack is still there, and the loaded flag is
  // cleared once it has gone.
  DeactivateTreasure();
  DestroyPack(kGameLoaderMainGameLibrary);
  AGameMode::SetMainGameLoaded(TFALSE);
}

void AGameLoader::SetRenderWorld(TBOOL a_bRenderWorld)
{
  if (ARootTask* pRootTask = Get<ARootTask>()) pRootTask->SetRenderWorld(a_bRenderWorld);
}

void AGameLoader::SetCameraFOV(TFLOAT a_fFOV)
{
  ACameraManager* pCameras = Get<ACameraManager>();
  if (ACamera* pCamera = pCameras ? pCameras->GetCurrentCamera() : TNULL) pCamera->SetFOV(a_fFOV);
}

void AGameLoader::PlacePlayerAtStartGoal()
{
  // Cleared before anything is looked up, so the request is used up even if there is no player to
  // move.
  ms_oState.m_bPlaceAtStartGoal = TFALSE;
  TRACEF("PlaceAtGoal %s", ms_oState.m_strPlayerStartGoal.GetCString());
  APlayerManager* pPlayers = Get<APlayerManager>();
  APlayerSet* pSet = pPlayers ? pPlayers->GetPlayerSet(0) : TNULL;
  AUnit* pPlayer = pSet ? pSet->GetHumanPlayerUnit(0) : TNULL;
  ASteer* pSteer = pPlayer ? pPlayer->GetSteer() : TNULL;
  // WarpToGoalNamed belongs to APlayerSteer, so the type is checked before the cast. A player
  // steered by another kind of steer stays where it is.
  if (pSteer && pSteer->IsA(&TGetClass(APlayerSteer))) static_cast<APlayerSteer*>(pSteer)->WarpToGoalNamed(ms_oState.m_strPlayerStartGoal, TTRUE, TTRUE);
}

void AGameLoader::SetPicture(const TPString8& a_rPicture)
{
  // An empty name is left out of the trace but still reaches the load screen.
  if (!a_rPicture.IsEmpty()) TRACEF("SetPicture %s", a_rPicture.GetCString());
  g_oLoadScreen.SetPicture(a_rPicture, TTRUE);
}

void AGameLoader::SetRandomSimLoadingPicture()
{
  const TINT32 iPicture = PickSimLoadingPicture();
  // A negative pick means there is no picture to show, and the load screen keeps the one it has.
  if (iPicture < 0) return;
  TPString8 oPicture;
  GetSimLoadingPicture(oPicture, iPicture);
  SetPicture(oPicture);
}

void AGameLoader::KeepQuickSave(TBOOL a_bAll)
{
  AHackedQuickSave* pQuickSave = Get<AHackedQuickSave>();
  if (!pQuickSave) return;
  // SaveWorld stands alone; the other path saves the day state and the profile state separately.
  // The caller chooses according to whether the world is still the main game's.
  if (a_bAll)
  {
    Trace("SaveWorld");
    pQuickSave->SaveWorld();
    return;
  }
  Trace("SaveDayState");
  pQuickSave->SaveDayState();
  Trace("SaveProfileState");
  pQuickSave->SaveProfileState();
}

void AGameLoader::DeleteTerrain()
{
  delete ms_oState.m_pTerrain;
  // Nulled so that later tests of m_pTerrain see that there is none. The current terrain's index
  // is not touched: a caller that loads nothing next must set NO_TERRAIN, or Terrain_Set would
  // take that terrain for loaded and return early.
  ms_oState.m_pTerrain = TNULL;
}
