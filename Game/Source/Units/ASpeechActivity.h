// The activity of a spoken line.
// Least version: only what its callers need so far.
#pragma once

#include "Units/AInteractionActivity.h"

class ASpeechActivity : public AInteractionActivity
{
  TDECLARE_CLASS(ASpeechActivity, AInteractionActivity)

public:
  ASpeechActivity() = default;
  ~ASpeechActivity() override = default;
};
