// Whether an event of a kind runs ("occuring") and whether the units know
// it ("unitknows", at a "mutatelevel"); weighted by the event's current
// strength.
#pragma once

#include "Units/Requirements/AInteractionRequirement.h"

class ARumourRequirement : public AInteractionRequirement
{
  TDECLARE_CLASS(ARumourRequirement, AInteractionRequirement)

public:
  enum UnitKnows : Vorlen::TINT32
  {
    UNIT_KNOWS = 0,
    UNIT_DOES_NOT_KNOW = 1,
    UNIT_NOT_TESTED = 2,
  };

  // Primary category.
  ARumourRequirement();
  ~ARumourRequirement() override = default;

  // False (the requirement is dropped) when "event" names no event kind.
  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  void Evaluate(const AInteractionUnitList& a_rUnits) override;

private:
  Vorlen::TBOOL m_bOccurring;
  const Vorlen::TClass* m_pEventClass;
  Vorlen::TINT32 m_eUnitKnows;
  Vorlen::TINT32 m_iMutateLevel;
};
