// A unit drawn from an animatable object: its body.
// Least version: only what its callers need so far.
#pragma once

#include "Units/AVisibleUnit.h"

class AAnimatableObject;

class AAnimatedUnit : public AVisibleUnit
{
  TDECLARE_CLASS(AAnimatedUnit, AVisibleUnit)

public:
  AAnimatedUnit() = default;
  ~AAnimatedUnit() override = default;

  // The body, or null; not owned here.
  AAnimatableObject* GetAnimatableObject() const { return m_pAnimatableObject; }
  void SetAnimatableObject(AAnimatableObject* a_pObject) { m_pAnimatableObject = a_pObject; }

private:
  AAnimatableObject* m_pAnimatableObject = TNULL;
};
