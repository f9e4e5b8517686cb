// A unit's record of the interaction events that happened to it, in order.
// Least version: only what its callers need so far.
#pragma once

#include "Units/AUnitComponent.h"
#include "Vorlen/TArray.h"

class AInteractionEvent;

class AUnitGameEventComponent : public AUnitComponent
{
  TDECLARE_CLASS(AUnitGameEventComponent, AUnitComponent)

public:
  AUnitGameEventComponent() = default;
  ~AUnitGameEventComponent() override = default;

  // The general component manager.
  AUnitComponentManager* GetManager() override;

  // The event (not owned) joins the record.
  void AddEvent(AInteractionEvent* a_pEvent)
  {
    if (a_pEvent) m_aEvents.Push(a_pEvent);
  }
  Vorlen::TINT32 GetNumEvents() const { return m_aEvents.Size(); }
  AInteractionEvent* GetEvent(Vorlen::TINT32 a_iIndex) const { return m_aEvents[a_iIndex]; }

private:
  Vorlen::TArray<AInteractionEvent*> m_aEvents;
};
