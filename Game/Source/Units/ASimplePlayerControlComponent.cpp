/*
 * Works out the walking direction from the current camera's matrix, flattened to the ground plane.
 */
#include "Units/ASimplePlayerControlComponent.h"

#include <cmath>

#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "Math/TMatrix44.h"

using namespace Vorlen;

TDEFINE_CLASS(ASimplePlayerControlComponent, AControlComponent, 0, 1)

void ASimplePlayerControlComponent::GetForwardDirection(TVector4& a_rOut)
{
  // Set first, so it also stands when the camera looks straight up or down and has no horizontal
  // part.
  a_rOut = TVector4::VEC_POSZ;
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  ACamera* pCamera = pCameras ? pCameras->GetCurrentCamera() : TNULL;
  if (!pCamera) return;
  const TVector4& rForward = pCamera->GetMatrix().AsBasisVector4(2);
  const TFLOAT fLength = std::sqrt(rForward.x * rForward.x + rForward.z * rForward.z);
  // Dividing by the horizontal length keeps the result a unit vector whatever the pitch: x 3 and z
  // 4 give 0.6 and 0.8.
  if (fLength > 0.0f) a_rOut = TVector4(rForward.x / fLength, 0.0f, rForward.z / fLength, 1.0f);
}
