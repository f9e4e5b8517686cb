// The interaction events: a game-system task. Its record in the quick save
// comes with the events.
// Least version: only what its callers need so far.
#pragma once

#include "GameInterface/AHackedQuickSave.h"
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
};
