// A gift given: the giver's and receiver's unit type names, the gift type
// and the amount.
// Least version: only what its callers need so far.
#pragma once

#include "Units/AInteractionEvent.h"
#include "Vorlen/TPString8.h"

class AInteractionGiftEvent : public AInteractionEvent
{
  TDECLARE_CLASS(AInteractionGiftEvent, AInteractionEvent)

public:
  AInteractionGiftEvent() = default;
  ~AInteractionGiftEvent() override = default;

  void Set(const Vorlen::TPString8& a_rGiver, const Vorlen::TPString8& a_rReceiver, const Vorlen::TPString8& a_rGiftType, Vorlen::TINT32 a_iAmount)
  {
    m_strGiver = a_rGiver;
    m_strReceiver = a_rReceiver;
    m_strGiftType = a_rGiftType;
    m_iAmount = a_iAmount;
  }

  const Vorlen::TPString8& GetGiver() const { return m_strGiver; }
  const Vorlen::TPString8& GetReceiver() const { return m_strReceiver; }
  const Vorlen::TPString8& GetGiftType() const { return m_strGiftType; }
  Vorlen::TINT32 GetAmount() const { return m_iAmount; }

private:
  Vorlen::TPString8 m_strGiver;
  Vorlen::TPString8 m_strReceiver;
  Vorlen::TPString8 m_strGiftType;
  Vorlen::TINT32 m_iAmount = 0;
};
