// Every unit passes while the current game state's class is named "state"
// (any case).
#pragma once

#include "Units/Requirements/AInteractionRequirement.h"

class AStateRequirement : public AInteractionRequirement
{
  TDECLARE_CLASS(AStateRequirement, AInteractionRequirement)

public:
  AStateRequirement() = default;
  ~AStateRequirement() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  void Evaluate(const AInteractionUnitList& a_rUnits) override;

private:
  Vorlen::TPString8 m_strState;
};
