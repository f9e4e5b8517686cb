// Whether units face a goal of the player's area (the player judged),
// face the player, or face another candidate.
#pragma once

#include "Units/Requirements/AInteractionRequirement.h"

#include "Math/TVector4.h"
#include "Vorlen/TPString8.h"

class AUnit;
class AUnitType;

class AFacingRequirement : public AInteractionRequirement
{
  TDECLARE_CLASS(AFacingRequirement, AInteractionRequirement)

public:
  AFacingRequirement() = default;
  ~AFacingRequirement() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  void Evaluate(const AInteractionUnitList& a_rUnits) override;
  // SEARCH, INTERACTION and GOAL choose the branch in Evaluate; the others refine it.
  enum Flags : Vorlen::TUINT32
  {
    FACINGREQ_SEARCH = 0x1,
    FACINGREQ_INTERACTION = 0x4,
    FACINGREQ_PLAYER = 0x10,
    FACINGREQ_TARGETPOS = 0x20,
    FACINGREQ_GOAL = 0x40,
    // Read in goal mode only: the player must face the way the goal faces, not towards it.
    FACINGREQ_TARGETFACING = 0x80,
  };

  Vorlen::TUINT32 GetFlags() const { return m_uiFlags; }

private:
  Vorlen::TBOOL IsFacingDirection(AUnit* a_pUnit, Vorlen::TVector4 a_vDirection) const;
  Vorlen::TBOOL IsFacingUnit(AUnit* a_pUnit, AUnit* a_pOther) const;

  const AUnitType* m_pTargetType = TNULL;
  Vorlen::TUINT32 m_uiFlags = 0;
  // Exclusive lower limit for the dot product; with unit vectors 1 is straight ahead and 0 a right
  // angle, so a higher value is stricter.
  Vorlen::TFLOAT m_fThreshold = 0.8f;
  Vorlen::TFLOAT m_fMaxRadius = 0.0f;
  Vorlen::TINT32 m_eTargetCategory = 0;
  // Looked up again at each evaluation, because the player's area may have changed.
  Vorlen::TPString8 m_GoalName;
};
