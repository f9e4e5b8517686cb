// Ladder climbing of the player steer. A ladder is an interior area with a
// special entry: its foot, top and exit. The climb runs after each animation
// update of the renderer; the stick pushes the unit up or down rung by rung,
// and the "ladder_climb" animation is set to the frame of the height climbed.
#include <cmath>

#include "Animation/AAnimatableObject.h"
#include "Animation/AVorlenAnimationInterface.h"
#include "Math/TMath.h"
#include "Services/ACameraService.h"
#include "UnitMovement/PathfindingNetworks/AInteriorArea.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/Steering/APlayerSteer.h"
#include "UnitMovement/Steering/ASteerKinematics3D.h"
#include "UnitMovement/Steering/ASteerTraits.h"
#include "Units/Components/AUnitFacialComponent.h"
#include "Units/Core/AUnit.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TSystemManager.h"

using namespace Vorlen;

namespace {

// Half the width of the camera's yaw range on a ladder: a quarter turn to each side of the climb
// heading, half a turn in all.
constexpr TFLOAT kPlayerSteerLadderQuarterTurn = 1.5707964f;
// Four rungs below the top: the part of a ladder that can be caught.
constexpr TFLOAT kCatchableBelowTop = 1.868f;

// Zero counts as positive, so a speed of 0 raised to the minimum becomes an upward one.
TFLOAT SignOf(TFLOAT a_fValue)
{
  return a_fValue < 0.0f ? -1.0f : 1.0f;
}

}  // namespace

// Entering

TBOOL APlayerSteer::SetClimbState()
{
  // A climb still waiting at the foot is left alone; running the set-up again would only rewrite
  // its ladder points.
  if (m_eClimbState == CLIMBSTATE_SEEK || m_eClimbState == CLIMBSTATE_ATTACH) return TTRUE;
  AInteriorArea* pArea = GetCurrentArea();
  if (!pArea || !pArea->HasFlag(AInteriorArea::FLAG_SPECIAL)) return TFALSE;
  // Both the real and the wanted speed must be above zero, so a unit standing beside a ladder is
  // not taken onto it.
  if (m_pKinematics->GetSpeed() < 0.001f || m_pKinematics->GetDesiredSpeed() < 0.001f) return TFALSE;
  const TVector4* pTop = pArea->GetSpecialPoint(0);
  const TVector4* pExit = pArea->GetSpecialPoint(1);
  if (!pTop || !pExit) return TFALSE;

  // The ladder points are members and are written before the last two tests, so a refusal further
  // down still leaves them changed. The climb states, the tilt and the camera are touched only
  // once every test has passed.
  pArea->GetCentre(m_vLadderBase);
  m_vLadderBase.y = pArea->GetSpecialHeight();
  m_vLadderBase.w = 1.0f;
  m_vLadderTop = *pTop;
  m_vLadderTop.w = 1.0f;
  m_vLadderExit = *pExit;
  m_vLadderExit.w = 1.0f;

  // The foot is raised so that the rungs end level with the exit.
  const TFLOAT fToExit = TVector4::Distance(m_vLadderBase, m_vLadderExit);
  // h is what the distance has left over past a rung, and it is never negative, so the foot moves
  // down by it. With a spacing of 0.467, a remainder of 0.6 gives 0.133, while a remainder of 0.3
  // gives -0.167 and is brought back to 0.3.
  TFLOAT h = std::fmod(fToExit, CLIMB_CYCLE) - RUNG_SPACING;
  if (h < 0.0f) h += RUNG_SPACING;
  m_vLadderBase.y -= h;

  // Taken after the foot has moved, so that slope and heading belong to the ladder as it will be
  // climbed.
  const TVector4 u(m_vLadderTop.x - m_vLadderBase.x, m_vLadderTop.y - m_vLadderBase.y, m_vLadderTop.z - m_vLadderBase.z, 1.0f);
  TVector4 v(u.x, 0.0f, u.z, 1.0f);
  v.Normalise();
  // The wanted facing must lie within 60 degrees of the ladder's horizontal heading, as the cosine
  // of 60 degrees is 0.5. Walking past or away from the ladder does not start a climb.
  if (TVector4::DotProduct3(v, m_pKinematics->GetDesiredFacing()) < 0.5f) return TFALSE;
  TVector4 vUp = u;
  vUp.Normalise();
  const TVector4 vHighest = m_vLadderTop - vUp * kCatchableBelowTop;
  TFLOAT t;
  // The limit is a squared distance: the unit must be within about 0.89 of the stretch between the
  // foot and the highest catchable point.
  if (TMath::PointSegmentDistanceSq(m_pKinematics->GetPosition(), m_vLadderBase, vHighest, t) > 0.8f) return TFALSE;

  m_pKinematics->SetModelTiltTarget(0.0f, 0.0f, TTRUE);
  m_eState = STATE_CLIMBING;
  m_eClimbState = CLIMBSTATE_SEEK;
  m_pKinematics->SetModelTiltFrozen(TTRUE);

  AInteriorNetwork* pNetwork = pArea->GetNetwork();
  const char* szName = pNetwork ? pNetwork->GetAreaName(pArea->GetIndex()).GetCString() : TNULL;
  // Needs at least one character after the prefix. The top moves 0.2 back towards the foot side,
  // after the reach test and without changing the heading v used for the camera.
  if (szName && T2String8::Length(szName) > 5 && T2String8::Compare(szName, "mweed", 5) == 0) m_vLadderTop = m_vLadderTop + v * -0.2f;

  const TFLOAT fYaw = TMath::ATan2(v.z, v.x);
  // These limits stay on the camera until ClearLadderYawLimits, which both ways off the ladder
  // call in UpdateClimb.
  ACameraService::Get().SetChaseYawLimits(TTRUE, fYaw - kPlayerSteerLadderQuarterTurn, fYaw + kPlayerSteerLadderQuarterTurn);
  ConnectClimbListener();
  return TTRUE;
}

void APlayerSteer::ConnectClimbListener()
{
  // The link check keeps a second entry from connecting the same listener twice.
  TGenericEmitter* pEmitter = ACameraService::Get().GetAnimationUpdateEndEmitter();
  if (pEmitter && !m_oClimbListener.IsLinked()) m_oClimbListener.Connect(*pEmitter, this, OnAnimationUpdateEndCallback, 0);
}

void APlayerSteer::ClearLadderYawLimits()
{
  ACameraService::Get().SetChaseYawLimits(TFALSE, 0.0f, 0.0f);
}

TBOOL APlayerSteer::OnAnimationUpdateEndCallback(void* a_pSteer, void*, void*)
{
  // Without a scheduler the time step is 0: the state machine still runs, but the unit gains no
  // height.
  TScheduler* pScheduler = g_oSystemManager.GetScheduler();
  static_cast<APlayerSteer*>(a_pSteer)->UpdateClimb(pScheduler ? pScheduler->GetCurrentDeltaTime() : 0.0f);
  return TTRUE;
}

// The climb

TBOOL APlayerSteer::UpdateClimb(TFLOAT a_fDeltaTime)
{
  if (!m_pKinematics) return TFALSE;
  // Reached when the move state has changed since the last call, as after the get-off. This is
  // where the tilt is released and the listener dropped; the switch below still runs for this
  // call.
  if (m_eState != STATE_CLIMBING)
  {
    m_pKinematics->SetModelTiltFrozen(TFALSE);
    m_oClimbListener.Disconnect();
  }
  AUnit* pUnit = GetUnit();
  if (AUnitFacialComponent* pFacial = pUnit ? pUnit->GetComponent<AUnitFacialComponent>() : TNULL) pFacial->StopLook();
  m_pKinematics->SetModelTiltTarget(0.0f, 0.0f, TTRUE);

  // Without traits both limits are 0, and the clamps below then hold the speed from the stick at
  // 0.
  const TFLOAT fMin = m_pTraits ? m_pTraits->m_fMinLogicalClimbSpeed : 0.0f;
  const TFLOAT fMax = m_pTraits ? m_pTraits->m_fMaxLogicalClimbSpeed : 0.0f;
  TVector4 U(m_vLadderTop.x - m_vLadderBase.x, m_vLadderTop.y - m_vLadderBase.y, m_vLadderTop.z - m_vLadderBase.z, 1.0f);
  const TFLOAT L = U.NormaliseMag();
  // Horizontal heading from the top to the exit. The unit faces this way for the whole climb, and
  // the stick is measured against it.
  TVector4 V(m_vLadderExit.x - m_vLadderTop.x, 0.0f, m_vLadderExit.z - m_vLadderTop.z, 1.0f);
  V.Normalise();
  // The rungs end here, GETOFF_LENGTH below the top; the rest of the ladder belongs to the get-off
  // animation.
  const TVector4 W = m_vLadderTop - U * GETOFF_LENGTH;
  TFLOAT t = 0.0f;
  TMath::PointLineDistanceSq(m_pKinematics->GetPosition(), m_vLadderBase, W, t);
  // t runs from 0 at the foot to 1 at W, and X is the same place as a length along the ladder. A
  // ladder of 5 with a get-off length of 1 and t at 0.5 gives X = 2.
  TFLOAT X = (L - GETOFF_LENGTH) * t;
  // Positive pushes up, negative pulls down, and a stick held sideways gives 0.
  const TFLOAT fStick = TVector4::DotProduct3(V, m_vLastSteerDirection);

  AAnimatableObject* pObject = GetAnimatableObject();
  const TPString8 oClimb("ladder_climb"), oGetOn("ladder_geton"), oGetOffStart("ladder_getoff_start"), oGetOffEnd("ladder_getoff_end");
  // With no animatable object the two tests are false and queueing does nothing. A true fnPlays
  // therefore also proves pObject is not null, which the code below relies on.
  auto fnPlays = [pObject](const TPString8& a_rName) { return pObject && pObject->IsAnimationPlaying(a_rName, 0.0f); };
  auto fnQueued = [pObject](const TPString8& a_rName) { return pObject && pObject->IsAnimationQueued(a_rName); };
  auto fnQueue = [pObject](const TPString8& a_rName) {
    if (pObject) pObject->QueueAnimation(a_rName);
  };

  switch (m_eClimbState)
  {
    case CLIMBSTATE_SEEK:
    {
      // The unit stays in this state until the stick pushes towards the ladder.
      if (fStick <= 0.0f) break;
      TVector4 p = m_vLadderBase;
      if (X > 0.1f) p = m_vLadderBase + U * X;
      m_pKinematics->SetFacing(V);
      m_pKinematics->SetPosition(p);
      if (X > 0.1f)
      {
        // Caught above the foot: no get-on.
        fnQueue(oClimb);
        m_eClimbState = CLIMBSTATE_MOVE;
      }
      else
        m_eClimbState = CLIMBSTATE_ATTACH;
      break;
    }
    case CLIMBSTATE_ATTACH:
    {
      m_pKinematics->SetFacing(V);
      m_pKinematics->SetPosition(m_vLadderBase);
      // The state moves on as soon as the get-on is queued; CLIMBSTATE_MOVE then holds the unit at
      // the foot until that animation has stopped.
      if (!fnPlays(oGetOn))
      {
        fnQueue(oGetOn);
        m_eClimbState = CLIMBSTATE_MOVE;
        SetPosition(m_vLadderBase);
      }
      LinkActionNode();
      MoveKinematics(a_fDeltaTime);
      // Leaves a speed for CLIMBSTATE_MOVE to fall back on when the stick is let go between rungs.
      // A centred stick gives +fMin, so that fallback leads upwards.
      TFLOAT s = m_pKinematics->GetSpeed() * fStick * 3.0f;
      if (TMath::Abs(s) < fMin)
        s = fMin * SignOf(s);
      else if (TMath::Abs(s) > fMax)
        s = fMax * SignOf(s);
      m_fLastClimbSpeed = s;
      m_bAtRung = TFALSE;
      break;
    }
    case CLIMBSTATE_MOVE:
    case CLIMBSTATE_OFFLOAD_UP:
    {
      m_pKinematics->SetFacing(V);
      if (pObject && !pObject->IsAnimationStopped(oGetOn))
      {
        SetPosition(m_vLadderBase);
        break;
      }
      // A body without its animations climbs all the same: nothing to wait
      // for.
      if (pObject && !fnPlays(oClimb) && m_eClimbState == CLIMBSTATE_MOVE)
      {
        fnQueue(oClimb);
        // A unit standing still gets the first frame at full weight at once, as no climbing step
        // will set a frame in this call.
        if (m_pKinematics->GetSpeed() == 0.0f)
        {
          m_pKinematics->SetAestheticSpeed(0.0f);
          m_bAtRung = TTRUE;
          if (pObject)
          {
            AVorlenAnimationInterface& rInterface = pObject->GetAnimationInterface();
            if (AVorlenAnimationRef* pEntry = rInterface.FindAnimationInList(rInterface.GetBaseAnimations(), oClimb))
            {
              pObject->SetAnimationTime(oClimb, 0.0f);
              rInterface.SetAnimationWeight(pEntry, 1.0f);
            }
          }
        }
        break;
      }

      // The climbing step.
      const TFLOAT fRung = std::fmod(X, RUNG_SPACING);
      m_bAtRung = fRung < 0.05f || fRung > RUNG_SPACING - 0.05f;
      m_pKinematics->SetFacing(V);
      MoveKinematics(a_fDeltaTime);
      TFLOAT s = m_pKinematics->GetSpeed() * fStick * 3.0f;
      TBOOL bKeep = TFALSE;
      if (m_bAtRung && m_pKinematics->GetSpeed() == 0.0f)
      {
        // Resting on the rung.
        s = 0.0f;
        m_pKinematics->SetAestheticSpeed(0.0f);
      }
      else
      {
        // A stick pushed too lightly is raised to the minimum in its own direction; only a speed
        // of exactly 0 takes the remembered one.
        if (TMath::Abs(s) > fMax) s = fMax * SignOf(s);
        if (TMath::Abs(s) < fMin)
        {
          // Released between two rungs: on to the next one.
          bKeep = TTRUE;
          s = s != 0.0f ? fMin * SignOf(s) : m_fLastClimbSpeed;
        }
      }
      if (m_eClimbState == CLIMBSTATE_OFFLOAD_UP)
      {
        // Once the get-off has begun the stick no longer counts, and the remembered speed carries
        // the unit on.
        bKeep = TTRUE;
        s = m_fLastClimbSpeed;
      }

      if (s != 0.0f)
      {
        const TFLOAT d = s * a_fDeltaTime;
        X += d;
        // Any downward speed is remembered, but an upward one only in the top fifth of the range.
        // With limits of 0.5 and 1.5 that means above 1.3. Speeds put in for a released stick are
        // not stored.
        if (!bKeep && (s < 0.0f || s > fMin + 0.8f * (fMax - fMin))) m_fLastClimbSpeed = s;
        m_bAtRung = TFALSE;
        // t was measured before this step, so the test asks where the unit stood when the call
        // began.
        if (t < 0.001f && d < 0.0f)
        {
          // At the foot going down: a step back off the ladder.
          m_eClimbState = CLIMBSTATE_FALL;
          const TVector4& rFacing = m_pKinematics->GetFacing();
          SetPosition(TVector4(m_vLadderBase.x - rFacing.x * 0.2f, m_vLadderBase.y - rFacing.y * 0.2f - 0.01f, m_vLadderBase.z - rFacing.z * 0.2f, 1.0f));
        }
        else
        {
          const TVector4 p = m_vLadderBase + U * X;
          SetPosition(p);
          TBOOL bStop = TFALSE;
          const TBOOL bAtTop = t > 0.999f && d > 0.0f;
          // The end animation takes over from here, or nothing does when there is no body; either
          // way the next call starts sliding from the top to the exit.
          if (bAtTop && (fnPlays(oGetOffEnd) || !pObject))
          {
            m_eClimbState = CLIMBSTATE_OFFLOAD_DOWN;
            SetPositionVector3(TVector3(m_vLadderTop.x, m_vLadderTop.y, m_vLadderTop.z));
            return TFALSE;
          }
          if (bAtTop && !fnPlays(oGetOffStart) && m_eClimbState == CLIMBSTATE_MOVE)
          {
            fnQueue(oGetOffStart);
            m_eClimbState = CLIMBSTATE_OFFLOAD_UP;
            // The get-off frame is counted from this height, so its animation starts at time 0
            // wherever the step happened to land.
            m_fGetOffStartDistance = X;
            bStop = TTRUE;
          }
          else
            bStop = (fnPlays(oGetOffStart) && fnQueued(oGetOffEnd)) || fnQueued(oGetOffStart);
          SetPosition(p);
          m_pKinematics->SetAestheticSpeed(s);
          // While a get-off animation is waiting in the queue no frame is set, as the one now
          // playing is about to be replaced.
          if (bStop) return TFALSE;
        }
      }
      else
        SetPosition(m_vLadderBase + U * X);

      // The frame that matches the height, taken in the middle of the step.
      if (pObject)
      {
        // X already includes the whole step, so half is taken back: X = 2.00 at speed 1.2 over
        // 0.05 seconds gives 1.97. Below the foot fmod returns a negative value, which the clamp
        // turns into the first frame.
        const TFLOAT h = X - s * a_fDeltaTime * 0.5f;
        if (fnPlays(oGetOffStart))
          pObject->SetAnimationTime(oGetOffStart, (h - m_fGetOffStartDistance) * GETOFF_FACTOR * pObject->GetAnimationDuration(oGetOffStart));
        else
          pObject->SetAnimationTime(oClimb, TMath::Max(0.0f, std::fmod(h, CLIMB_CYCLE) * CLIMB_CYCLE_FACTOR) * pObject->GetAnimationDuration(oClimb));
      }
      break;
    }
    case CLIMBSTATE_OFFLOAD_DOWN:
    {
      m_oActionNode.Unlink();
      m_pKinematics->SetFacing(V);
      // If the end animation is not playing, progress counts as complete and the unit is put
      // straight at the exit.
      const TFLOAT f = fnPlays(oGetOffEnd) ? pObject->GetAnimationProgress(oGetOffEnd) : 1.0f;
      // Not normalised, so that progress scales it directly: at 0.25 the unit is a quarter of the
      // way from top to exit.
      const TVector4 q = m_vLadderExit - m_vLadderTop;
      m_pKinematics->SetAestheticSpeed(1.0f);
      if (f < 0.999f)
        SetPosition(m_vLadderTop + q * f);
      else
      {
        SetPosition(m_vLadderExit);
        // The listener stays connected here. The check at the start of UpdateClimb drops it and
        // frees the tilt once the state is no longer climbing.
        SetMoveState(STATE_FALLING);
        ClearLadderYawLimits();
      }
      break;
    }
    case CLIMBSTATE_FALL:
      m_oActionNode.Unlink();
      m_oClimbListener.Disconnect();
      m_pKinematics->SetFacing(V);
      SetMoveState(STATE_FALLING);
      ClearLadderYawLimits();
      // The listener that would unfreeze the tilt is gone: unfrozen here.
      m_pKinematics->SetModelTiltFrozen(TFALSE);
      break;
    default:
      break;
  }
  return TFALSE;
}

// During the climb the playback speed is held at 0, because UpdateClimb sets the frame from the
// height and a running clock would pull it away. Once the get-off start is queued or playing, the
// speed follows the movement: 0.6 against an animated speed of 1.2 plays at half rate.
void APlayerSteer::UpdateClimbAnimationSpeed(AVorlenAnimationInterface& a_rInterface, TFLOAT a_fSpeed)
{
  AAnimatableObject* pObject = GetAnimatableObject();
  const TPString8 oClimb("ladder_climb"), oGetOffStart("ladder_getoff_start");
  AVorlenAnimationRef* pEntry = a_rInterface.FindAnimationInList(a_rInterface.GetBaseAnimations(), oClimb);
  if (!pEntry) pEntry = a_rInterface.FindAnimationInList(a_rInterface.GetOverlayAnimations(), oClimb);
  if (!pEntry) pEntry = a_rInterface.FindRunningAnimation(oGetOffStart);
  if ((pObject && pObject->IsAnimationQueued(oGetOffStart)) || a_rInterface.IsAnimationPlaying(oGetOffStart, TFALSE))
  {
    // A climb speed of 0 would give no playback speed: it stays.
    const TFLOAT fAnimated = m_pTraits ? m_pTraits->m_fAnimatedClimbSpeed : 0.0f;
    if (pEntry && fAnimated != 0.0f) a_rInterface.SetAnimationSpeed(pEntry, a_fSpeed / fAnimated);
  }
  else if (pEntry)
    a_rInterface.SetAnimationSpeed(pEntry, 0.0f);
}
