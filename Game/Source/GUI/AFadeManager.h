// The screen fades: a child of the root task.
// Least version: only what its callers need so far.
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
  // True while a fade runs; with a_bNotify, finished fades announce their
  // end. No fade runs yet.
  Vorlen::TBOOL HasActiveFades(Vorlen::TBOOL a_bNotify) { return TFALSE; }
};
