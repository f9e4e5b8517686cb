// The class of the player's steer, as the list's weight.
#pragma once

#include "Units/Requirements/AInteractionRequirement.h"
#include "Vorlen/TPString8.h"

class ASteerRequirement : public AInteractionRequirement
{
  TDECLARE_CLASS(ASteerRequirement, AInteractionRequirement)

public:
  ASteerRequirement() = default;
  ~ASteerRequirement() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  void Evaluate(const AInteractionUnitList& a_rUnits) override;

private:
  Vorlen::TPString8 m_SteerName;
};
