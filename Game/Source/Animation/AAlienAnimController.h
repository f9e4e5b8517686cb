// The alien's controller.
// Least version: only what its callers need so far.
#pragma once

#include "Animation/ACharacterAnimController.h"

class AAlienAnimController : public ACharacterAnimController
{
  TDECLARE_CLASS(AAlienAnimController, ACharacterAnimController)

public:
  AAlienAnimController() = default;
};
