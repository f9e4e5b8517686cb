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

  // Light rain, heavy rain and lightning storms; nothing but SetRaining
  // brings rain yet.
  Vorlen::TBOOL IsRaining() const { return m_bRaining; }
  void SetRaining(Vorlen::TBOOL a_bRaining) { m_bRaining = a_bRaining; }
  // Heavy rain and lightning storms.
  Vorlen::TBOOL IsHeavyRain() const { return TFALSE; }
  // The weather now and the one it goes to (0 normal); while locked the
  // daily change keeps it.
  void SetWeather(Vorlen::TINT32 a_iWeather) { m_iWeather = a_iWeather; }
  Vorlen::TINT32 GetWeather() const { return m_iWeather; }
  void SetLocked(Vorlen::TBOOL a_bLocked) { m_bLocked = a_bLocked; }
  Vorlen::TBOOL IsLocked() const { return m_bLocked; }

private:
  Vorlen::TINT32 m_iWeather = 0;
  Vorlen::TBOOL m_bLocked = TFALSE;
  Vorlen::TBOOL m_bRaining = TFALSE;
};
