// Treasures of kind 0 made ("totalcreated") or left ("currentamount")
// against the amount by "compare", or the regrown eggs ("egg"). Every
// unit gets the one verdict.
#pragma once

#include "Units/Requirements/AInteractionRequirement.h"

class ATreasureRequirement : public AInteractionRequirement
{
  TDECLARE_CLASS(ATreasureRequirement, AInteractionRequirement)

public:
  enum Mode : Vorlen::TINT32
  {
    MODE_TOTAL_CREATED = 0,
    MODE_CURRENT_AMOUNT = 1,
    MODE_EGG = 2,
    MODE_NONE = 3,
  };

  ATreasureRequirement() : m_iAmount(0), m_uiCompare(COMPARE_ALL), m_eMode(MODE_NONE) {}
  ~ATreasureRequirement() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  void Evaluate(const AInteractionUnitList& a_rUnits) override;

  Vorlen::TBOOL IsSatisfied() const;

private:
  Vorlen::TINT32 m_iAmount;
  Vorlen::TUINT8 m_uiCompare;
  Vorlen::TINT32 m_eMode;
};
