// An effect that only waits before the next one of its chain.
// Least version: only what its callers need so far.
#pragma once

#include "FX/AAniEffect.h"

class AWaitAniEffect : public AAniEffect
{
  TDECLARE_CLASS(AWaitAniEffect, AAniEffect)

public:
  static constexpr Vorlen::TFLOAT DEFAULT_DURATION = 0.0f;

  AWaitAniEffect() = default;
  ~AWaitAniEffect() override = default;

  void SetDuration(Vorlen::TFLOAT a_fSeconds) { m_fDuration = a_fSeconds; }
  Vorlen::TFLOAT GetDuration() const { return m_fDuration; }

private:
  Vorlen::TFLOAT m_fDuration = DEFAULT_DURATION;
};
