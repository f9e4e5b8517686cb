// The component through which a unit takes part in interactions.
// Least version: only what its callers need so far.
#pragma once

#include "Units/AUnitComponent.h"

class AInteractionComponent : public AUnitComponent
{
  TDECLARE_CLASS(AInteractionComponent, AUnitComponent)

public:
  AInteractionComponent() = default;
  ~AInteractionComponent() override = default;

  // The interaction component manager.
  AUnitComponentManager* GetManager() override;
};
