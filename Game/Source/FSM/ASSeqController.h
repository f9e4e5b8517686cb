// The scripted sequences: a game-system task.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TTask.h"

class ASSeqController : public Vorlen::TTask
{
  TDECLARE_CLASS(ASSeqController, Vorlen::TTask)

public:
  ASSeqController() = default;
  ~ASSeqController() override = default;
};
