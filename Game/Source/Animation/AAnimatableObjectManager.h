// The animatable objects of the world: a game-system task.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AAnimatableObjectManager : public Vorlen::TTask, public Vorlen::TSingleton<AAnimatableObjectManager>
{
  TDECLARE_CLASS(AAnimatableObjectManager, Vorlen::TTask)

public:
  AAnimatableObjectManager() = default;
  ~AAnimatableObjectManager() override = default;

  // Once a rendered frame while the game is not paused: skeletons, attached
  // objects and locators; there are no objects yet.
  void PreRenderUpdate(Vorlen::TFLOAT a_fDeltaTime) {}
  // The animation sound breakpoints; a missing file is logged.
  Vorlen::TBOOL LoadSoundBreakpointsInfo(const char* a_szFileName);
  // The animatable-object types of a library ("data\modeltypes\libs\<name>.kvz").
  Vorlen::TBOOL LoadTypeLibrary(const char* a_szLibraryName);
};
