/*
 * Places and animates a player who may carry a chick, using idle, walk and run. Placement, speed
 * factor, run cap and user render come from the static functions of ACharacterAnimController,
 * while the override flag is its own. When a chick is held, the animation chosen for the player is
 * also played on the chick's interface, so that the two move together.
 */
#include "Animation/AChasingChicksAnimController.h"

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectType.h"
#include "Animation/ACharacterAnimController.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AUnit.h"

using namespace Vorlen;

TDEFINE_CLASS(AChasingChicksAnimController, AAnimController, 0, 1)

TBOOL AChasingChicksAnimController::OnCreate()
{
  const AAnimatableObjectType* pType = m_pAnimatableObject ? m_pAnimatableObject->GetType() : TNULL;
  if (pType && pType->GetNumAnimationSets() > 0) m_pAnimationSet = pType->GetAnimationSet(TPString8("default"));
  ACharacterAnimController::InstallUserRender(this);
  return TTRUE;
}

TBOOL AChasingChicksAnimController::OnAnimationRequested(ANamedAnimation*)
{
  m_bOverridden = 1;
  return TTRUE;
}

AAnimatableObject* AChasingChicksAnimController::GetHeldChick() const
{
  return m_pAnimatableObject->FindAttachedObjectByTypeName(TPString8("cc_chick_held"));
}

void AChasingChicksAnimController::OnUpdate(TFLOAT)
{
  if (m_bOverridden)
  {
    const AVorlenAnimationInterface& rInterface = GetAnimationInterface();
    // Sprint plays "run_lp" too, so these three names cover all that UpdateLocomotion starts.
    for (const char* szName : {"idle_lp", "walk_lp", "run_lp"})
      if (rInterface.IsAnimationPlaying(TPString8(szName), TFALSE)) m_bOverridden = 0;
  }
  ACharacterAnimController::PlaceAtSteer(this);
  if (!m_bOverridden) UpdateLocomotion();
}

void AChasingChicksAnimController::UpdateLocomotion()
{
  ASteer* pSteer = m_pUnit ? m_pUnit->GetSteer() : TNULL;
  if (!pSteer) return;
  const TINT32 iGait = pSteer->UpdateSpeedClass();
  TFLOAT fSpeed = 0.0f;
  TFLOAT fFactor = 0.0f;
  ACharacterAnimController::GetSpeedAndFactor(m_pUnit, pSteer, iGait, fSpeed, fFactor);
  // Looked up on each update that gets this far, so a chick picked up or let go is taken into
  // account without any notice to this controller.
  AAnimatableObject* pChick = GetHeldChick();
  const TFLOAT fCap = ACharacterAnimController::GetMaxRunAnimSpeed(m_pUnit);
  const TPString8 strRun("run_lp");

  TPString8 strAnimation;
  TBOOL bSetSpeed = TTRUE;
  switch (iGait)
  {
  case ASteer::SPEED_IDLE:
    strAnimation = "idle_lp";
    bSetSpeed = TFALSE;
    break;
  case ASteer::SPEED_WALK: strAnimation = "walk_lp"; break;
  case ASteer::SPEED_RUN:
  case ASteer::SPEED_SPRINT:
    // Carrying a chick the player runs at the run's pace, also when sprinting.
    strAnimation = strRun;
    // A run factor of 4 is halved to 2, and a cap of 1.5 then brings it to 1.5. A sprint without a
    // chick skips the halving but is still capped.
    if (iGait == ASteer::SPEED_RUN || pChick) fFactor *= 0.5f;
    if (fCap > 0.0f && fFactor > fCap) fFactor = fCap;
    break;
  default: return;
  }

  AVorlenAnimationInterface& rInterface = GetAnimationInterface();
  AVorlenAnimationRef* pEntry = PlayIfInSet(strAnimation);
  if (!pEntry) return;
  if (bSetSpeed) rInterface.SetAnimationSpeed(pEntry, fFactor);
  if (!pChick) return;
  AVorlenAnimationInterface& rChick = pChick->GetAnimationInterface();
  AVorlenAnimationRef* pChickEntry = PlayIfInSet(rChick, strAnimation);
  if (!pChickEntry) return;
  if (bSetSpeed)
  {
    rChick.SetAnimationSpeed(pChickEntry, fFactor);
    return;
  }
  // Idle: the chick's idle keeps in step with the player's.
  rChick.SetAnimationTime(pChickEntry, rInterface.GetAnimationTime(pEntry));
  // A player's idle at weight 0.4 gives the chick's idle 0.4 as well, so both blend in alike.
  rChick.SetAnimationWeight(pChickEntry, rInterface.GetAnimationWeight(pEntry));
}
