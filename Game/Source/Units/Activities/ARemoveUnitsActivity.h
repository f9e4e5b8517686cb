// Takes the first participant of its category out of the interaction; a
// pair's group obstruction goes with it.
#pragma once

#include "Units/Activities/AInteractionActivity.h"

class ARemoveUnitsActivity : public AInteractionActivity
{
  TDECLARE_CLASS(ARemoveUnitsActivity, AInteractionActivity)

public:
  ARemoveUnitsActivity() = default;
  ~ARemoveUnitsActivity() override = default;

  Vorlen::TINT32 Update(AInteractionSequence* a_pSequence) override;
};
