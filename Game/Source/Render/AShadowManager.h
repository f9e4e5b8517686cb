// The shadows: a game-system manager object.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TObject.h"
#include "Vorlen/TSingleton.h"

class AUnit;

class AShadowManager : public Vorlen::TObject, public Vorlen::TSingleton<AShadowManager>
{
  TDECLARE_CLASS(AShadowManager, Vorlen::TObject)

public:
  AShadowManager() = default;
  ~AShadowManager() override = default;

  void Reset() {}
  // The unit's blob shadow goes (null is ignored); there are none yet.
  void RemoveShadow(AUnit*) {}
};
