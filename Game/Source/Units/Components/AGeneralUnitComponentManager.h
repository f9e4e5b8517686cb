// The manager of every unit component kind without a pool of its own: its
// components are allocated from the general heap by their static data and
// deleted when their unit gives them back. It does nothing per update.
#pragma once

#include "Units/Components/AUnitComponentManager.h"
#include "Vorlen/TSingleton.h"

class AGeneralUnitComponentManager : public AUnitComponentManager, public Vorlen::TSingleton<AGeneralUnitComponentManager>
{
  TDECLARE_CLASS(AGeneralUnitComponentManager, AUnitComponentManager)

public:
  AGeneralUnitComponentManager() = default;
  ~AGeneralUnitComponentManager() override = default;

  void Update(Vorlen::TFLOAT) override {}
  // Deletes the component; nothing for null.
  void DestroyComponent(AUnitComponent* a_pComponent) override;
};
