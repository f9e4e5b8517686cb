/*
 * Runs the sleep as a state machine: OnUpdate switches on m_iPhase, which goes from 1 to 8 and
 * ends at 0. OnInsertion works out the sky's start, end and span, the black screen hides the
 * change of camera and the refill, FastForward moves the sky and the clock, and WakeUp puts the
 * player back. The camera, the player's control, the scheduler's speed, the clock's phase updates
 * and the sky's time belong to the whole game, so what the sleep changes there is given back by
 * StopFastForward, UndoSleepCamera and OnRemoval.
 */
#include "GameInterface/Play/ASleepCycleState.h"

#include <cmath>

#include "Animation/AAnimatableObject.h"
#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "Cameras/AGTAStyleCameraHelper.h"
#include "Cameras/ALerpCameraHelper.h"
#include "FX/AGameTimeFXManager.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "GameInterface/Play/ASimState.h"
#include "GameInterface/Menus/AStartMenuState.h"
#include "Helpers/ABikeManager.h"
#include "Helpers/AGameTimeManager.h"
#include "Helpers/ARegrowthManager.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerProfileManager.h"
#include "Render/ASkyFlares.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Components/AInventoryGroupComponent.h"
#include "Units/Player/APlayerControlComponent.h"
#include "Units/Core/AUnitPlayer.h"
#include "Units/Projectiles/ALaunchAmmo.h"
#include "Units/Projectiles/AProjectileLauncher.h"
#include "UnitMovement/PathfindingNetworks/AInteriorGoal.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "UnitMovement/Steering/APlayerSteer.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TSystemManager.h"

using namespace Vorlen;

TDEFINE_CLASS(ASleepCycleState, AGameState, 0, 1)

const TVector4 ASleepCycleState::CAMERA_POSITION(19.54f, -10.38f, -35.06f, 1.0f);
const TVector4 ASleepCycleState::CAMERA_TARGET(19.86f, -11.5f, -27.63f, 1.0f);

namespace {

// A game day of 1200 s times 72 makes the 86400 s of a clock day, so 50 s of day time are one hour
// on the clock.
constexpr TFLOAT kSleepSecondsPerGameSecond = 72.0f;
constexpr TFLOAT kSleepDaySeconds = 86400.0f;
constexpr TUINT32 kSleepCameraHelper = ACameraManager::CAMERAHELPER_LERP;

// The HUD set of the play state on the stack; null without one.
ASimHudSet* SleepSimHud()
{
  AStateStackService* pStates = AStateStackService::GetStack();
  AGameState* pPlay = pStates ? pStates->FindState(AGameMode::MODE_FREE_ROAM) : TNULL;
  // The state is looked up by its mode, not its class, so the class is checked before the cast.
  return pPlay && pPlay->IsA(&TGetClass(ASimState)) ? &static_cast<ASimState*>(pPlay)->GetHud() : TNULL;
}

AUnit* SleepPlayer()
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  return pPlayers ? pPlayers->GetPlayerUnit(0) : TNULL;
}

APlayerControlComponent* SleepControl()
{
  AUnit* pPlayer = SleepPlayer();
  return pPlayer ? pPlayer->GetComponent<APlayerControlComponent>() : TNULL;
}

AAnimatableObject* SleepPlayerObject()
{
  AUnit* pPlayer = SleepPlayer();
  return pPlayer && pPlayer->IsA(&TGetClass(AAnimatedUnit)) ? static_cast<AAnimatedUnit*>(pPlayer)->GetAnimatableObject() : TNULL;
}

// FastForward calls this on every update, so the speed is set again each time; turning it off puts
// the multiplier back to 1.
void SleepScheduler(TBOOL a_bFast)
{
  TScheduler* pScheduler = g_oSystemManager.GetScheduler();
  if (!pScheduler) return;
  pScheduler->SetDebugDeltaTimeMult(a_bFast, a_bFast ? ASleepCycleState::TIME_MULTIPLIER : 1.0f);
  pScheduler->SetDebugDeltaTime(TFALSE, 0.0f);
  pScheduler->SetDebugSlowTime(TFALSE);
}

// The overlay goes to whichever state is on top of the stack, which need not be the sleep itself.
void SleepSetCurrentOverlay(TUINT32 a_eOverlay)
{
  AStateStackService* pStates = AStateStackService::GetStack();
  if (AGameState* pCurrent = pStates ? pStates->GetCurrentState() : TNULL) pCurrent->SetOverlay(a_eOverlay);
}

}  // namespace

ASleepCycleState::ASleepCycleState()
    : m_iPhase(1), m_fFade(0.0f), m_fStepElapsed(0.0f), m_fStepLength(0.0f), m_bCameraMoved(TFALSE), m_vSavedCameraPosition(0.0f, 0.0f, 0.0f, 1.0f),
      m_vSavedCameraTarget(0.0f, 0.0f, 0.0f, 1.0f), m_fSkyTimeElapsed(0.0f), m_fSkyTimeSpan(0.0f), m_fSkyStartTime(0.0f), m_fSkyEndTime(0.0f)
{
}

// Takes a fade from 0 to 1: 0.5 gives an alpha of 127, 1 gives 255. Callers clamp first, because a
// larger value would not fit the byte. The overlay's data is copied so that only the alpha
// changes.
void ASleepCycleState::SetOverlayAlpha(TFLOAT a_fFade)
{
  AGameStateController::OverlayData oData = AGameStateController::ms_aOverlays[OVERLAY_BLACK];
  oData.m_uiAlpha = TUINT8(a_fFade * 255.0f);
  AGameStateController::SetOverlayParams(OVERLAY_BLACK, oData);
}

TBOOL ASleepCycleState::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  if (a_eCommand == AInputCommand_Quit)
  {
    if (AStateStackService* pStates = AStateStackService::GetStack()) pStates->PushState(new AStartMenuState);
    return TTRUE;
  }
  return AGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
}

void ASleepCycleState::OnInsertion()
{
  GetHUDParams().SetFlags(HUD_MASK);
  // The play state's HUD shows the clock while sleeping.
  if (ASimHudSet* pHud = SleepSimHud()) pHud->SetTimeLeftMode(TFALSE);
  if (APlayerControlComponent* pControl = SleepControl())
  {
    // Control stays off for the whole sleep; OnRemoval is what switches it on again.
    pControl->SetEnabled(TFALSE);
    pControl->ClearTarget();
  }
  m_bCameraMoved = TFALSE;

  AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
  TFLOAT fSeconds = pTime ? pTime->GetDayTime() * kSleepSecondsPerGameSecond : 0.0f;
  // A day time past the end of the day is wrapped once: 1250 gives 90000 s, less a day 3600 s, and
  // so a start time of 50.
  if (fSeconds > kSleepDaySeconds) fSeconds -= kSleepDaySeconds;
  m_fSkyStartTime = fSeconds / kSleepSecondsPerGameSecond;

  const TINT32 iPhase = pTime ? pTime->GetCurrentDayPhase() : AGameTimeManager::DAY_PHASE_DAWN;
  const TBOOL bNight = iPhase == AGameTimeManager::DAY_PHASE_NIGHT;
  m_fSkyEndTime = 0.0f;
  // At night only the first phase's duration is summed, otherwise those of all phases.
  for (TINT32 i = 0; i <= (bNight ? 0 : AGameTimeManager::NUM_DAY_PHASES - 1); i++) m_fSkyEndTime += AGameTimeManager::DAYPHASE_DURATION[i];
  // The end must not lie before the start, or the sky would run backwards. A start of 1100 with an
  // end of 200 becomes 1100 to 1400, and FastForward wraps the result into the day again.
  if (m_fSkyStartTime > m_fSkyEndTime) m_fSkyEndTime += 1200.0f;

  m_fSkyTimeElapsed = 0.0f;
  // One step is counted for each phase up to night, and a single one at night. Two phases before
  // night give 2 steps of 24 s, a span of 48 s.
  const TINT32 iSteps = bNight ? 1 : AGameTimeManager::DAY_PHASE_NIGHT - iPhase;
  m_fSkyTimeSpan = STEP_LENGTH * TFLOAT(iSteps);
  const TFLOAT fLeft = pTime ? pTime->GetCurrentPhaseTimeLeft() : STEP_LENGTH;
  if (fLeft < STEP_LENGTH) m_fSkyTimeSpan -= fLeft;
  AGameState::OnInsertion();
}

void ASleepCycleState::StartSleepCamera()
{
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  if (!pCameras) return;
  if (ACamera* pCamera = pCameras->GetCurrentCamera())
  {
    const TMatrix44& rMatrix = pCamera->GetMatrix();
    m_vSavedCameraPosition = pCamera->GetPosition();
    const TVector4 vForward = rMatrix.AsBasisVector4(2);
    m_vSavedCameraTarget = TVector4(m_vSavedCameraPosition.x + vForward.x, m_vSavedCameraPosition.y + vForward.y,
                                    m_vSavedCameraPosition.z + vForward.z, 1.0f);
  }
  pCameras->SetCameraHelper(kSleepCameraHelper);
  if (ACameraHelper* pHelper = pCameras->GetCameraHelper(kSleepCameraHelper))
    if (pHelper->IsA(&TGetClass(ALerpCameraHelper)))
    {
      // Both calls get the same pair of points, which leaves the lerp no distance to cover, so the
      // camera holds still.
      static_cast<ALerpCameraHelper*>(pHelper)->SetPositions(CAMERA_POSITION, CAMERA_TARGET);
      static_cast<ALerpCameraHelper*>(pHelper)->SetTargets(CAMERA_POSITION, CAMERA_TARGET);
    }
  // Tells UndoSleepCamera that there is something to undo; without a camera manager it stays
  // false.
  m_bCameraMoved = TTRUE;
}

// Called at the end of the first fade, together with the change of camera.
void ASleepCycleState::RefillPlayer()
{
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  if (APlayerSimProfile* pProfile = pProfiles ? pProfiles->GetMainProfile() : TNULL)
  {
    // The maximum is raised before the refill, so the stamina reaches the new one: a maximum of 3
    // becomes 5 and is filled to 5, while one of 8 stays 8.
    if (pProfile->GetMaxStamina() < LEAST_MAX_STAMINA) pProfile->SetMaxStamina(LEAST_MAX_STAMINA);
    pProfile->SetStamina(pProfile->GetMaxStamina());
  }
  AUnit* pPlayer = SleepPlayer();
  if (pPlayer && pPlayer->IsA(&TGetClass(AUnitPlayer)))
    if (AProjectileLauncher* pLauncher = static_cast<AUnitPlayer*>(pPlayer)->GetActiveLauncher())
      if (ALaunchAmmo* pAmmo = pLauncher->GetAmmo()) pAmmo->SetAmount(pAmmo->GetMaxAmount());
  // The HUD is updated after the refill, so that it can take up the new values.
  if (ASimHudSet* pHud = SleepSimHud()) pHud->Update();
  // A usable item in the hand is put away.
  if (APlayerControlComponent::GetHandItem(pPlayer))
    if (AAnimatableObject* pObject = SleepPlayerObject()) pObject->TryPlayAnimation(TPString8("putaway"));
  ABikeManager* pBikes = ABikeManager::GetSingleton();
  if (pBikes && !pBikes->IsActive() && pPlayer && pPlayer->GetSteer())
  {
    // Starts as null, so a search that finds no bike stops nothing.
    AUnit* pBike = TNULL;
    TINT32 iVariant = 0;
    pBikes->FindNearestBike(pPlayer->GetSteer()->GetPositionRef(), pBike, iVariant);
    if (pBike && pBike->GetSteer()) pBike->GetSteer()->Stop();
  }
}

// Called from WakeUp and again from OnRemoval. The flag makes the second call do nothing, so the
// player is warped once, and a sleep that is left early is still undone.
void ASleepCycleState::UndoSleepCamera()
{
  if (!m_bCameraMoved) return;
  AUnit* pPlayer = SleepPlayer();
  ASteer* pSteer = pPlayer ? pPlayer->GetSteer() : TNULL;
  if (pSteer && pSteer->IsA(&TGetClass(APlayerSteer)))
  {
    // The warp comes first because the camera's target below is read from the player's position.
    static_cast<APlayerSteer*>(pSteer)->WarpToGoalNamed(TPString8("player_save"), TTRUE, TFALSE);
    pSteer->Stop();
  }
  AInteriorNetworkManager* pNetworks = AInteriorNetworkManager::GetSingleton();
  AInteriorNetwork* pNetwork = pNetworks ? pNetworks->GetNetwork() : TNULL;
  AInteriorGoal* pGoal = pNetwork && pNetwork->HasGoal(TPString8("camera_save")) ? pNetwork->FindGoal("camera_save") : TNULL;
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  ACameraHelper* pChase = pCameras ? pCameras->GetSplitscreenCameraHelper(1) : TNULL;
  if (pGoal && pChase && pChase->IsA(&TGetClass(AGTAStyleCameraHelper)))
  {
    AGTAStyleCameraHelper* pHelper = static_cast<AGTAStyleCameraHelper*>(pChase);
    TVector4 vCamera;
    pGoal->GetPosition(vCamera);
    // Without a steer the target falls back to the camera's own point.
    TVector4 vTarget = pSteer ? pSteer->GetPositionRef() : vCamera;
    // Both points are shifted by the same offset, so the line of sight between them keeps its
    // direction.
    vCamera.y -= pHelper->GetHeightOffset();
    vTarget.y -= pHelper->GetHeightOffset();
    if (ACameraHelper* pSleepHelper = pCameras->GetCameraHelper(kSleepCameraHelper))
      if (pSleepHelper->IsA(&TGetClass(ALerpCameraHelper))) static_cast<ALerpCameraHelper*>(pSleepHelper)->SetPositions(vCamera, vTarget);
    pHelper->SetFromTargetAndCamera(vCamera, vTarget, TTRUE);
  }
  m_bCameraMoved = TFALSE;
}

// Undoes the two things the fast forward holds: the scheduler's speed and the stop on the clock's
// own phase changes, which phase 3 of OnUpdate sets.
void ASleepCycleState::StopFastForward()
{
  SleepScheduler(TFALSE);
  if (AGameTimeManager* pTime = AGameTimeManager::GetSingleton()) pTime->SetUpdatePhaseOfDay(TTRUE);
}

// Works in steps. While a step lasts only the sky's time moves; when it is over the clock is put
// on the next phase by hand. The first step's length comes from OnUpdate, later ones last
// STEP_LENGTH.
void ASleepCycleState::FastForward(TFLOAT a_fDeltaTime)
{
  SleepScheduler(TTRUE);
  m_fStepElapsed += a_fDeltaTime;
  if (m_fStepElapsed <= m_fStepLength)
  {
    m_fSkyTimeElapsed += a_fDeltaTime;
    // From 300 to 1200 over a span of 72 s, 24 s give a third and so a time of 600, which is 43200
    // s or 12:00:00 on the clock. An empty span counts as finished, which avoids a division by
    // zero.
    const TFLOAT fRatio = m_fSkyTimeSpan > 0.0f ? m_fSkyTimeElapsed / m_fSkyTimeSpan : 1.0f;
    const TFLOAT fTime = m_fSkyStartTime + (m_fSkyEndTime - m_fSkyStartTime) * fRatio;
    // An end past 1200 wraps into the next day: 1250 becomes 50, which is 1:00:00.
    const TUINT32 uiSeconds = TUINT32(std::fmod(fTime, 1200.0f) * kSleepSecondsPerGameSecond);
    if (ASkyFlares* pSky = ASkyFlares::GetSingleton()) pSky->SetTimeOverride(TTRUE, uiSeconds / 3600, uiSeconds % 3600 / 60, uiSeconds % 60);
    return;
  }
  AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
  const TINT32 iCurrent = pTime ? pTime->GetCurrentDayPhase() : AGameTimeManager::DAY_PHASE_DAWN;
  const TINT32 iNext = iCurrent >= AGameTimeManager::DAY_PHASE_NIGHT ? AGameTimeManager::DAY_PHASE_DAWN : iCurrent + 1;
  m_fStepLength = STEP_LENGTH;
  // Any phase between dawn and night is only passed through and starts another step; reaching
  // night or dawn ends the fast forward.
  if (iNext != AGameTimeManager::DAY_PHASE_DAWN && iNext != AGameTimeManager::DAY_PHASE_NIGHT)
  {
    if (AGameTimeFXManager* pEffects = AGameTimeFXManager::GetSingleton()) pEffects->SetTransitionTime(STEP_LENGTH);
    m_fStepElapsed = 0.0f;
    if (pTime) pTime->ChangePhaseOfDay(iNext, TTRUE, TTRUE);
    return;
  }
  m_fFade = 0.0f;
  SetOverlayAlpha(0.0f);
  SleepSetCurrentOverlay(OVERLAY_BLACK);
  StopFastForward();
  // From here on OnRemoval has no fast forward left to stop.
  m_iPhase = 5;
  if (pTime) pTime->ChangePhaseOfDay(iNext, TTRUE, TTRUE);
}

void ASleepCycleState::WakeUp()
{
  // Must come first: the direction below needs the player's and the camera's places after the
  // sleep.
  UndoSleepCamera();
  AUnit* pPlayer = SleepPlayer();
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  ACamera* pCamera = pCameras ? pCameras->GetCurrentCamera() : TNULL;
  if (pPlayer && pPlayer->GetSteer() && pCamera)
  {
    const TVector4 vFrom = pPlayer->GetSteer()->GetPositionRef();
    const TVector4 vTo = pCamera->GetPosition();
    // The player turns to the camera on the ground plane only, so the height difference is left
    // out. Points closer than about 0.03 give no usable direction and leave the player as he
    // stands.
    TVector4 vDirection(vTo.x - vFrom.x, 0.0f, vTo.z - vFrom.z, 1.0f);
    if (vDirection.x * vDirection.x + vDirection.z * vDirection.z > 0.001f) pPlayer->SetDirection(vDirection);
  }
  // Phase 7 of OnUpdate waits for this animation to end.
  if (AAnimatableObject* pObject = SleepPlayerObject()) pObject->TryPlayAnimation(TPString8("yawn"));
  AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
  const TINT32 iPhase = pTime ? pTime->GetCurrentDayPhase() : -1;
  // A sleep that ends at night starts no new day, so nothing regrows then.
  if (iPhase == AGameTimeManager::DAY_PHASE_DAWN || iPhase == 1)
    if (ARegrowthManager* pRegrowth = ARegrowthManager::GetSingleton()) pRegrowth->NewDayAll();
}

TBOOL ASleepCycleState::OnUpdate(TFLOAT a_fDeltaTime)
{
  switch (m_iPhase)
  {
    case 1:
      m_fFade = 0.0f;
      SetOverlayAlpha(0.0f);
      SleepSetCurrentOverlay(OVERLAY_BLACK);
      m_iPhase = 2;
      return TTRUE;
    case 2:
      m_fFade += a_fDeltaTime;
      if (m_fFade >= 1.0f)
      {
        m_fFade = 1.0f;
        // The screen turns fully black in this same update, so the jump of the camera is not seen.
        StartSleepCamera();
        RefillPlayer();
        m_iPhase = 3;
      }
      SetOverlayAlpha(m_fFade);
      break;
    case 3:
      m_fFade -= a_fDeltaTime;
      if (m_fFade <= 0.0f)
      {
        m_fFade = 0.0f;
        m_fStepElapsed = 0.0f;
        SleepSetCurrentOverlay(OVERLAY_NONE);
        AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
        const TFLOAT fLeft = pTime ? pTime->GetCurrentPhaseTimeLeft() : STEP_LENGTH;
        // The first step lasts no longer than the rest of the current phase: 10 s left give 10 s,
        // 100 s left give 24 s.
        m_fStepLength = fLeft < STEP_LENGTH ? fLeft : STEP_LENGTH;
        // From now on only FastForward changes the phase. Each way out of phase 4 has to go
        // through StopFastForward, or the clock would stay held.
        if (pTime) pTime->SetUpdatePhaseOfDay(TFALSE);
        if (AGameTimeFXManager* pEffects = AGameTimeFXManager::GetSingleton()) pEffects->StartTransition(m_fStepLength);
        m_iPhase = 4;
      }
      SetOverlayAlpha(m_fFade);
      break;
    case 4: FastForward(a_fDeltaTime); break;
    case 5:
      m_fFade += a_fDeltaTime;
      if (m_fFade >= 1.0f)
      {
        WakeUp();
        m_fFade = 1.0f;
        m_iPhase = 6;
      }
      SetOverlayAlpha(m_fFade);
      break;
    case 6:
      m_fFade -= a_fDeltaTime;
      if (m_fFade <= 0.0f)
      {
        m_fFade = 0.0f;
        SleepSetCurrentOverlay(OVERLAY_NONE);
        m_iPhase = 7;
      }
      return TTRUE;
    case 7:
    {
      AAnimatableObject* pObject = SleepPlayerObject();
      // Without an animated player there is no yawn to wait for.
      if (!pObject || !pObject->IsAnimationPlaying(TPString8("yawn"), 0.0f)) m_iPhase = 8;
      return TTRUE;
    }
    case 8:
      // Phase 0 matches no case, so a further update before the state is deleted does not remove
      // it twice.
      m_iPhase = 0;
      Remove();
      return TTRUE;
    default: break;
  }
  return AGameState::OnUpdate(a_fDeltaTime);
}

void ASleepCycleState::OnRemoval()
{
  // Left during the fast forward (the start menu's quit), time gets its own
  // speed and the clock its own phases back.
  if (m_iPhase == 4) StopFastForward();
  UndoSleepCamera();
  // Comes after UndoSleepCamera, which still looks up and sets the camera helpers.
  if (ACameraManager* pCameras = ACameraManager::GetSingleton()) pCameras->DetachCameraHelpers();
  if (APlayerControlComponent* pControl = SleepControl()) pControl->SetEnabled(TTRUE);
  // Without this the sky would stay at the last time that FastForward gave it.
  if (ASkyFlares* pSky = ASkyFlares::GetSingleton()) pSky->SetTimeOverride(TFALSE, 0, 0, 0);
  AGameState::OnRemoval();
}
