// A bean stalk without a model that keeps the opacity it was given, for
// the tests of the bean plants and of the play state that draws them (its
// class record is in ALadderBeansGameTest.cpp).
#pragma once

#include "Units/Core/AAnimatedUnit.h"

class ALadderBeansTestStalk : public AAnimatedUnit
{
  TDECLARE_CLASS(ALadderBeansTestStalk, AAnimatedUnit)

public:
  Vorlen::TBOOL OnSpawn(const AUnitSpawnParams& a_rParams) override { return AVisibleUnit::OnSpawn(a_rParams); }
  AModelInstance* GetModelInstance() override { return TNULL; }
  void SetOpacity(Vorlen::TFLOAT a_fAlpha) override { m_fOpacity = a_fAlpha; }
  Vorlen::TFLOAT m_fOpacity = -1.0f;
};
