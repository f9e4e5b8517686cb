// The walking player's control component with world axes: forward on the
// stick is always the world's +Z, whatever the camera does.
#pragma once

#include "Units/ASimplePlayerControlComponent.h"

class AManualPlayerControlComponent : public ASimplePlayerControlComponent
{
  TDECLARE_CLASS(AManualPlayerControlComponent, ASimplePlayerControlComponent)

public:
  AManualPlayerControlComponent() = default;
  ~AManualPlayerControlComponent() override = default;

  // (0, 0, 1, 1).
  void GetForwardDirection(Vorlen::TVector4& a_rOut) override;
  // The three movement flags (movement, sprint and jump) together.
  void SetMoveFlags(Vorlen::TBOOL a_bOn);
};
