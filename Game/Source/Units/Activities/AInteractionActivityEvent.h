// The global event of the activity run loop: an activity of a sequence
// started (1), finished (2) or failed (3).
#pragma once

#include "Vorlen/TGlobalEvent.h"

class AInteractionActivity;
class AInteractionSequence;

class AInteractionActivityEvent : public Vorlen::TGlobalEvent<AInteractionActivityEvent>
{
public:
  enum Kind : Vorlen::TINT32
  {
    KIND_NONE = 0,
    KIND_STARTED = 1,
    KIND_FINISHED = 2,
    KIND_FAILED = 3,
  };

  // No activity, kind 0.
  explicit AInteractionActivityEvent(AInteractionSequence* a_pSequence) : m_pSequence(a_pSequence), m_pActivity(TNULL), m_eKind(KIND_NONE) {}
  virtual ~AInteractionActivityEvent() = default;

  void Set(AInteractionActivity* a_pActivity, Vorlen::TINT32 a_eKind)
  {
    m_pActivity = a_pActivity;
    m_eKind = a_eKind;
  }
  // Every listener is told.
  virtual void Throw() { Vorlen::TGlobalEvent<AInteractionActivityEvent>::Throw(this); }

  AInteractionSequence* GetSequence() const { return m_pSequence; }
  AInteractionActivity* GetActivity() const { return m_pActivity; }
  Vorlen::TINT32 GetKind() const { return m_eKind; }

private:
  AInteractionSequence* m_pSequence;
  AInteractionActivity* m_pActivity;
  Vorlen::TINT32 m_eKind;
};
