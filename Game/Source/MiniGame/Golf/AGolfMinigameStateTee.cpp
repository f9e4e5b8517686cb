// Golf's tee shot: the golfer tees up, the three-press swing meter picks a
// zone, the ball flies to a free spot of it and rests; then the next
// player's shot or open play.
#include "MiniGame/Golf/AGolfMinigameState.h"

#include <string.h>

#include "ARandom.h"
#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimationBreakpointCallback.h"
#include "Assets/AModelInstance.h"
#include "Cameras/ABoneAttachCameraHelper.h"
#include "Cameras/ACameraHelper.h"
#include "Cameras/ACameraManager.h"
#include "HUD/AButtonSlamHudElement.h"
#include "Services/AEffectService.h"
#include "Terrain/ATerrainInterface.h"
#include "Render/TAnimation.h"
#include "Render/TSkeleton.h"
#include "Units/Core/AUnit.h"

using namespace Vorlen;

namespace {

// LaunchBall hands this to TakeSpot as its random source. The context argument is unused, and
// without the random singleton the answer is always 0.
TINT32 GolfRandomSpot(void*)
{
  ARandom* pRandom = ARandom::GetSingleton();
  return pRandom ? pRandom->m_oRandom.GetInt(4) : 0;
}

// Drops the height difference and returns a unit vector with w = 0. From (0, 5, 0) to (3, 9, 4)
// the offset is (3, 0, 4) with length 5, giving (0.6, 0, 0.8).
TVector4 GolfFlatDirection(const TVector4& a_rFrom, const TVector4& a_rTo)
{
  TVector4 vDirection(a_rTo.x - a_rFrom.x, 0.0f, a_rTo.z - a_rFrom.z, 0.0f);
  // Points directly above each other leave nothing to normalise, so +Z stands in and callers still
  // get a usable direction.
  if (vDirection.MagnitudeSq() <= 0.0f) return TVector4(0.0f, 0.0f, 1.0f, 0.0f);
  vDirection.Normalise();
  return vDirection;
}

}  // namespace

// Puts golfer, tee prop, player record and timers back to the start of a shot. The ball is not
// placed here: the breakpoints in golf_start do that, or UpdateAddress if the player swings
// sooner.
void AGolfMinigameState::SetupTee()
{
  // A current player below zero stands for slot 0, which keeps the array lookups from going
  // negative.
  const TINT32 iPlayer = m_oGame.m_iCurrentPlayer < 0 ? 0 : m_oGame.m_iCurrentPlayer;
  if (m_pGolfer) m_pGolfer->SetPosition(m_vTee);
  m_vTeeDirection = GolfFlatDirection(m_vTee, m_vHole);
  // Preset one unit along +Z, so the golfer faces (0, 0, 1) if FindLocator leaves the point
  // untouched.
  TVector4 vFace(m_vTee.x, m_vTee.y, m_vTee.z + 1.0f, 1.0f);
  FindLocator("player_face", vFace);
  m_vFacing = GolfFlatDirection(m_vTee, vFace);
  if (m_pGolfer) m_pGolfer->SetDirection(m_vFacing);
  AGolfPlayer& rPlayer = m_oGame.m_aPlayers[iPlayer];
  rPlayer.m_iBallState = AGolfPlayer::BALL_LOOSE;
  rPlayer.m_iCarriedBall = -1;
  rPlayer.m_iStrokes = 0;
  rPlayer.m_iGopherState = AGolfPlayer::GOPHER_ROAMING;
  rPlayer.m_fSwingPower = 0.0f;
  if (AAnimatableObject* pTee = m_apProps[0])
  {
    const TPString8 strHit("golf_tee_hit");
    // The rewind has to come before KillAllAnimations, while the hit animation is still playing.
    if (pTee->IsAnimationPlaying(strHit, 0.0f)) pTee->SetAnimationTime(strHit, 0.0f);
    pTee->KillAllAnimations();
    if (AModelInstance* pInstance = pTee->GetModelInstance().Get())
    {
      TMatrix44 oMatrix = TMatrix44::IDENTITY;
      oMatrix.LookAtDirection(m_vFacing, TVector4(0.0f, -1.0f, 0.0f, 0.0f));
      oMatrix.SetTranslation(m_vTee);
      pInstance->SetTransform(oMatrix);
    }
  }
  // Cuts any link left from an earlier shot before the listener is joined to the new golf_start.
  m_oSwingListener.Disconnect();
  if (AAnimatableObject* pGolfer = GetObject(m_pGolfer))
  {
    pGolfer->KillAllAnimations();
    pGolfer->QueueAnimation(TPString8("golf_start"));
    // First link of a chain: the attach breakpoint fires, and OnSwingAnimEvent then moves the same
    // listener on to the detach breakpoint.
    if (AAnimationBreakpointCallback* pEvent = pGolfer->FindBreakpoint(TPString8("golf_start_attach")))
      m_oSwingListener.Connect(pEvent->GetEmitter(), this, &AGolfMinigameState::OnSwingAnimEventCallback, 0);
  }
  // During a fly-over the phase stays as it is and the prompt is not shown here; UpdateTeeShot
  // does both once the flight has ended.
  if (m_oGame.m_iPhase != AGolfGame::PHASE_FLY_OVER)
  {
    m_oGame.m_iPhase = AGolfGame::PHASE_ADDRESS;
    m_oPrompt.Show();
  }
  if (m_pSwingMeter) m_pSwingMeter->Hide();
  m_oGame.m_fElapsedTime = 0.0f;
  SetElapsedTime(0.0f);
  m_oTimer.Reset();
  // Fades from opaque black to fully clear, hiding the jump of golfer and props to their places.
  AEffectService::Get().StartScreenFade(0xFF000000, 0x00000000, 0.5f);
}

// Follows golf_start through its two breakpoints: at attach the ball appears in the golfer's hand,
// at detach it is set on the tee. Other names are ignored, and the result is TTRUE in each case.
TBOOL AGolfMinigameState::OnSwingAnimEvent(const char* a_szBreakpoint)
{
  const TINT32 iPlayer = m_oGame.m_iCurrentPlayer < 0 ? 0 : m_oGame.m_iCurrentPlayer;
  AAnimatableObject* pBall = GetObject(m_aPlayers[iPlayer].m_pBall);
  AAnimatableObject* pGolfer = GetObject(m_pGolfer);
  // strcmp must not be given a null pointer, so a missing name becomes an empty one that matches
  // neither branch.
  const char* szName = a_szBreakpoint ? a_szBreakpoint : "";
  if (strcmp(szName, "golf_start_attach") == 0)
  {
    ShowUnit(m_aPlayers[iPlayer].m_pBall, TTRUE);
    Attach(pBall, pGolfer, "cb_rlocator");
    // One listener serves both breakpoints, so it leaves the first before joining the second.
    m_oSwingListener.Disconnect();
    AAnimationBreakpointCallback* pEvent = pGolfer ? pGolfer->FindBreakpoint(TPString8("golf_start_detach")) : TNULL;
    if (pEvent) m_oSwingListener.Connect(pEvent->GetEmitter(), this, &AGolfMinigameState::OnSwingAnimEventCallback, 0);
  }
  else if (strcmp(szName, "golf_start_detach") == 0)
  {
    // The ball is released first; while attached it would go on following the hand instead of
    // resting at the tee position.
    Detach(pBall);
    m_oSwingListener.Disconnect();
    PlaceBall(iPlayer, m_vTee);
  }
  return TTRUE;
}

// Phases 0 to 5

void AGolfMinigameState::UpdateTeeShot(TFLOAT a_fDeltaTime)
{
  AGolfPlayer& rPlayer = GetCurrentPlayer();
  // Runs one phase per update: fly-over, address, power, accuracy, downswing, then flight for
  // whatever remains. A phase change takes effect on the next update.
  switch (m_oGame.m_iPhase)
  {
    case AGolfGame::PHASE_FLY_OVER:
    {
      // Each step of this lookup tolerates null. If the camera, its type, its animation or the
      // sequence is missing, bFlying is false and the address phase begins at once.
      ACameraManager* pCameras = ACameraManager::GetSingleton();
      ACameraHelper* pHelper = pCameras ? pCameras->GetCameraHelper(6) : TNULL;
      ABoneAttachCameraHelper* pFlyOver = pHelper && pHelper->IsA(&TGetClass(ABoneAttachCameraHelper)) ? static_cast<ABoneAttachCameraHelper*>(pHelper) : TNULL;
      TAnimation* pFly = pFlyOver && pFlyOver->IsLoaded() ? pFlyOver->GetAnimation() : TNULL;
      TSkeletonSequence* pSequence = pFly ? pFly->GetSequence() : TNULL;
      // A fly played once stops at its end: reaching it ends the flight.
      const TBOOL bFlying = pSequence && pFly->GetSequenceTime() < pSequence->GetDuration();
      if (bFlying)
      {
        if (rPlayer.m_bShootPressed) pFlyOver->SetAnimationSpeed(4.0f);
        // Tested after the press, so when both flags are set in one update the slower speed is the
        // one that stays.
        if (rPlayer.m_bShootReleased) pFlyOver->SetAnimationSpeed(1.5f);
        break;
      }
      m_oPrompt.Show();
      m_oGame.m_iPhase = AGolfGame::PHASE_ADDRESS;
      break;
    }
    case AGolfGame::PHASE_ADDRESS: UpdateAddress(); break;
    case AGolfGame::PHASE_POWER:
      // Power and accuracy both read m_fSwingPower, but show it differently: here it drives the
      // meter's target value, in the accuracy phase it moves the needle.
      if (AGolfRules::StepPower(m_oGame, rPlayer.m_bShootPressed, a_fDeltaTime))
      {
        if (m_pSwingMeter)
        {
          m_pSwingMeter->ShowPrompt(1);
          m_pSwingMeter->ShowMarkerResult(0, m_oGame.m_fFirstError < AGolfRules::ON_TARGET);
        }
        m_oGame.m_iPhase = AGolfGame::PHASE_ACCURACY;
      }
      else if (m_pSwingMeter)
        m_pSwingMeter->m_fTargetValue = rPlayer.m_fSwingPower;
      break;
    case AGolfGame::PHASE_ACCURACY:
      if (AGolfRules::StepAccuracy(m_oGame, rPlayer.m_bShootPressed, a_fDeltaTime))
      {
        // Signed distance from the target, hence the test against both bounds: a press too early
        // and one too late are judged alike.
        const TFLOAT fSecond = rPlayer.m_fSwingPower - AGolfRules::ACCURACY_TARGET;
        if (m_pSwingMeter)
        {
          m_pSwingMeter->ShowPrompt(-1);
          m_pSwingMeter->ShowMarkerResult(1, fSecond < AGolfRules::ON_TARGET && fSecond > -AGolfRules::ON_TARGET);
          m_pSwingMeter->StartFade(1.0f, 3.0f, -1.0f);
        }
        Play(m_pGolfer, "golf_swingfg");
        m_oGame.m_iPhase = AGolfGame::PHASE_DOWNSWING;
      }
      else if (m_pSwingMeter)
        m_pSwingMeter->SetNeedle(rPlayer.m_fSwingPower);
      break;
    case AGolfGame::PHASE_DOWNSWING: UpdateDownswing(); break;
    default: UpdateFlight(a_fDeltaTime); break;
  }
}

void AGolfMinigameState::UpdateAddress()
{
  AAnimatableObject* pGolfer = GetObject(m_pGolfer);
  // A new idle is queued only when nothing is waiting, golf_start has finished and all three idles
  // have stopped, so idles never pile up.
  if (pGolfer && pGolfer->GetQueuedAnims().Size() == 0 && !pGolfer->IsAnimationPlaying(TPString8("golf_start"), 0.0f) &&
      pGolfer->IsAnimationStopped(TPString8("idle_lp")) && pGolfer->IsAnimationStopped(TPString8("idle_lp2")) &&
      pGolfer->IsAnimationStopped(TPString8("idle_lp3")))
  {
    ARandom* pRandom = ARandom::GetSingleton();
    const TFLOAT r = pRandom ? pRandom->m_oRandom.GetFloat() : 0.0f;
    // With r spread evenly over 0 to 1, idle_lp comes half the time and the others a quarter each:
    // 0.8 gives idle_lp3, 0.6 idle_lp2, 0.3 idle_lp. Without the random singleton r is 0, so
    // idle_lp repeats.
    pGolfer->QueueAnimation(TPString8(r > 0.75f ? "idle_lp3" : r > 0.5f ? "idle_lp2" : "idle_lp"));
    m_oGame.m_fIdleTimer = 0.0f;
  }
  AGolfPlayer& rPlayer = GetCurrentPlayer();
  if (!rPlayer.m_bShootPressed) return;
  const TINT32 iPlayer = m_oGame.m_iCurrentPlayer < 0 ? 0 : m_oGame.m_iCurrentPlayer;
  Play(m_pGolfer, "golf_swingbk");
  // The press may come while golf_start still has the ball in hand or not yet shown. Cutting the
  // listener stops a late breakpoint from moving the ball, and the next lines finish the placing
  // themselves.
  m_oSwingListener.Disconnect();
  Detach(GetObject(m_aPlayers[iPlayer].m_pBall));
  ShowUnit(m_aPlayers[iPlayer].m_pBall, TTRUE);
  PlaceBall(iPlayer, m_vTee);
  m_oGame.m_iPhase = AGolfGame::PHASE_POWER;
  // Uses up the press that started the swing, so StepPower does not also take it as the press that
  // sets the power.
  rPlayer.m_bShootPressed = TFALSE;
  rPlayer.m_fSwingPower = 0.0f;
  if (m_pSwingMeter)
  {
    m_pSwingMeter->m_fTargetValue = 0.0f;
    m_pSwingMeter->SetNeedle(-1.0f);
    m_pSwingMeter->SetFirstMarker(AGolfRules::ACCURACY_TARGET);
    m_pSwingMeter->SetSecondMarker(AGolfRules::POWER_TARGET);
    m_pSwingMeter->Show();
    m_pSwingMeter->SetMarkersVisible(TFALSE);
    m_pSwingMeter->ShowPrompt(0);
    m_pSwingMeter->ShowMarkerResult(2, TFALSE);
    m_pSwingMeter->SetMessage(TNULL, 0.0f, 0.0f);
    m_pSwingMeter->StartFade(-1.0f, 0.0f, 0.0f);
  }
  m_oPrompt.Hide();
}

// Holds until golf_swingfg has ended, then starts the follow-through and launches the ball in the
// same update. If that animation is not playing at all, the launch comes on the first call.
void AGolfMinigameState::UpdateDownswing()
{
  if (IsPlaying(m_pGolfer, "golf_swingfg")) return;
  Play(m_pGolfer, "golf_swingth");
  m_oGame.m_iPhase = AGolfGame::PHASE_FLIGHT;
  m_oGame.m_fTeeShotWait = 0.0f;
  LaunchBall();
}

// Turns the swing error into a zone, the zone into a spot, and the spot into a locator whose
// position is the target for the launch velocity.
void AGolfMinigameState::LaunchBall()
{
  const TINT32 iPlayer = m_oGame.m_iCurrentPlayer < 0 ? 0 : m_oGame.m_iCurrentPlayer;
  m_iSwingZone = AGolfRules::GetZone(m_oGame.m_fSwingError);
  m_iSwingSpot = AGolfRules::TakeSpot(m_oGame, m_iSwingZone, &GolfRandomSpot, TNULL);
  char acLocator[16];
  AGolfRules::GetZoneLocator(m_iSwingZone, m_iSwingSpot, acLocator, sizeof(acLocator));
  const TVector4 vFrom = GetUnitPosition(m_aPlayers[iPlayer].m_pBall);
  // Starts at the ball itself. If the locator does not change it, the flat direction below falls
  // back to +Z.
  TVector4 vTarget = vFrom;
  FindLocator(acLocator, vTarget);
  const TVector4 vVelocity = AGolfRules::GetLaunchVelocity(vFrom, vTarget);
  // Only the heading is set here; the vertical part of the shot lies in the velocity given to
  // PushBall.
  if (AUnit* pBall = m_aPlayers[iPlayer].m_pBall) pBall->SetDirection(GolfFlatDirection(vFrom, vTarget));
  PushBall(iPlayer, vVelocity);
  const TINT32 iHole = AGolfRules::GetHoleNumber(m_oGame);
  SetBallParams(iPlayer, AGolfRules::GetTeeBall(AGolfRules::GetHoleData(m_oGame, iHole), iHole));
  if (ACameraManager* pCameras = ACameraManager::GetSingleton())
  {
    GetSession().SetCameraHelper(1);
    if (ACameraHelper* pHelper = pCameras->GetCameraHelper(1)) pHelper->SetTargetUnit(m_aPlayers[iPlayer].m_pBall);
  }
  PlayCue(CUE_DRIVE, vFrom);
}

void AGolfMinigameState::UpdateFlight(TFLOAT a_fDeltaTime)
{
  const TINT32 iPlayer = m_oGame.m_iCurrentPlayer < 0 ? 0 : m_oGame.m_iCurrentPlayer;
  const TVector4 vBall = GetUnitPosition(m_aPlayers[iPlayer].m_pBall);
  const AGolfRules::TeeFlight eStep = AGolfRules::StepTeeFlight(m_oGame, vBall.y, GetBallSpeed(iPlayer), a_fDeltaTime);
  if (eStep == AGolfRules::FLIGHT_RETEE)
  {
    // Fallen below the course: the same player tees again.
    m_oGame.m_iCurrentPlayer--;
    // NextPlayer moves on from the current index, so stepping back first lands on the same one: 1
    // becomes 0, then 1 again.
    NextPlayer();
    return;
  }
  // Still in flight, so nothing may touch the ball's position yet.
  if (eStep == AGolfRules::FLIGHT_WAIT) return;
  // Stopped where it is.
  PlaceBall(iPlayer, vBall);
  // Results other than FLIGHT_NEXT hold the ball at rest but stay in this phase, and StepTeeFlight
  // is asked again on the next update.
  if (eStep != AGolfRules::FLIGHT_NEXT) return;
  if (m_pSwingMeter) m_pSwingMeter->Hide();
  // On false the game stays with tee shots; on true it goes over to open play.
  if (!NextPlayer()) return;
  m_oGame.m_iPhase = AGolfGame::PHASE_PLAY;
  StartPlay();
}
