#include "UnitMovement/Steering/AKinematicsObstruction.h"

#include "Math/TMath.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AKinematicsObstruction, TObject, 0, 1)

namespace {

// The circle test: true when d^2 <= R^2, with the depth R - d.
TBOOL CircleOverlap(TFLOAT a_fCentreX, TFLOAT a_fCentreZ, const TVector2& a_rPoint, TFLOAT a_fReach, TFLOAT* a_pfPenetration)
{
  const TFLOAT fX = a_rPoint.x - a_fCentreX, fZ = a_rPoint.y - a_fCentreZ;
  const TFLOAT fDistanceSq = fX * fX + fZ * fZ;
  if (fDistanceSq > a_fReach * a_fReach) return TFALSE;
  if (a_pfPenetration) *a_pfPenetration = a_fReach - TMath::Sqrt(fDistanceSq);
  return TTRUE;
}

}  // namespace

TVector4& AKinematicsObstruction::GetForward(TVector4& a_rOut)
{
  a_rOut = TVector4::VEC_ZERO;
  return a_rOut;
}

TVector4& AKinematicsObstruction::GetVelocity(TVector4& a_rOut)
{
  a_rOut = TVector4::VEC_ZERO;
  return a_rOut;
}

TVector4& AKinematicsObstruction::GetPredictedPosition(TFLOAT, TVector4& a_rOut)
{
  a_rOut = TVector4::VEC_ZERO;
  return a_rOut;
}

TBOOL AKinematicsObstruction::Intersects(TFLOAT a_fTime, const TVector2& a_rPoint, TFLOAT a_fRadius, TFLOAT* a_pfPenetration)
{
  switch (GetShape())
  {
    case SHAPE_CIRCLE:
    {
      TVector4 vCentre;
      GetPredictedPosition(a_fTime, vCentre);
      return CircleOverlap(vCentre.x, vCentre.z, a_rPoint, GetRadius() + a_fRadius, a_pfPenetration);
    }
    case SHAPE_BOX:
    {
      TVector4 vForward;
      GetForward(vForward);
      const TVector4& rPosition = GetPosition();
      const TFLOAT fX = a_rPoint.x - rPosition.x, fZ = a_rPoint.y - rPosition.z;
      const TFLOAT fAlong = vForward.x * fX + vForward.z * fZ;
      const TFLOAT fAcross = vForward.x * fZ - vForward.z * fX;
      const TVector2& rHalf = GetHalfExtents();
      const TFLOAT fAcrossLimit = rHalf.x + a_fRadius, fAlongLimit = rHalf.y + a_fRadius;
      if (fAcross < -fAcrossLimit || fAcross > fAcrossLimit) return TFALSE;
      if (fAlong < -fAlongLimit || fAlong > fAlongLimit) return TFALSE;
      if (a_pfPenetration) *a_pfPenetration = 0.0f;
      return TTRUE;
    }
    case SHAPE_CAPSULE:
    {
      TVector4 vCentre, vForward;
      GetPredictedPosition(a_fTime, vCentre);
      GetForward(vForward);
      const TVector2& rHalf = GetHalfExtents();
      const TVector2 vA(vCentre.x + vForward.x * rHalf.x, vCentre.z + vForward.z * rHalf.x);
      const TVector2 vB(vCentre.x - vForward.x * rHalf.x, vCentre.z - vForward.z * rHalf.x);
      TFLOAT fT = TMath::ProjectOntoLine2D(vA, vB, a_rPoint);
      TMath::Clip(fT, 0.0f, 1.0f);
      const TFLOAT fNearestX = vA.x + (vB.x - vA.x) * fT, fNearestZ = vA.y + (vB.y - vA.y) * fT;
      return CircleOverlap(fNearestX, fNearestZ, a_rPoint, rHalf.y + a_fRadius, a_pfPenetration);
    }
    default: return TFALSE;
  }
}
