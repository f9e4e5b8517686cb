// The static data of unit types whose units can receive gifts: it gives
// each unit a gift component.
#pragma once

#include "Units/Core/AUnitStaticData.h"

class AGiftComponentData : public AUnitStaticData
{
  TDECLARE_CLASS(AGiftComponentData, AUnitStaticData)

public:
  AGiftComponentData() = default;
  ~AGiftComponentData() override = default;

  // A new component from the general heap.
  void CreateComponent(AUnit* a_pUnit) override;
};
