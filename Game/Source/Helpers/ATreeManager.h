// The trees of the world.
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"
#include "Vorlen/TSingleton.h"

class ATreeManager : public Vorlen::TSingleton<ATreeManager>
{
public:
  ATreeManager() = default;
  ~ATreeManager() = default;
  ATreeManager(const ATreeManager&) = delete;
  ATreeManager& operator=(const ATreeManager&) = delete;

  void Initialise() {}
  // In the main scene; nothing is drawn yet.
  void Render() {}
};
