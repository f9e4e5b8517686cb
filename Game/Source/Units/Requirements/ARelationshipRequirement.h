// Units whose relationship flags hold every flag named; without flags, the
// units with no relationship flag at all.
#pragma once

#include "Units/Requirements/AInteractionRequirement.h"

class ARelationshipRequirement : public AInteractionRequirement
{
  TDECLARE_CLASS(ARelationshipRequirement, AInteractionRequirement)

public:
  ARelationshipRequirement() : m_uiMask(0) {}
  ~ARelationshipRequirement() override = default;

  // Of two flags of one mask group only the first counts.
  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  void Evaluate(const AInteractionUnitList& a_rUnits) override;

  Vorlen::TUINT32 GetMask() const { return m_uiMask; }

private:
  Vorlen::TUINT32 m_uiMask;
};
