// The controller of a bike without rider: it places the bike model on the
// bike's rigid body (or at its steer) and plays the bike's own animations
// (wheels, steering, flapping; still once it has fallen over).
#pragma once

#include "Animation/AAnimController.h"

class ABikeCrashAnimController : public AAnimController
{
  TDECLARE_CLASS(ABikeCrashAnimController, AAnimController)

public:
  ABikeCrashAnimController() : m_fSteerAngle(0.0f) {}

  void OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void UpdateBikeAnimations();
  void PlaceBike();

  Vorlen::TFLOAT GetSteerAngle() const { return m_fSteerAngle; }

private:
  Vorlen::TFLOAT m_fSteerAngle;
};
