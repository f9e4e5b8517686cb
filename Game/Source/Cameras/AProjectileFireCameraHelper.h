// The over-the-shoulder aiming camera for firing projectiles.
// Least version: only what its callers need so far.
#pragma once

#include "Cameras/ACameraHelper.h"

class AProjectileFireCameraHelper : public ACameraHelper
{
  TDECLARE_CLASS(AProjectileFireCameraHelper, ACameraHelper)

public:
  AProjectileFireCameraHelper() = default;
  ~AProjectileFireCameraHelper() override = default;

  // Leaves the camera where it is.
  Vorlen::TBOOL Update(Vorlen::TFLOAT) override { return TTRUE; }
  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent*) override { return TFALSE; }
  Vorlen::TBOOL ProcessCommand(AInputCommand, const Vorlen::TInputInterface::InputEvent*) override { return TFALSE; }
  void OnAttach() override {}
  void OnRelease() override {}
  void OnStart() override {}

  // The share of the distance to its wanted place closed per second.
  void SetFollowRate(Vorlen::TFLOAT a_fRate) { m_fFollowRate = a_fRate; }
  Vorlen::TFLOAT GetFollowRate() const { return m_fFollowRate; }

private:
  Vorlen::TFLOAT m_fFollowRate = 1.0f;
};
