// The main profile's gender ("gender": "male", anything else female) when
// a player unit is among the units; the weight alone answers.
#pragma once

#include "Units/Requirements/AInteractionRequirement.h"

class AGenderRequirement : public AInteractionRequirement
{
  TDECLARE_CLASS(AGenderRequirement, AInteractionRequirement)

public:
  AGenderRequirement() : m_iGender(2) {}
  ~AGenderRequirement() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  void Evaluate(const AInteractionUnitList& a_rUnits) override;

private:
  Vorlen::TINT32 m_iGender;
};
