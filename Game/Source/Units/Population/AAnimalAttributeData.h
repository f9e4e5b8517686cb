// The static data of unit types whose units have animal attributes: it
// reads nothing and gives each unit an AAnimalAttributes.
#pragma once

#include "Units/Core/AUnitStaticData.h"

class AAnimalAttributeData : public AUnitStaticData
{
  TDECLARE_CLASS(AAnimalAttributeData, AUnitStaticData)

public:
  AAnimalAttributeData() = default;
  ~AAnimalAttributeData() override = default;

  void CreateComponent(AUnit* a_pUnit) override;
};
