// The weather. Only what start-up, the frame loop and shutdown need of it
// exists so far.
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
