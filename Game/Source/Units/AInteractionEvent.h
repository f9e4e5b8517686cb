// An interaction event: something that happened which characters may learn
// of (a fright, a gift, an insult, a quest), with its id, flags and priority.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TObject.h"

class AUnit;

class AInteractionEvent : public Vorlen::TObject
{
  TDECLARE_CLASS(AInteractionEvent, Vorlen::TObject)

public:
  AInteractionEvent() : m_iId(0), m_uiFlags(2), m_uiPriority(255) {}
  ~AInteractionEvent() override = default;

  // The event's flags as the unit sees them.
  virtual Vorlen::TUINT16 GetFlags(AUnit*) { return m_uiFlags; }

  Vorlen::TINT32 GetId() const { return m_iId; }
  void SetId(Vorlen::TINT32 a_iId) { m_iId = a_iId; }
  void SetFlags(Vorlen::TUINT16 a_uiFlags) { m_uiFlags = a_uiFlags; }
  // Lower values are kept longer by a full memory.
  Vorlen::TUINT8 GetPriority() const { return m_uiPriority; }
  void SetPriority(Vorlen::TUINT8 a_uiPriority) { m_uiPriority = a_uiPriority; }

private:
  Vorlen::TINT32 m_iId;
  Vorlen::TUINT16 m_uiFlags;
  Vorlen::TUINT8 m_uiPriority;
};
