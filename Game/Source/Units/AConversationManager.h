// The conversations: a game-system task. Only what start-up, the frame loop
// and shutdown need of it exists so far.
#pragma once

#include "Vorlen/TTask.h"

class AConversationManager : public Vorlen::TTask
{
  TDECLARE_CLASS(AConversationManager, Vorlen::TTask)

public:
  AConversationManager() = default;
  ~AConversationManager() override = default;
};
