// The bike-crash controller.
// Least version: only what its callers need so far.
#pragma once

#include "Animation/AAnimController.h"

class ABikeCrashAnimController : public AAnimController
{
  TDECLARE_CLASS(ABikeCrashAnimController, AAnimController)

public:
  ABikeCrashAnimController() = default;
};
