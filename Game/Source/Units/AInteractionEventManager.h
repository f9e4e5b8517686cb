// The interaction events: a game-system task that hands out free events of
// a class and keeps those it handed out. Its record in the quick save comes
// with the events.
// Least version: only what its callers need so far.
#pragma once

#include "GameInterface/AHackedQuickSave.h"
#include "Vorlen/TArray.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AInteractionEvent;

class AInteractionEventManager : public Vorlen::TTask, public Vorlen::TSingleton<AInteractionEventManager>
{
  TDECLARE_CLASS(AInteractionEventManager, Vorlen::TTask)

public:
  AInteractionEventManager() = default;
  // The events go with it.
  ~AInteractionEventManager() override;

  // A new event of the class (below AInteractionEvent), which the manager
  // keeps; null for another class.
  AInteractionEvent* TakeFreeEvent(const Vorlen::TClass* a_pClass);
  template <class T>
  T* TakeFreeEvent()
  {
    return static_cast<T*>(TakeFreeEvent(&TGetClass(T)));
  }

  // The events handed out.
  Vorlen::TINT32 GetNumEvents() const { return m_aEvents.Size(); }
  AInteractionEvent* GetEvent(Vorlen::TINT32 a_iIndex) const { return m_aEvents[a_iIndex]; }

  // The manager knows the event from now on (the caller keeps owning it).
  void AddEvent(AInteractionEvent* a_pEvent);
  void RemoveEvent(AInteractionEvent* a_pEvent);
  // The event with that id, handed out or added, or null.
  AInteractionEvent* FindEventById(Vorlen::TINT32 a_iId) const;

  // Write and read nothing yet; true.
  Vorlen::TBOOL Save(AHackedQuickSave::Buffer*) { return TTRUE; }
  Vorlen::TBOOL Load(AHackedQuickSave::Buffer*) { return TTRUE; }

private:
  // Handed out and owned.
  Vorlen::TArray<AInteractionEvent*> m_aEvents;
  // Added by their owners.
  Vorlen::TArray<AInteractionEvent*> m_aAdded;
};
