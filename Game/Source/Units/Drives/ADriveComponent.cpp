/*
 * Ties one unit to the shared drive system and owns the memory in which that system's functions
 * keep their values for this unit. Initialise must run before Evaluate, which passes the unit and
 * the block on and yields null while no system is bound.
 */
#include "Units/Drives/ADriveComponent.h"

#include <cstring>

#include "Core/TMemory.h"
#include "Units/Components/AGeneralUnitComponentManager.h"
#include "Units/Drives/ADriveSystem.h"

using namespace Vorlen;

TDEFINE_CLASS(ADriveComponent, AUnitComponent, 0, 1)

ADriveComponent::~ADriveComponent()
{
  if (m_pState) TFree(m_pState);
  m_pState = TNULL;
}

AUnitComponentManager* ADriveComponent::GetManager()
{
  return AGeneralUnitComponentManager::GetSingletonSafe();
}

TUINT8* ADriveComponent::Initialise(AUnit* a_pUnit, ADriveSystem* a_pSystem)
{
  SetUnit(a_pUnit);
  m_pDriveSystem = a_pSystem;
  if (!m_pState && a_pSystem && a_pSystem->GetStateSize() > 0)
  {
    m_pState = static_cast<TUINT8*>(TMalloc(TUINT32(a_pSystem->GetStateSize())));
    if (m_pState) memset(m_pState, 0, size_t(a_pSystem->GetStateSize()));
  }
  // Null when the system reserved no state or the allocation failed.
  return m_pState;
}

ADrive* ADriveComponent::Evaluate()
{
  return m_pDriveSystem ? m_pDriveSystem->Evaluate(GetUnit(), m_pState) : TNULL;
}
