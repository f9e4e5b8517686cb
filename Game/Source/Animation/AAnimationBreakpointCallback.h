// Tells its listeners. Listeners find the breakpoint by name through the
// animatable object and connect to its emitter; each is called with the
// breakpoint as the owner and an Event.
#pragma once

#include "Animation/AAnimationBreakpoint.h"
#include "Vorlen/TGenericEmitter.h"

class AAnimationBreakpointCallback : public AAnimationBreakpoint
{
  TDECLARE_CLASS(AAnimationBreakpointCallback, AAnimationBreakpoint)

public:
  struct Event
  {
    Vorlen::TPString8 m_strName;
    AAnimatableObject* m_pObject;
  };

  AAnimationBreakpointCallback() : m_oEmitter(this) {}
  // The listeners are unlinked.
  ~AAnimationBreakpointCallback() override = default;

  Vorlen::TBOOL Create(const PBProperties* a_pProperties) override;
  void Fire(AAnimatableObject* a_pObject, Vorlen::TFLOAT a_fLateness) override;

  Vorlen::TGenericEmitter& GetEmitter() { return m_oEmitter; }
  const Vorlen::TPString8& GetName() const { return m_strName; }

private:
  Vorlen::TGenericEmitter m_oEmitter;
  Vorlen::TPString8 m_strName;
};
