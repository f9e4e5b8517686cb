// Requests a named animation on the object, on one of its attached children
// or on its parent.
#pragma once

#include "Animation/AAnimationBreakpoint.h"

// The mode says which object the animation is requested on.
class AAnimationBreakpointAnimation : public AAnimationBreakpoint
{
  TDECLARE_CLASS(AAnimationBreakpointAnimation, AAnimationBreakpoint)

public:
  enum Mode : Vorlen::TINT32
  {
    // The values count up from 0, so MODE_NUMOF is 3, the number of playable modes. A new mode
    // must go before it to keep that true.
    MODE_PLAY_ANIMATION,
    MODE_PLAY_CHILD_ANIMATION,
    MODE_PLAY_PARENT_ANIMATION,
    MODE_NUMOF,
  };

  // A new breakpoint starts with a usable mode, the one for the object itself, not with
  // MODE_NUMOF.
  AAnimationBreakpointAnimation() : m_eMode(MODE_PLAY_ANIMATION) {}

  Vorlen::TBOOL Create(const PBProperties* a_pProperties) override;
  void Fire(AAnimatableObject* a_pObject, Vorlen::TFLOAT a_fLateness) override;

  Mode GetMode() const { return m_eMode; }
  const Vorlen::TPString8& GetModelName() const { return m_strModelName; }
  const Vorlen::TPString8& GetBoneName() const { return m_strBoneName; }
  const Vorlen::TPString8& GetAnimation() const { return m_strAnimation; }

private:
  Mode m_eMode;
  Vorlen::TPString8 m_strModelName;
  Vorlen::TPString8 m_strBoneName;
  Vorlen::TPString8 m_strAnimation;
};
