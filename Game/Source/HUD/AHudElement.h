// One element of the HUD, held by the HUD manager.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TObject.h"

class AHudElement : public Vorlen::TObject
{
  TDECLARE_CLASS(AHudElement, Vorlen::TObject)

public:
  AHudElement() = default;
  ~AHudElement() override = default;
};
