// The component through which a unit takes part in interactions.
// Least version: only what its callers need so far.
#pragma once

#include "Units/AUnitComponent.h"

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

private:
  Vorlen::TBOOL m_bHasInteraction = TFALSE;
  Vorlen::TUINT32 m_uiInteractionFlags = 0;
};
