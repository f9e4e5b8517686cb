// A gift given: the giver's and the receiver's unit type names, the gift's
// name and how many were given. Remembered long-term by those who saw it.
#pragma once

#include "Units/Interaction/AInteractionEvent.h"
#include "Units/Interaction/AInteractionEventSpread.h"
#include "Vorlen/TPString8.h"

class AInteractionGiftEvent : public AInteractionEvent
{
  TDECLARE_CLASS(AInteractionGiftEvent, AInteractionEvent)

public:
  // Categories "happy" and "gift", rank 118.
  AInteractionGiftEvent();
  ~AInteractionGiftEvent() override = default;

  void Save(AHackedQuickSave::Buffer* a_pBuffer) override;
  void Load(AHackedQuickSave::Buffer* a_pBuffer) override;
  // 480 s, inverse quadratic.
  Vorlen::TBOOL Setup(Vorlen::TINT32 a_iParameter) override;
  Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime) override;
  // The gift's name stays.
  void Reset() override;
  void Witness(AUnit* a_pUnit) override;
  Vorlen::TBOOL IsRememberedBy(AUnit*) override { return TTRUE; }

  // The unit's type name is stored, then the unit witnesses the gift.
  void SetGiver(AUnit* a_pUnit);
  void SetReceiver(AUnit* a_pUnit);
  void SetGift(const Vorlen::TPString8& a_rGift) { m_strGift = a_rGift; }
  void SetCount(Vorlen::TINT32 a_iCount) { m_iCount = a_iCount; }

  const Vorlen::TPString8& GetGiver() const { return m_strGiver; }
  const Vorlen::TPString8& GetReceiver() const { return m_strReceiver; }
  const Vorlen::TPString8& GetGift() const { return m_strGift; }
  Vorlen::TINT32 GetCount() const { return m_iCount; }

private:
  AInteractionEventSpread m_oSpread;
  Vorlen::TPString8 m_strGiver;
  Vorlen::TPString8 m_strReceiver;
  Vorlen::TPString8 m_strGift;
  Vorlen::TINT32 m_iCount;
};
