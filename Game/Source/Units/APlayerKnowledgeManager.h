// What the player knows: a game-system manager object. Only what start-up,
// the frame loop and shutdown need of it exists so far.
#pragma once

#include "Vorlen/TObject.h"

class APlayerKnowledgeManager : public Vorlen::TObject
{
  TDECLARE_CLASS(APlayerKnowledgeManager, Vorlen::TObject)

public:
  APlayerKnowledgeManager() = default;
  ~APlayerKnowledgeManager() override = default;
};
