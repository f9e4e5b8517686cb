// A marked throwing spot on the ground of the yard games: the points a
// chick or hen thrown from it scores and the angle it is thrown at.
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"
#include "Math/TVector4.h"

class AHotSpotMarker
{
public:
  AHotSpotMarker() = default;
  AHotSpotMarker(const Vorlen::TVector4& a_rPosition, Vorlen::TINT32 a_iValue, Vorlen::TFLOAT a_fLaunchAngle)
      : m_vPosition(a_rPosition), m_iValue(a_iValue), m_fLaunchAngle(a_fLaunchAngle)
  {
  }

  const Vorlen::TVector4& GetPosition() const { return m_vPosition; }
  Vorlen::TINT32 GetValue() const { return m_iValue; }
  // Radians above the ground; 0 throws flat at the target.
  Vorlen::TFLOAT GetLaunchAngle() const { return m_fLaunchAngle; }
  // Another player stands on it.
  Vorlen::TBOOL IsOccupied() const { return m_bOccupied; }
  void SetOccupied(Vorlen::TBOOL a_bOccupied) { m_bOccupied = a_bOccupied; }

private:
  Vorlen::TVector4 m_vPosition = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TINT32 m_iValue = 0;
  Vorlen::TFLOAT m_fLaunchAngle = 0.0f;
  Vorlen::TBOOL m_bOccupied = TFALSE;
};
