// An action attached to a named animation at a time within it. The animation
// interface reports the breakpoints an animation passed; the animatable
// object fires them after its controllers ran. Kinds are made by class name,
// "AAnimationBreakpoint" followed by the "Type" of their data.
#pragma once

#include "Vorlen/TObject.h"
#include "Vorlen/TPString8.h"

class AAnimatableObject;
class PBProperties;

class AAnimationBreakpoint : public Vorlen::TObject
{
  TDECLARE_CLASS(AAnimationBreakpoint, Vorlen::TObject)

public:
  // The time of an untimed breakpoint (one fired by other means than an
  // animation).
  static constexpr Vorlen::TFLOAT UNTIMED = -1.0f;

  AAnimationBreakpoint() : m_fTime(0.0f) {}
  ~AAnimationBreakpoint() override = default;

  // Only a timed breakpoint takes the time.
  virtual Vorlen::TBOOL SetTime(Vorlen::TFLOAT a_fTime);
  // Reads "Time" (timed breakpoints only); the kinds read their own keys
  // after it.
  virtual Vorlen::TBOOL Create(const PBProperties* a_pProperties);
  // The lateness is how far the animation had passed the time.
  virtual void Fire(AAnimatableObject* a_pObject, Vorlen::TFLOAT a_fLateness) = 0;

  // A new breakpoint of the kind, nothing read; null when no kind has that
  // name.
  static AAnimationBreakpoint* CreateByType(const Vorlen::TPString8& a_rType, Vorlen::TBOOL a_bTimed);

  Vorlen::TFLOAT GetTime() const { return m_fTime; }
  Vorlen::TBOOL IsTimed() const { return m_fTime != UNTIMED; }

protected:
  Vorlen::TFLOAT m_fTime;
};
