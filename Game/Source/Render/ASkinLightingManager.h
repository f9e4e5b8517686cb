// The skin-lighting table.
// Least version: only what its callers need so far.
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
