// The weather.
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"
#include "Vorlen/TSingleton.h"

class AWeatherManager : public Vorlen::TSingleton<AWeatherManager>
{
public:
  AWeatherManager() = default;
  ~AWeatherManager() = default;
  AWeatherManager(const AWeatherManager&) = delete;
  AWeatherManager& operator=(const AWeatherManager&) = delete;
};
