#include "Cameras/ACamera.h"

#include "Services/ACameraService.h"

using namespace Vorlen;

TDEFINE_CLASS(ACamera, TObject, 0, 1)

TVector4 ACamera::GetFlatDirection() const
{
  const TVector4& rForward = m_oMatrix.AsBasisVector4(2);
  TVector4 vFlat(rForward.x, 0.0f, rForward.z, 1.0f);
  if (vFlat.MagnitudeSq() < 1e-8f) return TVector4(0.0f, 0.0f, 1.0f, 1.0f);
  vFlat.Normalise();
  return vFlat;
}

const TFLOAT ACamera::sm_fCurrentFOV = 1.0471976f;
const TVector4 ACamera::sm_vInitialLookDirection = ACameraService::INITIAL_LOOK_DIRECTION;
const TVector4 ACamera::sm_vWorldUp = ACameraService::WORLD_UP;

ACamera::ACamera() : m_oMatrix(TMatrix44::IDENTITY), m_fFOV(sm_fCurrentFOV), m_fProjectionCentreX(0.5f), m_fProjectionCentreY(0.5f) {}

void ACamera::GetRotation(TQuaternion& a_rOut) const
{
  TMatrix44::MatToQuat(a_rOut, m_oMatrix);
}
