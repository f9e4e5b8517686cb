// The repository of every model by name: a game-system manager object.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TObject.h"
#include "Vorlen/TSingleton.h"

class AModelRepos : public Vorlen::TObject, public Vorlen::TSingleton<AModelRepos>
{
  TDECLARE_CLASS(AModelRepos, Vorlen::TObject)

public:
  AModelRepos() = default;
  ~AModelRepos() override = default;

  // The models' per-frame update, and their drawing: mask bit 0 the second
  // pass, bit 1 the first. There are no models yet.
  void Update(Vorlen::TFLOAT a_fDeltaTime) {}
  void RenderModels(Vorlen::TUINT32 a_uiMask) {}
};
