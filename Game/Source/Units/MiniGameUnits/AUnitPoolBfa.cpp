/*
 * Poses the model at its steer's position with the stored facing during the component update.
 */
#include "Units/MiniGameUnits/AUnitPoolBfa.h"

#include "Assets/AModelInstance.h"
#include "UnitMovement/Steering/ASteer.h"

using namespace Vorlen;

TDEFINE_CLASS(AUnitPoolBfa, AAnimatedUnit, 1, 0)

TBOOL AUnitPoolBfa::OnSpawn(const AUnitSpawnParams& a_rParams)
{
  if (!AAnimatedUnit::OnSpawn(a_rParams)) return TFALSE;
  AddFlags(STATE_UPDATE_COMPONENTS | STATE_MOVEMENT);
  return TTRUE;
}

void AUnitPoolBfa::UpdateComponents(TFLOAT a_fDeltaTime)
{
  ASteer* pSteer = GetSteer();
  AModelInstance* pModel = GetModelInstance();
  // Done before the base update; without a steer or a model the pose is left as it was.
  if (pSteer && pModel) pModel->SetPositionAndDirection(pSteer->GetPositionRef(), m_vFacing);
  AAnimatedUnit::UpdateComponents(a_fDeltaTime);
}
