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
};
