/*
 * Turns a speed class and a factor into the steer's speed factor, a fraction of the unit's logical
 * run speed. A run request also starts a countdown, which UpdateRunTimer ends with a walk request.
 */
#include "Units/Components/ACharacterMovementComponent.h"

#include "UnitMovement/Steering/ASteer.h"
#include "UnitMovement/Steering/ASteerTraits.h"
#include "Units/Components/AGeneralUnitComponentManager.h"
#include "Units/Core/AUnit.h"

using namespace Vorlen;

TDEFINE_CLASS(ACharacterMovementComponent, AUnitComponent, 0, 2)

AUnitComponentManager* ACharacterMovementComponent::GetManager()
{
  return AGeneralUnitComponentManager::GetSingleton();
}

void ACharacterMovementComponent::SetSpeed(TINT32 a_iMode, TFLOAT a_fFactor, TINT32 a_iSpeedClass)
{
  AUnit* pUnit = GetUnit();
  if (!pUnit) return;
  const ASteerTraits* pTraits = pUnit->GetSteerTraits();
  // Any class but running cancels the countdown, even when there is no steer.
  if (a_iSpeedClass != ASteer::SPEED_RUN) m_fRunTime = -1.0f;
  ASteer* pSteer = pUnit->GetSteer();
  if (!pSteer || !pTraits) return;

  const TFLOAT fRunSpeed = pTraits->m_fLogicalRunSpeed;
  if (fRunSpeed > 0.0f)
  {
    // With a run speed of 6, a class speed of 3 and a factor of 1 give 0.5.
    const TFLOAT fFraction = pTraits->GetLogicalSpeed(a_iSpeedClass) * a_fFactor / fRunSpeed;
    if (fFraction >= 0.0f) pSteer->SetSpeedFactor(fFraction);
  }

  if (a_iMode == MODE_APPLY)
  {
    // A standing unit is not set moving by a new factor.
    if (pSteer->GetDesiredSpeed() > STANDING_SPEED) pSteer->SetToCurrentFullDesiredSpeed();
  }
  else if (a_iMode == MODE_IMMEDIATE)
  {
    const TFLOAT fSpeed = pSteer->GetSpeedForFactor(pSteer->GetSpeedFactor());
    pSteer->SetDesiredSpeed(fSpeed);
    pSteer->SetSpeed(fSpeed);
  }
}

void ACharacterMovementComponent::SetRunRequest(TFLOAT a_fSeconds)
{
  m_fRunTime = a_fSeconds;
  SetSpeed(MODE_APPLY, GetRunSpeedFactor(), ASteer::SPEED_RUN);
}

void ACharacterMovementComponent::UpdateRunTimer(TFLOAT a_fDeltaTime)
{
  // Zero or less means no countdown is running.
  if (!(m_fRunTime > 0.0f)) return;
  const TFLOAT fLeft = m_fRunTime - a_fDeltaTime;
  if (fLeft <= 0.0f) SetWalkRequest();
  m_fRunTime = fLeft;
}
