// The game's collision back end.
// Least version: only what its callers need so far.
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
