// The steer of a player's walking unit.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TPString8.h"
#include "UnitMovement/Steering/ACommonSteer.h"

class APlayerSteer : public ACommonSteer
{
  TDECLARE_CLASS(APlayerSteer, ACommonSteer)

public:
  APlayerSteer() = default;
  ~APlayerSteer() override = default;

  Vorlen::TBOOL SetDesiredVelocity(const Vorlen::TVector4&) override { return TFALSE; }
  // The steer stands at the named navigation goal of the current network.
  void PlaceAtGoal(const Vorlen::TPString8& a_rGoal, Vorlen::TBOOL a_bFirst, Vorlen::TBOOL a_bSecond) { m_strLastGoal = a_rGoal; }
  const Vorlen::TPString8& GetLastGoal() const { return m_strLastGoal; }

private:
  Vorlen::TPString8 m_strLastGoal;
};
