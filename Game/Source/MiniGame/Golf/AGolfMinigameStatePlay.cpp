// Golf's open play: gophers roam, pick up balls, aim, wind up and strike;
// loose balls hole out, bounce off out-of-bounds ground, float in water and
// are thrown back; bucks are collected; and the hole ends.
#include "MiniGame/Golf/AGolfMinigameState.h"

#include <math.h>

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimationBreakpointCallback.h"
#include "Assets/AModelInstance.h"
#include "Cameras/ACameraHelper.h"
#include "Cameras/ACameraManager.h"
#include "Cameras/AMultiCameraHelper.h"
#include "GUI/AGUI2Timer.h"
#include "Locale/ALocaleManager.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSimProfile.h"
#include "Services/AEffectService.h"
#include "Terrain/ATerrainInterface.h"
#include "UnitMovement/Steering/AGopherMoundSteer.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitProxy.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace {

constexpr TUINT32 kGolfSightMask = 0x8C009;
constexpr TUINT32 kGolfOutMask = 0x8C02A;
constexpr TUINT32 kGolfWaterMask = 0x8402B;
constexpr TUINT32 kGolfShoreMask = 0x8C029;
constexpr TUINT32 kGolfDriftMask = 0x8C028;
constexpr TUINT32 kGolfGroundMask = 0x80000;

// Returns the level direction of a vector at unit length: (3, 5, 4) gives (0.6, 0, 0.8). A vector
// without a level part gives zero, so callers can't count on a length of 1.
TVector4 GolfFlat(TVector4 a_vVector)
{
  a_vVector.y = 0.0f;
  a_vVector.w = 0.0f;
  if (a_vVector.MagnitudeSq() > 0.0f) a_vVector.Normalise();
  return a_vVector;
}

}  // namespace

// One frame of open play. UpdateBalls comes before UpdateBall, so a ball that falls into the water
// starts its float in the same frame.
void AGolfMinigameState::UpdatePlay(TFLOAT a_fDeltaTime)
{
  UpdatePlayCamera();
  UpdateGophers(a_fDeltaTime);
  if (m_oGame.m_oCourse.m_bBucks) CollectBucks();
  UpdateBalls();
  UpdateBallSaves();
  UpdateBall(a_fDeltaTime);
  OnHoleFinished(a_fDeltaTime);
}

// Gophers

void AGolfMinigameState::UpdateGophers(TFLOAT a_fDeltaTime)
{
  const TBOOL bCourseOver = IsCourseOver();
  for (TINT32 i = 0; i < m_oGame.m_iNumPlayers; i++)
  {
    AGolfPlayer& rPlayer = m_oGame.m_aPlayers[i];
    AGolfRules::ReadStick(rPlayer, bCourseOver);
    if (rPlayer.m_iBallState != AGolfPlayer::BALL_FINISHED) UpdateGopher(i, a_fDeltaTime);
    // The stick is used up here, so a value read for this frame can't move the gopher in the next
    // one.
    rPlayer.m_fStickX = rPlayer.m_fStickY = 0.0f;
    // Tested after the gopher's own update, which may have changed his state. A player who can
    // never reach his ball would keep the hole from ending, so his part is finished for him.
    if (rPlayer.m_iBallState == AGolfPlayer::BALL_FINISHED || !IsGopherStranded(i)) continue;
    if (!m_bStrandedLogged)
      TUtil::Log(TUtil::LogType_Warning, "[golf] the gopher of player %d cannot move: his hole ends\n", int(i));
    m_bStrandedLogged = TTRUE;
    FinishPlayer(i);
  }
}

TBOOL AGolfMinigameState::CanGopherMove(TINT32 a_iPlayer) const
{
  AUnit* pGopher = m_aPlayers[a_iPlayer].m_pGopher;
  ASteer* pSteer = pGopher ? pGopher->GetSteer() : TNULL;
  return pSteer && pSteer->IsA(&TGetClass(AGopherMoundSteer)) && GetObject(pGopher);
}

// True for a roaming gopher that has no means to move while his loose ball lies still and out of
// his reach.
TBOOL AGolfMinigameState::IsGopherStranded(TINT32 a_iPlayer) const
{
  const AGolfPlayer& rPlayer = m_oGame.m_aPlayers[a_iPlayer];
  if (rPlayer.m_iGopherState != AGolfPlayer::GOPHER_ROAMING || rPlayer.m_iBallState != AGolfPlayer::BALL_LOOSE || CanGopherMove(a_iPlayer)) return TFALSE;
  // A ball that still rolls may yet come to the gopher, so the verdict waits until it is almost at
  // rest.
  if (GetBallSpeed(a_iPlayer) >= 0.02f) return TFALSE;
  const TVector4 vApart = GetUnitPosition(m_aPlayers[a_iPlayer].m_pBall) - GetUnitPosition(m_aPlayers[a_iPlayer].m_pGopher);
  // The same reach as in TryPickUp. If the two differed, a gopher could be called stranded beside
  // a ball he is able to pick up.
  const TFLOAT fReach = AGolfRules::GetPickUpReach(GetBallRadius(a_iPlayer)) + 0.05f;
  return vApart.x * vApart.x + vApart.z * vApart.z >= fReach * fReach;
}

// Runs one step of the gopher's cycle: roaming moves him, holding lets him aim or start the
// wind-up, and winding up gathers time until the button is released.
void AGolfMinigameState::UpdateGopher(TINT32 a_iPlayer, TFLOAT a_fDeltaTime)
{
  AGolfPlayer& rPlayer = m_oGame.m_aPlayers[a_iPlayer];
  AUnit* pGopher = m_aPlayers[a_iPlayer].m_pGopher;
  if (rPlayer.m_iGopherState == AGolfPlayer::GOPHER_ROAMING)
  {
    if (m_oGame.m_iNumPlayers == 1 && !m_oGame.m_bCameraOnBall)
    {
      m_oGame.m_fCameraHold += a_fDeltaTime;
      const TVector4 vApart = GetUnitPosition(pGopher) - GetUnitPosition(m_aPlayers[0].m_pBall);
      // While the ball is in hand the camera frames the hole. After the strike it goes back to the
      // ball once that is more than 3 units away (9 is the square) or the hold has passed one
      // second.
      if (vApart.MagnitudeSq() > 9.0f || m_oGame.m_fCameraHold > 1.0f)
      {
        if (AMultiCameraHelper* pCamera = GetPlayCamera())
        {
          pCamera->RemovePoint(m_vHole);
          pCamera->AddUnit(GetProxy(m_aPlayers[0].m_pBall), TTRUE);
        }
        // Set even without a play camera, so the swap is not tried again each frame.
        m_oGame.m_bCameraOnBall = TTRUE;
      }
    }
    const TVector4 f = GetCameraFlatForward();
    TVector4 s;
    // The sideways direction is forward x up, with up as -Y: forward (0, 0, 1) gives (1, 0, 0),
    // the same as g in TurnGopher.
    s.CrossProduct(f, TVector4(0.0f, -1.0f, 0.0f, 0.0f));
    s.w = 0.0f;
    const TVector4 vMove = f * (rPlayer.m_fStickY * AGolfRules::GOPHER_SPEED) + s * (rPlayer.m_fStickX * AGolfRules::GOPHER_SPEED);
    ASteer* pSteer = pGopher ? pGopher->GetSteer() : TNULL;
    if (pSteer && pSteer->IsA(&TGetClass(AGopherMoundSteer))) static_cast<AGopherMoundSteer*>(pSteer)->AddMove(vMove);
    return;
  }
  if (rPlayer.m_iGopherState == AGolfPlayer::GOPHER_HOLDING)
  {
    if (rPlayer.m_bShootPressed)
    {
      rPlayer.m_iGopherState = AGolfPlayer::GOPHER_WINDING_UP;
      rPlayer.m_fWindUpTime = 0.0f;
      Play(pGopher, "windup");
      // From here until the strike TurnGopher is not called, so the aim is fixed when the wind-up
      // starts.
      return;
    }
    TurnGopher(a_iPlayer, a_fDeltaTime);
    return;
  }
  // The time is added before the release is tested, so the frame of the release counts towards the
  // strength.
  rPlayer.m_fWindUpTime += a_fDeltaTime;
  if (rPlayer.m_bShootReleased) StrikeBall(a_iPlayer);
}

// Turns the gopher towards the stick's direction as seen from the camera, and picks the animation
// for aiming or waiting.
void AGolfMinigameState::TurnGopher(TINT32 a_iPlayer, TFLOAT a_fDeltaTime)
{
  AGolfPlayer& rPlayer = m_oGame.m_aPlayers[a_iPlayer];
  AUnit* pGopher = m_aPlayers[a_iPlayer].m_pGopher;
  const TBOOL bTurning = rPlayer.m_fStickX != 0.0f || rPlayer.m_fStickY != 0.0f;
  if (bTurning && pGopher)
  {
    const TVector4 c = GetCameraFlatForward();
    const TVector4 g(c.z, 0.0f, -c.x, 0.0f);
    TVector4 m = g * rPlayer.m_fStickX + c * rPlayer.m_fStickY;
    // This drops the stick's deflection; fMagnitude brings it back as a factor of the turning
    // speed.
    m = GolfFlat(m);
    const TVector4 e = GolfFlat(GetUnitFacing(pGopher));
    // Rounding can take the product of two unit vectors just past 1, where acosf gives no number,
    // hence the clamp.
    const TFLOAT fDot = fminf(fmaxf(e.x * m.x + e.z * m.z, -1.0f), 1.0f);
    const TFLOAT fAngle = acosf(fDot);
    const TFLOAT fMagnitude = sqrtf(rPlayer.m_fStickX * rPlayer.m_fStickX + rPlayer.m_fStickY * rPlayer.m_fStickY);
    // Picks the shorter way round. Facing (0, 0, 1) with the stick at (1, 0, 0) gives +1, and the
    // rotation below then moves the facing towards +x.
    const TFLOAT fSign = e.z * m.x - m.z * e.x > 0.0f ? 1.0f : -1.0f;
    // The speed falls with the angle left, so the turn eases out. At 90 degrees and full stick it
    // is 3.14 * 1.57, about 4.9 radians a second, or some 4.7 degrees in a frame of 1/60 second.
    const TFLOAT fTurn = fSign * fMagnitude * AGolfRules::PI * fAngle * a_fDeltaTime;
    const TFLOAT fCos = cosf(fTurn);
    const TFLOAT fSin = sinf(fTurn);
    pGopher->SetDirection(TVector4(e.x * fCos + e.z * fSin, 0.0f, e.z * fCos - e.x * fSin, 0.0f));
  }
  const char* szHold = bTurning ? "aim" : "hold_idle";
  // The pick-up animation is allowed to finish, and an animation that already plays is not started
  // over.
  if (!IsPlaying(pGopher, "pickup") && !IsPlaying(pGopher, szHold)) Play(pGopher, szHold);
}

// Ends the wind-up. The ball struck may belong to another player: the gopher is a_iPlayer's, while
// the ball, its radius and its held model are iOwner's.
void AGolfMinigameState::StrikeBall(TINT32 a_iPlayer)
{
  AGolfPlayer& rPlayer = m_oGame.m_aPlayers[a_iPlayer];
  // Worked out before Strike, which is handed the whole game state and may change the wind-up
  // time.
  const TFLOAT fSpeed = AGolfRules::GetStrikeSpeed(rPlayer.m_fWindUpTime);
  const TINT32 iOwner = AGolfRules::Strike(m_oGame, a_iPlayer);
  // Shows the strokes left, counting only the low byte: 3 strokes out of 10 shows 7.
  if (m_oGame.m_oCourse.m_bStrokeCourse) SetStrokesText(GetMaxStrokes() - (rPlayer.m_iStrokes & 0xFF));
  AUnit* pGopher = m_aPlayers[a_iPlayer].m_pGopher;
  Play(pGopher, "strike");
  // Without a valid ball the gopher still plays his swing, but nothing is launched.
  if (iOwner < 0 || iOwner >= m_oGame.m_iNumPlayers) return;
  const TFLOAT r = GetBallRadius(iOwner);
  TVector4 vAt = GetUnitPosition(pGopher);
  vAt.y -= r;
  TVector4 vDirection = GetUnitFacing(pGopher);
  // Up is -Y, so with a level facing of length 1 the ball leaves at about 17 degrees above the
  // ground.
  vDirection.y = -0.3f;
  vDirection.w = 0.0f;
  vDirection.Normalise();
  PlaceBall(iOwner, vAt);
  PushBall(iOwner, vDirection * fSpeed);
  // The tests for out-of-bounds ground and water sweep from the previous position. Without this
  // the first sweep would start where the ball was before it was picked up.
  m_oGame.m_aPlayers[iOwner].m_vPreviousBall = vAt;
  ShowUnit(m_aPlayers[iOwner].m_pBall, TTRUE);
  if (AAnimatableObject* pHeld = m_aPlayers[iOwner].m_pHeldBall)
  {
    pHeld->SetVisible(TFALSE, TTRUE);
    Detach(pHeld);
  }
}

void AGolfMinigameState::CollectBucks()
{
  const TVector4 vGopher = GetUnitPosition(m_aPlayers[0].m_pGopher);
  const TVector4 vBall = GetUnitPosition(m_aPlayers[0].m_pBall);
  // A carried ball is hidden and stays where it was picked up, so it must not collect what lies
  // near it.
  const TBOOL bBallLoose = m_oGame.m_aPlayers[0].m_iBallState == AGolfPlayer::BALL_LOOSE;
  for (TINT32 i = 0; i < m_iNumBucksPlaced; i++)
  {
    AAnimatableObject* pBuck = m_apBucks[i];
    // A buck stays shown while it flies to the counter: it is taken once.
    if (!pBuck || m_abBuckTaken[i] || !(pBuck->GetModelInstance().Get() && pBuck->GetModelInstance()->IsVisible())) continue;
    const TVector4& rAt = m_avBuckPositions[i];
    const TFLOAT fGopher = (rAt.x - vGopher.x) * (rAt.x - vGopher.x) + (rAt.z - vGopher.z) * (rAt.z - vGopher.z);
    const TFLOAT fBall = (rAt.x - vBall.x) * (rAt.x - vBall.x) + (rAt.z - vBall.z) * (rAt.z - vBall.z);
    // The distances are squared and level: the gopher collects within 0.8 units, a loose ball
    // within about 0.71.
    if (fGopher >= 0.64f && !(bBallLoose && fBall < 0.5f)) continue;
    m_abBuckTaken[i] = TTRUE;
    StartCollectEffect(pBuck, 1, 30.0f);
  }
}

// Balls

void AGolfMinigameState::UpdateBalls()
{
  for (TINT32 i = 0; i < m_oGame.m_iNumPlayers; i++)
  {
    AGolfPlayer& rPlayer = m_oGame.m_aPlayers[i];
    if (rPlayer.m_iBallState != AGolfPlayer::BALL_LOOSE) continue;
    const TVector4 u = GetUnitPosition(m_aPlayers[i].m_pBall);
    TryPickUp(i, u);
    // TryPickUp may have put the ball into a gopher's hands, which ends this frame's tests for it.
    if (rPlayer.m_iBallState != AGolfPlayer::BALL_LOOSE) continue;
    if (AGolfRules::HasHoled(u, m_vHole))
    {
      HoleOut(i);
      continue;
    }
    // Order matters: the water test runs if the ball did not hit out-of-bounds ground, and gravity
    // is set if it hit neither.
    if (!HitOutOfBounds(i, u) && !HitWater(i, u)) UpdateGravity(i, u);
    // The next frame sweeps from here, which catches surfaces that a fast ball would pass between
    // two frames.
    rPlayer.m_vPreviousBall = u;
  }
}

// Lets any gopher still in play take this ball, his own or another player's. If several could, the
// one with the lowest index gets it.
void AGolfMinigameState::TryPickUp(TINT32 a_iOwner, const TVector4& a_rBall)
{
  const TFLOAT fReach = AGolfRules::GetPickUpReach(GetBallRadius(a_iOwner)) + 0.05f;
  const TBOOL bCourseOver = IsCourseOver();
  for (TINT32 j = 0; j < m_oGame.m_iNumPlayers; j++)
  {
    AGolfPlayer& rGopher = m_oGame.m_aPlayers[j];
    if (rGopher.m_iBallState == AGolfPlayer::BALL_FINISHED) continue;
    const TVector4 vGopher = GetUnitPosition(m_aPlayers[j].m_pGopher);
    const TFLOAT dx = a_rBall.x - vGopher.x;
    const TFLOAT dz = a_rBall.z - vGopher.z;
    if (sqrtf(dx * dx + dz * dz) >= fReach)
    {
      // A roaming gopher whose m_iCarriedBall still names this ball can't take it. The mark is
      // cleared once the ball is out of his reach, so a ball that was just struck does not jump
      // back into his hands.
      if (rGopher.m_iCarriedBall == a_iOwner) rGopher.m_iCarriedBall = -1;
      continue;
    }
    if (rGopher.m_iGopherState != AGolfPlayer::GOPHER_ROAMING || rGopher.m_iCarriedBall == a_iOwner || bCourseOver) continue;
    if (!CanSeeBall(j, a_rBall)) continue;
    PickUp(j, a_iOwner);
    return;
  }
}

// Tries up to three rays from the gopher to the ball and succeeds with the first that is clear: a
// direct one, a level one at the ball's height, and a level one just above the gopher's position.
// The later rays help on uneven ground, where the direct one may clip a bump.
TBOOL AGolfMinigameState::CanSeeBall(TINT32 a_iGopher, const TVector4& a_rBall) const
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  if (!pTerrain) return TTRUE;
  const TFLOAT r = GetBallRadius(a_iGopher);
  TVector4 vStart = GetUnitPosition(m_aPlayers[a_iGopher].m_pGopher);
  vStart.y -= r;
  TVector4 vRay = a_rBall - vStart;
  vRay.w = 0.0f;
  TFLOAT fLength = vRay.Magnitude();
  if (fLength <= 0.0f) return TTRUE;
  vRay = vRay * (1.0f / fLength);
  // The ray stops one radius short of the ball's centre, so ground that the ball touches does not
  // count as an obstacle: a length of 1 and a radius of 0.2 test 0.8.
  TFLOAT fDistance = fmaxf(fLength - r, 0.0f);
  if (!pTerrain->CollideRay(vStart, vRay, fDistance, kGolfSightMask, TFALSE)) return TTRUE;
  // With half a unit or more between the heights a level ray would say nothing about the way to
  // the ball.
  if (fabsf(vStart.y - a_rBall.y) >= 0.5f) return TFALSE;
  TVector4 vFlat = GolfFlat(a_rBall - vStart);
  TVector4 vLevel(vStart.x, a_rBall.y, vStart.z, 1.0f);
  // CollideRay writes the distance of a hit back into its argument, so the length is set again
  // before each ray.
  fDistance = fmaxf(fLength - r, 0.0f);
  if (!pTerrain->CollideRay(vLevel, vFlat, fDistance, kGolfSightMask, TFALSE)) return TTRUE;
  TVector4 vLow = GetUnitPosition(m_aPlayers[a_iGopher].m_pGopher);
  vLow.y -= 0.01f;
  fDistance = fmaxf(fLength - r, 0.0f);
  return !pTerrain->CollideRay(vLow, vFlat, fDistance, kGolfSightMask, TFALSE);
}

void AGolfMinigameState::PickUp(TINT32 a_iGopher, TINT32 a_iOwner)
{
  AGolfPlayer& rGopher = m_oGame.m_aPlayers[a_iGopher];
  rGopher.m_iGopherState = AGolfPlayer::GOPHER_HOLDING;
  rGopher.m_iCarriedBall = a_iOwner;
  PlaceBall(a_iOwner, GetUnitPosition(m_aPlayers[a_iOwner].m_pBall));
  ShowUnit(m_aPlayers[a_iOwner].m_pBall, TFALSE);
  ShowUnit(m_aPlayers[a_iGopher].m_pGopher, TTRUE);
  Play(m_aPlayers[a_iGopher].m_pGopher, "pickup");
  // The held model belongs to the ball's owner and is attached to the gopher who took it, who may
  // be another player's.
  if (AAnimatableObject* pHeld = m_aPlayers[a_iOwner].m_pHeldBall)
  {
    Attach(pHeld, GetObject(m_aPlayers[a_iGopher].m_pGopher), "cb_llocator");
    pHeld->SetVisible(TTRUE, TTRUE);
  }
  m_oGame.m_aPlayers[a_iOwner].m_iBallState = AGolfPlayer::BALL_CARRIED;
  if (m_oGame.m_iNumPlayers != 1 || !m_oGame.m_bCameraOnBall) return;
  if (AMultiCameraHelper* pCamera = GetPlayCamera())
  {
    // The camera now frames the hole in place of the hidden ball; UpdateGopher swaps them back
    // after the strike.
    pCamera->RemoveUnit(GetProxy(m_aPlayers[0].m_pBall));
    pCamera->AddPoint(m_vHole, TTRUE);
  }
  m_oGame.m_bCameraOnBall = TFALSE;
}

void AGolfMinigameState::HoleOut(TINT32 a_iOwner)
{
  // Worked out before ScoreHoledBall, which is handed the whole game state.
  const TBOOL bHoleInOne = m_oGame.m_iNumPlayers == 1 && m_oGame.m_aPlayers[a_iOwner].m_iStrokes == 1;
  AGolfRules::ScoreHoledBall(m_oGame, a_iOwner);
  if (bHoleInOne) ShowPopup(ALocaleManager::FindStringOrEmpty(TEXT_HOLE_IN_ONE));
  // Another player may have holed this ball while its owner's gopher carries a different one. That
  // ball has to return to the course before the gopher is sent to the end.
  DropCarriedBall(a_iOwner);
  PlayCue(CUE_HOLED, m_vHole);
  AGolfBallParams oBall = m_aPlayers[a_iOwner].m_oBall;
  oBall.m_bImpactSounds = TFALSE;
  SetBallParams(a_iOwner, oBall);
  SendGopherToEnd(a_iOwner, "victory");
  if (m_oGame.m_iNumPlayers == 1)
  {
    AAnimatableObject* pGopher = GetObject(m_aPlayers[a_iOwner].m_pGopher);
    static constexpr const char* s_aszGolfVictory[4] = {"victory1", "victory2", "victory3", "victory4"};
    for (TINT32 i = 0; i < 4; i++)
    {
      AAnimationBreakpointCallback* pEvent = pGopher ? pGopher->FindBreakpoint(TPString8(s_aszGolfVictory[i])) : TNULL;
      // Each of the four victory events that the model has is connected, so the end of play is
      // reported whichever of them fires.
      if (pEvent) m_aPlayFinishedListeners[i].Connect(pEvent->GetEmitter(), this, &AGolfMinigameState::OnPlayFinishedCallback, 0);
    }
    // Stops the time display at its last value; see UpdatePointers.
    if (!m_oGame.m_oCourse.m_bStrokeCourse) m_oGame.m_bTimeStopped = TTRUE;
  }
  else if (AMultiCameraHelper* pCamera = GetPlayCamera())
    pCamera->RemoveUnit(GetProxy(m_aPlayers[a_iOwner].m_pGopher));
}

// Sweeps the ball from its previous position to the present one. On a hit the ball is hidden at
// the point of contact and a figure is set up to throw it back.
TBOOL AGolfMinigameState::HitOutOfBounds(TINT32 a_iOwner, const TVector4& a_rBall)
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  const TVector4 vPrevious = m_oGame.m_aPlayers[a_iOwner].m_vPreviousBall;
  TVector4 q = a_rBall - vPrevious;
  q.w = 0.0f;
  const TFLOAT L = q.Magnitude();
  // A ball that has not moved can't have hit anything new, and its path has no length to divide
  // by.
  if (!pTerrain || L <= 0.0f) return TFALSE;
  q = q * (1.0f / L);
  TFLOAT t = L;
  TVector4 n;
  TFLOAT fGap = 0.0f;
  TFLOAT fPlane = 0.0f;
  if (!pTerrain->CollideSweptSphere(vPrevious, GetBallRadius(a_iOwner), q, t, n, 0.0f, fGap, fPlane, kGolfOutMask)) return TFALSE;
  // The sweep has shortened t to the distance of the contact, so this is the ball's centre at the
  // hit.
  TVector4 C = vPrevious + q * t;
  TVector4 vIn = a_rBall - C;
  const TFLOAT fAlong = vIn.x * n.x + vIn.y * n.y + vIn.z * n.z;
  // Mirrors the rest of the path at the surface: (1, 0, 0) against a normal of (-1, 0, 0) gives
  // fAlong = -1 and comes back as (-1, 0, 0).
  TVector4 vOut = vIn - n * (2.0f * fAlong);
  PlaceBall(a_iOwner, C);
  const TVector4 vRescue = GolfFlat(vOut);
  // The throw has a speed of 5 however fast the ball came in, except that a bounce with no level
  // part gives zero.
  m_oGame.m_aPlayers[a_iOwner].m_vRescueVelocity = vRescue * 5.0f;
  // The figure stands on the ground, while the ball has already been placed at the contact itself.
  C.y = pTerrain->GetGroundHeightBottom(C.x, C.z, kGolfGroundMask);
  ShowUnit(m_aPlayers[a_iOwner].m_pBall, TFALSE);
  // Set before StartRescue, which may throw the ball at once and make it loose again. In the other
  // order the ball would stay marked as thrown back.
  m_oGame.m_aPlayers[a_iOwner].m_iBallState = AGolfPlayer::BALL_THROWN_BACK;
  StartRescue(a_iOwner, C, vRescue, TFALSE);
  return TTRUE;
}

TBOOL AGolfMinigameState::HitWater(TINT32 a_iOwner, const TVector4& a_rBall)
{
  AGolfPlayer& rPlayer = m_oGame.m_aPlayers[a_iOwner];
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  // Down is +Y, so only a falling ball can enter the water. This also makes sure that the length
  // below is not zero.
  if (!pTerrain || a_rBall.y <= rPlayer.m_vPreviousBall.y) return TFALSE;
  TVector4 q = a_rBall - rPlayer.m_vPreviousBall;
  q.w = 0.0f;
  const TFLOAT L = q.Magnitude();
  q = q * (1.0f / L);
  TFLOAT t = L;
  TVector4 n;
  TFLOAT fGap = 0.0f;
  TFLOAT fPlane = 0.0f;
  if (!pTerrain->CollideSweptSphere(rPlayer.m_vPreviousBall, GetBallRadius(a_iOwner), q, t, n, 0.0f, fGap, fPlane, kGolfWaterMask)) return TFALSE;
  const TVector4 W = rPlayer.m_vPreviousBall + q * t;
  WaterEffects(W, GetBallRadius(a_iOwner));
  PlayCue(CUE_SPLASH, W);
  ShowPopup(ALocaleManager::FindStringOrEmpty(TEXT_SPLASH));
  // When the course is over the ball is hidden where it fell but stays loose, and no rescue
  // begins.
  if (!IsCourseOver())
  {
    rPlayer.m_vRescuePosition = W;
    rPlayer.m_iBallState = AGolfPlayer::BALL_FLOATING;
    rPlayer.m_fBallTimer = 0.0f;
    // The ball floats back against the direction it came from.
    TVector4 vDirection = GolfFlat(GetBallVelocity(a_iOwner) * -1.0f);
    TVector4 vBridge;
    // If no shore lies within 100 units that way, the ball heads for the bridge locator, if there
    // is one.
    if (pTerrain->GetRayHitDistance(W, vDirection, 100.0f, kGolfShoreMask, TFALSE) >= 100.0f && FindLocator("bridge_loc", vBridge))
      vDirection = GolfFlat(vBridge - W);
    // While the ball floats this field holds a direction of length 1; UpdateBall turns it into the
    // speed of the throw.
    rPlayer.m_vRescueVelocity = vDirection;
  }
  PlaceBall(a_iOwner, W);
  ShowUnit(m_aPlayers[a_iOwner].m_pBall, TFALSE);
  return TTRUE;
}

void AGolfMinigameState::UpdateGravity(TINT32 a_iOwner, const TVector4& a_rBall)
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  // Taken as the height if the ray finds no ground within 50 units. On a hit CollideRay replaces
  // it with the distance, and the friction follows the surface there.
  TFLOAT fHeight = 50.0f;
  AGolfBallParams oBall = m_aPlayers[a_iOwner].m_oBall;
  if (pTerrain && pTerrain->CollideRay(a_rBall, TVector4(0.0f, 1.0f, 0.0f, 0.0f), fHeight, kGolfGroundMask, TFALSE))
  {
    TVector4 vGround = a_rBall;
    vGround.y += fHeight;
    oBall.m_fRollingFriction = AGolfRules::GetRollingFriction(AGopherMoundSteer::GetSurfaceType(vGround));
  }
  // A negative y velocity means that the ball is rising.
  oBall.m_fGravity = AGolfRules::GetBallGravity(fHeight, GetBallVelocity(a_iOwner).y < 0.0f);
  SetBallParams(a_iOwner, oBall);
}

void AGolfMinigameState::StartRescue(TINT32 a_iOwner, const TVector4& a_rAt, const TVector4& a_rFacing, TBOOL a_bSnorkel)
{
  Player& rScene = m_aPlayers[a_iOwner];
  AAnimatableObject* pFigure = rScene.m_pFigure;
  if (!pFigure) return;
  if (AModelInstance* pInstance = pFigure->GetModelInstance().Get())
  {
    TMatrix44 oMatrix = TMatrix44::IDENTITY;
    oMatrix.LookAtDirection(a_rFacing, TVector4(0.0f, -1.0f, 0.0f, 0.0f));
    oMatrix.SetTranslation(a_rAt);
    pInstance->SetTransform(oMatrix);
  }
  pFigure->QueueAnimation(TPString8("ballsave"));
  pFigure->SetVisible(TTRUE, TFALSE);
  if (rScene.m_pFigureBall) rScene.m_pFigureBall->SetVisible(TTRUE, TFALSE);
  // The snorkel is shown for water rescues alone. OnGopherAnimEvent and UpdateBallSaves read its
  // visibility to tell the two kinds of rescue apart.
  for (AAnimatableObject* pObject : {rScene.m_pSnorkel, rScene.m_apFloaties[0], rScene.m_apFloaties[1]})
    if (pObject) pObject->SetVisible(a_bSnorkel, TFALSE);
  // Drops the connection of an earlier rescue, so that one animation event throws the ball once.
  rScene.m_oGopherListener.Disconnect();
  if (AAnimationBreakpointCallback* pEvent = pFigure->FindBreakpoint(TPString8("ballsave")))
    rScene.m_oGopherListener.Connect(pEvent->GetEmitter(), this, &AGolfMinigameState::OnGopherAnimEventCallback, 0);
  else
    OnGopherAnimEvent(a_iOwner);
}

// Moves the floating balls: each waits for two seconds, drifts towards the shore and is then
// thrown back by the figure.
void AGolfMinigameState::UpdateBall(TFLOAT a_fDeltaTime)
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  for (TINT32 i = 0; i < m_oGame.m_iNumPlayers; i++)
  {
    AGolfPlayer& rPlayer = m_oGame.m_aPlayers[i];
    if (rPlayer.m_iBallState != AGolfPlayer::BALL_FLOATING) continue;
    if (IsCourseOver())
    {
      // No rescue is played after the end of the course; the ball just leaves its floating state.
      rPlayer.m_iBallState = AGolfPlayer::BALL_LOOSE;
      continue;
    }
    // True in the frame that crosses a multiple of 0.2 seconds: at 0.39 with a step of 0.016 the
    // rest is 0.19, and 0.206 is over the mark. It is worked out before the timer moves on.
    const TBOOL bRipple = fmodf(rPlayer.m_fBallTimer, 0.2f) + a_fDeltaTime > 0.2f;
    rPlayer.m_fBallTimer += a_fDeltaTime;
    const TVector4 vDirection = rPlayer.m_vRescueVelocity;
    if (rPlayer.m_fBallTimer > 2.0f)
    {
      // Without terrain the distance is 0, which ends the drift at once.
      const TFLOAT fShore = pTerrain ? pTerrain->GetRayHitDistance(rPlayer.m_vRescuePosition, vDirection, 100.0f, kGolfDriftMask, TFALSE) : 0.0f;
      if (fShore >= 2.0f)
      {
        // Drifts at 3 units a second until the shore is less than 2 units ahead.
        rPlayer.m_vRescuePosition += vDirection * (a_fDeltaTime * 3.0f);
        PlaceBall(i, rPlayer.m_vRescuePosition);
      }
      else
      {
        TVector4 vAt = rPlayer.m_vRescuePosition;
        if (pTerrain) pTerrain->SetToGroundHeightBottom(vAt, kGolfGroundMask);
        rPlayer.m_vRescuePosition = vAt;
        rPlayer.m_vRescueVelocity = vDirection * 4.0f;
        // Equal speeds forward and up, a throw at 45 degrees as long as the direction has length
        // 1.
        rPlayer.m_vRescueVelocity.y -= 4.0f;
        rPlayer.m_iBallState = AGolfPlayer::BALL_THROWN_BACK;
        TVector4 vAbove = vAt;
        // The ball waits one unit above the ground until the figure's animation releases it.
        vAbove.y -= 1.0f;
        PlaceBall(i, vAbove);
        StartRescue(i, vAt, vDirection, TTRUE);
        continue;
      }
    }
    if (!bRipple) continue;
    // A copy, because the ripple belongs on the ground height while the ball's own position must
    // stay as it is.
    TVector4 vRipple = rPlayer.m_vRescuePosition;
    if (pTerrain) pTerrain->SetToGroundHeightBottom(vRipple, kGolfGroundMask);
    AEffectService& rEffects = AEffectService::Get();
    if (AParticleEffect* pEffect = rEffects.CreateEffect(m_aiWaterEffects[2], vRipple, TVector4(0.0f, -1.0f, 0.0f, 0.0f)))
      rEffects.SetEffectEndCallback(pEffect, TNULL, TNULL);
  }
}

// The moment of the throw: the real ball appears and takes the speed stored by HitOutOfBounds or
// UpdateBall.
TBOOL AGolfMinigameState::OnGopherAnimEvent(TINT32 a_iPlayer)
{
  Player& rScene = m_aPlayers[a_iPlayer];
  AGolfPlayer& rPlayer = m_oGame.m_aPlayers[a_iPlayer];
  const TBOOL bWater = rScene.m_pSnorkel && rScene.m_pSnorkel->GetModelInstance().Get() && rScene.m_pSnorkel->GetModelInstance()->IsVisible();
  // A rescue from the water is always finished. After the end of the course a ball from
  // out-of-bounds ground becomes loose without being shown or pushed.
  if (bWater || !IsCourseOver())
  {
    ShowUnit(rScene.m_pBall, TTRUE);
    PushBall(a_iPlayer, rPlayer.m_vRescueVelocity);
  }
  rPlayer.m_iBallState = AGolfPlayer::BALL_LOOSE;
  // The next sweep must start at the throw and not at the place where the ball went out.
  rPlayer.m_vPreviousBall = GetUnitPosition(rScene.m_pBall);
  if (rScene.m_pFigureBall) rScene.m_pFigureBall->SetVisible(TFALSE, TFALSE);
  rScene.m_oGopherListener.Disconnect();
  return TTRUE;
}

void AGolfMinigameState::UpdateBallSaves()
{
  for (TINT32 i = 0; i < m_oGame.m_iNumPlayers; i++)
  {
    Player& rScene = m_aPlayers[i];
    AAnimatableObject* pFigure = rScene.m_pFigure;
    AModelInstance* pInstance = pFigure ? pFigure->GetModelInstance().Get() : TNULL;
    // Acts once for each rescue: hiding the figure makes this test skip him in the following
    // frames.
    if (!pInstance || !pInstance->IsVisible() || !pFigure->IsAnimationStopped(TPString8("ballsave"))) continue;
    pFigure->SetVisible(TFALSE, TFALSE);
    AModelInstance* pSnorkel = rScene.m_pSnorkel ? rScene.m_pSnorkel->GetModelInstance().Get() : TNULL;
    // The snorkel marks a water rescue, which ends with a splash as the figure vanishes. It has to
    // be read before the loop below hides it.
    if (pSnorkel && pSnorkel->IsVisible()) WaterEffects(m_oGame.m_aPlayers[i].m_vRescuePosition, 0.3f);
    for (AAnimatableObject* pObject : {rScene.m_pSnorkel, rScene.m_apFloaties[0], rScene.m_apFloaties[1]})
      if (pObject) pObject->SetVisible(TFALSE, TFALSE);
  }
}

void AGolfMinigameState::WaterEffects(const TVector4& a_rAt, TFLOAT a_fSize)
{
  AEffectService& rEffects = AEffectService::Get();
  // The entry at index 2 also serves by itself as the ripple around a floating ball in UpdateBall.
  for (TINT32 iType : m_aiWaterEffects)
    if (AParticleEffect* pEffect = rEffects.CreateEffect(iType, a_rAt, TVector4(0.0f, -1.0f, 0.0f, 0.0f))) rEffects.SetEffectEndCallback(pEffect, TNULL, TNULL);
  rEffects.CreateSplash(a_rAt, TVector4(0.0f, -1.0f, 0.0f, 0.0f), a_fSize, 0);
}

void AGolfMinigameState::DropCarriedBall(TINT32 a_iGopher)
{
  AGolfPlayer& rGopher = m_oGame.m_aPlayers[a_iGopher];
  const TINT32 iCarried = rGopher.m_iCarriedBall;
  // A roaming gopher may still have a ball's number in m_iCarriedBall, see TryPickUp, but he has
  // nothing in his hands to drop.
  if (rGopher.m_iGopherState == AGolfPlayer::GOPHER_ROAMING || iCarried < 0 || iCarried >= m_oGame.m_iNumPlayers) return;
  TVector4 vAt = GetUnitPosition(m_aPlayers[a_iGopher].m_pGopher);
  vAt.y -= GetBallRadius(iCarried);
  PlaceBall(iCarried, vAt);
  ShowUnit(m_aPlayers[iCarried].m_pBall, TTRUE);
  // Only a carried ball becomes loose, so one in another state, such as finished, keeps it.
  if (m_oGame.m_aPlayers[iCarried].m_iBallState == AGolfPlayer::BALL_CARRIED) m_oGame.m_aPlayers[iCarried].m_iBallState = AGolfPlayer::BALL_LOOSE;
  if (AAnimatableObject* pHeld = m_aPlayers[iCarried].m_pHeldBall)
  {
    pHeld->SetVisible(TFALSE, TTRUE);
    Detach(pHeld);
  }
  Play(m_aPlayers[a_iGopher].m_pGopher, "inground_dive");
  rGopher.m_iGopherState = AGolfPlayer::GOPHER_ROAMING;
  rGopher.m_iCarriedBall = -1;
}

void AGolfMinigameState::SendGopherToEnd(TINT32 a_iPlayer, const char* a_szAnimation)
{
  AUnit* pGopher = m_aPlayers[a_iPlayer].m_pGopher;
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  // On a course without the locator the gopher stays where he is but is still shown and animated.
  if (pGopher && pTerrain && pTerrain->FindLocator("gopher_end"))
  {
    TVector4 vAt;
    TVector4 vFacing;
    pTerrain->GetLocatorPosAndDir("gopher_end", vAt, vFacing);
    vAt.w = 1.0f;
    pGopher->SetPosition(vAt);
    pGopher->SetDirection(GolfFlat(vFacing));
  }
  ShowUnit(pGopher, TTRUE);
  Play(pGopher, a_szAnimation);
}
