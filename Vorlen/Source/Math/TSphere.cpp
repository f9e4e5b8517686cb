#include "Math/TSphere.h"

namespace Vorlen {

void TSphere::Union(const TSphere& a_rA, const TSphere& a_rB)
{
  TVector3 vDelta = a_rB.m_vOrigin - a_rA.m_vOrigin;
  TFLOAT fDistSq = vDelta.MagnitudeSq();
  TFLOAT fRadiusDiff = a_rB.m_fRadius - a_rA.m_fRadius;

  if (fRadiusDiff * fRadiusDiff > fDistSq)
  {
    // One sphere holds the other.
    *this = (fRadiusDiff <= 0.0f) ? a_rA : a_rB;
    return;
  }

  TFLOAT fDist = TMath::Sqrt(fDistSq);
  if (fDist == 0.0f)
  {
    // Same centre and same radius: the spheres are one.
    *this = a_rA;
    return;
  }

  TFLOAT fRadius = (a_rA.m_fRadius + a_rB.m_fRadius + fDist) * 0.5f;
  TVector3 vOrigin;
  vOrigin.Multiply(vDelta, (fRadius - a_rA.m_fRadius) / fDist);
  vOrigin.Add(a_rA.m_vOrigin);
  Set(vOrigin, fRadius);
}

}  // namespace Vorlen
