// Units carrying a unit of the type "unittype" (case ignored; "none" by
// default) at the bone "parentbonename" ("c_l_clavicle" by default).
#pragma once

#include "Units/Requirements/AInteractionRequirement.h"

class AAttachedUnitRequirement : public AInteractionRequirement
{
  TDECLARE_CLASS(AAttachedUnitRequirement, AInteractionRequirement)

public:
  AAttachedUnitRequirement();
  ~AAttachedUnitRequirement() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  void Evaluate(const AInteractionUnitList& a_rUnits) override;

private:
  Vorlen::TPString8 m_UnitTypeName;
  Vorlen::TPString8 m_ParentBoneName;
};
