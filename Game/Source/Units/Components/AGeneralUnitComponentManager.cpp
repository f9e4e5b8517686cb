/*
 * Ends a component's life by having the component delete itself, so no list is kept here.
 */
#include "Units/Components/AGeneralUnitComponentManager.h"

#include "Units/Components/AUnitComponent.h"

using namespace Vorlen;

TDEFINE_CLASS(AGeneralUnitComponentManager, AUnitComponentManager, 0, 1)

void AGeneralUnitComponentManager::DestroyComponent(AUnitComponent* a_pComponent)
{
  if (a_pComponent) a_pComponent->Delete();
}
