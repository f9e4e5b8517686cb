// The multiplexed music streams.
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"
#include "Vorlen/TSingleton.h"

class AMultiplexStreamPlayer : public Vorlen::TSingleton<AMultiplexStreamPlayer>
{
public:
  AMultiplexStreamPlayer() = default;
  ~AMultiplexStreamPlayer() = default;
  AMultiplexStreamPlayer(const AMultiplexStreamPlayer&) = delete;
  AMultiplexStreamPlayer& operator=(const AMultiplexStreamPlayer&) = delete;

  // Every frame.
  void Update(Vorlen::TFLOAT a_fDeltaTime) {}
};
