// Thrown program-wide when the unit manager lets its identifier map go and
// again when the map is destroyed.
#pragma once

#include "Vorlen/TGlobalEvent.h"

class AUIDMap;

class AUIDMapEvent
{
public:
  AUIDMapEvent(AUIDMap* a_pMap, Vorlen::TBOOL a_bDestroyed) : m_pMap(a_pMap), m_bDestroyed(a_bDestroyed) {}

  AUIDMap* GetMap() const { return m_pMap; }
  // True from the destructor, false when the owner lets the map go.
  Vorlen::TBOOL IsDestroyed() const { return m_bDestroyed; }

private:
  AUIDMap* m_pMap;
  Vorlen::TBOOL m_bDestroyed;
};
