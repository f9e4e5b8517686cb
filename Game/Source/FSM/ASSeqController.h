// The scripted sequences: a game-system task. Only what start-up, the frame
// loop and shutdown need of it exists so far.
#pragma once

#include "Vorlen/TTask.h"

class ASSeqController : public Vorlen::TTask
{
  TDECLARE_CLASS(ASSeqController, Vorlen::TTask)

public:
  ASSeqController() = default;
  ~ASSeqController() override = default;
};
