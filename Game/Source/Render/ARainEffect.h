// The rain. Only what start-up, the frame loop and shutdown need of it
// exists so far.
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
