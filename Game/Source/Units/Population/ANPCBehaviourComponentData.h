// The static data of unit types whose characters follow a schedule: it gives
// each unit a behaviour component.
#pragma once

#include "Units/Core/AUnitStaticData.h"

class ANPCBehaviourComponentData : public AUnitStaticData
{
  TDECLARE_CLASS(ANPCBehaviourComponentData, AUnitStaticData)

public:
  ANPCBehaviourComponentData() = default;
  ~ANPCBehaviourComponentData() override = default;

  void CreateComponent(AUnit* a_pUnit) override;
};
