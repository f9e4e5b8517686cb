// A set of moving props that are not units (windmills, vanes, fans...),
// advanced once a frame by the animated model helper manager.
#pragma once

#include "Core/Types.h"

class ASimAnimModelHelper
{
public:
  virtual Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) = 0;
  // Releases everything the helper made.
  virtual void OnDestroy() = 0;
};
