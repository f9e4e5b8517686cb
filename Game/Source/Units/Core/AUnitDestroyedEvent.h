// Thrown program-wide for every unit the unit manager destroys, before the
// unit despawns; whoever keeps the unit must drop it.
#pragma once

#include "Vorlen/TGlobalEvent.h"

class AUnit;

class AUnitDestroyedEvent
{
public:
  explicit AUnitDestroyedEvent(AUnit* a_pUnit) : m_pUnit(a_pUnit) {}

  AUnit* GetUnit() const { return m_pUnit; }

private:
  AUnit* m_pUnit;
};
