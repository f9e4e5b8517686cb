// Units and fear events of a unit type: with "fear" true the interaction
// qualifies only when some unit knows such an event (those units pass);
// with "fear" false the units knowing one are refused.
#pragma once

#include "Units/Requirements/AInteractionRequirement.h"

class AUnitType;

class AFearRequirement : public AInteractionRequirement
{
  TDECLARE_CLASS(AFearRequirement, AInteractionRequirement)

public:
  // Primary category.
  AFearRequirement();
  ~AFearRequirement() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  void Evaluate(const AInteractionUnitList& a_rUnits) override;

  AUnitType* GetUnitType() const { return m_pUnitType; }
  Vorlen::TBOOL GetFear() const { return m_bFear; }

private:
  AUnitType* m_pUnitType;
  Vorlen::TBOOL m_bFear;
};
