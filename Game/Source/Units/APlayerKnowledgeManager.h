// What the player knows: a game-system manager object.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TObject.h"

class APlayerKnowledgeManager : public Vorlen::TObject
{
  TDECLARE_CLASS(APlayerKnowledgeManager, Vorlen::TObject)

public:
  APlayerKnowledgeManager() = default;
  ~APlayerKnowledgeManager() override = default;
};
