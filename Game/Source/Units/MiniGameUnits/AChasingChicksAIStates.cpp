// The computer player's decisions: entering a state (planning its path)
// and the handler of each state.
#include "ARandom.h"
#include "Input/AInputCommand.h"
#include "Math/TMath.h"
#include "UnitMovement/PathfindingNetworks/AInteriorArea.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/Steering/APlayerSteer.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/MiniGameUnits/AChasingChicksAI.h"
#include "Units/MiniGameUnits/AChasingChicksAIRules.h"
#include "Units/MiniGameUnits/AChasingChicksAISettings.h"
#include "Units/MiniGameUnits/AChasingChicksChick.h"
#include "Units/MiniGameUnits/AChasingChicksGame.h"
#include "Units/MiniGameUnits/AHotSpotMarker.h"
#include "Units/MiniGameUnits/AYardUnitSteps.h"
#include "Units/Projectiles/AAimedSquirtProjectileLauncher.h"

using namespace Vorlen;
using AIMoods = AChasingChicksAIRules;

namespace {

// With no random source this returns 0, so PlanIdle's tries then all test the same point, 5 units
// from the pen centre along +x.
TFLOAT AIStateRandom()
{
  ARandom* pRandom = ARandom::GetSingleton();
  return pRandom ? pRandom->m_oRandom.GetFloat() : 0.0f;
}

TFLOAT FlatLengthSq(const TVector4& a_rV)
{
  return a_rV.x * a_rV.x + a_rV.z * a_rV.z;
}

}  // namespace

// Entering states

TBOOL AChasingChicksAI::SetState(TINT32 a_iState)
{
  // States numbered above STATE_FETCH_MILK are entered without a plan, and the path is left as it
  // was.
  if (a_iState > STATE_FETCH_MILK)
  {
    m_eState = a_iState;
    return TTRUE;
  }
  // These states head straight for a position or stand still, so they need no path and entering
  // them cannot fail.
  if (a_iState == STATE_CLOSE_ON_CHICK || a_iState == STATE_CLOSE_ON_PLAYER || a_iState == STATE_AIM)
  {
    ClearPath();
    m_eState = a_iState;
    return TTRUE;
  }
  // A plan that fails leaves him at what he was doing, on the path he had.
  const AInteriorNetworkPath oKept = m_oNavigation.m_oPath;
  ClearPath();
  TBOOL bPlanned = TFALSE;
  switch (a_iState)
  {
  case STATE_IDLE: bPlanned = PlanIdle(); break;
  case STATE_CHASE_CHICK:
    // A target that is gone or has no steer gives no point to plan to and counts as a failed plan,
    // just like one the network cannot reach.
    bPlanned = m_pTargetChick && m_pTargetChick->GetSteer() && PlanPath(m_pTargetChick->GetSteer()->GetPositionRef());
    break;
  case STATE_CHASE_PLAYER:
    bPlanned = m_pTargetPlayer && m_pTargetPlayer->GetSteer() && PlanPath(m_pTargetPlayer->GetSteer()->GetPositionRef());
    break;
  case STATE_GO_TO_SPOT:
    // The spot is picked on every entry, so entering this state again while already in it may
    // change the spot.
    m_pThrowSpot = PickThrowSpot();
    bPlanned = m_pThrowSpot && PlanPath(m_pThrowSpot->GetPosition());
    break;
  case STATE_FETCH_MILK: bPlanned = m_pMilkPickup && PlanPath(m_pMilkPickup->m_vPosition); break;
  default: bPlanned = TTRUE; break;
  }
  if (!bPlanned)
  {
    // Neither m_eState nor m_vTarget has been touched yet, so with the path put back he walks on
    // as before.
    m_oNavigation.m_oPath = oKept;
    // A spot he cannot reach is none: the next try picks again (another
    // one once this one has failed him twice).
    if (a_iState == STATE_GO_TO_SPOT && m_pThrowSpot)
    {
      NoteShortSpot(m_pThrowSpot);
      // No path to any spot he has not given up: he aims from where he
      // stands (thrown when that is within the spot) rather than plan for
      // ever.
      if (!FindNearestSpotInPlay(TTRUE))
      {
        // UpdateAim gives no movement input, so the last walking input has to be zeroed here or he
        // would keep moving while he aims.
        SetMoveInput(0.0f, 0.0f);
        SwitchState(STATE_AIM);
        // TTRUE here means that a state was entered, not that it is the one asked for: m_eState is
        // now STATE_AIM. The spot stays set, because UpdateAim would otherwise send him off to
        // pick one.
        return TTRUE;
      }
      // With no spot set IsThrowSpotInPlay fails, so UpdateGoToSpot asks for a new one on its next
      // run.
      m_pThrowSpot = TNULL;
    }
    return TFALSE;
  }
  TakePathTarget();
  m_eState = a_iState;
  return TTRUE;
}

// The leader roams a ring round the pen; in other moods, or when no ring point will do, he
// wanders. Without a network the plan fails.
TBOOL AChasingChicksAI::PlanIdle()
{
  if (!m_pNetwork) return TFALSE;
  if (m_eMood == AIMoods::MOOD_LEADING && m_pGameData)
  {
    for (TINT32 i = 0; i < 4; i++)
    {
      // The radius runs from 5 to 20. Draws of 0.5 and 0.25, for example, give a radius of 12.5
      // and a quarter turn, a point 12.5 from the pen centre along +z.
      const TFLOAT fRadius = 5.0f + AIStateRandom() * 15.0f;
      const TFLOAT fAngle = AIStateRandom() * TMath::TWO_PI;
      const TVector4 vPoint(m_pGameData->vPenCentre.x + TMath::Cos(fAngle) * fRadius, m_pGameData->vPenCentre.y,
                            m_pGameData->vPenCentre.z + TMath::Sin(fAngle) * fRadius, 1.0f);
      const TINT32 iArea = m_pNetwork->GetNearestAreaByCentre(vPoint);
      AInteriorArea* pArea = m_pNetwork->GetNode(iArea);
      if (!pArea || m_pNetwork->GetAreaName(iArea) == TPString8("AREA_NA")) continue;
      // The first usable area settles it: if no path leads there the plan fails, and the remaining
      // tries are not used.
      return m_pNetwork->SeekArea(m_oNavigation, iArea);
    }
  }
  return m_pNetwork->Wander(m_oNavigation);
}

TBOOL AChasingChicksAI::PlanPath(const TVector4& a_rPoint)
{
  return m_pNetwork && m_pNetwork->SeekPoint(m_oNavigation, a_rPoint);
}

// Unlike SetState this plans nothing and cannot fail, so it suits only states that need no path.
// m_vTarget keeps its old value until a handler sets it.
void AChasingChicksAI::SwitchState(TINT32 a_iState)
{
  ClearPath();
  m_eState = a_iState;
}

void AChasingChicksAI::ClearPath()
{
  m_oNavigation.m_oPath.Reset();
}

// With his own position as the target the next step counts as arrived, so WalkPath asks the
// network again instead of walking to the origin.
void AChasingChicksAI::TakePathTarget()
{
  // A cleared path's waypoint is the origin, not a place to go.
  m_vTarget = m_oNavigation.m_oPath.IsEmpty() ? GetPosition() : m_oNavigation.m_oPath.m_vWaypoint;
}

// A tick is due once the timer is below 0, not at 0. Returning TTRUE also rewinds the timer, so
// the tick is spent even if the caller then does nothing with it.
TBOOL AChasingChicksAI::IsTick()
{
  if (m_fDecisionTimer >= 0.0f) return TFALSE;
  m_fDecisionTimer = DECISION_INTERVAL;
  return TTRUE;
}

// Being in the path's last area is enough, so he may still be some way from the last waypoint;
// IsAtPathEnd adds the distance. An empty path counts as finished.
TBOOL AChasingChicksAI::IsPathFinished() const
{
  const AInteriorNetworkPath& rPath = m_oNavigation.m_oPath;
  return rPath.IsEmpty() || rPath.GetArea(rPath.GetNumAreas() - 1) == m_oNavigation.m_iArea;
}

// Walks one frame. TTRUE means that a step at full speed has reached its waypoint and the path is
// finished, so the caller should plan again. A slow walk never returns TTRUE; its callers need
// their own test for the end.
TBOOL AChasingChicksAI::WalkPath(TBOOL a_bSlow)
{
  const AIMoods::PathStep oStep = AIMoods::StepToward(m_vTarget, GetPosition(), a_bSlow);
  if (oStep.bAdvance)
  {
    // The agent is updated before the target is taken, since TakePathTarget reads the waypoint
    // from the agent's path.
    if (m_pNetwork) m_pNetwork->UpdateAgent(m_oNavigation);
    TakePathTarget();
  }
  // The step was worked out before the target changed, so on arrival this input still points at
  // the old waypoint.
  SetMoveInput(oStep.fInputX, oStep.fInputZ);
  return !a_bSlow && oStep.bAdvance && IsPathFinished();
}

// The handlers

void AChasingChicksAI::RunState(TFLOAT a_fDeltaTime)
{
  switch (m_eState)
  {
  case STATE_IDLE: UpdateIdle(a_fDeltaTime); break;
  case STATE_CHASE_CHICK: UpdateChaseChick(a_fDeltaTime); break;
  case STATE_CLOSE_ON_CHICK: UpdateCloseOnChick(a_fDeltaTime); break;
  case STATE_CHASE_PLAYER: UpdateChasePlayer(); break;
  case STATE_CLOSE_ON_PLAYER: UpdateCloseOnPlayer(); break;
  case STATE_GO_TO_SPOT: UpdateGoToSpot(); break;
  case STATE_AIM: UpdateAim(); break;
  case STATE_FETCH_MILK: UpdateFetchMilk(); break;
  default: break;
  }
}

// TTRUE tells the caller to stop. In slot state 0 he raises the act flag and switches to closing
// on the chick but returns TFALSE, so the caller runs on with m_eState already changed.
TBOOL AChasingChicksAI::TakeOwnChick()
{
  if (!m_pPlayerSlot || !m_pPlayerSlot->pChick) return TFALSE;
  if (m_pPlayerSlot->iState == 0)
  {
    m_pPlayerSlot->iFlags |= AChasingChicksPlayerRecord::FLAG_ACT;
    if (m_pPlayerSlot->pChick->IsA(&TGetClass(AChasingChicksChick))) m_pTargetChick = static_cast<AChasingChicksChick*>(m_pPlayerSlot->pChick);
    SwitchState(STATE_CLOSE_ON_CHICK);
    return TFALSE;
  }
  if (m_pPlayerSlot->iState == 2)
  {
    // The result is dropped: TTRUE is returned even when the plan fails, and while the slot stays
    // in state 2 the next call tries again.
    SetState(STATE_GO_TO_SPOT);
    return TTRUE;
  }
  return TFALSE;
}

void AChasingChicksAI::UpdateIdle(TFLOAT a_fDeltaTime)
{
  m_fDecisionTimer -= a_fDeltaTime;
  if (TakeOwnChick()) return;
  // A finished path leads straight to the next idle plan; if that fails he goes on to the decision
  // below.
  if (WalkPath(TFALSE) && SetState(STATE_IDLE)) return;
  if (IsTick() && DecideIdle()) return;
  // WalkPath may have just taken a new waypoint, so the step is worked out again and the input
  // turns to it within the same frame.
  const AIMoods::PathStep oStep = AIMoods::StepToward(m_vTarget, GetPosition(), TFALSE);
  SetMoveInput(oStep.fInputX, oStep.fInputZ);
}

// Picks the next thing to do by mood. TFALSE means that nothing was entered and he stays idle
// until the next tick.
TBOOL AChasingChicksAI::DecideIdle()
{
  const AChasingChicksAISettings* pSettings = GetSettings();
  if (!pSettings) return TFALSE;
  switch (m_eMood)
  {
  case AIMoods::MOOD_TRAILING:
  {
    TFLOAT fChick = pSettings->fTrailChickRadius;
    m_pTargetChick = FindChick(fChick);
    // A player is looked for only when no chick is found. A chick that cannot be reached ends the
    // decision here.
    if (m_pTargetChick) return SetState(STATE_CHASE_CHICK);
    TFLOAT fPlayer = pSettings->fTrailPlayerRadius;
    m_pTargetPlayer = FindPlayer(fPlayer);
    return m_pTargetPlayer && SetState(STATE_CHASE_PLAYER);
  }
  case AIMoods::MOOD_LEADING:
  {
    TFLOAT fPlayer = pSettings->fLeadPlayerRadius;
    m_pTargetPlayer = FindPlayer(fPlayer);
    return m_pTargetPlayer && SetState(STATE_CHASE_PLAYER);
  }
  case AIMoods::MOOD_LOW_ON_MILK:
    m_pMilkPickup = m_pGameData->FindNearestFreeMilk(GetPosition(), MILK_SEARCH, TNULL);
    // With no free milk in range, or no way to it, he plays as in the neutral mood.
    if (m_pMilkPickup && SetState(STATE_FETCH_MILK)) return TTRUE;
    return DecideNeutral();
  default: return DecideNeutral();
  }
}

// Goes for the chick or the player, whichever is nearer, and fetches milk first when that is
// nearer still. It uses the settings unchecked and relies on DecideIdle having tested them.
TBOOL AChasingChicksAI::DecideNeutral()
{
  const AChasingChicksAISettings* pSettings = GetSettings();
  TFLOAT fChick = pSettings->fNeutralChickRadius;
  AChasingChicksChick* pChick = FindChick(fChick);
  // fChick is read here after the search, so a player is looked for no farther away than that
  // value.
  TFLOAT fPlayer = pSettings->fNeutralPlayerRadius < fChick ? pSettings->fNeutralPlayerRadius : fChick;
  AUnit* pPlayer = FindPlayer(fPlayer);
  TFLOAT fMilk = 0.0f;
  // With full ammunition the pickup is null, which switches off the milk branches below.
  m_pMilkPickup = GetAmmo() < GetCapacity() ? m_pGameData->FindNearestFreeMilk(GetPosition(), MILK_SEARCH, &fMilk) : TNULL;
  if (!pChick && !pPlayer) return m_pMilkPickup && SetState(STATE_FETCH_MILK);
  // A tie goes to the chick. With fChick and fPlayer both 8, milk at 6 is fetched first, while
  // milk at 9 is passed over and he chases the chick.
  if (pChick && (!pPlayer || fPlayer >= fChick))
  {
    if (m_pMilkPickup && fMilk < fChick && SetState(STATE_FETCH_MILK)) return TTRUE;
    m_pTargetChick = pChick;
    return SetState(STATE_CHASE_CHICK);
  }
  if (m_pMilkPickup && fPlayer > fMilk && SetState(STATE_FETCH_MILK)) return TTRUE;
  m_pTargetPlayer = pPlayer;
  if (SetState(STATE_CHASE_PLAYER)) return TTRUE;
  // No way to him (he stands off the network): the chick, if any.
  m_pTargetChick = pChick;
  return pChick && SetState(STATE_CHASE_CHICK);
}

// An airborne chick is not lost: FindTargetChickArea goes by the floor below it.
TBOOL AChasingChicksAI::IsTargetChickLost() const
{
  if (!m_pTargetChick) return TTRUE;
  const TINT32 iState = m_pTargetChick->GetState();
  return iState == AChasingChicksChick::STATE_CARRIED || iState == AChasingChicksChick::STATE_THROWN || iState == AChasingChicksChick::STATE_RESPAWN;
}

// Picks the chick anew and lets a nearer player draw him off. TTRUE means that the handler must
// stop.
TBOOL AChasingChicksAI::ReconsiderChick(TFLOAT a_fPlayerRadius)
{
  TFLOAT fChick = CHICK_SEARCH;
  // This may leave no chick at all; the callers' IsTargetChickLost test then sends him back to
  // idle.
  m_pTargetChick = FindChick(fChick);
  TFLOAT fPlayer = a_fPlayerRadius;
  AUnit* pPlayer = FindPlayer(fPlayer);
  if (pPlayer && fChick > fPlayer)
  {
    m_pTargetPlayer = pPlayer;
    // With no way to him he keeps to the chick.
    if (SetState(STATE_CHASE_PLAYER)) return TTRUE;
  }
  return TakeOwnChick();
}

void AChasingChicksAI::UpdateChaseChick(TFLOAT a_fDeltaTime)
{
  m_fDecisionTimer -= a_fDeltaTime;
  // The radius is 20 here but 10 in UpdateCloseOnChick, so a player draws him off less easily once
  // he is closing in.
  if (IsTick() && ReconsiderChick(20.0f)) return;
  if (IsTargetChickLost())
  {
    SetState(STATE_IDLE);
    return;
  }
  if (WalkPath(TFALSE))
  {
    // Re-planned to the chick; with no way there he plays on from idle.
    if (!SetState(STATE_CHASE_CHICK)) SetState(STATE_IDLE);
    return;
  }
  const TINT32 iChickArea = FindTargetChickArea();
  const AInteriorNetworkPath& rPath = m_oNavigation.m_oPath;
  // Unlike in IsPathFinished an empty path does not count, because it says nothing of how near the
  // chick is.
  const TBOOL bLastHere = !rPath.IsEmpty() && rPath.GetArea(rPath.GetNumAreas() - 1) == m_oNavigation.m_iArea;
  // The test for -1 keeps a chick with no known area from matching an agent whose own area is -1.
  if ((iChickArea != -1 && iChickArea == m_oNavigation.m_iArea) || bLastHere)
  {
    SwitchState(STATE_CLOSE_ON_CHICK);
    return;
  }
  // From the fourth failed check on he plans again from where he stands; if that fails SetState
  // leaves him on the old path.
  if (m_iStuckCount > AIMoods::STUCK_GIVE_UP) SetState(STATE_CHASE_CHICK);
}

// The target chick must not be null; UpdateChaseChick makes sure of that with IsTargetChickLost
// before it calls this.
TINT32 AChasingChicksAI::FindTargetChickArea() const
{
  // A chick in the air stands on no area: the one under it.
  if (m_pTargetChick->GetState() != AChasingChicksChick::STATE_AIRBORNE) return m_pTargetChick->GetSteerArea();
  return m_pNetwork && m_pTargetChick->GetSteer() ? m_pNetwork->FindNearestFloorArea(m_pTargetChick->GetSteer()->GetPositionRef()) : -1;
}

void AChasingChicksAI::UpdateCloseOnChick(TFLOAT a_fDeltaTime)
{
  m_fDecisionTimer -= a_fDeltaTime;
  if (IsTick() && ReconsiderChick(10.0f)) return;
  if (m_eState != STATE_CLOSE_ON_CHICK) return;
  if (IsTargetChickLost() || !m_pTargetChick->GetSteer())
  {
    SetState(STATE_IDLE);
    return;
  }
  // Taken anew on every run, because the chick moves and there is no path to follow it.
  m_vTarget = m_pTargetChick->GetSteer()->GetPositionRef();
  const TVector4 vPosition = GetPosition();
  const TFLOAT fDx = m_vTarget.x - vPosition.x, fDz = m_vTarget.z - vPosition.z;
  const TFLOAT fLength = TMath::Sqrt(fDx * fDx + fDz * fDz);
  if (fLength > 20.0f || m_iStuckCount > AIMoods::STUCK_GIVE_UP)
  {
    SetState(STATE_IDLE);
    return;
  }
  // Right on top of the chick there is no direction to divide out, and the last input stands.
  if (fLength > 0.0f) SetMoveInput(fDx / fLength, fDz / fLength);
}

// TTRUE means that the state has moved on and the calling handler must return.
TBOOL AChasingChicksAI::CheckPlayerTarget()
{
  const AChasingChicksPlayerRecord* pTarget = FindSlotOf(m_pTargetPlayer);
  if (!pTarget)
  {
    SetState(STATE_IDLE);
    return TTRUE;
  }
  if (m_eMood == AIMoods::MOOD_LEADING)
  {
    if (pTarget->iState == 5)
    {
      // The mood weighs the trail pressure minus the lead pressure, so this pulls him away from
      // leading: with trail 1 and lead 4 the difference goes from -3 to 0.
      m_fLeadPressure -= 3.0f;
      SetState(STATE_IDLE);
      return TTRUE;
    }
    return TFALSE;
  }
  if (m_eMood == AIMoods::MOOD_LOW_ON_MILK)
  {
    m_pMilkPickup = m_pGameData->FindNearestFreeMilk(GetPosition(), MILK_SEARCH, TNULL);
    if (m_pMilkPickup && SetState(STATE_FETCH_MILK)) return TTRUE;
  }
  // Outside the leading mood the chase lasts only while the target's slot is in state 2; a leader
  // goes on until it reaches state 5.
  if (pTarget->iState != 2)
  {
    SetState(STATE_IDLE);
    return TTRUE;
  }
  return TFALSE;
}

void AChasingChicksAI::ShootAimed(const TVector4& a_rTarget)
{
  AProjectileLauncher* pAimed = GetLauncher(1);
  if (!pAimed) return;
  SelectLauncher(1, TTRUE);
  // Fires only if the selection took hold and the launcher is of the type that has FireAt.
  if (GetActiveLauncher() == pAimed && pAimed->IsA(&TGetClass(AAimedSquirtProjectileLauncher)))
    static_cast<AAimedSquirtProjectileLauncher*>(pAimed)->FireAt(a_rTarget, TFALSE);
  // The cooldown starts even when the test above held the shot back.
  m_fShootCooldown = GetSettings() ? GetSettings()->fShotCooldown : 0.0f;
  SelectLauncher(0, TTRUE);
}

void AChasingChicksAI::UpdateChasePlayer()
{
  if (CheckPlayerTarget()) return;
  const AChasingChicksAISettings* pSettings = GetSettings();
  if (IsTick() && pSettings && m_pTargetPlayer->GetSteer())
  {
    const TVector4 vPosition = GetPosition();
    const TVector4& rTarget = m_pTargetPlayer->GetSteer()->GetPositionRef();
    TVector4 vDirection(rTarget.x - vPosition.x, rTarget.y - vPosition.y, rTarget.z - vPosition.z, 1.0f);
    const TFLOAT fDistance = vDirection.Magnitude();
    if (fDistance < pSettings->fCloseInRange && AYardUnitSteps::IsLineClear(vPosition, rTarget))
    {
      SwitchState(STATE_CLOSE_ON_PLAYER);
      return;
    }
    const TVector4 vFacing = GetFacing();
    // The direction is not unit length, so the product is divided by the distance. Above 0.707 the
    // target lies within about 45 degrees of his facing: facing +z, an offset of (3, 0, 4) gives
    // 0.8 and passes, (4, 0, 3) gives 0.6 and does not.
    const TFLOAT fDot = fDistance > 0.0f ? (vFacing.x * vDirection.x + vFacing.y * vDirection.y + vFacing.z * vDirection.z) / fDistance : 0.0f;
    if (fDistance < pSettings->fShootRange && fDot > 0.707f && m_fShootCooldown < 0.0f && AYardUnitSteps::IsLineClear(vPosition, rTarget)) ShootAimed(rTarget);
  }
  // Re-planned to the player; with no way to him (off the network) he gives
  // up the chase and plays on from idle.
  if (WalkPath(TFALSE) && !SetState(STATE_CHASE_PLAYER)) SetState(STATE_IDLE);
}

void AChasingChicksAI::UpdateCloseOnPlayer()
{
  if (CheckPlayerTarget()) return;
  if (!m_pTargetPlayer->GetSteer()) return;
  const TVector4 vPosition = GetPosition();
  const TVector4& rTarget = m_pTargetPlayer->GetSteer()->GetPositionRef();
  const TVector4 vToTarget(rTarget.x - vPosition.x, rTarget.y - vPosition.y, rTarget.z - vPosition.z, 1.0f);
  const TFLOAT fDistance = vToTarget.Magnitude();
  // Input has only x and z, so it is scaled by the flat length. An offset of (3, 12, 4) has a flat
  // length of 5 and gives (0.6, 0.8), full input despite the height.
  const TFLOAT fFlat = TMath::Sqrt(FlatLengthSq(vToTarget));
  const AChasingChicksAISettings* pSettings = GetSettings();
  if (IsTick() && pSettings)
  {
    if (fDistance < pSettings->fCloseInRange)
    {
      if (m_fShootCooldown < 0.0f)
      {
        PressCommand(AInputCommand_Shoot);
        m_fShootCooldown = pSettings->fShotCooldown;
      }
      // Directly above or below the player there is no flat direction, so he steps along +z
      // instead of dividing by 0.
      if (fFlat > 0.0f)
        SetMoveInput(vToTarget.x / fFlat * 0.3f, vToTarget.z / fFlat * 0.3f);
      else
        SetMoveInput(0.0f, 0.3f);
      return;
    }
    if (fDistance > 20.0f || m_iStuckCount > AIMoods::STUCK_GIVE_UP)
    {
      SetState(STATE_IDLE);
      return;
    }
  }
  if (fFlat > 0.0f) SetMoveInput(vToTarget.x / fFlat, vToTarget.z / fFlat);
}

void AChasingChicksAI::UpdateGoToSpot()
{
  if (!m_pPlayerSlot || m_pPlayerSlot->iState == 0 || m_pPlayerSlot->iState == 5 || !m_pPlayerSlot->pChick)
  {
    SetState(STATE_IDLE);
    return;
  }
  if (!IsThrowSpotInPlay())
  {
    SetState(STATE_GO_TO_SPOT);
    return;
  }
  const TVector4 vPosition = GetPosition();
  const TFLOAT fSq = TVector4::DistanceSqXZ(m_pThrowSpot->GetPosition(), vPosition);
  // Squared distances are compared, so 0.25 stands for half a unit.
  const TBOOL bAway = fSq >= 0.25f;
  if (bAway && !m_oNavigation.m_oPath.IsEmpty())
  {
    WalkPath(TTRUE);
    // The slow walk never reports its end, so the end of the path and the stuck count are tested
    // here.
    if (!IsAtPathEnd() && m_iStuckCount <= AIMoods::STUCK_GIVE_UP) return;
  }
  // His path ends short of the spot, he gets no nearer (a wall holds him
  // off it) or he has no path: within the spot's catch he throws from
  // where he stands; else he plans again, and gives the spot up for
  // another when it fails him twice before he aims. With every spot in
  // play given up he aims where his path ended, as near as he gets.
  const TFLOAT fCatch = SHORT_CATCH * m_pThrowSpot->GetSize();
  if (bAway && fSq >= fCatch * fCatch)
  {
    NoteShortSpot(m_pThrowSpot);
    // Otherwise the old count would end the walk to the next spot at once.
    m_iStuckCount = 0;
    if (FindNearestSpotInPlay(TTRUE))
    {
      SetState(STATE_GO_TO_SPOT);
      return;
    }
  }
  // Aiming wipes the first failure, so a spot is given up only for two failures with no aim
  // between them.
  m_pShortSpot = TNULL;
  ClearPath();
  SetMoveInput(0.0f, 0.0f);
  SwitchState(STATE_AIM);
}

TBOOL AChasingChicksAI::IsAtPathEnd() const
{
  return IsPathFinished() && TVector4::DistanceSqXZ(m_vTarget, GetPosition()) < 0.25f;
}

// Only the latest failing spot is remembered, so the two failures must follow each other: A, A
// gives A up, while A, B, A gives up neither.
void AChasingChicksAI::NoteShortSpot(AHotSpotMarker* a_pSpot)
{
  if (a_pSpot != m_pShortSpot)
  {
    m_pShortSpot = a_pSpot;
    return;
  }
  m_pShortSpot = TNULL;
  if (IsSpotGivenUp(a_pSpot)) return;
  // The list is a ring: once it is full the oldest entry is overwritten, and that spot may be
  // tried again.
  m_apGivenUp[m_iNextGivenUp] = a_pSpot;
  m_iNextGivenUp = (m_iNextGivenUp + 1) % MAX_GIVEN_UP;
}

TBOOL AChasingChicksAI::IsSpotGivenUp(const AHotSpotMarker* a_pSpot) const
{
  for (const AHotSpotMarker* pSpot : m_apGivenUp)
    if (pSpot && pSpot == a_pSpot) return TTRUE;
  return TFALSE;
}

void AChasingChicksAI::UpdateAim()
{
  if (!m_pPlayerSlot || m_pPlayerSlot->iState == 0 || m_pPlayerSlot->iState == 5 || !m_pPlayerSlot->pChick)
  {
    SetState(STATE_IDLE);
    return;
  }
  if (m_pPlayerSlot->iState == 4 || !m_pGameData) return;
  // Another player threw from his spot first and it left play, or he
  // waits short of one he gave up while a spot he has not is in play: he
  // takes another one.
  if (m_pPlayerSlot->iState == 2 && (!IsThrowSpotInPlay() || (IsSpotGivenUp(m_pThrowSpot) && FindNearestSpotInPlay(TTRUE))))
  {
    SetState(STATE_GO_TO_SPOT);
    return;
  }
  const TVector4 vPosition = GetPosition();
  TVector4 vToPen(m_pGameData->vPenCentre.x - vPosition.x, 0.0f, m_pGameData->vPenCentre.z - vPosition.z, 1.0f);
  const TFLOAT fLength = TMath::Sqrt(FlatLengthSq(vToPen));
  // Standing exactly on the pen centre he has no direction to face, and dividing would fail.
  if (fLength <= 0.0f) return;
  vToPen.x /= fLength;
  vToPen.z /= fLength;
  if (GetSteer()) GetSteer()->FaceDirection(vToPen);
  const TVector4 vFacing = GetFacing();
  // He acts only when his flat facing is within about 11 degrees of the pen, the angle whose
  // cosine is 0.98. Until then this is tested again on every run.
  if (vFacing.x * vToPen.x + vFacing.z * vToPen.z > 0.98f) m_pPlayerSlot->iFlags |= AChasingChicksPlayerRecord::FLAG_ACT;
}

TBOOL AChasingChicksAI::IsThrowSpotInPlay() const
{
  return m_pThrowSpot && !m_pThrowSpot->IsOccupied() && !m_pThrowSpot->IsInPool();
}

void AChasingChicksAI::UpdateFetchMilk()
{
  if (!m_pMilkPickup || m_pMilkPickup->m_bCollected)
  {
    m_pMilkPickup = TNULL;
    SetState(STATE_IDLE);
    return;
  }
  // The walk's result is not needed: the state ends when the pickup is marked as collected, by
  // whomever, and the test above sees it.
  WalkPath(TTRUE);
}
