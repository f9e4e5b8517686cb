// Units whose own interest flags hold every flag named.
#pragma once

#include "Units/Requirements/AInteractionRequirement.h"

class AInterestRequirement : public AInteractionRequirement
{
  TDECLARE_CLASS(AInterestRequirement, AInteractionRequirement)

public:
  AInterestRequirement() : m_uiMask(0) {}
  ~AInterestRequirement() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  // EvaluateForList calls this when the list id changes, with the mask already set to all, so only
  // units that fail need recording.
  void Evaluate(const AInteractionUnitList& a_rUnits) override;

private:
  Vorlen::TUINT32 m_uiMask;
};
