// The ambient sounds.
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"
#include "Vorlen/TSingleton.h"

class AAmbientSoundManager : public Vorlen::TSingleton<AAmbientSoundManager>
{
public:
  AAmbientSoundManager() = default;
  ~AAmbientSoundManager() = default;
  AAmbientSoundManager(const AAmbientSoundManager&) = delete;
  AAmbientSoundManager& operator=(const AAmbientSoundManager&) = delete;

  // Every frame.
  void Update(Vorlen::TFLOAT a_fDeltaTime) {}
};
