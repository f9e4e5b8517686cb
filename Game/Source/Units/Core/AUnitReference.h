// A reference to a unit that outlives the unit and the quick save: its proxy
// while it is known, else the type the unit had and its registered name, by
// which it is found again later.
#pragma once

#include "Units/Core/AUnitProxy.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TRefCounted.h"

class AUnit;
class AUnitType;

class AUnitReference
{
public:
  AUnitReference() : m_pUnitType(TNULL) {}

  // The proxy's unit while it lives; else the unit registered under the
  // stored name (whose proxy the reference then takes); else null.
  AUnit* Resolve();

  Vorlen::TRef<AUnitProxy> m_oProxy;
  AUnitType* m_pUnitType;
  Vorlen::TPString8 m_oUnitName;
};
