// The static data of unit types whose characters squirt milk: it gives each
// unit a milk launcher component.
#pragma once

#include "Units/Core/AUnitStaticData.h"

class ANPCMilkLauncherComponentData : public AUnitStaticData
{
  TDECLARE_CLASS(ANPCMilkLauncherComponentData, AUnitStaticData)

public:
  ANPCMilkLauncherComponentData() = default;
  ~ANPCMilkLauncherComponentData() override = default;

  void CreateComponent(AUnit* a_pUnit) override;
};
