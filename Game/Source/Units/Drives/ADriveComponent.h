// A unit's link to its type's drive system, with the block of per-unit
// memory that the system's functions reserved.
#pragma once

#include "Units/Components/AUnitComponent.h"

class ADrive;
class ADriveSystem;

class ADriveComponent : public AUnitComponent
{
  TDECLARE_CLASS(ADriveComponent, AUnitComponent)

public:
  ADriveComponent() : m_pDriveSystem(TNULL), m_pState(TNULL) {}
  // The state block goes with it.
  ~ADriveComponent() override;

  // The general component manager.
  AUnitComponentManager* GetManager() override;

  // Binds the system and allocates the state block once (of the system's
  // state size, zeroed); the block.
  Vorlen::TUINT8* Initialise(AUnit* a_pUnit, ADriveSystem* a_pSystem);
  // The unit's winning drive, or null.
  ADrive* Evaluate();

  ADriveSystem* GetDriveSystem() const { return m_pDriveSystem; }
  Vorlen::TUINT8* GetState() const { return m_pState; }

private:
  ADriveSystem* m_pDriveSystem;
  Vorlen::TUINT8* m_pState;
};
