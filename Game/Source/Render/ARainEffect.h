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
};
