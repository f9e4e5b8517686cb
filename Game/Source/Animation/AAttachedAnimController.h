// A character controller for a unit that can ride on another unit's head:
// while it sits at the carrier's "c_head" bone it plays the on-head
// animations; otherwise it behaves as the character controller. It ignores
// "UserRender".
#pragma once

#include "Animation/ACharacterAnimController.h"

class AAnimatableObject;

class AAttachedAnimController : public ACharacterAnimController
{
  TDECLARE_CLASS(AAttachedAnimController, AAnimController)

public:
  AAttachedAnimController() = default;

  Vorlen::TBOOL OnCreate() override;
  void OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  // The on-head idles, or the character's own animations.
  Vorlen::TBOOL IsPlayingOwnAnimation() override;
  // The on-head animation by what the carrier does.
  virtual void UpdateRiding(Vorlen::TFLOAT a_fDeltaTime);

  // The unit carrying this one (owner of the object this object is
  // attached to), and that unit's animatable object; null when not attached.
  AUnit* GetCarrier() const;
  AAnimatableObject* GetCarrierObject() const;
};
