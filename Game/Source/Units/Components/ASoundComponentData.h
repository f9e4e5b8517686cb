// The static data of unit types whose scripts play sounds: it gives each
// unit a sound component.
#pragma once

#include "Units/Core/AUnitStaticData.h"

class ASoundComponentData : public AUnitStaticData
{
  TDECLARE_CLASS(ASoundComponentData, AUnitStaticData)

public:
  ASoundComponentData() = default;
  ~ASoundComponentData() override = default;

  void CreateComponent(AUnit* a_pUnit) override;
};
