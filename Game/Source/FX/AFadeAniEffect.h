// An effect that fades its unit (or its animatable object) out over its
// duration: the opacity of the unit's animatable object, or of its own, and
// of what is attached to it, falls from 1 to 0.
#pragma once

#include "FX/AAniEffect.h"

class AFadeAniEffect : public AAniEffect
{
  TDECLARE_CLASS(AFadeAniEffect, AAniEffect)

public:
  AFadeAniEffect() = default;
  ~AFadeAniEffect() override = default;

  Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime) override;

  void SetDuration(Vorlen::TFLOAT a_fSeconds) { m_fDuration = a_fSeconds; }
  Vorlen::TFLOAT GetDuration() const { return m_fDuration; }

private:
  Vorlen::TFLOAT m_fDuration = 0.0f;
  Vorlen::TFLOAT m_fTime = 0.0f;
};
