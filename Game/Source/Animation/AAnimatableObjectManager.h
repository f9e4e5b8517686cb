// The animatable objects of the world: a game-system task.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AModel;
class PBProperties;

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
  // One type from its own type file; a_bNoSoundBreakpoints leaves out its
  // sound breakpoints.
  Vorlen::TBOOL LoadAnimatableObjectType(const char* a_szTypeName, const PBProperties* a_pProperties, Vorlen::TBOOL a_bNoSoundBreakpoints);
  void UnloadAnimatableObjectType(const char* a_szTypeName);
  // Whether a loaded type uses the model.
  Vorlen::TBOOL IsModelUsedByType(const AModel* a_pModel) const { return TFALSE; }

  Vorlen::TINT32 GetNumTypeLibrariesLoaded() const { return m_iNumTypeLibrariesLoaded; }
  Vorlen::TINT32 GetNumTypesLoaded() const { return m_iNumTypesLoaded; }
  Vorlen::TINT32 GetNumTypesUnloaded() const { return m_iNumTypesUnloaded; }

private:
  Vorlen::TINT32 m_iNumTypeLibrariesLoaded = 0;
  Vorlen::TINT32 m_iNumTypesLoaded = 0;
  Vorlen::TINT32 m_iNumTypesUnloaded = 0;
};
