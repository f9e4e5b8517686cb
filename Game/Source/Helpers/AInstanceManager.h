// The instances of the world.
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"
#include "Vorlen/TSingleton.h"

class AInstanceManager : public Vorlen::TSingleton<AInstanceManager>
{
public:
  AInstanceManager() = default;
  ~AInstanceManager() = default;
  AInstanceManager(const AInstanceManager&) = delete;
  AInstanceManager& operator=(const AInstanceManager&) = delete;

  // In the main scene; nothing is drawn yet.
  void Render() {}
};
