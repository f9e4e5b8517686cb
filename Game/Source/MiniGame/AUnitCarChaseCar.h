// The car of the car-chase mini-game: an animated unit driven by a racing
// car steer, in one of three variants.
// Least version: only what its callers need so far.
#pragma once

#include "Units/AAnimatedUnit.h"

class AUnitCarChaseCar : public AAnimatedUnit
{
  TDECLARE_CLASS(AUnitCarChaseCar, AAnimatedUnit)

public:
  AUnitCarChaseCar() = default;
  ~AUnitCarChaseCar() override = default;

  // 0, 1 or 2; the steer reads it when it sets its car up.
  Vorlen::TINT32 GetCarVariant() const { return m_iCarVariant; }
  void SetCarVariant(Vorlen::TINT32 a_iVariant) { m_iCarVariant = a_iVariant; }

private:
  Vorlen::TINT32 m_iCarVariant = 0;
};
