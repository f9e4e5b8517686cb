/*
 * Registers the knowledge component's class and names the general component manager as the one
 * that handles it.
 */
#include "Units/Player/AUnitPlayerKnowledgeComponent.h"

#include "Units/Components/AGeneralUnitComponentManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AUnitPlayerKnowledgeComponent, AUnitComponent, 0, 1)

AUnitComponentManager* AUnitPlayerKnowledgeComponent::GetManager()
{
  return AGeneralUnitComponentManager::GetSingletonSafe();
}
