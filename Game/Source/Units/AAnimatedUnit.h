// A unit drawn from an animatable object: its body.
// Least version: only what its callers need so far.
#pragma once

#include "Units/AVisibleUnit.h"

#include "Vorlen/TPString8.h"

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
  // The body's texture swap; false without a body or a swap there.
  Vorlen::TBOOL ApplyTextureSwap(Vorlen::TINT32 a_iIndex, Vorlen::TBOOL a_bSecondTexture);
  // Another animated unit's body hangs at the bone of this one's.
  virtual void AttachUnit(AUnit* a_pChild, const Vorlen::TPString8& a_rParentBone);

private:
  AAnimatableObject* m_pAnimatableObject = TNULL;
};
