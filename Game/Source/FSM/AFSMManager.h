// The manager of the units' state-machine scripts: a child of the root task.
// Only what start-up, the frame loop and shutdown need of it exists so far.
#pragma once

#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AFSMManager : public Vorlen::TTask, public Vorlen::TSingleton<AFSMManager>
{
  TDECLARE_CLASS(AFSMManager, Vorlen::TTask)

public:
  AFSMManager() = default;
  ~AFSMManager() override = default;
};
