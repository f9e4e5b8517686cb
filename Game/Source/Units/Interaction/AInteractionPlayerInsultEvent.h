// The player insulted someone: remembered long-term, recent for 180 seconds
// of the high-resolution timer after its id was given.
#pragma once

#include "Units/Interaction/AInteractionEvent.h"
#include "Units/Interaction/AInteractionEventSpread.h"

class AInteractionPlayerInsultEvent : public AInteractionEvent
{
  TDECLARE_CLASS(AInteractionPlayerInsultEvent, AInteractionEvent)

public:
  static constexpr Vorlen::TFLOAT RECENT_SECONDS = 180.0f;

  // Categories "hate" and "player", rank 0.
  AInteractionPlayerInsultEvent();
  ~AInteractionPlayerInsultEvent() override = default;

  void Save(AHackedQuickSave::Buffer* a_pBuffer) override;
  void Load(AHackedQuickSave::Buffer* a_pBuffer) override;
  const Vorlen::TWCHAR* GetRumourText(AUnit* a_pSpeaker) override;
  // 480 s, inverse quadratic.
  Vorlen::TBOOL Setup(Vorlen::TINT32 a_iParameter) override;
  Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime) override;
  // Also records the insult time (now).
  void SetId(Vorlen::TINT32 a_iId) override;
  void Reset() override;
  void Witness(AUnit* a_pUnit) override;
  Vorlen::TBOOL IsRememberedBy(AUnit*) override { return TTRUE; }

  // At most 180 s since the insult.
  Vorlen::TBOOL IsRecent() const;
  Vorlen::TFLOAT GetInsultTime() const { return m_fInsultTime; }
  void SetInsultTime(Vorlen::TFLOAT a_fSeconds) { m_fInsultTime = a_fSeconds; }
  // The seconds of the high-resolution timer now.
  static Vorlen::TFLOAT GetNow();

private:
  AInteractionEventSpread m_oSpread;
  Vorlen::TFLOAT m_fInsultTime;
};
