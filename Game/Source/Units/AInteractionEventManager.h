// The interaction events that exist, found by their ids: a game-system task.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TArray.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AInteractionEvent;

class AInteractionEventManager : public Vorlen::TTask, public Vorlen::TSingleton<AInteractionEventManager>
{
  TDECLARE_CLASS(AInteractionEventManager, Vorlen::TTask)

public:
  AInteractionEventManager() = default;
  ~AInteractionEventManager() override = default;

  // The manager knows the event from now on (the caller keeps owning it).
  void AddEvent(AInteractionEvent* a_pEvent);
  void RemoveEvent(AInteractionEvent* a_pEvent);
  // The event with that id, or null.
  AInteractionEvent* FindEventById(Vorlen::TINT32 a_iId) const;

private:
  Vorlen::TArray<AInteractionEvent*> m_aEvents;
};
