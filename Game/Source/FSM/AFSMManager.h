// The manager of the units' state-machine scripts: a child of the root task.
// Least version: only what its callers need so far.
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
