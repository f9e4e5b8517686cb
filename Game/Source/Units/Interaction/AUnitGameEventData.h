// The static data of unit types whose characters remember interaction
// events: it gives each unit a game-event component.
#pragma once

#include "Units/Core/AUnitStaticData.h"

class AUnitGameEventData : public AUnitStaticData
{
  TDECLARE_CLASS(AUnitGameEventData, AUnitStaticData)

public:
  AUnitGameEventData() = default;
  ~AUnitGameEventData() override = default;

  void CreateComponent(AUnit* a_pUnit) override;
};
