// The steer of units that walk the paths of an interior network.
// Least version: only what its callers need so far.
#pragma once

#include "UnitMovement/Steering/ACommonSteer.h"

class AInteriorSteer : public ACommonSteer
{
  TDECLARE_CLASS(AInteriorSteer, ACommonSteer)

public:
  AInteriorSteer() = default;
  ~AInteriorSteer() override = default;

  Vorlen::TBOOL SetDesiredVelocity(const Vorlen::TVector4&) override { return TFALSE; }
  // Drops the current path and follows a new one from where the unit is.
  virtual void ResetPath() {}
};
