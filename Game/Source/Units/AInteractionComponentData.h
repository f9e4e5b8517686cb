// The static data of unit types whose units take part in interactions.
// Least version: only what its callers need so far.
#pragma once

#include "Units/AUnitStaticData.h"

class AInteractionComponentData : public AUnitStaticData
{
  TDECLARE_CLASS(AInteractionComponentData, AUnitStaticData)

public:
  AInteractionComponentData() = default;
  ~AInteractionComponentData() override = default;
};
