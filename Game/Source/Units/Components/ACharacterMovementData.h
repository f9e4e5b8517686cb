// The static data of unit types whose characters choose their pace: it
// gives each unit a character movement component.
#pragma once

#include "Units/Core/AUnitStaticData.h"

class ACharacterMovementData : public AUnitStaticData
{
  TDECLARE_CLASS(ACharacterMovementData, AUnitStaticData)

public:
  ACharacterMovementData() = default;
  ~ACharacterMovementData() override = default;

  // A new component from the general heap.
  void CreateComponent(AUnit* a_pUnit) override;
};
