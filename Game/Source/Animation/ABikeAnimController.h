// The bike and rider controller.
// Least version: only what its callers need so far.
#pragma once

#include "Animation/AAnimController.h"

class ABikeAnimController : public AAnimController
{
  TDECLARE_CLASS(ABikeAnimController, AAnimController)

public:
  ABikeAnimController() = default;
};
