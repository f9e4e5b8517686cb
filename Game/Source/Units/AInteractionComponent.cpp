/*
 * Ties the interaction component to its manager and answers whether a unit is free for an
 * interaction.
 */
#include "Units/AInteractionComponent.h"

#include "Units/AInteractionComponentManager.h"
#include "Units/AUnit.h"

using namespace Vorlen;

TDEFINE_CLASS(AInteractionComponent, AUnitComponent, 2, 1)

AUnitComponentManager* AInteractionComponent::GetManager()
{
  return AInteractionComponentManager::GetSingleton();
}

TBOOL AInteractionComponent::IsUnitAvailable(AUnit* a_pUnit, TBOOL)
{
  // The null test must come first; a unit without an interaction component is refused further
  // down.
  if (!a_pUnit || a_pUnit->IsInteracting() || a_pUnit->IsMarkedForDeletion() || a_pUnit->IsUnavailable()) return TFALSE;
  AInteractionComponent* pComponent = a_pUnit->GetComponent<AInteractionComponent>();
  return pComponent && !pComponent->GetCurrentInteraction() && !pComponent->IsInteractionDisabled();
}
