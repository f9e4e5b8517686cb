#include "Cameras/ACamera.h"

using namespace Vorlen;

TDEFINE_CLASS(ACamera, TObject, 0, 1)

const TFLOAT ACamera::sm_fCurrentFOV = 1.0471976f;
const TVector4 ACamera::sm_vInitialLookDirection(0.0f, 0.0f, 1.0f, 1.0f);
const TVector4 ACamera::sm_vWorldUp(0.0f, -1.0f, 0.0f, 1.0f);

ACamera::ACamera() : m_oMatrix(TMatrix44::IDENTITY), m_fFOV(sm_fCurrentFOV), m_fProjectionCentreX(0.5f), m_fProjectionCentreY(0.5f) {}

void ACamera::GetRotation(TQuaternion& a_rOut) const
{
  TMatrix44::MatToQuat(a_rOut, m_oMatrix);
}
