// The steer of a player's walking unit.
// Least version: only what its callers need so far.
#pragma once

#include "UnitMovement/Steering/ACommonSteer.h"

class APlayerSteer : public ACommonSteer
{
  TDECLARE_CLASS(APlayerSteer, ACommonSteer)

public:
  APlayerSteer() = default;
  ~APlayerSteer() override = default;

  Vorlen::TBOOL SetDesiredVelocity(const Vorlen::TVector4&) override { return TFALSE; }
};
