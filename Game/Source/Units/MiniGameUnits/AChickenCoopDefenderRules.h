// The coop-defender units' sums, apart from the units: an egg's flight step
// under gravity and what a surface does to it.
#pragma once

#include "Core/Types.h"
#include "Math/TVector4.h"

class AChickenCoopDefenderRules
{
public:
  static constexpr Vorlen::TFLOAT GRAVITY = 9.8f;
  // A hit normal with y at or above this is a wall (up is -y); steeper
  // upward normals are floors.
  static constexpr Vorlen::TFLOAT WALL_NORMAL_Y = -0.70710677f;

  // The egg's next position over the frame, and its velocity after it.
  static Vorlen::TVector4 FlightStep(const Vorlen::TVector4& a_rPosition, Vorlen::TVector4& a_rVelocity, Vorlen::TFLOAT a_fDeltaTime);
  // A wall mirrors the velocity (no loss of speed): true. A floor stops the
  // egg dead: the velocity becomes zero and the result false.
  static Vorlen::TBOOL Bounce(const Vorlen::TVector4& a_rNormal, Vorlen::TVector4& a_rVelocity);
};
