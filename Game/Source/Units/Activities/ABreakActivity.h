// "breaktype" "fallappart": the unit falls apart into one piece unit per
// model of the piece type ("unitname"), rolling from where it stood, and
// is destroyed. Other break types do nothing.
#pragma once

#include "Units/Activities/AInteractionActivity.h"
#include "Vorlen/TPString8.h"

class ABreakActivity : public AInteractionActivity
{
  TDECLARE_CLASS(ABreakActivity, AInteractionActivity)

public:
  ABreakActivity() : m_eBreakType(1) {}
  ~ABreakActivity() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  Vorlen::TINT32 Update(AInteractionSequence* a_pSequence) override;

private:
  Vorlen::TINT32 m_eBreakType;
  Vorlen::TPString8 m_PieceUnitTypeName;
};
