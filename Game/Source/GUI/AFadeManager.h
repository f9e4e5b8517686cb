// The screen fades: a child of the root task. Only what start-up, the frame
// loop and shutdown need of it exists so far.
#pragma once

#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AFadeManager : public Vorlen::TTask, public Vorlen::TSingleton<AFadeManager>
{
  TDECLARE_CLASS(AFadeManager, Vorlen::TTask)

public:
  AFadeManager() = default;
  ~AFadeManager() override = default;

  // Every active fade goes back to its pool; there are none yet.
  void StopAllFades() {}
};
