/*
 * Moves an eye and a look point separately towards their targets and aims the camera from one to
 * the other each frame. m_bArrived follows the eye alone, so the look point may still be moving.
 */
#include "Cameras/ALerpCameraHelper.h"

#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "Cameras/AVictoryCameraHelper.h"

using namespace Vorlen;

TDEFINE_CLASS(ALerpCameraHelper, ACameraHelper, 0, 1)

TBOOL ALerpCameraHelper::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent)
{
  return AVictoryCameraHelper::TakeZoomCommand(a_eCommand, a_pEvent);
}

TBOOL ALerpCameraHelper::MoveTowards(TVector4& a_rCurrent, const TVector4& a_rTarget, TFLOAT a_fDeltaTime)
{
  const TVector4 vWay = a_rTarget - a_rCurrent;
  if (vWay.Magnitude() <= 0.1f)
  {
    a_rCurrent = a_rTarget;
    return TTRUE;
  }
  // A thirtieth of a second covers a fifteenth of what remains; such shrinking steps need the 0.1
  // snap above to finish.
  a_rCurrent += vWay * (2.0f * a_fDeltaTime);
  return TFALSE;
}

TBOOL ALerpCameraHelper::Update(TFLOAT a_fDeltaTime)
{
  if (MoveTowards(m_vEye, m_vTargetEye, a_fDeltaTime)) m_bArrived = TTRUE;
  MoveTowards(m_vLook, m_vTargetLook, a_fDeltaTime);
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  ACamera* pCamera = pCameras ? pCameras->GetCurrentCamera() : m_pCamera;
  if (pCamera) pCamera->LookAt(m_vEye, m_vLook);
  return TTRUE;
}
