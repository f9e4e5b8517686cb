// The ambient sounds. Only what start-up, the frame loop and shutdown need
// of it exists so far.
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
