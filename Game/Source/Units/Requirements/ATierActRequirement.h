// The story is strictly past a tier of an act: a later act, or the same act
// and a later tier.
#pragma once

#include "Units/Requirements/AInteractionRequirement.h"

class ATierActRequirement : public AInteractionRequirement
{
  TDECLARE_CLASS(ATierActRequirement, AInteractionRequirement)

public:
  ATierActRequirement() : m_iTier(-1), m_iAct(-1) {}
  ~ATierActRequirement() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  void Evaluate(const AInteractionUnitList& a_rUnits) override;

private:
  Vorlen::TINT32 m_iTier;
  Vorlen::TINT32 m_iAct;
};
