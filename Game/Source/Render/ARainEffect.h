// The rain.
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"
#include "Vorlen/TSingleton.h"

class ARainEffect : public Vorlen::TSingleton<ARainEffect>
{
public:
  ARainEffect() = default;
  ~ARainEffect() = default;
  ARainEffect(const ARainEffect&) = delete;
  ARainEffect& operator=(const ARainEffect&) = delete;

  // Once a frame while the world is drawn; nothing falls yet.
  void Update(Vorlen::TFLOAT a_fDeltaTime) {}
  void Render() {}
};
