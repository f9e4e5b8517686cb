// One animated effect acting on a unit, chained to the effect that follows
// it; made and owned by the animated-effect manager.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TObject.h"

class AUnit;

class AAniEffect : public Vorlen::TObject
{
  TDECLARE_CLASS(AAniEffect, Vorlen::TObject)

public:
  AAniEffect() = default;
  ~AAniEffect() override = default;

  void SetNext(AAniEffect* a_pNext) { m_pNext = a_pNext; }
  AAniEffect* GetNext() const { return m_pNext; }
  void SetUnit(AUnit* a_pUnit) { m_pUnit = a_pUnit; }
  AUnit* GetUnit() const { return m_pUnit; }
  // An active effect runs now; the others wait for their turn in a chain.
  void SetActive(Vorlen::TBOOL a_bActive) { m_bActive = a_bActive; }
  Vorlen::TBOOL IsActive() const { return m_bActive; }

private:
  AAniEffect* m_pNext = TNULL;
  AUnit* m_pUnit = TNULL;
  Vorlen::TBOOL m_bActive = TFALSE;
};
