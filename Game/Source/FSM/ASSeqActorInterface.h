// What the sequence player asks of a unit that acts in scripted sequences:
// it starts and ends the actor's part, hands it the events of its track,
// updates a running event until it reports completion and stops it when the
// track moves on.
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"
#include "Math/TMatrix44.h"

class ASSeq;
struct ASSeqEvent;

class ASSeqActorInterface
{
public:
  enum State : Vorlen::TINT32
  {
    STATE_IDLE = 0,
    STATE_PLAYING = 3,
  };

  ASSeqActorInterface() : m_iState(STATE_IDLE), m_bActive(TFALSE) {}
  virtual ~ASSeqActorInterface() = default;

  virtual void Notify(void*) {}
  // False when the event is refused.
  virtual Vorlen::TBOOL ProcessEvent(Vorlen::TINT32, ASSeqEvent*) { return TTRUE; }
  virtual void OnSequenceActive(Vorlen::TBOOL, ASSeq*, Vorlen::TINT32) {}
  // True once the event is complete.
  virtual Vorlen::TBOOL UpdateEvent(Vorlen::TINT32, ASSeqEvent*, Vorlen::TFLOAT) { return TTRUE; }
  virtual Vorlen::TBOOL IsIdle() { return m_iState == STATE_IDLE; }
  virtual void SetTransform(const Vorlen::TMatrix44&) {}
  virtual void StopEvent() {}

  Vorlen::TINT32 GetActorState() const { return m_iState; }
  Vorlen::TBOOL IsActorActive() const { return m_bActive; }

protected:
  Vorlen::TINT32 m_iState;
  Vorlen::TBOOL m_bActive;
};
