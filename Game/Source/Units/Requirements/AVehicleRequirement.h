// Whether the bike is active, as the list's weight.
#pragma once

#include "Units/Requirements/AInteractionRequirement.h"

class AVehicleRequirement : public AInteractionRequirement
{
  TDECLARE_CLASS(AVehicleRequirement, AInteractionRequirement)

public:
  AVehicleRequirement() = default;
  ~AVehicleRequirement() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  // The outcome does not depend on the units passed in.
  void Evaluate(const AInteractionUnitList& a_rUnits) override;

private:
  // True asks for an active bike, false for an inactive one.
  Vorlen::TBOOL m_bBikeFlag = TFALSE;
};
