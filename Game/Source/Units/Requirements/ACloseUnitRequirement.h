// Whether the unit is near the player, or near a unit of a type (and name).
#pragma once

#include "Units/Requirements/AInteractionRequirement.h"
#include "Vorlen/TPString8.h"

class AUnitType;

class ACloseUnitRequirement : public AInteractionRequirement
{
  TDECLARE_CLASS(ACloseUnitRequirement, AInteractionRequirement)

public:
  ACloseUnitRequirement() = default;
  ~ACloseUnitRequirement() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  void Evaluate(const AInteractionUnitList& a_rUnits) override;
  enum Flags : Vorlen::TUINT32
  {
    CLOSEUNIT_PLAYER = 0x1,
  };

private:
  const AUnitType* m_pTargetType = TNULL;
  Vorlen::TFLOAT m_fMaxRadius = 0.0f;
  Vorlen::TPString8 m_UnitName;
  Vorlen::TUINT32 m_uiFlags = 0;
};
