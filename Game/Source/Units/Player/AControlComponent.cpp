/*
 * Supplies the manager shared by control components and turns changes of the enabled flag into
 * hook calls.
 */
#include "Units/Player/AControlComponent.h"

#include "Units/Player/AControlComponentManager.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AControlComponent, AUnitComponent, 0, 1)

AUnitComponentManager* AControlComponent::GetManager()
{
  return AControlComponentManager::GetSingleton();
}

void AControlComponent::SetEnabled(TBOOL a_bEnabled)
{
  if (a_bEnabled == m_bEnabled) return;
  // Stored before the hook runs, so the hook already sees the new value.
  m_bEnabled = a_bEnabled;
  if (a_bEnabled)
    OnEnabled();
  else
    OnDisabled();
}
