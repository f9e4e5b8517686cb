/*
 * Binds a camera helper to its camera and target and gives it guarded ways to turn the view. The
 * look functions share one pole guard, so a refused direction changes nothing, not even the
 * position. LookAt and LookAtPoint normalise their direction first, while LookAtDirection relies
 * on its caller for that. Two static functions add a range test and a frame step for single
 * values.
 */
#include "Cameras/ACameraHelper.h"

#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "Units/Core/AUnit.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(ACameraHelper, TObject, 0, 1)

void ACameraHelper::Init()
{
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  m_pCamera = pCameras ? pCameras->GetCurrentCamera() : TNULL;
}

void ACameraHelper::GetCameraVector(TVector4& a_rOut)
{
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  a_rOut = pCameras ? pCameras->GetCurrentCamera()->GetPosition() : TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  a_rOut.w = 1.0f;
}

void ACameraHelper::SetTargetUnit(AUnit* a_pUnit)
{
  TRef<AUnitProxy> oProxy;
  if (a_pUnit) a_pUnit->GetProxyRef(oProxy);
  SetTarget(oProxy);
}

TFLOAT ACameraHelper::GetFOV()
{
  return ACamera::sm_fCurrentFOV;
}

TBOOL ACameraHelper::PassesPoleGuard(const TVector4& a_rDirection) const
{
  // The product is the cosine of the angle to up only for a unit direction: 0.95 is refused, 0.5
  // passes. The camera is used untested, so callers check it first.
  const TFLOAT fDot = TVector4::DotProduct3(a_rDirection, m_pCamera->GetUp());
  return -0.9f < fDot && fDot < 0.9f;
}

void ACameraHelper::LookAt(const TVector4& a_rFrom, const TVector4& a_rTo)
{
  TVector4 vDirection = a_rTo - a_rFrom;
  vDirection.Normalise();
  if (!m_pCamera || !PassesPoleGuard(vDirection)) return;
  m_pCamera->LookAtDirection(vDirection);
  m_pCamera->SetPosition(a_rFrom);
}

void ACameraHelper::LookAtDirection(const TVector4& a_rDirection)
{
  if (m_pCamera && PassesPoleGuard(a_rDirection)) m_pCamera->LookAtDirection(a_rDirection);
}

void ACameraHelper::LookAtPoint(const TVector4& a_rPoint)
{
  if (!m_pCamera) return;
  const TVector4 vPosition = m_pCamera->GetPosition();
  TVector4 vDirection(a_rPoint.x - vPosition.x, a_rPoint.y - vPosition.y, a_rPoint.z - vPosition.z, a_rPoint.w);
  vDirection.Normalise();
  LookAtDirection(vDirection);
}

TBOOL ACameraHelper::IsInRange(const TVector4& a_rA, const TVector4& a_rB)
{
  const TFLOAT fX = a_rB.x - a_rA.x;
  const TFLOAT fZ = a_rB.z - a_rA.z;
  const TFLOAT fY = a_rB.y - a_rA.y;
  return fX * fX + fZ * fZ <= 2.56f && TMath::Abs(fY) <= 2.5f;
}

TBOOL ACameraHelper::ApproachValue(TFLOAT* a_pfOut, TFLOAT a_fTarget, TFLOAT a_fCurrent, TFLOAT a_fRateFall, TFLOAT a_fRateRise, TFLOAT a_fDeltaTime)
{
  const TFLOAT fDiff = a_fTarget - a_fCurrent;
  if (fDiff == 0.0f)
  {
    *a_pfOut = a_fTarget;
    return TTRUE;
  }
  // From 0 towards 10 at rate 2, a step of 0.1 s gives 2. A rate times time above 1 would
  // overshoot, which the test below turns into the target itself.
  const TFLOAT fValue = a_fCurrent + fDiff * (fDiff < 0.0f ? a_fRateFall : a_fRateRise) * a_fDeltaTime;
  *a_pfOut = fValue;
  if (fDiff < 0.0f ? fValue < a_fTarget : fValue > a_fTarget)
  {
    *a_pfOut = a_fTarget;
    return TTRUE;
  }
  return TFALSE;
}
