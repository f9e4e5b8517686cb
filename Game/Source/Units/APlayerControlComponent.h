// The control component of the player's farm character: walking, and the
// player's context actions.
// Least version: only what its callers need so far.
#pragma once

#include "Units/ASimplePlayerControlComponent.h"

class APlayerControlComponent : public ASimplePlayerControlComponent
{
  TDECLARE_CLASS(APlayerControlComponent, AControlComponent)

public:
  APlayerControlComponent() = default;
  ~APlayerControlComponent() override = default;
};
