// A counted handle that outlives its unit, so that events can name a unit
// that may be gone by the time they are read.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TObject.h"
#include "Vorlen/TRefCounted.h"

class AUnit;

class AUnitProxy : public Vorlen::TObject, public Vorlen::TRefCounted
{
  TDECLARE_CLASS(AUnitProxy, Vorlen::TObject)

public:
  AUnitProxy() = default;
  ~AUnitProxy() override = default;

  AUnit* GetUnit() const { return m_pUnit; }

private:
  AUnit* m_pUnit = TNULL;
};
