// The game's collision back end. Only what start-up, the frame loop and
// shutdown need of it exists so far.
#pragma once

#include "Core/Types.h"
#include "Vorlen/TSingleton.h"

class APastrelCollision : public Vorlen::TSingleton<APastrelCollision>
{
public:
  APastrelCollision() = default;
  ~APastrelCollision() = default;
  APastrelCollision(const APastrelCollision&) = delete;
  APastrelCollision& operator=(const APastrelCollision&) = delete;
};
