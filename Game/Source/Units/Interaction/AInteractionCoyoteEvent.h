// Coyotes attacking: known short-term only, so it is forgotten when it
// expires. It remembers up to five attackers and tells how far it has spread.
#pragma once

#include "Units/Core/AUnitReference.h"
#include "Units/Interaction/AInteractionEvent.h"
#include "Units/Interaction/AInteractionEventSpread.h"

class AInteractionCoyoteEvent : public AInteractionEvent
{
  TDECLARE_CLASS(AInteractionCoyoteEvent, AInteractionEvent)

public:
  static constexpr Vorlen::TINT32 MAX_ATTACKERS = 5;

  struct Attacker
  {
    AUnitReference m_oUnit;
    Vorlen::TINT32 m_iValue = 0;
  };

  // Category "food", rank 118.
  AInteractionCoyoteEvent();
  ~AInteractionCoyoteEvent() override = default;

  void Save(AHackedQuickSave::Buffer* a_pBuffer) override;
  void Load(AHackedQuickSave::Buffer* a_pBuffer) override;
  // One of three lines, by the speaker's unit id.
  const Vorlen::TWCHAR* GetRumourText(AUnit* a_pSpeaker) override;
  // 480 s, inverse quadratic.
  Vorlen::TBOOL Setup(Vorlen::TINT32 a_iParameter) override;
  Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime) override;
  void Reset() override;
  void Witness(AUnit* a_pUnit) override;
  Vorlen::TFLOAT GetSpreadFraction() override { return m_oSpread.m_fKnownFraction; }
  // Into the first empty entry (none left: not stored); the unit is told.
  virtual void AddAttacker(AUnit* a_pUnit);

  const Attacker& GetAttacker(Vorlen::TINT32 a_iIndex) const { return m_aAttackers[a_iIndex]; }
  AInteractionEventSpread& GetSpread() { return m_oSpread; }

private:
  AInteractionEventSpread m_oSpread;
  Attacker m_aAttackers[MAX_ATTACKERS];
};
