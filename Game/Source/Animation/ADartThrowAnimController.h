// The dart thrower's controller.
// Least version: only what its callers need so far.
#pragma once

#include "Animation/AAnimController.h"

class ADartThrowAnimController : public AAnimController
{
  TDECLARE_CLASS(ADartThrowAnimController, AAnimController)

public:
  ADartThrowAnimController() = default;
};
