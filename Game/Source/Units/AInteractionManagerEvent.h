// The event the interaction manager throws program-wide: a change of a
// running interaction, or (type value 64) an activity set loaded.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TGlobalEvent.h"

class AInteractionManagerEvent
{
public:
  static constexpr Vorlen::TINT32 TYPE_ACTIVITY_SET_LOADED = 0x40;

  AInteractionManagerEvent(void* a_pInteraction, Vorlen::TINT32 a_iType, Vorlen::TINT32 a_iValue)
      : m_pInteraction(a_pInteraction), m_iType(a_iType), m_iValue(a_iValue)
  {
  }

  void* GetInteraction() const { return m_pInteraction; }
  Vorlen::TINT32 GetType() const { return m_iType; }
  Vorlen::TINT32 GetValue() const { return m_iValue; }

private:
  void* m_pInteraction;
  Vorlen::TINT32 m_iType;
  Vorlen::TINT32 m_iValue;
};
