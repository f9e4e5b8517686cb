// At least "numsquirted" units squirted (the main profile's list).
#pragma once

#include "Units/Requirements/AInteractionRequirement.h"

// Adds one threshold to its base; it starts at 0, so until Parse reads a number no minimum is
// asked for.
class ASquirtRequirement : public AInteractionRequirement
{
  TDECLARE_CLASS(ASquirtRequirement, AInteractionRequirement)

public:
  ASquirtRequirement() : m_iNumSquirted(0) {}
  ~ASquirtRequirement() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  void Evaluate(const AInteractionUnitList& a_rUnits) override;

private:
  Vorlen::TINT32 m_iNumSquirted;
};
