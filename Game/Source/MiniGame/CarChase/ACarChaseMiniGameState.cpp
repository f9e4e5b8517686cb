// The car chase: its commands, its frame and phases, the end of a run, the
// results and the sequences.
#include "MiniGame/CarChase/ACarChaseMiniGameState.h"

#include "ARandom.h"
#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Cameras/ABikePhysicsCameraHelper.h"
#include "Cameras/ACamera.h"
#include "Cameras/ACameraHelper.h"
#include "Cameras/ACameraManager.h"
#include "GameInterface/Party/AAnticGameOverState.h"
#include "Presentation/Screens/AHighScoreManager.h"
#include "Locale/ALocaleManager.h"
#include "Math/TMath.h"
#include "MiniGame/AMiniGameManager.h"
#include "Units/MiniGameUnits/AUnitCarChaseCar.h"
#include "Physics/ACollisionManager.h"
#include "Physics/APhysicsCar.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerSet.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSimProfile.h"
#include "Services/AGameLoaderService.h"
#include "Services/AGameMode.h"
#include "Services/ASoundService.h"
#include "Sound/AMultiplexStreamPlayer.h"
#include "Terrain/ATerrainInterface.h"
#include "UnitMovement/Steering/AKidBikeSteer.h"
#include "UnitMovement/Steering/ARacingCarSteer.h"

using namespace Vorlen;

// Carries a car chase run from its first frame to its results. Input events set the player's held
// drive and steer commands, which go straight to the car's steer, while the frame reads the scene
// into m_oGame, lets ACarChaseRules work on those records and writes them back. m_ePhase steers it
// all: two short phases lead to the running one, which the rules end by failing or finishing, and
// then the cars stop, a timed ending plays and the results are filled in. The next run starts from
// the results phase once its child state is gone. Scene, rules and results share m_oGame, so
// reading, rules and writing must keep their order.
TDEFINE_CLASS(ACarChaseMiniGameState, AMiniGameState, 0, 1)

namespace {

// Drive commands of the steer: coast, accelerate, brake, the fourth.
TINT32 CarChaseSteerPedal(TINT32 a_iDrive)
{
  // DriveCar leaves the pedals alone on a negative result, so a drive value outside these four
  // changes nothing. The shoot command's 7 becomes pedal command 3.
  switch (a_iDrive)
  {
    case 0: return 0;
    case 1: return 1;
    case 2: return 2;
    case 7: return 3;
    default: return -1;
  }
}

// The kids' intro plays around section 10 of the terrain (none on a
// terrain without it).
TINT32 CarChaseKidsIntroSection()
{
  // Pause hands this function to ReloadTerrain and EndKidsIntroSection recognises it by its
  // address, so both must name the same function. Section indices start at 0: a terrain of exactly
  // 10 sections has no section 10 and gives -1.
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  return pTerrain && ACarChaseMiniGameState::KIDS_INTRO_SECTION < pTerrain->GetNumSections() ? ACarChaseMiniGameState::KIDS_INTRO_SECTION : -1;
}

}  // namespace

ACarChaseMiniGameState::ACarChaseMiniGameState()
{
  SetInputMapIfKnown("ACarChaseMiniGameState");
}

ACarChaseMiniGameState::~ACarChaseMiniGameState()
{
  if (m_bTrackFileLoaded) m_oTrackFile.Close();
}

TBOOL ACarChaseMiniGameState::HasResultChild() const
{
  // While this child exists, driving input is refused, UpdateAlways does not restart the stream
  // and the results phase does not start a new run.
  return FindChildState(&TGetClass(AAnticGameOverState)) != TNULL;
}

// Commands

TBOOL ACarChaseMiniGameState::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  // Under the results only Quit counts as handled; neither the car nor the base class sees the
  // command.
  if (HasResultChild()) return a_eCommand == AInputCommand_Quit;
  if (!m_oGame.m_bControlsEnabled)
  {
    // Held through the end of a run, the car accelerates at once in the next.
    if (a_eCommand == AInputCommand_ForwardWithUp && a_pEvent && a_pEvent->GetEventType() == TInputInterface::EVENT_TYPE_DOWN)
      a_pEvent->StartRepeat();
    return AMiniGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
  }
  // A null event goes to the base class here, so DriveCommand can use its event without testing
  // it.
  if (!m_apCars[0] || m_apCars[0]->GetRaceState() != ACarChaseCar::RACE_RACING || !a_pEvent)
    return AMiniGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
  TBOOL bHandled = TFALSE;
  if (DriveCommand(a_eCommand, a_pEvent, bHandled)) return bHandled;
  // The held commands are applied after every event that gets this far, even one that changed
  // neither of them, so steering and pedals always go out together.
  DriveCar(0, m_iDriveCommand, m_iSteerCommand != 0 ? m_iSteerCommand : 0, m_fAnalogSteer, TTRUE);
  // Tells EaseOffReleasedPedals that the pedals have had their step for this frame; without it a
  // coast would ramp twice.
  m_bPedalsEased = TTRUE;
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  ACameraHelper* pHelper = pCameras ? pCameras->GetCurrentCameraHelper() : TNULL;
  // The camera helper is offered the command even when the car has used it, so one event can both
  // steer and move the camera.
  if (pHelper && pHelper->ProcessCommand(a_eCommand, a_pEvent)) return TTRUE;
  return bHandled ? TTRUE : AMiniGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
}

// The command's effect on the player's commands; true when it returns at
// once (the horn) with a_rbHandled.
TBOOL ACarChaseMiniGameState::DriveCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbHandled)
{
  const TINT32 eType = a_pEvent->GetEventType();
  // Down and repeat events set the value and up clears it to 0. Left and right share one variable,
  // as do the pedals, so the last event decides: after right's 4, an up event of left leaves 0
  // until right sends another event.
  auto Held = [&](TINT32& a_riCommand, TINT32 a_iValue) {
    if (eType == TInputInterface::EVENT_TYPE_DOWN) a_pEvent->StartRepeat();
    a_riCommand = eType == TInputInterface::EVENT_TYPE_UP ? 0 : a_iValue;
    a_rbHandled = TTRUE;
  };
  switch (a_eCommand)
  {
    case AInputCommand_Move:
      // Kept until the next Move event, so later pedal events send the same analog steering again.
      m_fAnalogSteer = a_pEvent->GetMagnitudeFloat(0);
      a_rbHandled = TTRUE;
      return TFALSE;
    // Claimed without any effect on the car, which keeps them from the base class; the camera
    // helper still gets them.
    case AInputCommand_Left:
    case AInputCommand_Right:
    case AInputCommand_ZoomIn: a_rbHandled = TTRUE; return TFALSE;
    case AInputCommand_LeftWithUp: Held(m_iSteerCommand, 3); return TFALSE;
    case AInputCommand_RightWithUp: Held(m_iSteerCommand, 4); return TFALSE;
    case AInputCommand_ForwardWithUp: Held(m_iDriveCommand, 1); return TFALSE;
    case AInputCommand_BackwardWithUp: Held(m_iDriveCommand, 2); return TFALSE;
    case AInputCommand_Shoot: Held(m_iDriveCommand, 7); return TFALSE;
    // The handle from the down event lets UpdateGame move the sound with the car and the up event
    // stop it; -1 means no horn. Both events return true so that ProcessCommand skips DriveCar,
    // while any other event type leaves the horn sounding.
    case AInputCommand_Horn:
      if (eType == TInputInterface::EVENT_TYPE_DOWN)
      {
        const TINT32 iCue = m_apCars[0]->GetCarKind() == AUnitCarChaseCar::KIND_CHASED ? CUE_HORN_CHASED : CUE_HORN;
        m_iHornCue = ASoundService::Get().PlayCueAtPosition(iCue, m_oGame.Player().m_vPosition);
        a_pEvent->StartRepeat();
        a_rbHandled = TTRUE;
        return TTRUE;
      }
      if (eType == TInputInterface::EVENT_TYPE_UP)
      {
        if (m_iHornCue != -1) ASoundService::Get().StopCue(m_iHornCue);
        m_iHornCue = -1;
        a_rbHandled = TTRUE;
        return TTRUE;
      }
      return TFALSE;
    default: return TFALSE;
  }
}

void ACarChaseMiniGameState::DriveCar(TINT32 a_iSlot, TINT32 a_iDrive, TINT32 a_iSteering, TFLOAT a_fAmount, TBOOL a_bPlayer)
{
  ARacingCarSteer* pSteer = m_apCarSteers[a_iSlot];
  if (!pSteer) return;
  APhysicsCar* pVehicle = pSteer->GetPhysicsCar();
  if (!pVehicle) return;
  // The player's commands ramp on a vehicle marked as the player's.
  const TINT32 iPedal = CarChaseSteerPedal(a_iDrive);
  if (iPedal >= 0 && a_bPlayer)
    pSteer->SetPedalCommand(iPedal);
  else if (iPedal >= 0)
    pSteer->SetPedalCommand(iPedal, TFALSE);
  // With 0 the amount is set on the vehicle directly, cut to -1..1, so 1.5 becomes 1. With 3 or 4
  // the steer takes it as a command. Other values, such as the -1 of EaseOffReleasedPedals, leave
  // the steering as it is.
  if (a_iSteering == 0)
    pVehicle->SetSteering(ACarChaseRules::ClampTo(a_fAmount, -1.0f, 1.0f));
  else if (a_iSteering == 3 || a_iSteering == 4)
    pSteer->SetSteerCommand(a_iSteering == 3 ? ACarSteer::STEER_NEGATIVE : ACarSteer::STEER_POSITIVE, a_fAmount);
}

// A let-go pedal key sends one event, and a coast ramps the pedals by one
// frame's step: the frame goes on ramping them until both are up, unless
// a command already drove the car since the last frame.
void ACarChaseMiniGameState::EaseOffReleasedPedals()
{
  // Read and cleared together, so one command holds back the easing for one frame only.
  const TBOOL bEased = m_bPedalsEased;
  m_bPedalsEased = TFALSE;
  if (bEased || m_iDriveCommand != 0 || !m_oGame.m_bControlsEnabled) return;
  if (!m_apCars[0] || m_apCars[0]->GetRaceState() != ACarChaseCar::RACE_RACING) return;
  APhysicsCar* pVehicle = m_apCarSteers[0] ? m_apCarSteers[0]->GetPhysicsCar() : TNULL;
  // Once both pedals are up there is nothing left to ramp, and the easing ends by itself.
  if (!pVehicle || (pVehicle->GetThrottle() <= 0.0f && pVehicle->GetBrake() <= 0.0f)) return;
  // Drive 0 coasts, and steering -1 fits no branch of DriveCar, so a released pedal does not
  // disturb the wheels.
  DriveCar(0, 0, -1, 0.0f, TTRUE);
}

// The frame

void ACarChaseMiniGameState::UpdateAlways(TFLOAT)
{
  if (!m_bRunActive) return;
  if (m_bStartEngines)
  {
    // The flag is cleared after the loop, so the engines start once for each time it is set; empty
    // slots are skipped.
    for (AUnitCarChaseCar* pCar : m_apCars)
      if (pCar) pCar->StartEngine();
    m_bStartEngines = TFALSE;
  }
  AMultiplexStreamPlayer* pStream = AMultiplexStreamPlayer::GetSingleton();
  if (HasResultChild() || !pStream || pStream->GetState() == 3) return;
  pStream->Play(1.0f);
  // Set again after each Play: channels 0 and 1 at full volume, 2 and 3 silent.
  for (TINT32 i = 0; i < 4; i++) pStream->SetChannelVolume(i < 2 ? 1.0f : 0.0f, i, TFALSE);
}

void ACarChaseMiniGameState::UpdateGame(TFLOAT a_fDeltaTime)
{
  if (m_oGame.m_iLevel == ACarChaseRules::LEVEL_ESCAPE) TurnObject(m_pStar, 5.0f * a_fDeltaTime);
  // The started and ready phases each last one update, so the rules first run in the third update
  // of a run.
  switch (m_oGame.m_ePhase)
  {
    case ACarChaseGame::PHASE_STARTED: m_oGame.m_ePhase = ACarChaseGame::PHASE_READY; break;
    case ACarChaseGame::PHASE_READY: m_oGame.m_ePhase = ACarChaseGame::PHASE_RUNNING; break;
    case ACarChaseGame::PHASE_RUNNING: RunFrame(a_fDeltaTime); break;
    case ACarChaseGame::PHASE_ENDING: UpdateEnding(a_fDeltaTime); break;
    case ACarChaseGame::PHASE_RESULTS:
      if (!HasResultChild()) StartRun();
      break;
    default: break;
  }
  // Tested after the switch, so a run that the rules end in this frame is also stopped in this
  // frame. EndRun moves on to the ending phase, which keeps it from running twice.
  if (m_oGame.m_ePhase == ACarChaseGame::PHASE_FAILED || m_oGame.m_ePhase == ACarChaseGame::PHASE_FINISHED) EndRun();
  if (m_iHornCue != -1)
  {
    // A horn that has ended by itself gives up its handle here, so that the key's release does not
    // stop a cue no longer in use.
    if (!ASoundService::Get().IsCueUsed(m_iHornCue))
      m_iHornCue = -1;
    else
      MoveCue(m_iHornCue, m_oGame.Player().m_vPosition);
  }
}

void ACarChaseMiniGameState::RunFrame(TFLOAT a_fDeltaTime)
{
  // Must come before ReadScene. The records then hold the eased pedals; eased later, they would be
  // overwritten by the older values when WriteScene puts throttle and brake back.
  EaseOffReleasedPedals();
  ReadScene();
  // The coin level has neither cops nor rival to update, but it still goes through UpdateRace
  // below.
  if (m_oGame.m_iLevel == ACarChaseRules::LEVEL_COINS)
    ACarChaseRules::UpdateCoins(m_oGame, *this, a_fDeltaTime);
  else
  {
    // The cops stop being updated once the player has finished, while the rival is still updated.
    if (m_oGame.m_iLevel != ACarChaseRules::LEVEL_KIDS && m_oGame.Player().m_iRaceState != ACarChaseCar::RACE_FINISHED)
      ACarChaseRules::UpdateCops(m_oGame, *this, a_fDeltaTime);
    ACarChaseRules::UpdateRivals(m_oGame, *this, a_fDeltaTime);
  }
  if (m_oGame.m_iLevel == ACarChaseRules::LEVEL_KIDS)
    ACarChaseRules::UpdateFollowKids(m_oGame, *this, a_fDeltaTime);
  else
    ACarChaseRules::UpdateRace(m_oGame, *this, a_fDeltaTime);
  // The pedals and steering that the rules chose are only in the records until this call takes
  // them to the vehicles.
  WriteScene();
  UpdateHud(a_fDeltaTime);
  UpdateChaseCamera(a_fDeltaTime);
  UpdateVoiceCues(a_fDeltaTime);
}

void ACarChaseMiniGameState::UpdateChaseCamera(TFLOAT a_fDeltaTime)
{
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  ACameraHelper* pHelper = pCameras ? pCameras->GetCurrentCameraHelper() : TNULL;
  // The type test is what makes the cast below valid; with any other helper the camera offset is
  // left alone.
  if (!pHelper || !pHelper->IsA(&TGetClass(ABikePhysicsCameraHelper))) return;
  ABikePhysicsCameraHelper* pChase = static_cast<ABikePhysicsCameraHelper*>(pHelper);
  APhysicsCar* pVehicle = m_apCarSteers[0] ? m_apCarSteers[0]->GetPhysicsCar() : TNULL;
  // Without a vehicle the last gear stands in, so the blend sees no gear change.
  const TINT32 iGear = pVehicle ? pVehicle->GetGear() : m_iLastGear;
  pChase->MoveCameraOffset(
      ACarChaseRules::BlendChaseOffset(pChase->GetCameraOffset(), m_iDriveCommand == 1, iGear, m_iLastGear, m_fGearCameraTimer, a_fDeltaTime));
}

// Phases 5 and 6: every car stops, the end message shows.
void ACarChaseMiniGameState::EndRun()
{
  // Fresh records are needed because the stop below changes them and WriteScene then writes them
  // back to the cars.
  ReadScene();
  ACarChaseCar& rPlayer = m_oGame.Player();
  rPlayer.m_bReverseAllowed = TFALSE;
  for (ACarChaseCar& rCar : m_oGame.m_aCars)
    if (rCar.m_bExists) ACarChaseRules::StopCar(rCar);
  WriteScene();
  // Starts at 1 because the player's car is still rolling: UpdateEnding silences it once it is
  // slow, or EndGame does at the latest.
  for (TINT32 i = 1; i < ACarChaseGame::NUM_CARS; i++)
    if (m_apCars[i]) m_apCars[i]->StopSounds();
  m_oGame.m_bControlsEnabled = TFALSE;
  // A failed run shows the message of its end reason. A finished one shows its level's message, or
  // the player's place when FinishMessage gives 0.
  if (m_oGame.m_ePhase == ACarChaseGame::PHASE_FAILED)
    ShowMessage(ACarChaseRules::FailMessage(m_oGame.m_eEndReason));
  else if (const TINT32 iText = ACarChaseRules::FinishMessage(m_oGame.m_iLevel))
    ShowMessage(iText);
  else
    ShowPlacing(ACarChaseRules::PlacingMessage(rPlayer.m_iPlace));
  m_oGame.m_ePhase = ACarChaseGame::PHASE_ENDING;
  SetHudVisible(TFALSE);
  // The end message outlives the HUD: it stays for its hold, then fades.
  m_oMessage.SetVisible(TTRUE);
  ShowLightIcon(TFALSE);
  if (m_iHornCue != -1) ASoundService::Get().StopCue(m_iHornCue);
  m_iHornCue = -1;
}

void ACarChaseMiniGameState::UpdateEnding(TFLOAT a_fDeltaTime)
{
  // UpdateHud runs only in the running phase, so the end message has to be advanced here to hold
  // and fade.
  m_oMessage.Update(a_fDeltaTime);
  m_oGame.m_bControlsEnabled = TFALSE;
  m_fEndTimer += a_fDeltaTime;
  // Kid 0 loses 2 units of speed per second and stops at 0: from 3 it is at 2 after half a second
  // and at rest after one and a half.
  if (m_oGame.m_iLevel == ACarChaseRules::LEVEL_KIDS && m_apKidSteers[0])
    m_apKidSteers[0]->SetSpeed(TMath::Max(0.0f, m_apKidSteers[0]->GetSpeed() - 2.0f * a_fDeltaTime));
  // The orbit waits until the car has slowed to 5 or less. This test also covers OrbitEndCamera,
  // which uses the player's steer without checking it.
  if (m_apCarSteers[0] && m_apCarSteers[0]->GetSpeed() <= 5.0f && m_apCars[0])
  {
    m_apCars[0]->StopSounds();
    OrbitEndCamera(a_fDeltaTime);
  }
  if (m_fEndTimer < END_TIME) return;
  ShowLightIcon(TFALSE);
  SetHudVisible(TFALSE);
  // Idle does not outlast this call, since EndGame sets the results phase first thing.
  m_oGame.m_ePhase = ACarChaseGame::PHASE_IDLE;
  EndGame();
}

void ACarChaseMiniGameState::EndGame()
{
  m_oGame.m_ePhase = ACarChaseGame::PHASE_RESULTS;
  SetHudVisible(TFALSE);
  SetCollisionObjectUpdate(TFALSE);
  // Has to come before the story test below, which reads the m_bWon filled in here.
  GetResults();
  for (AUnitCarChaseCar* pCar : m_apCars)
    if (pCar)
    {
      pCar->StopSounds();
      pCar->SetRaceState(ACarChaseCar::RACE_NONE);
    }
  // The story's run, won, moves on to the story's next scripted sequence
  // instead of the results.
  if (IsStoryFinale() && GetResultTable().m_bWon)
  {
    // The win is taken out of the table and Finish is not called, so this run reports no result;
    // the stream and m_bRunActive stay as they are.
    GetResultTable().m_bWon = TFALSE;
    GetResultTable().m_iWinner = -1;
    AGameLoaderService::Get().RequestScriptedSequence(STORY_SEQUENCE);
    return;
  }
  // Cleared along with stopping the stream, because UpdateAlways could otherwise start it again.
  m_bRunActive = TFALSE;
  if (AMultiplexStreamPlayer* pStream = AMultiplexStreamPlayer::GetSingleton()) pStream->StopPlayback();
  GetSession().SetMusicEnabled(TTRUE, TFALSE);
  Finish(&GetResultTable());
}

void ACarChaseMiniGameState::SetCollisionObjectUpdate(TBOOL a_bEnabled)
{
  if (ACollisionManager* pCollision = ACollisionManager::GetSingleton()) pCollision->SetObjectUpdateEnabled(a_bEnabled);
}

// Streaming follows the player again once the kids' intro is over.
void ACarChaseMiniGameState::EndKidsIntroSection()
{
  // Only the intro's own callback is replaced; if another one is installed, it stays.
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  if (pTerrain && pTerrain->GetGetCurrentVISGroupCallback() == &CarChaseKidsIntroSection)
    pTerrain->SetGetCurrentVISGroupCallback(&ATerrainInterface::GetSectionPlayerIsIn);
}

TBOOL ACarChaseMiniGameState::IsStoryFinale() const
{
  // True for the story's own raw level, or for the kids level in story mode when the main
  // profile's saved act and tier are the story's. Without a profile the second case is false.
  if (m_oGame.m_iRawLevel == ACarChaseRules::RAW_LEVEL_STORY) return TTRUE;
  if (m_oGame.m_iRawLevel != ACarChaseRules::LEVEL_KIDS || !AGameMode::IsStoryMode()) return TFALSE;
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  const APlayerSimProfile* pProfile = pProfiles ? pProfiles->GetMainProfile() : TNULL;
  return pProfile && pProfile->GetSavedAct() == STORY_ACT && pProfile->GetSavedTier() == STORY_TIER;
}

// The end of a run: the camera leaves its helper and circles the stopped
// car, 10 away, clear of the terrain.
void ACarChaseMiniGameState::OrbitEndCamera(TFLOAT a_fDeltaTime)
{
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  ACamera* pCamera = pCameras ? pCameras->GetCurrentCamera() : TNULL;
  if (!pCamera) return;
  // A helper left attached would go on placing the camera itself and work against the orbit.
  if (pCameras->GetCurrentCameraHelper()) pCameras->DetachCameraHelpers();
  const TVector4 vTarget = m_apCarSteers[0]->GetPositionRef() + ACarChaseRules::UP * 1.0f;
  TVector4 vAway = pCamera->GetPosition() - vTarget;
  // Leaves vAway with unit length and returns the old length, so direction and distance can be
  // changed separately.
  TFLOAT fDistance = vAway.NormaliseMag();
  // A camera exactly on the target has no direction to normalise, so a fixed one is used.
  if (fDistance <= 0.0f) vAway = TVector4(0.0f, 0.0f, -1.0f, 0.0f);
  // Closes a share of the gap to 10 each frame: at 0.04 s the share is 0.2, so a distance of 20
  // becomes 18.
  fDistance = TMath::Lerp(fDistance, 10.0f, 5.0f * a_fDeltaTime);
  TFLOAT fHit = 0.0f;
  // The ray starts at the target and runs outwards, so a hit nearer than the camera means terrain
  // between them, and the camera is pulled in to the hit.
  if (CollideRay(vTarget, vAway, 100.0f, fHit) && fHit < fDistance) fDistance = fHit;
  TVector4 vTurned;
  // The angle is the frame time itself, so the speed of the circling does not depend on the frame
  // rate.
  TVector4::RotateAroundAxis(vAway, ACarChaseRules::UP * -1.0f, a_fDeltaTime, vTurned);
  pCamera->SetPosition(vTarget + vTurned * fDistance);
  pCamera->LookAtPoint(vTarget);
}

// The voice cues of the running phase.
void ACarChaseMiniGameState::UpdateVoiceCues(TFLOAT a_fDeltaTime)
{
  const TVector4& rPlayer = m_oGame.Player().m_vPosition;
  if (m_oGame.m_iLevel == ACarChaseRules::LEVEL_ESCAPE)
  {
    for (TINT32 i = 1; i <= ACarChaseGame::NUM_COPS; i++)
    {
      const ACarChaseCar& rCop = m_oGame.m_aCars[i];
      if (!rCop.m_bExists || !rCop.m_bShown || ACarChaseRules::DistanceSqXZ(rPlayer, rCop.m_vPosition) >= 2500.0f) continue;
      UpdateVoiceCue(m_iAmbientCue, m_fAmbientCueTimer, 415, 416, 15.0f, a_fDeltaTime);
      // One cop in range is enough. Going on to the second would count the shared timer down twice
      // in a frame.
      break;
    }
  }
  else if (m_oGame.m_iLevel == ACarChaseRules::LEVEL_KIDS)
  {
    // Kid 1 stands for the whole group. The two limits are tested separately, so a player within
    // both runs both cues, each with its own timer.
    const TFLOAT fDistance = ACarChaseRules::DistanceSqXZ(rPlayer, m_oGame.m_aKids[1].m_vPosition);
    if (fDistance < ACarChaseRules::KIDS_FAR_SQ) UpdateVoiceCue(m_iAmbientCue, m_fAmbientCueTimer, 421, 422, 15.0f, a_fDeltaTime);
    // Both choices are the same cue, so the random pick makes no difference here.
    if (fDistance < ACarChaseRules::KIDS_NEAR_SQ) UpdateVoiceCue(m_oGame.m_iKidsCue, m_fKidsCueTimer, 410, 410, 10.0f, a_fDeltaTime);
  }
  else if (m_oGame.m_iLevel < ACarChaseRules::LEVEL_KIDS && m_oGame.Rival().m_bExists &&
           ACarChaseRules::DistanceSqXZ(rPlayer, m_oGame.Rival().m_vPosition) < 100.0f)
  {
    // The distance is squared, so the limit of 100 means within 10 m of the rival.
    UpdateVoiceCue(m_iAmbientCue, m_fAmbientCueTimer, 412, 413, 15.0f, a_fDeltaTime);
  }
  // The voices start at the camera and are moved with it, so they do not fall behind as it
  // travels.
  const TVector4 vCamera = GetCameraPosition();
  for (TINT32 iCue : {m_iAmbientCue, m_oGame.m_iKidsCue})
    if (IsCuePlaying(iCue)) MoveCue(iCue, vCamera);
}

void ACarChaseMiniGameState::UpdateVoiceCue(TINT32& a_riCue, TFLOAT& a_rfTimer, TINT32 a_iFirst, TINT32 a_iSecond, TFLOAT a_fWait, TFLOAT a_fDeltaTime)
{
  // The timer stands still while the cue plays, and the callers only come here when in range. The
  // wait of 15 or 10 s is therefore silent time spent near the cop, kids or rival.
  if (IsCuePlaying(a_riCue)) return;
  a_rfTimer -= a_fDeltaTime;
  if (a_rfTimer > 0.0f) return;
  ARandom* pRandom = ARandom::GetSingleton();
  // With the timer run out, every frame draws again until one reaches 0.8. For an even draw from 0
  // to 1 that is one frame in five, which keeps the voices from coming at regular intervals.
  if (!pRandom || pRandom->m_oRandom.GetFloat() < 0.8f) return;
  const TINT32 iCue = pRandom->m_oRandom.GetFloat() < 0.5f ? a_iFirst : a_iSecond;
  a_riCue = ASoundService::Get().PlayCueAtPositionEx(iCue, GetCameraPosition(), 1.0f, TFALSE, 0.0f, -1);
  a_rfTimer = a_fWait;
}

// Results

AMiniGameState::S1* ACarChaseMiniGameState::GetResults()
{
  S1& rResults = GetResultTable();
  if (AMiniGameManager* pMiniGames = AMiniGameManager::GetSingleton()) rResults.m_iMiniGame = pMiniGames->GetCurrentMiniGameID();
  for (TINT32 i = 0; i < MAX_PLAYERS; i++)
  {
    // Rows past the number of players are marked absent, and every score starts from 0 so that
    // nothing remains of an earlier run.
    rResults.m_aPlayers[i].m_bPresent = i < m_oGame.m_iNumPlayers;
    rResults.m_aPlayers[i].m_iScore = 0;
  }
  S1::Player& rRow = GetPlayerResult(0);
  const TBOOL bWinner = m_oGame.Player().m_bWinner;
  rResults.m_iWinner = bWinner ? 0 : -1;
  rResults.m_bWon = bWinner;
  // The table is kept between calls, so without this a second call would add the coin line again.
  rRow.m_iNumLines = 0;
  if (m_oGame.m_iLevel == ACarChaseRules::LEVEL_COINS)
  {
    rRow.AddLine(ALocaleManager::FindStringOrEmpty(TEXT_COINS), m_oGame.m_iCoinsCollected);
    FinishPlayerResult(rRow);
    // The coin run is won with at least one coin.
    rResults.m_bWon = m_oGame.m_iCoinsCollected > 0;
    rResults.m_iWinner = rResults.m_bWon ? 0 : -1;
    rResults.m_bShowTrophyScreen = TFALSE;
  }
  else
  {
    // A race has no total, so its winner scores Max(0, 1) = 1 below and a loser 0.
    rRow.m_iTotal = 0;
    rResults.m_bShowTrophyScreen = TTRUE;
  }
  // The car keeps no score of its own: a winner scores its row's total, at
  // least 1.
  rRow.m_iScore = rResults.m_iWinner == 0 ? TMath::Max(rRow.m_iTotal, 1) : 0;
  // The flag is cleared before the score is added, so calling GetResults again refills the table
  // without entering the high score twice.
  if (AreResultsPending())
  {
    SetResultsPending(TFALSE);
    // Keeps a level outside the table range from reaching HighScoreTable. The score entered is the
    // total, not m_iScore, so a won race goes in as 0 with its won flag.
    if (m_oGame.m_iLevel >= 0 && m_oGame.m_iLevel < ACarChaseRules::NUM_LEVELS)
      AHighScoreManager::AddScore(ACarChaseRules::HighScoreTable(m_oGame.m_iLevel), TFLOAT(rRow.m_iTotal), rResults.m_bWon, -2, TFALSE);
  }
  return &rResults;
}

void ACarChaseMiniGameState::GetPlayFacts(PlayFacts& a_rFacts)
{
  a_rFacts.Add("place", m_oGame.Player().m_iPlace);
  a_rFacts.Add("rival_place", m_oGame.m_aCars[ACarChaseGame::SLOT_RIVAL].m_iPlace);
  a_rFacts.Add("coins", m_oGame.m_iCoinsCollected);
  a_rFacts.Add("lives", m_oGame.m_iLives);
  TINT32 iCopsShown = 0;
  // The cops are in slots 1 and 2, after the player's slot 0; a hidden cop is not counted.
  for (TINT32 i = 1; i <= ACarChaseGame::NUM_COPS; i++)
    if (m_oGame.m_aCars[i].m_bExists && m_oGame.m_aCars[i].m_bShown) iCopsShown++;
  a_rFacts.Add("cops_shown", iCopsShown);
}

TBOOL ACarChaseMiniGameState::ClearsFadeOnPlayAgain() const
{
  return AGameMode::GetMiniGameVariant() == 4;
}

// Sequences

void ACarChaseMiniGameState::Pause()
{
  // Levels with kids play their intro in place of the base class's pause.
  if (!ACarChaseRules::HasKids(m_oGame.m_iRawLevel))
  {
    AMiniGameState::Pause();
    return;
  }
  // Comes before the sequence so that the terrain is reloaded around the intro's section by the
  // time it plays.
  ReloadTerrain(&CarChaseKidsIntroSection);
  UpdatePreStart(0.0f);
  PlaySequence("SSFTK_FollowTheKids");
}

void ACarChaseMiniGameState::PlayLoseSequence()
{
  if (m_oGame.m_iRawLevel == ACarChaseRules::LEVEL_KIDS)
    PlaySequence("SSFTK_Lose");
  else
    AMiniGameState::PlayLoseSequence();
}

void ACarChaseMiniGameState::PlayWinSequence()
{
  // On the raw kids level a win plays no sequence at all, not even the base class's.
  if (m_oGame.m_iRawLevel != ACarChaseRules::LEVEL_KIDS) AMiniGameState::PlayWinSequence();
}
