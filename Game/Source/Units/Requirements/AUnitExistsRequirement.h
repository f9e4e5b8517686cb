// How many units of a type exist: "unittype", "minpopulation" (negative: no
// lower bound), "maxpopulation" (negative: no upper bound). It answers for
// the whole interaction through the weight alone.
#pragma once

#include "Units/Requirements/AInteractionRequirement.h"

class AUnitType;

class AUnitExistsRequirement : public AInteractionRequirement
{
  TDECLARE_CLASS(AUnitExistsRequirement, AInteractionRequirement)

public:
  AUnitExistsRequirement() : m_pUnitType(TNULL), m_iMinPopulation(1), m_iMaxPopulation(-1) {}
  ~AUnitExistsRequirement() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  // Weight 1 while the count of the type's units is within the bounds
  // (0 when inverted), else 0 (1); never satisfied without a type.
  void Evaluate(const AInteractionUnitList& a_rUnits) override;

private:
  AUnitType* m_pUnitType;
  Vorlen::TINT32 m_iMinPopulation;
  Vorlen::TINT32 m_iMaxPopulation;
};
