// An effect that removes its unit from the world.
// Least version: only what its callers need so far.
#pragma once

#include "FX/AAniEffect.h"

class ADieAniEffect : public AAniEffect
{
  TDECLARE_CLASS(ADieAniEffect, AAniEffect)

public:
  ADieAniEffect() = default;
  ~ADieAniEffect() override = default;
};
