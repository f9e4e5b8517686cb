// The event the interaction manager throws program-wide: a change of a
// running interaction, a sequence that started or finished, or (type value
// 64) an activity set loaded.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TGlobalEvent.h"

class AInteractionSequence;

class AInteractionManagerEvent
{
public:
  static constexpr Vorlen::TINT32 TYPE_ACTIVITY_SET_LOADED = 0x40;

  // The flag byte of sequence events.
  enum Flag : Vorlen::TUINT8
  {
    FLAG_STARTED = 0x2,
    FLAG_FINISHED = 0x4,
    FLAG_SEQUENCE = 0x8,
  };
  // Sequence starts carry 11, finishes 12.
  static constexpr Vorlen::TUINT8 FLAGS_SEQUENCE_STARTED = 11;
  static constexpr Vorlen::TUINT8 FLAGS_SEQUENCE_FINISHED = 12;

  AInteractionManagerEvent(void* a_pInteraction, Vorlen::TINT32 a_iType, Vorlen::TINT32 a_iValue)
      : m_pInteraction(a_pInteraction), m_iType(a_iType), m_iValue(a_iValue), m_pSequence(TNULL), m_uiFlags(0), m_iKind(0)
  {
  }
  // A sequence event: its flags and its kind (12 for an interaction with
  // flag 0x1000, 13 for one with 0x2000, else 11).
  AInteractionManagerEvent(AInteractionSequence* a_pSequence, Vorlen::TUINT8 a_uiFlags, Vorlen::TINT32 a_iKind)
      : m_pInteraction(TNULL), m_iType(0), m_iValue(0), m_pSequence(a_pSequence), m_uiFlags(a_uiFlags), m_iKind(a_iKind)
  {
  }

  void* GetInteraction() const { return m_pInteraction; }
  Vorlen::TINT32 GetType() const { return m_iType; }
  Vorlen::TINT32 GetValue() const { return m_iValue; }
  AInteractionSequence* GetSequence() const { return m_pSequence; }
  Vorlen::TUINT8 GetFlags() const { return m_uiFlags; }
  Vorlen::TINT32 GetKind() const { return m_iKind; }

private:
  void* m_pInteraction;
  Vorlen::TINT32 m_iType;
  Vorlen::TINT32 m_iValue;
  AInteractionSequence* m_pSequence;
  Vorlen::TUINT8 m_uiFlags;
  Vorlen::TINT32 m_iKind;
};
