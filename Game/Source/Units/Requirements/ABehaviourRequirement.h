// Units that run ("running" true) or do not run ("running" false) the
// state machine "script"; a unit running no machine fails either way.
#pragma once

#include "Units/Requirements/AInteractionRequirement.h"

class ABehaviourRequirement : public AInteractionRequirement
{
  TDECLARE_CLASS(ABehaviourRequirement, AInteractionRequirement)

public:
  // Primary category.
  ABehaviourRequirement();
  ~ABehaviourRequirement() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  // Weight 1 when some unit passes, else 0 (the other way when inverted).
  void Evaluate(const AInteractionUnitList& a_rUnits) override;

private:
  Vorlen::TPString8 m_strScript;
  Vorlen::TBOOL m_bRunning;
};
