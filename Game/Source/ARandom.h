// The game's one shared random-number source.
#pragma once

#include "Math/TRandom.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TSingleton.h"

class ARandom : public Vorlen::TObject, public Vorlen::TSingleton<ARandom>
{
  TDECLARE_CLASS(ARandom, Vorlen::TObject)

public:
  ARandom() = default;
  ~ARandom() override = default;

  // Public, so callers draw from it directly, and each draw advances the one state they share.
  Vorlen::TRandom m_oRandom;
};
