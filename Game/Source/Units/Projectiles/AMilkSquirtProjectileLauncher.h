// The player's milk squirt: a launcher with ammunition of its own.
// Least version: only what its callers need so far.
#pragma once

#include "Units/Projectiles/ALaunchAmmo.h"
#include "Units/Projectiles/AProjectileLauncher.h"

class AMilkSquirtProjectileLauncher : public AProjectileLauncher
{
  TDECLARE_CLASS(AMilkSquirtProjectileLauncher, AProjectileLauncher)

public:
  // Its own ammunition, launch speed 15.
  AMilkSquirtProjectileLauncher();
  ~AMilkSquirtProjectileLauncher() override = default;

  void SetFireSpeed(Vorlen::TFLOAT a_fSpeed) { m_fLaunchSpeed = a_fSpeed; }
  Vorlen::TFLOAT GetFireSpeed() const { return m_fLaunchSpeed; }
  ALaunchAmmo* GetOwnAmmo() { return &m_oAmmo; }

private:
  ALaunchAmmo m_oAmmo;
};
