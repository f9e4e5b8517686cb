// The ammunition for thrown units: it never refills by itself.
#pragma once

#include "Units/Projectiles/ALaunchAmmo.h"

class ALaunchUnitAmmo : public ALaunchAmmo
{
  TDECLARE_CLASS(ALaunchUnitAmmo, ALaunchAmmo)

public:
  ALaunchUnitAmmo() { m_fRechargeRate = 0.0f; }
  ~ALaunchUnitAmmo() override = default;
};
