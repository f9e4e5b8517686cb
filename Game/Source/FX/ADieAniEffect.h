// An effect that removes its unit from the world (the unit manager destroys
// it) and finishes at once.
#pragma once

#include "FX/AAniEffect.h"

class ADieAniEffect : public AAniEffect
{
  TDECLARE_CLASS(ADieAniEffect, AAniEffect)

public:
  ADieAniEffect() = default;
  ~ADieAniEffect() override = default;

  Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime) override;
};
