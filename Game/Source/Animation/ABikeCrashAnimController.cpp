/*
 * Drives a bike that has no rider, animating it first and then placing its model. An update needs
 * a unit with a steer; the animation step also needs a bike steer and a set that holds
 * "bk_base_idle". Wheels, steering and flapping go through the static helpers of
 * ABikeAnimController, while the smoothed steering angle is kept here between frames.
 */
#include "Animation/ABikeCrashAnimController.h"

#include "Animation/AAnimatableObject.h"
#include "Animation/ABikeAnimController.h"
#include "Assets/AModelInstance.h"
#include "Physics/APhysicsVehicle.h"
#include "UnitMovement/Steering/ABikeSteer.h"
#include "Units/Core/AUnit.h"

using namespace Vorlen;

TDEFINE_CLASS(ABikeCrashAnimController, AAnimController, 0, 1)

void ABikeCrashAnimController::OnUpdate(TFLOAT)
{
  if (!m_pUnit || !m_pUnit->GetSteer()) return;
  UpdateBikeAnimations();
  PlaceBike();
}

void ABikeCrashAnimController::UpdateBikeAnimations()
{
  ABikeSteer* pSteer = ABikeAnimController::GetBikeSteer(m_pUnit);
  AVorlenAnimationInterface& rInterface = GetAnimationInterface();
  const ANamedAnimationSet* pSet = rInterface.GetCurrentAnimationSet();
  const TPString8 strIdle("bk_base_idle");
  if (!pSteer || !pSet || !pSet->GetNamedAnimation(strIdle)) return;
  // Started just when it is absent from the base list, so a running idle is not restarted. This
  // comes before the crash test, so a fallen bike gets its base animation too.
  if (!rInterface.FindAnimationInList(rInterface.GetBaseAnimations(), strIdle)) PlayIfInSet(strIdle);

  APhysicsVehicle* pVehicle = pSteer->GetPhysicsVehicle();
  if (pVehicle->IsCrashed())
  {
    for (const char* szName : {"bk_front_wheel_turn_right", "bk_front_wheel_turn_left", "bk_flapping", "bk_flapping_left", "bk_flapping_right"})
      rInterface.StopAnimation(TPString8(szName));
    return;
  }
  ABikeAnimController::UpdateWheels(m_pAnimatableObject, pVehicle);
  ABikeAnimController::UpdateSteering(m_pAnimatableObject, pVehicle, m_fSteerAngle);
  ABikeAnimController::UpdateBikeFlapping(m_pAnimatableObject, pSteer, pVehicle);
}

void ABikeCrashAnimController::PlaceBike()
{
  AModelInstance* pInstance = m_pAnimatableObject->GetModelInstance().Get();
  ASteer* pSteer = m_pUnit->GetSteer();
  if (!pInstance || !pSteer) return;
  if (ABikeSteer* pBikeSteer = ABikeAnimController::GetBikeSteer(m_pUnit))
  {
    TMatrix44 oMatrix;
    ABikeAnimController::BuildBikeMatrix(pBikeSteer, 0.0f, oMatrix);
    pInstance->SetTransform(oMatrix);
    return;
  }
  TVector4 vPosition;
  pSteer->GetPosition(vPosition);
  TVector4 vDirection;
  pSteer->GetFacing(vDirection);
  // A unit facing within about 2.6 degrees of vertical leaves too little horizontal part to derive
  // a side from, so (0, 1, 0) takes the variant that keeps the side.
  if (vDirection.y >= -0.999f && vDirection.y <= 0.999f)
    pInstance->SetPositionAndDirection(vPosition, vDirection);
  else
    pInstance->SetPositionAndDirectionKeepSide(vPosition, vDirection);
}
