// The activity that stands in the activity table for a kind no class makes:
// it keeps the numbers of the activities after it, and every interaction
// that plays it fails there. The manager makes it for an unknown kind; data
// cannot (its class refuses creation).
#pragma once

#include "Units/Activities/AInteractionActivity.h"

class APlaceholderActivity : public AInteractionActivity
{
  TDECLARE_CLASS(APlaceholderActivity, AInteractionActivity)

public:
  APlaceholderActivity() = default;
  ~APlaceholderActivity() override = default;

  Vorlen::TINT32 Update(AInteractionSequence*) override { return RESULT_FAILED; }
};
