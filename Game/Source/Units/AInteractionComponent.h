// The component through which a unit takes part in interactions.
// Least version: only what its callers need so far.
#pragma once

#include "Units/AUnitComponent.h"

class AInteractionSequence;

class AInteractionComponent : public AUnitComponent
{
  TDECLARE_CLASS(AInteractionComponent, AUnitComponent)

public:
  // Bit 3 of an interaction's flags: it does not hold the unit.
  static constexpr Vorlen::TUINT32 INTERACTION_FLAG_NOT_HOLDING = 8;

  AInteractionComponent() = default;
  ~AInteractionComponent() override = default;

  // The interaction component manager.
  AUnitComponentManager* GetManager() override;

  // A current interaction that holds the unit.
  Vorlen::TBOOL IsInteracting() const { return m_bHasInteraction && (m_uiInteractionFlags & INTERACTION_FLAG_NOT_HOLDING) == 0; }
  void SetCurrentInteraction(Vorlen::TUINT32 a_uiFlags)
  {
    m_bHasInteraction = TTRUE;
    m_uiInteractionFlags = a_uiFlags;
  }
  void ClearCurrentInteraction() { m_bHasInteraction = TFALSE; }

  // The sequence the unit takes part in, as its unit tells it; null when idle.
  void OnInteractionChanged(AInteractionSequence* a_pSequence) override { m_pCurrentInteraction = a_pSequence; }
  AInteractionSequence* GetCurrentInteraction() const { return m_pCurrentInteraction; }
  Vorlen::TBOOL IsInteractionDisabled() const { return m_bInteractionDisabled; }
  void SetInteractionDisabled(Vorlen::TBOOL a_bDisabled) { m_bInteractionDisabled = a_bDisabled; }

  // Whether the unit can take an interaction now: not busy in one, not
  // marked for deletion, with a component in no interaction and with
  // interactions allowed. The unforced chance is not kept yet: the answer
  // is the same without force.
  static Vorlen::TBOOL IsUnitAvailable(AUnit* a_pUnit, Vorlen::TBOOL a_bForced);

private:
  Vorlen::TBOOL m_bHasInteraction = TFALSE;
  Vorlen::TUINT32 m_uiInteractionFlags = 0;
  AInteractionSequence* m_pCurrentInteraction = TNULL;
  Vorlen::TBOOL m_bInteractionDisabled = TFALSE;
};
