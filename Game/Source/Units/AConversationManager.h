// The conversations: a game-system task.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TTask.h"

class AConversationManager : public Vorlen::TTask
{
  TDECLARE_CLASS(AConversationManager, Vorlen::TTask)

public:
  AConversationManager() = default;
  ~AConversationManager() override = default;
};
