// The manager of every component kind without a pool of its own: its
// components are made with the general allocator and deleted when taken back.
// Least version: only what its callers need so far.
#pragma once

#include "Units/AUnitComponentManager.h"
#include "Vorlen/TSingleton.h"

class AGeneralUnitComponentManager : public AUnitComponentManager, public Vorlen::TSingleton<AGeneralUnitComponentManager>
{
  TDECLARE_CLASS(AGeneralUnitComponentManager, AUnitComponentManager)

public:
  AGeneralUnitComponentManager() = default;
  ~AGeneralUnitComponentManager() override = default;

  void Update(Vorlen::TFLOAT) override {}
  void DestroyComponent(AUnitComponent* a_pComponent) override;
};
