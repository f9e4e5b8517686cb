// What holders of a unit keep: a counted stand-in that knows the unit while it
// lives and answers null once it is gone.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TObject.h"
#include "Vorlen/TRefCounted.h"

class AUnit;

class AUnitProxy : public Vorlen::TObject, public Vorlen::TRefCounted
{
  TDECLARE_CLASS(AUnitProxy, Vorlen::TObject)

public:
  AUnitProxy() : m_pUnit(TNULL) {}
  ~AUnitProxy() override = default;

  AUnit* GetUnit() const { return m_pUnit; }
  void SetUnit(AUnit* a_pUnit) { m_pUnit = a_pUnit; }

private:
  AUnit* m_pUnit;
};
