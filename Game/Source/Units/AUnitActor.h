// A unit that plays in scripted sequences; its type's actor data names its
// part.
// Least version: only what its callers need so far.
#pragma once

#include "Units/AAnimatedUnit.h"

class AUnitActor : public AAnimatedUnit
{
  TDECLARE_CLASS(AUnitActor, AAnimatedUnit)

public:
  AUnitActor() = default;
  ~AUnitActor() override = default;

  void SetVisible(Vorlen::TBOOL a_bVisible) override { m_bVisible = a_bVisible; }
  Vorlen::TBOOL IsVisible() override { return m_bVisible; }
  // No model yet.
  AModelInstance* GetModelInstance() override { return TNULL; }

private:
  Vorlen::TBOOL m_bVisible = TTRUE;
};
