// The global event of the interaction manager: a sequence had its first
// update and runs on (code 11), a sequence ended (12), the interaction file
// was loaded (64). Listeners test the code's bits: 0x8 a sequence event,
// 0x2 started, 0x4 ended, 0x40 loaded. A sequence event's type is 12 for a
// mission conversation, 13 for a mission objective, else 11.
#pragma once

#include "Vorlen/TGlobalEvent.h"

class AInteractionSequence;

class AInteractionManagerEvent : public Vorlen::TGlobalEvent<AInteractionManagerEvent>
{
public:
  enum Bits : Vorlen::TUINT32
  {
    BIT_STARTED = 0x2,
    BIT_ENDED = 0x4,
    BIT_SEQUENCE = 0x8,
    BIT_LOADED = 0x40,
  };
  enum Code : Vorlen::TUINT32
  {
    CODE_SEQUENCE_STARTED = 11,
    CODE_SEQUENCE_ENDED = 12,
    CODE_LOADED = 64,
  };
  enum Type : Vorlen::TINT32
  {
    TYPE_NORMAL = 11,
    TYPE_MISSION_CONVERSATION = 12,
    TYPE_MISSION_OBJECTIVE = 13,
  };

  AInteractionManagerEvent(AInteractionSequence* a_pSequence, Vorlen::TUINT32 a_uiCode, Vorlen::TINT32 a_eType)
      : m_pSequence(a_pSequence), m_uiCode(a_uiCode), m_eType(a_eType)
  {
  }
  virtual ~AInteractionManagerEvent() = default;

  // Every listener is told.
  void Throw() { Vorlen::TGlobalEvent<AInteractionManagerEvent>::Throw(this); }

  AInteractionSequence* GetSequence() const { return m_pSequence; }
  Vorlen::TUINT32 GetCode() const { return m_uiCode; }
  Vorlen::TINT32 GetType() const { return m_eType; }

  // 12 with the sequence flag 0x1000, else 13 with 0x2000, else 11.
  static Vorlen::TINT32 TypeFromSequenceFlags(Vorlen::TUINT32 a_uiFlags)
  {
    if (a_uiFlags & 0x1000) return TYPE_MISSION_CONVERSATION;
    if (a_uiFlags & 0x2000) return TYPE_MISSION_OBJECTIVE;
    return TYPE_NORMAL;
  }

private:
  AInteractionSequence* m_pSequence;
  Vorlen::TUINT32 m_uiCode;
  Vorlen::TINT32 m_eType;
};
