/*
 * Copies the steer's position and facing onto the unit's model each update, leaving alone objects
 * attached to a parent, models placed by their owner and units without a steer or model instance.
 */
#include "Animation/ABasicAnimController.h"

#include "Animation/AAnimatableObject.h"
#include "Animation/ACharacterAnimController.h"
#include "Assets/AModelInstance.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AUnit.h"

using namespace Vorlen;

TDEFINE_CLASS(ABasicAnimController, AAnimController, 0, 1)

TBOOL ABasicAnimController::OnCreate()
{
  ACharacterAnimController::InstallUserRender(this);
  return TTRUE;
}

void ABasicAnimController::OnUpdate(TFLOAT)
{
  if (!m_pUnit || m_pAnimatableObject->GetAttachedParent() || (m_uiFlags & FLAG_OWNER_PLACES_MODEL)) return;
  ASteer* pSteer = m_pUnit->GetSteer();
  AModelInstance* pInstance = m_pAnimatableObject->GetModelInstance().Get();
  if (!pSteer || !pInstance) return;
  TVector4 vDirection;
  pSteer->GetFacing(vDirection);
  TVector4 vPosition;
  pSteer->GetPosition(vPosition);
  if (!pInstance->HasDirectionChanged(vDirection))
  {
    pInstance->SetPosition(vPosition);
    return;
  }
  // For a unit direction, 0.999 is about 2.6 degrees from vertical, where a side axis derived from
  // the up axis becomes unstable.
  if (vDirection.y >= -0.999f && vDirection.y <= 0.999f)
    pInstance->SetPositionAndDirection(vPosition, vDirection);
  else
    pInstance->SetPositionAndDirectionKeepSide(vPosition, vDirection);
}
