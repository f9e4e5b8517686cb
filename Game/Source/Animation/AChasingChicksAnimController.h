// The controller of the chasing-chicks game's chicks; it honours "UserRender".
// Least version: only what its callers need so far.
#pragma once

#include "Animation/AAnimController.h"

class AChasingChicksAnimController : public AAnimController
{
  TDECLARE_CLASS(AChasingChicksAnimController, AAnimController)

public:
  AChasingChicksAnimController() = default;

  Vorlen::TBOOL OnCreate() override;
};
