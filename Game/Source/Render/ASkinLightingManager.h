// The skin-lighting table. Only what start-up, the frame loop and shutdown
// need of it exists so far.
#pragma once

#include "Core/Types.h"
#include "Vorlen/TSingleton.h"

class ASkinLightingManager : public Vorlen::TSingleton<ASkinLightingManager>
{
public:
  ASkinLightingManager() = default;
  ~ASkinLightingManager() = default;
  ASkinLightingManager(const ASkinLightingManager&) = delete;
  ASkinLightingManager& operator=(const ASkinLightingManager&) = delete;
};
