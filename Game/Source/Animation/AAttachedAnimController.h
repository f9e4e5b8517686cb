// The controller of objects attached to a character; it ignores "UserRender".
// Least version: only what its callers need so far.
#pragma once

#include "Animation/ACharacterAnimController.h"

class AAttachedAnimController : public ACharacterAnimController
{
  TDECLARE_CLASS(AAttachedAnimController, AAnimController)

public:
  AAttachedAnimController() = default;

  Vorlen::TBOOL OnCreate() override;
};
