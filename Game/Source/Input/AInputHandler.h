// The input handler: polls the devices early in each frame and hands their
// events on.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AInputHandler : public Vorlen::TTask, public Vorlen::TSingleton<AInputHandler>
{
  TDECLARE_CLASS(AInputHandler, Vorlen::TTask)

public:
  AInputHandler() = default;
  ~AInputHandler() override = default;
};
