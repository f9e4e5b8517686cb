// The animated effects.
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"
#include "Vorlen/TSingleton.h"

class AAniEffectManager : public Vorlen::TSingleton<AAniEffectManager>
{
public:
  AAniEffectManager() = default;
  ~AAniEffectManager() = default;
  AAniEffectManager(const AAniEffectManager&) = delete;
  AAniEffectManager& operator=(const AAniEffectManager&) = delete;

  // Every frame while it exists.
  void Update(Vorlen::TFLOAT a_fDeltaTime) {}
};
