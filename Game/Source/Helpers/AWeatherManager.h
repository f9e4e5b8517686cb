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

  // Light rain, heavy rain and lightning storms; the sky stays dry yet.
  Vorlen::TBOOL IsRaining() const { return TFALSE; }
  // Heavy rain and lightning storms.
  Vorlen::TBOOL IsHeavyRain() const { return TFALSE; }
};
