// A sphere: centre and radius.
#pragma once

#include "Core/Types.h"
#include "Math/TPlane.h"
#include "Math/TVector3.h"
#include "Math/TVector4.h"

namespace Vorlen {

class TSphere
{
public:
  TSphere() = default;  // uninitialised
  TSphere(const TSphere&) = default;
  // The radius comes from w, so a point stored with w = 1 becomes a sphere of radius 1.
  explicit TSphere(const TVector4& a_rVec) : m_vOrigin(a_rVec.x, a_rVec.y, a_rVec.z), m_fRadius(a_rVec.w) {}
  constexpr TSphere(TFLOAT a_fX, TFLOAT a_fY, TFLOAT a_fZ, TFLOAT a_fRadius) : m_vOrigin(a_fX, a_fY, a_fZ), m_fRadius(a_fRadius) {}
  constexpr TSphere(const TVector3& a_rOrigin, TFLOAT a_fRadius) : m_vOrigin(a_rOrigin), m_fRadius(a_fRadius) {}

  TSphere& operator=(const TSphere&) = default;

  void Set(const TSphere& a_rSphere) { *this = a_rSphere; }
  void Set(const TVector3& a_rOrigin, TFLOAT a_fRadius)
  {
    m_vOrigin = a_rOrigin;
    m_fRadius = a_fRadius;
  }
  void Set(const TVector4& a_rVec) { Set(a_rVec.x, a_rVec.y, a_rVec.z, a_rVec.w); }
  void Set(TFLOAT a_fX, TFLOAT a_fY, TFLOAT a_fZ, TFLOAT a_fRadius)
  {
    m_vOrigin.Set(a_fX, a_fY, a_fZ);
    m_fRadius = a_fRadius;
  }

  TVector3& GetOrigin() { return m_vOrigin; }
  const TVector3& GetOrigin() const { return m_vOrigin; }
  TFLOAT& GetRadius() { return m_fRadius; }
  TFLOAT GetRadius() const { return m_fRadius; }
  // Views the sphere as x, y, z, radius. This depends on the origin being declared first and the
  // radius directly after it; writes through the reference change the sphere.
  TVector4& AsVector4() { return *reinterpret_cast<TVector4*>(this); }
  const TVector4& AsVector4() const { return *reinterpret_cast<const TVector4*>(this); }

  // Touching the plane counts as intersecting.
  TPlane::PlaneComparison ComparePlane(const TPlane& a_rPlane) const
  {
    // A true distance only if the plane's normal has unit length. With normal (0, 1, 0), d = 2 and
    // a centre at y = 5, the distance is 3: radius 2 is in front, radius 3 intersects.
    TFLOAT fDist = TVector3::DotProduct(a_rPlane.GetNormal(), m_vOrigin) - a_rPlane.GetD();
    if (fDist > m_fRadius) return TPlane::PlaneComparison_InFront;
    if (fDist < -m_fRadius) return TPlane::PlaneComparison_Behind;
    return TPlane::PlaneComparison_Intersects;
  }

  // this = the smallest sphere enclosing a and b.
  void Union(const TSphere& a_rA, const TSphere& a_rB);

  TVector3 m_vOrigin;
  TFLOAT m_fRadius;
};

// Guards the four-float layout that AsVector4 relies on; an added field or virtual method would
// break it.
static_assert(sizeof(TSphere) == 16 && alignof(TSphere) == 4);

}  // namespace Vorlen
