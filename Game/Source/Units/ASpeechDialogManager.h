// The speech dialogs: a game-system task. Only what start-up, the frame loop
// and shutdown need of it exists so far.
#pragma once

#include "Vorlen/TTask.h"

class ASpeechDialogManager : public Vorlen::TTask
{
  TDECLARE_CLASS(ASpeechDialogManager, Vorlen::TTask)

public:
  ASpeechDialogManager() = default;
  ~ASpeechDialogManager() override = default;
};
