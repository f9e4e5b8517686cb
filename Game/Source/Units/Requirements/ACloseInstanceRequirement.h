// Whether a regrowth object of the types lies in front of the unit.
#pragma once

#include "Units/Requirements/AInteractionRequirement.h"
#include "Helpers/ARegrowthManager.h"

class ACloseInstanceRequirement : public AInteractionRequirement
{
  TDECLARE_CLASS(ACloseInstanceRequirement, AInteractionRequirement)

public:
  ACloseInstanceRequirement() = default;
  ~ACloseInstanceRequirement() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  void Evaluate(const AInteractionUnitList& a_rUnits) override;

private:
  ARegrowthManager::TypeMask m_oTypes;
  Vorlen::TFLOAT m_fMaxRadius = 0.0f;
  Vorlen::TFLOAT m_fFacingThreshold = 0.0f;
};
