// A part of a unit (control, inventory, model attachment, sound and others).
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TObject.h"

class AUnitComponent : public Vorlen::TObject
{
  TDECLARE_CLASS(AUnitComponent, Vorlen::TObject)

public:
  AUnitComponent() = default;
  ~AUnitComponent() override = default;
};
