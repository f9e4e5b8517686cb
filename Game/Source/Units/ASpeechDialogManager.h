// The speech dialogs: a game-system task.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TTask.h"

class ASpeechDialogManager : public Vorlen::TTask
{
  TDECLARE_CLASS(ASpeechDialogManager, Vorlen::TTask)

public:
  ASpeechDialogManager() = default;
  ~ASpeechDialogManager() override = default;
};
