// The base of the steps an interaction sequence plays (speech, animation,
// gifts...).
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TObject.h"

class AInteractionActivity : public Vorlen::TObject
{
  TDECLARE_CLASS(AInteractionActivity, Vorlen::TObject)

public:
  AInteractionActivity() = default;
  ~AInteractionActivity() override = default;
};
