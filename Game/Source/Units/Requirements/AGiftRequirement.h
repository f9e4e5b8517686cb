// With "taker" and "giver": the pair whose last gift event (of an age
// within "mintimeheld" and "maxtimeheld", bounds included) went between
// their types, either way. Otherwise: units whose gift component holds a
// gift of the type "match" ("any": any) for longer than "mintimeheld" and
// less than "maxtimeheld" (0 or less: no bound).
#pragma once

#include "Units/Requirements/AInteractionRequirement.h"

class AGiftRequirement : public AInteractionRequirement
{
  TDECLARE_CLASS(AGiftRequirement, AInteractionRequirement)

public:
  AGiftRequirement() : m_eTaker(0), m_eGiver(1), m_bTakerGiver(TFALSE), m_fMinTimeHeld(0.0f), m_fMaxTimeHeld(-1.0f), m_bMatchAny(TFALSE) {}
  ~AGiftRequirement() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  void Evaluate(const AInteractionUnitList& a_rUnits) override;

private:
  void EvaluateEvents(const AInteractionUnitList& a_rUnits);

  Vorlen::TPString8 m_Match;
  Vorlen::TINT32 m_eTaker;
  Vorlen::TINT32 m_eGiver;
  Vorlen::TBOOL m_bTakerGiver;
  Vorlen::TFLOAT m_fMinTimeHeld;
  Vorlen::TFLOAT m_fMaxTimeHeld;
  Vorlen::TBOOL m_bMatchAny;
};
