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

private:
  AAniEffect* m_pNext = TNULL;
  AUnit* m_pUnit = TNULL;
};
