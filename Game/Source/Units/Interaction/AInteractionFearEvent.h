// A frightening kind of unit about: remembered long-term by the units told.
#pragma once

#include "Units/Interaction/AInteractionEvent.h"
#include "Units/Interaction/AInteractionEventSpread.h"

class AUnitType;

class AInteractionFearEvent : public AInteractionEvent
{
  TDECLARE_CLASS(AInteractionFearEvent, AInteractionEvent)

public:
  // Categories "unhappy" and "fear", rank 0.
  AInteractionFearEvent();
  ~AInteractionFearEvent() override = default;

  void Save(AHackedQuickSave::Buffer* a_pBuffer) override;
  void Load(AHackedQuickSave::Buffer* a_pBuffer) override;
  // 480 s, inverse quadratic.
  Vorlen::TBOOL Setup(Vorlen::TINT32 a_iParameter) override;
  Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime) override;
  void Reset() override;
  void Witness(AUnit* a_pUnit) override;
  Vorlen::TBOOL IsRememberedBy(AUnit*) override { return TTRUE; }

  AUnitType* GetUnitType() const { return m_pUnitType; }
  void SetUnitType(AUnitType* a_pUnitType) { m_pUnitType = a_pUnitType; }

private:
  AUnitType* m_pUnitType;
  AInteractionEventSpread m_oSpread;
};
