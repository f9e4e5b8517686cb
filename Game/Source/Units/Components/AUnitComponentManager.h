// The base of the owners of unit components: one singleton per family of
// component kinds, updated once per frame after the units, taking components
// back when their unit goes.
#pragma once

#include "Vorlen/TGenericDList.h"
#include "Vorlen/TObject.h"

class AUnitComponent;

class AUnitComponentManager : public Vorlen::TObject, public Vorlen::TGenericDList::TNode
{
  TDECLARE_CLASS(AUnitComponentManager, Vorlen::TObject)

public:
  AUnitComponentManager() = default;
  ~AUnitComponentManager() override = default;

  virtual void Update(Vorlen::TFLOAT a_fDeltaTime) = 0;
  // Switches the component off and frees it; nothing of it stays behind.
  virtual void DestroyComponent(AUnitComponent* a_pComponent) = 0;
};
