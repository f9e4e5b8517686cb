// An effect that only waits before the next one of its chain.
#pragma once

#include "FX/AAniEffect.h"

class AWaitAniEffect : public AAniEffect
{
  TDECLARE_CLASS(AWaitAniEffect, AAniEffect)

public:
  static constexpr Vorlen::TFLOAT DEFAULT_DURATION = 0.0f;

  AWaitAniEffect() = default;
  ~AWaitAniEffect() override = default;

  // Finished once the duration has passed.
  Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime) override;

  void SetDuration(Vorlen::TFLOAT a_fSeconds) { m_fDuration = a_fSeconds; }
  Vorlen::TFLOAT GetDuration() const { return m_fDuration; }
  Vorlen::TFLOAT GetTime() const { return m_fTime; }

private:
  Vorlen::TFLOAT m_fDuration = DEFAULT_DURATION;
  Vorlen::TFLOAT m_fTime = 0.0f;
};
