/*
 * Circles the target by turning its facing by an angle that grows with time, then passes the eye
 * and look points worked out from it to the golf camera's FollowStep.
 */
#include "Cameras/AVictoryCameraHelper.h"

#include "Cameras/AGolfCameraHelper.h"
#include "Math/TVector3.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AVictoryCameraHelper, ACameraHelper, 0, 1)

TBOOL AVictoryCameraHelper::TakeZoomCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent)
{
  if (a_eCommand != AInputCommand_ZoomIn && a_eCommand != AInputCommand_ZoomOut) return TFALSE;
  if (a_pEvent) a_pEvent->StartRepeat(0.1f, 0.1f);
  return TTRUE;
}

TBOOL AVictoryCameraHelper::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent)
{
  return TakeZoomCommand(a_eCommand, a_pEvent);
}

TBOOL AVictoryCameraHelper::Update(TFLOAT a_fDeltaTime)
{
  TVector4 vPosition, vFacing;
  if (!AGolfCameraHelper::GetTargetPlacement(*this, vPosition, vFacing)) return TFALSE;
  // Set on each update, so the 5.0 the member starts with never reaches FollowStep.
  m_fFollowRate = 3.0f;
  m_fOrbitAngle += a_fDeltaTime * 100.1f;
  if (m_fOrbitAngle > 360.0f) m_fOrbitAngle = 0.0f;
  // The angle is kept in degrees; 0.017453292 is pi / 180.
  vFacing.AsVector3().RotateY(m_fOrbitAngle * 0.017453292f);
  m_vDesiredEye = vPosition + vFacing * -7.5f;
  m_vDesiredEye.y -= 5.0f;
  TVector4 vLook = vPosition;
  vLook.y -= 2.0f;
  AGolfCameraHelper::FollowStep(*this, m_fFollowRate, m_vDesiredEye, vLook, a_fDeltaTime);
  return TTRUE;
}
