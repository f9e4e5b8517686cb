/*
 * Drives one hen as a state machine: SetState does the work of entering a state, and Update polls
 * for the condition that leaves it. UpdateMovement calls Update first and then lets the base class
 * move the unit, unless the player is busy with a thief. The steer type goes with the state,
 * stationary in the coop or in a carrier's hands and interior while fleeing, and the freeze test
 * relies on that. The entry steps keep the shared game record in line, moving the hen between loot
 * lists and adjusting the counts, so a state change should go through SetState.
 */
#include "Units/MiniGameUnits/AChickenCoopDefenderHen.h"

#include "Animation/AAnimatableObject.h"
#include "Math/TMath.h"
#include "Services/AEffectService.h"
#include "UnitMovement/Steering/AInteriorSteer.h"
#include "UnitMovement/Steering/ASteerTraits.h"
#include "UnitMovement/Steering/AStationarySteer.h"
#include "Units/MiniGameUnits/AChasingChicksChickRules.h"
#include "Units/MiniGameUnits/AChickenCoopDefenderGameBlock.h"
#include "Units/MiniGameUnits/AYardUnitSteps.h"

using namespace Vorlen;
using Coop = AChickenCoopDefenderGameBlock;

TDEFINE_CLASS(AChickenCoopDefenderHen, AAnimatedUnit, 0, 1)

namespace {

// A hen in the coop is hidden and its steer is set down here, a million units off along z.
const TVector4 kHenParked(0.0f, 0.0f, 1000000.0f, 1.0f);

}  // namespace

TBOOL AChickenCoopDefenderHen::OnSpawn(const AUnitSpawnParams& a_rParams)
{
  if (!AAnimatedUnit::OnSpawn(a_rParams)) return TFALSE;
  // The effect is looked up by name once, and EnterDelivered then uses the stored index.
  m_iPocketEffect = AEffectService::Get().FindEffectType("chickpocket");
  return TTRUE;
}

// The entry work runs while m_eState still holds the old state, which iFrom keeps, because the
// list a hen leaves depends on where it came from. Landed and delivered are passing states: the
// value stored at the end is normally wander or in-coop.
TBOOL AChickenCoopDefenderHen::SetState(TINT32 a_iState)
{
  const TINT32 iFrom = m_eState;
  switch (a_iState)
  {
  case STATE_CARRIED:
    if (!GetSteer() || !GetSteer()->IsA(&TGetClass(AStationarySteer))) SetSteerType(&TGetClass(AStationarySteer));
    SetVisible(TTRUE);
    SetMapIconVisible(TFALSE);
    break;
  case STATE_WANDER:
    // Entering wander again from wander is normal: Update does it whenever the steer has arrived,
    // and the stop and new command send the hen off afresh.
    if (GetSteer())
    {
      GetSteer()->Stop();
      GetSteer()->Command_WanderPathfindingSpecific();
    }
    AYardUnitSteps::QueueLoop(this, "run_lp");
    AYardUnitSteps::PlayCue(this, CUE_RUN);
    break;
  case STATE_FLEE:
    // The steer type is settled before the network is handed over, since the cast below needs an
    // interior steer. One that already has a network keeps it.
    if (!GetSteer() || !GetSteer()->IsA(&TGetClass(AInteriorSteer))) SetSteerType(&TGetClass(AInteriorSteer));
    if (GetSteer() && GetSteer()->IsA(&TGetClass(AInteriorSteer)) && !GetSteer()->HasNetwork() && m_pNetwork)
      static_cast<AInteriorSteer*>(GetSteer())->SetNetwork(m_pNetwork);
    SetVisible(TTRUE);
    SetMovement(TTRUE);
    AYardUnitSteps::QueueLoop(this, "run_lp");
    AYardUnitSteps::PlayCue(this, CUE_RUN);
    SetMapIconVisible(TTRUE);
    break;
  case STATE_IN_COOP: EnterInCoop(iFrom); break;
  case STATE_THROWN:
    SetMapIconVisible(TTRUE);
    AYardUnitSteps::PlayCue(this, CUE_THROWN);
    break;
  case STATE_LANDED:
    // Wander is stored without running the wander case above, so no wander command is given here.
    // Update gives it once the steer reports that it has arrived, unless a thief is near first.
    EnterLanded(iFrom);
    a_iState = STATE_WANDER;
    break;
  case STATE_DELIVERED:
    // False means EnterDelivered has stored the state itself and the hen stays in the nest for
    // now. Going on would park it at once.
    if (!EnterDelivered()) return TTRUE;
    EnterInCoop(STATE_DELIVERED);
    a_iState = STATE_IN_COOP;
    break;
  default: break;
  }
  m_eState = a_iState;
  return TTRUE;
}

// The old state picks the list the hen is taken from, so a wrong a_iFrom would leave its reference
// behind. The outside count drops here just for a fleeing hen; for a delivered one EnterDelivered
// has already lowered it.
void AChickenCoopDefenderHen::EnterInCoop(TINT32 a_iFrom)
{
  SetSteerType(&TGetClass(AStationarySteer));
  SetVisible(TFALSE);
  if (m_pGameData)
  {
    if (a_iFrom == STATE_CARRIED)
    {
      // The thief that got away counts it once more (nothing reads it).
      m_pGameData->iHensLost++;
      m_pGameData->MoveUnit(this, Coop::LIST_CARRIED_HENS, Coop::LIST_HENS_IN_COOP);
    }
    else if (a_iFrom == STATE_FLEE)
    {
      m_pGameData->iHensOutside--;
      m_pGameData->MoveUnit(this, Coop::LIST_FREE_HENS, Coop::LIST_HENS_IN_COOP);
    }
    else if (a_iFrom == STATE_THROWN || a_iFrom == STATE_DELIVERED)
      m_pGameData->MoveUnit(this, Coop::LIST_CARRIED_HENS, Coop::LIST_HENS_IN_COOP);
    // The camera lets go before the hen is moved to the parking point, or it would be left
    // following a unit a million units away.
    if (IsCameraTarget()) m_pGameData->ResetFollowCamera();
  }
  if (GetSteer()) GetSteer()->SetPosition(kHenParked);
  SetMovement(TFALSE);
  SetMapIconVisible(TFALSE);
}

// Puts the hen back on the network at the area found for its landing point. The list changes just
// for a thrown hen, as that is the case in which it is still listed as carried.
void AChickenCoopDefenderHen::EnterLanded(TINT32 a_iFrom)
{
  if (m_pGameData && IsCameraTarget()) m_pGameData->ResetFollowCamera();
  TVector4 vPosition = AYardUnitSteps::PositionOf(this);
  const TINT32 iArea = AYardUnitSteps::LandingArea(m_pNetwork, vPosition, TFALSE);
  AYardUnitSteps::RejoinNetwork(this, m_pNetwork, iArea, vPosition);
  if (a_iFrom == STATE_THROWN && m_pGameData) m_pGameData->MoveUnit(this, Coop::LIST_CARRIED_HENS, Coop::LIST_FREE_HENS);
}

// Scores at once but leaves the list move to EnterInCoop. That runs directly after a true result,
// or when the timer runs out after a false one, so the hen changes lists once on either path.
TBOOL AChickenCoopDefenderHen::EnterDelivered()
{
  SetSteerType(&TGetClass(AStationarySteer));
  if (m_pGameData)
  {
    m_pGameData->iHensOutside--;
    m_pGameData->iScore += m_iValue;
  }
  AEffectService::Get().CreateEffect(m_iPocketEffect, AYardUnitSteps::PositionOf(this), TVector4(0.0f, -1.0f, 0.0f, 1.0f));
  AYardUnitSteps::PlayCue(this, CUE_DELIVERED);
  if (!m_pGameData || !IsCameraTarget()) return TTRUE;
  SetVisible(TFALSE);
  if (GetSteer()) GetSteer()->SetPosition(m_pGameData->avGoals[Coop::NEST_GOAL]);
  // The hidden hen sits at the nest goal as a target for the camera until this runs below 0;
  // Update then sends it into the coop.
  m_fTimer = 1.0f;
  m_eState = STATE_DELIVERED;
  return TFALSE;
}

// The icon is made on first use, even when the call is to hide it. While the index is below 0 a
// later call asks for one again. The shown flag is kept because Update passes it on with every
// move of the icon.
void AChickenCoopDefenderHen::SetMapIconVisible(TBOOL a_bVisible)
{
  if (!m_pGameData || !GetSteer()) return;
  TVector4 vPosition, vFacing;
  GetSteer()->GetPosition(vPosition);
  GetSteer()->GetFacing(vFacing);
  if (m_iMapIcon < 0) m_iMapIcon = m_pGameData->AddMapIcon(vPosition, vFacing, Coop::LOOT_ICON_TYPE, Coop::LOOT_ICON_COLOUR);
  m_pGameData->MoveMapIcon(m_iMapIcon, vPosition, vFacing, a_bVisible);
  m_bMapIconShown = a_bVisible;
}

TBOOL AChickenCoopDefenderHen::IsCameraTarget() const
{
  return m_pGameData && m_pGameData->IsCameraTarget(this);
}

// The steer test is what spares hens in flight or in the nest: without an interior steer a hen is
// not frozen in phase 1 or 2.
TBOOL AChickenCoopDefenderHen::IsFrozenByPhase() const
{
  return m_pGameData && (m_pGameData->iPhase == 1 || m_pGameData->iPhase == 2) && GetSteer() && GetSteer()->IsA(&TGetClass(AInteriorSteer));
}

// Update comes first so that a steer or velocity it sets counts in the same frame. A hen frozen by
// the phase still reaches the base call, with its steer already stopped.
TBOOL AChickenCoopDefenderHen::UpdateMovement(TFLOAT a_fDeltaTime)
{
  Update(a_fDeltaTime);
  // While the player handles a thief the hens stand still, steers too.
  if (m_pGameData && !IsFrozenByPhase() && (m_pGameData->iPlayerAction == 1 || m_pGameData->iPlayerAction == 2)) return TFALSE;
  return AAnimatedUnit::UpdateMovement(a_fDeltaTime);
}

void AChickenCoopDefenderHen::Update(TFLOAT a_fDeltaTime)
{
  // Walking hens stand while the camera follows a throw or the game is
  // over; a hen in flight flies on.
  if (IsFrozenByPhase())
  {
    GetSteer()->Stop();
    return;
  }
  // The timer runs before the check on the player's action, so it goes on counting while the hen
  // stands still for a grab or a throw.
  m_fTimer -= a_fDeltaTime;
  if (m_pGameData && (m_pGameData->iPlayerAction == 1 || m_pGameData->iPlayerAction == 2)) return;
  switch (m_eState)
  {
  case STATE_WANDER:
    FindNearestThief(THIEF_NEAR);
    if (m_pNearestThief)
      SetState(STATE_FLEE);
    else if (GetSteer() && GetSteer()->HasArrived())
      SetState(STATE_WANDER);
    break;
  case STATE_FLEE: UpdateFlee(a_fDeltaTime); break;
  case STATE_THROWN: UpdateThrown(a_fDeltaTime); break;
  case STATE_DELIVERED:
    if (m_fTimer < 0.0f) SetState(STATE_IN_COOP);
    break;
  default: break;
  }
  UpdateAnimation();
  if (m_iMapIcon >= 0 && m_pGameData && GetSteer())
    m_pGameData->MoveMapIcon(m_iMapIcon, GetSteer()->GetPositionRef(), GetSteer()->GetFacingRef(), m_bMapIconShown);
}

// Leaves the nearest active thief in m_pNearestThief, or null when none is in range. Empty slots
// in the array are skipped.
void AChickenCoopDefenderHen::FindNearestThief(TFLOAT a_fRadius)
{
  m_pNearestThief = TNULL;
  if (!m_pGameData) return;
  const TVector4 vHen = AYardUnitSteps::PositionOf(this);
  // Distances are compared squared, and the best starts at the radius: 20 gives 400, so a thief
  // exactly 20 away does not count.
  TFLOAT fBest = a_fRadius * a_fRadius;
  for (TINT32 i = 0; i < m_pGameData->iActiveThiefCount && i < Coop::MAX_THIEVES; i++)
  {
    AUnit* pThief = m_pGameData->apActiveThieves[i];
    if (!pThief) continue;
    const TFLOAT fSq = TVector4::DistanceSq(AYardUnitSteps::PositionOf(pThief), vHen);
    if (fSq >= fBest) continue;
    fBest = fSq;
    m_pNearestThief = pThief;
  }
}

void AChickenCoopDefenderHen::UpdateFlee(TFLOAT a_fDeltaTime)
{
  // This still reads last frame's thief, before the search below replaces it. The memory is
  // therefore refilled up to the first frame without a thief, and runs down from there.
  if (m_pNearestThief) m_fTimer = FLEE_MEMORY;
  FindNearestThief(THIEF_NEAR);
  if (!GetSteer() || !GetSteer()->IsA(&TGetClass(AInteriorSteer))) return;
  AInteriorSteer* pSteer = static_cast<AInteriorSteer*>(GetSteer());
  if (m_pNearestThief)
  {
    TVector4 vAway = AYardUnitSteps::PositionOf(this) - AYardUnitSteps::PositionOf(m_pNearestThief);
    vAway.y = 0.0f;
    const TFLOAT fLength = TMath::Sqrt(vAway.x * vAway.x + vAway.z * vAway.z);
    // The offset is scaled to the flee speed: (3, 0, 4) has length 5 and gives (1.8, 0, 2.4). With
    // the thief on the same spot there is no direction, and the last desired velocity stays.
    if (fLength > 0.0f) pSteer->SetDesiredVelocity(TVector4(vAway.x / fLength * FLEE_SPEED, 0.0f, vAway.z / fLength * FLEE_SPEED, 1.0f));
    return;
  }
  m_fTimer -= a_fDeltaTime;
  if (m_fTimer < 0.0f)
  {
    SetState(STATE_WANDER);
    return;
  }
  // With no thief in range but the memory not yet spent, the hen runs straight on the way it
  // faces.
  const TVector4& rFacing = pSteer->GetFacingRef();
  pSteer->SetDesiredVelocity(TVector4(rFacing.x * FLEE_SPEED, 0.0f, rFacing.z * FLEE_SPEED, 1.0f));
}

// Tests the goals in order, and each one not yet reached may bend the velocity, so a later goal
// works on what an earlier one left.
void AChickenCoopDefenderHen::UpdateThrown(TFLOAT a_fDeltaTime)
{
  ASteer* pSteer = GetSteer();
  if (!m_pGameData || !pSteer) return;
  const TVector4 vHen = AYardUnitSteps::PositionOf(this);
  TVector4 vVelocity;
  pSteer->GetVelocity(vVelocity);
  for (TINT32 i = 0; i < Coop::NUM_GOALS; i++)
  {
    const TVector4& rGoal = m_pGameData->avGoals[i];
    // Within 1 unit the hen is delivered. The return matters, as going on could deliver and score
    // it again at another goal.
    if (TVector4::DistanceSq(rGoal, vHen) < 1.0f)
    {
      SetState(STATE_DELIVERED);
      AYardUnitSteps::QueueLoop(m_pGameData->pOwnerUnit, "distress_pleased");
      return;
    }
    if (AChasingChicksChickRules::PullTowardPen(rGoal, vHen, AYardUnitSteps::IsLineClear(rGoal, vHen), a_fDeltaTime, vVelocity))
      pSteer->SetVelocity(vVelocity);
  }
  if (!IsCameraTarget()) return;
  const AChasingChicksChickRules::CameraFollow oFollow = AChasingChicksChickRules::ThrowCameraFollow(vVelocity);
  if (oFollow.bAngle) m_pGameData->SetFollowAngle(oFollow.fAngle);
  if (oFollow.bDistance) m_pGameData->SetFollowDistance(oFollow.fDistance);
}

// Carried and thrown hens have fixed loops and a hen in the coop has none. Otherwise the steer's
// speed class chooses, and a class outside 0 to 3 leaves the present loop alone.
void AChickenCoopDefenderHen::UpdateAnimation()
{
  switch (m_eState)
  {
  case STATE_CARRIED: AYardUnitSteps::QueueLoop(this, "held_lp"); return;
  case STATE_IN_COOP: return;
  case STATE_THROWN: AYardUnitSteps::QueueLoop(this, "fly_lp"); return;
  default: break;
  }
  const TINT32 iMove = GetSteer() ? GetSteer()->GetSpeedClass() : 0;
  const ASteerTraits* pTraits = GetSteerTraits();
  if (iMove == 0)
    AYardUnitSteps::QueueLoop(this, "idle_lp");
  else if (iMove == 1)
    LoopAtSpeed("walk_lp", pTraits ? pTraits->m_fAnimatedWalkSpeed : 0.0f);
  else if (iMove == 2 || iMove == 3)
    LoopAtSpeed("run_lp", pTraits ? pTraits->m_fAnimatedRunSpeed : 0.0f);
}

// The loop plays at the steer's speed over the speed it was made for.
void AChickenCoopDefenderHen::LoopAtSpeed(const char* a_szName, TFLOAT a_fReference)
{
  AYardUnitSteps::QueueLoop(this, a_szName);
  AAnimatableObject* pObject = GetAnimatableObject();
  // A reference of 0, as passed when there are no steer traits, would divide by zero, so the loop
  // keeps its rate. At speed 3 with a reference of 2 the rate is 1.5.
  if (!pObject || !GetSteer() || !(a_fReference > 0.0f)) return;
  pObject->SetAnimationSpeed(TPString8(a_szName), GetSteer()->GetSpeed() / a_fReference);
}
