// Units whose reputation word (their own, or with "playerreputation" the
// player reputation word) holds every flag named.
#pragma once

#include "Units/Requirements/AInteractionRequirement.h"

class AReputationRequirement : public AInteractionRequirement
{
  TDECLARE_CLASS(AReputationRequirement, AInteractionRequirement)

public:
  AReputationRequirement() : m_uiMask(0), m_bPlayerReputation(0) {}
  ~AReputationRequirement() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  void Evaluate(const AInteractionUnitList& a_rUnits) override;

private:
  Vorlen::TUINT32 m_uiMask;
  Vorlen::TUINT32 m_bPlayerReputation;
};
