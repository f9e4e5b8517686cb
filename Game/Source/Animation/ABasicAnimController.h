// The controller of simple animated props and animals; it honours "UserRender".
// Least version: only what its callers need so far.
#pragma once

#include "Animation/AAnimController.h"

class ABasicAnimController : public AAnimController
{
  TDECLARE_CLASS(ABasicAnimController, AAnimController)

public:
  ABasicAnimController() = default;

  Vorlen::TBOOL OnCreate() override;
};
