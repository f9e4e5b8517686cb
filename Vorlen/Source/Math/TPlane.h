// A plane: the points p with normal . p = d. The signed distance of p is
// normal . p - d, positive in front (the side the normal points to). The
// normal is expected to have unit length; nothing here normalises it.
#pragma once

#include "Core/Types.h"
#include "Math/TVector3.h"
#include "Math/TVector4.h"

namespace Vorlen {

class TPlane
{
public:
  // How a sphere lies relative to a plane.
  enum PlaneComparison
  {
    PlaneComparison_InFront = -1,
    PlaneComparison_Intersects = 0,
    PlaneComparison_Behind = 1,
  };

  TPlane() = default;  // uninitialised
  TPlane(const TPlane&) = default;
  TPlane(const TVector3& a_rNormal, const TVector3& a_rPoint) { Set(a_rNormal, a_rPoint); }
  explicit TPlane(const TVector4& a_rVec) { Set(a_rVec); }
  constexpr TPlane(TFLOAT a_fX, TFLOAT a_fY, TFLOAT a_fZ, TFLOAT a_fD) : m_vNormal(a_fX, a_fY, a_fZ), m_fD(a_fD) {}
  constexpr TPlane(const TVector3& a_rNormal, TFLOAT a_fD) : m_vNormal(a_rNormal), m_fD(a_fD) {}

  TPlane& operator=(const TPlane&) = default;

  void Set(const TPlane& a_rPlane) { *this = a_rPlane; }
  void Set(const TVector3& a_rNormal, const TVector3& a_rPoint)
  {
    m_vNormal = a_rNormal;
    SetPoint(a_rPoint);
  }
  void Set(const TVector3& a_rNormal, TFLOAT a_fD)
  {
    m_vNormal = a_rNormal;
    m_fD = a_fD;
  }
  void Set(const TVector4& a_rVec) { Set(a_rVec.x, a_rVec.y, a_rVec.z, a_rVec.w); }
  void Set(TFLOAT a_fX, TFLOAT a_fY, TFLOAT a_fZ, TFLOAT a_fD)
  {
    m_vNormal.Set(a_fX, a_fY, a_fZ);
    m_fD = a_fD;
  }

  // The normal only; d is kept.
  void SetNormal(const TVector3& a_rNormal) { m_vNormal = a_rNormal; }
  void SetNormal(TFLOAT a_fX, TFLOAT a_fY, TFLOAT a_fZ) { m_vNormal.Set(a_fX, a_fY, a_fZ); }
  // d from a point on the plane, with the normal in place.
  void SetPoint(const TVector3& a_rPoint) { m_fD = TVector3::DotProduct(m_vNormal, a_rPoint); }
  void SetD(TFLOAT a_fD) { m_fD = a_fD; }
  TFLOAT GetD() const { return m_fD; }

  const TVector3& GetNormal() const { return m_vNormal; }
  TVector3& AsNormal() { return m_vNormal; }
  const TVector3& AsNormal() const { return m_vNormal; }
  TVector4& AsVector4() { return *reinterpret_cast<TVector4*>(this); }
  const TVector4& AsVector4() const { return *reinterpret_cast<const TVector4*>(this); }

  // normal * d: the point nearest the origin.
  void GetPoint(TVector3& a_rOut) const { a_rOut.Multiply(m_vNormal, m_fD); }

  // The same plane facing the other way.
  void Negate() { Set(-m_vNormal.x, -m_vNormal.y, -m_vNormal.z, -m_fD); }
  void Negate(const TPlane& a_rPlane) { Set(-a_rPlane.m_vNormal.x, -a_rPlane.m_vNormal.y, -a_rPlane.m_vNormal.z, -a_rPlane.m_fD); }

  // The foot of the perpendicular from p, with w = 1.
  TVector4 ProjectPoint(const TVector4& a_rPoint) const
  {
    TFLOAT fDist = m_vNormal.x * a_rPoint.x + m_vNormal.y * a_rPoint.y + m_vNormal.z * a_rPoint.z - m_fD;
    return TVector4(a_rPoint.x - m_vNormal.x * fDist, a_rPoint.y - m_vNormal.y * fDist, a_rPoint.z - m_vNormal.z * fDist, 1.0f);
  }

  TVector3 m_vNormal;
  TFLOAT m_fD;
};

static_assert(sizeof(TPlane) == 16 && alignof(TPlane) == 4);

}  // namespace Vorlen
