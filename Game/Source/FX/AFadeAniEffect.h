// An effect that fades its unit out over its duration.
// Least version: only what its callers need so far.
#pragma once

#include "FX/AAniEffect.h"

class AFadeAniEffect : public AAniEffect
{
  TDECLARE_CLASS(AFadeAniEffect, AAniEffect)

public:
  AFadeAniEffect() = default;
  ~AFadeAniEffect() override = default;

  void SetDuration(Vorlen::TFLOAT a_fSeconds) { m_fDuration = a_fSeconds; }
  Vorlen::TFLOAT GetDuration() const { return m_fDuration; }

private:
  Vorlen::TFLOAT m_fDuration = 0.0f;
};
