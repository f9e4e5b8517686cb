// The regrowth of picked things.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TObject.h"
#include "Vorlen/TSingleton.h"

class ARegrowthManager : public Vorlen::TObject, public Vorlen::TSingleton<ARegrowthManager>
{
  TDECLARE_CLASS(ARegrowthManager, Vorlen::TObject)

public:
  ARegrowthManager() = default;
  ~ARegrowthManager() override = default;

  void ResetGrowthObjects(Vorlen::TBOOL a_bAll) {}
  // Every unpaused frame.
  void Update(Vorlen::TFLOAT a_fDeltaTime) {}
  // In the main scene; nothing is drawn yet.
  void Render() {}
};
