// Carries a message for the animators; firing it does nothing.
#pragma once

#include "Animation/AAnimationBreakpoint.h"

class AAnimationBreakpointDebug : public AAnimationBreakpoint
{
  TDECLARE_CLASS(AAnimationBreakpointDebug, AAnimationBreakpoint)

public:
  AAnimationBreakpointDebug() = default;

  Vorlen::TBOOL Create(const PBProperties* a_pProperties) override;
  // The body is empty but has to exist: Fire is pure virtual in the base class, so without it no
  // object of this kind could be made.
  void Fire(AAnimatableObject* a_pObject, Vorlen::TFLOAT a_fLateness) override {}

  const Vorlen::TPString8& GetMessage() const { return m_strMessage; }

private:
  Vorlen::TPString8 m_strMessage;
};
