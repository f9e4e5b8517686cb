// Clears the main profile's list of squirted units.
#pragma once

#include "Units/Activities/AInteractionActivity.h"

class ASquirtActivity : public AInteractionActivity
{
  TDECLARE_CLASS(ASquirtActivity, AInteractionActivity)

public:
  ASquirtActivity() = default;
  ~ASquirtActivity() override = default;

  Vorlen::TINT32 Update(AInteractionSequence* a_pSequence) override;
};
