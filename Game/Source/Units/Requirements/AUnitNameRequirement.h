// The one unit registered under a name ("match").
#pragma once

#include "Units/Requirements/AInteractionRequirement.h"

class AUnitNameRequirement : public AInteractionRequirement
{
  TDECLARE_CLASS(AUnitNameRequirement, AInteractionRequirement)

public:
  AUnitNameRequirement() = default;
  ~AUnitNameRequirement() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  // A unit passes when its id is the one registered under the name now;
  // none when no unit is.
  void Evaluate(const AInteractionUnitList& a_rUnits) override;

  const Vorlen::TPString8& GetMatch() const { return m_MatchName; }

private:
  // The unit's name; the base's m_Name is the requirement's own.
  Vorlen::TPString8 m_MatchName;
};
