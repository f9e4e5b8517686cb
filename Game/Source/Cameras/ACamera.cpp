/*
 * Keeps the camera's placement in one matrix, whose translation is the eye and whose rows give the
 * view direction. The look methods turn a target into a unit direction and pass it to SetLookRows,
 * while the getters derive directions back from the matrix.
 */
#include "Cameras/ACamera.h"

#include "Math/TMath.h"
#include "Math/TVector3.h"
#include "Services/ACameraService.h"
#include "Vorlen/TDebug.h"

using namespace Vorlen;

TDEFINE_CLASS(ACamera, TObject, 0, 1)

const TFLOAT ACamera::sm_fCurrentFOV = 1.0471976f;
const TVector4 ACamera::sm_vInitialLookDirection = ACameraService::INITIAL_LOOK_DIRECTION;
const TVector4 ACamera::sm_vWorldUp = ACameraService::WORLD_UP;

ACamera::ACamera() : m_oMatrix(TMatrix44::IDENTITY), m_fFOV(sm_fCurrentFOV), m_fProjectionCentreX(0.5f), m_fProjectionCentreY(0.5f) {}

void ACamera::GetRotation(TQuaternion& a_rOut) const
{
  TMatrix44::MatToQuat(a_rOut, m_oMatrix);
}

void ACamera::GetDirection(TVector4& a_rOut) const
{
  TQuaternion oRotation;
  GetRotation(oRotation);
  TVector3 vForward;
  TQuaternion::RotateVector(vForward, oRotation, TVector3(0.0f, 0.0f, 1.0f));
  a_rOut.Set(vForward.x, vForward.y, vForward.z, 0.0f);
}

void ACamera::GetFlatDirection(TVector4& a_rOut) const
{
  TVector4 vSide;
  // The two cross products strip the vertical part from the view direction. A view straight up or
  // down leaves a zero vector to normalise.
  vSide.CrossProduct(sm_vWorldUp, GetOrientation());
  a_rOut.CrossProduct(vSide, sm_vWorldUp);
  a_rOut.Normalise();
}

void ACamera::LookAtDirection(const TVector4& a_rDirection)
{
  TASSERT(a_rDirection.isNormalised());
  SetLookRows(a_rDirection);
}

void ACamera::LookAtPoint(const TVector4& a_rPoint)
{
  // Aims from the present position, so move the camera first; LookAt takes the new position
  // itself.
  const TVector4& rPosition = m_oMatrix.GetTranslation();
  TVector4 vDirection(a_rPoint.x - rPosition.x, a_rPoint.y - rPosition.y, a_rPoint.z - rPosition.z, a_rPoint.w);
  vDirection.Normalise();
  LookAtDirection(vDirection);
}

void ACamera::LookAt(const TVector4& a_rPosition, const TVector4& a_rTarget)
{
  TVector4 vDirection = a_rTarget - a_rPosition;
  vDirection.Normalise();
  SetLookRows(vDirection);
  m_oMatrix.SetTranslation(a_rPosition);
}

void ACamera::CreateCameraDirection_RotateY(TVector4& a_rOut, TFLOAT a_fAngle)
{
  TVector3 vDirection(sm_vInitialLookDirection.x, sm_vInitialLookDirection.y, sm_vInitialLookDirection.z);
  vDirection.RotateY(-a_fAngle);
  a_rOut.Set(vDirection.x, vDirection.y, vDirection.z, 1.0f);
}

TBOOL ACamera::IsPointInView(const TVector4& a_rPoint, TFLOAT a_fMaxDistance) const
{
  // The view is tested as a cone, not as the screen's rectangle: the default 60 degrees accepts
  // points up to 30 degrees off the axis.
  return TMath::IsPointInCone(m_oMatrix.GetTranslation(), GetOrientation(), m_fFOV * 0.5f, a_fMaxDistance, a_rPoint);
}
