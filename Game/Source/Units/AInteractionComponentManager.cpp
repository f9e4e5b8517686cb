/*
 * Hands out interaction components from the member pool and takes them back.
 */
#include "Units/AInteractionComponentManager.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AInteractionComponentManager, AUnitComponentManager, 0, 1)

AInteractionComponent* AInteractionComponentManager::AllocateComponent()
{
  return m_oPool.NewObject();
}

void AInteractionComponentManager::DestroyComponent(AUnitComponent* a_pComponent)
{
  if (!a_pComponent) return;
  // The cast is unchecked: pass only components from AllocateComponent.
  m_oPool.DeleteObject(static_cast<AInteractionComponent*>(a_pComponent));
}
