// A path through the world that riders and cameras follow, parametrised
// from 0 at its start to 1 at its end.
// Least version: only what its callers need so far.
// The path is the polyline through its points, parametrised by length.
#pragma once

#include "Math/TVector4.h"

class ASpline
{
public:
  static constexpr Vorlen::TINT32 MAX_POINTS = 64;

  ASpline() = default;

  // Copies the points (at most MAX_POINTS); false when some are left out.
  Vorlen::TBOOL SetPoints(const Vorlen::TVector4* a_pPoints, Vorlen::TINT32 a_iCount);
  Vorlen::TINT32 GetNumPoints() const { return m_iNumPoints; }
  Vorlen::TFLOAT GetLength() const { return m_fLength; }
  // The point at t (clamped to 0..1) and the unit direction of travel
  // there; (0, 0, 1) for a path without length.
  void GetPositionAndDirection(Vorlen::TFLOAT a_fT, Vorlen::TVector4& a_rPosition, Vorlen::TVector4& a_rDirection) const;

private:
  Vorlen::TVector4 m_avPoints[MAX_POINTS];
  Vorlen::TINT32 m_iNumPoints = 0;
  Vorlen::TFLOAT m_fLength = 0.0f;
};
