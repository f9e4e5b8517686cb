#include "Units/AInteractionComponent.h"

#include "Units/AInteractionComponentManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AInteractionComponent, AUnitComponent, 2, 1)

AUnitComponentManager* AInteractionComponent::GetManager()
{
  return AInteractionComponentManager::GetSingleton();
}
