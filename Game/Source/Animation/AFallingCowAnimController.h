// The falling cow's controller.
// Least version: only what its callers need so far.
#pragma once

#include "Animation/AAnimController.h"

class AFallingCowAnimController : public AAnimController
{
  TDECLARE_CLASS(AFallingCowAnimController, AAnimController)

public:
  AFallingCowAnimController() = default;
};
