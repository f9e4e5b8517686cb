// Records where participant 0 stands and which way it faces, in the
// sequence's "manualpoint" message, for a later manual walk.
#pragma once

#include "Units/Activities/AInteractionActivity.h"

class ASetManualPointActivity : public AInteractionActivity
{
  TDECLARE_CLASS(ASetManualPointActivity, AInteractionActivity)

public:
  enum PositionType : Vorlen::TINT32
  {
    POSITION_UNIT = 0,
    POSITION_GOALOBJECT = 1,
  };

  ASetManualPointActivity() : m_ePositionType(POSITION_UNIT) {}
  ~ASetManualPointActivity() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  // Without participant 0 (or its steer) nothing is recorded.
  Vorlen::TINT32 Update(AInteractionSequence* a_pSequence) override;

private:
  Vorlen::TINT32 m_ePositionType;
};
