// The interaction events: a game-system task. Its record in the quick save
// comes with the events.
// Least version: only what its callers need so far.
#pragma once

#include "GameInterface/AHackedQuickSave.h"
#include "Units/AInteractionQuestEvent.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AInteractionEventManager : public Vorlen::TTask, public Vorlen::TSingleton<AInteractionEventManager>
{
  TDECLARE_CLASS(AInteractionEventManager, Vorlen::TTask)

public:
  AInteractionEventManager() = default;
  ~AInteractionEventManager() override = default;

  // Write and read nothing yet; true.
  Vorlen::TBOOL Save(AHackedQuickSave::Buffer*) { return TTRUE; }
  Vorlen::TBOOL Load(AHackedQuickSave::Buffer*) { return TTRUE; }

  static constexpr Vorlen::TINT32 NUM_QUEST_EVENTS = 16;
  // A quest event not raised yet, or null when all are in use.
  AInteractionQuestEvent* GetFreeQuestEvent()
  {
    for (AInteractionQuestEvent& rEvent : m_aQuestEvents)
      if (!rEvent.IsRaised()) return &rEvent;
    return TNULL;
  }
  AInteractionQuestEvent& GetQuestEvent(Vorlen::TINT32 a_iIndex) { return m_aQuestEvents[a_iIndex]; }

private:
  AInteractionQuestEvent m_aQuestEvents[NUM_QUEST_EVENTS];
};
