/*
 * Turns a camera towards its target's steering position each update, either straight at it or
 * through a point that trails it, which SetTarget seeds while smoothing is off.
 */
#include "Cameras/ATrackingCameraHelper.h"

#include "Cameras/ACamera.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AUnit.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(ATrackingCameraHelper, ACameraHelper, 0, 1)

TBOOL ATrackingCameraHelper::Update(TFLOAT a_fDeltaTime)
{
  AUnit* pUnit = GetTargetUnit();
  ASteer* pSteer = pUnit ? pUnit->GetSteer() : TNULL;
  if (!pSteer || !m_pCamera) return TTRUE;
  TVector4 vPosition;
  pSteer->GetPosition(vPosition);
  if (!m_bSmooth)
  {
    m_pCamera->LookAtPoint(vPosition);
    return TTRUE;
  }
  vPosition.y -= m_fHeightOffset;
  // At the default rate of 1.0 a 0.02 s frame closes 2% of the gap.
  m_vSmoothedPoint.Lerp3(vPosition, a_fDeltaTime * m_fRate);
  m_pCamera->LookAtPoint(m_vSmoothedPoint);
  return TTRUE;
}

void ATrackingCameraHelper::SetTarget(TRef<AUnitProxy> a_oTarget)
{
  ACameraHelper::SetTarget(a_oTarget);
  AUnit* pUnit = GetTargetUnit();
  if (m_bSmooth || !pUnit || !pUnit->GetSteer()) return;
  pUnit->GetSteer()->GetPosition(m_vSmoothedPoint);
  m_vSmoothedPoint.y -= m_fHeightOffset;
}
