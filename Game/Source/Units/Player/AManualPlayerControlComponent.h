// The simple player control with a fixed forward: the stick moves the unit
// along the world's axes whatever the camera does.
#pragma once

#include "Units/Player/ASimplePlayerControlComponent.h"

class AManualPlayerControlComponent : public ASimplePlayerControlComponent
{
  TDECLARE_CLASS(AManualPlayerControlComponent, ASimplePlayerControlComponent)

public:
  AManualPlayerControlComponent() = default;
  ~AManualPlayerControlComponent() override = default;

  // The world's +Z.
  void GetForwardDirection(Vorlen::TVector4& a_rOut) override { a_rOut = Vorlen::TVector4(0.0f, 0.0f, 1.0f, 1.0f); }
  // The movement, sprint and jump flags together (the player unit's
  // control switch).
  void SetMoveFlags(Vorlen::TBOOL a_bOn)
  {
    SetMovementEnabled(a_bOn);
    SetInputEnabled(a_bOn);
    SetJumpEnabled(a_bOn);
  }
};
