// The farm's weather: the current code and the one that takes over at the
// game clock's next date-change event. Every two to four phase changes the
// next weather is drawn from a fixed cycle (normal, normal, light rain,
// normal, normal, heavy rain) unless the weather is locked.
#pragma once

#include "Helpers/AGameTimeManager.h"
#include "Vorlen/TListener.h"
#include "Vorlen/TSingleton.h"

class AWeatherManager : public Vorlen::TSingleton<AWeatherManager>
{
public:
  enum Weather : Vorlen::TINT32
  {
    WEATHER_NORMAL = 0,
    WEATHER_HEATWAVE = 1,
    WEATHER_LIGHTRAIN = 2,
    WEATHER_HEAVYRAIN = 3,
    WEATHER_RAINBOW = 4,
    WEATHER_LIGHTNINGSTORM = 5,
    NUM_WEATHERS = 6,
  };

  // Listens to the game clock (priority -100: before everyone else).
  AWeatherManager();
  ~AWeatherManager();
  AWeatherManager(const AWeatherManager&) = delete;
  AWeatherManager& operator=(const AWeatherManager&) = delete;

  Vorlen::TINT32 GetWeather() const { return m_iWeather; }
  Vorlen::TINT32 GetNextWeather() const { return m_iNextWeather; }
  // Now and at the next event; the next choice comes at the seventh phase
  // change.
  void SetWeather(Vorlen::TINT32 a_iWeather);
  void SetWeatherLocked(Vorlen::TBOOL a_bLocked) { m_bLocked = a_bLocked; }
  Vorlen::TBOOL IsWeatherLocked() const { return m_bLocked; }
  // Light rain, heavy rain, lightning storm.
  Vorlen::TBOOL IsRaining() const;
  // Heavy rain, lightning storm.
  Vorlen::TBOOL IsHeavyRain() const;
  // The code of a name ("normal" ... "lightningstorm", any case), or -1.
  static Vorlen::TINT32 GetWeatherFromName(const char* a_szName);

  static Vorlen::TBOOL OnDateChange(AWeatherManager* a_pWeather, AGameTimeManager* a_pTime, AGameTimeManager::DateChangeEvent* a_pEvent);
  // The next weather from the cycle, unless locked.
  void ChooseNextWeather();

  // The countdown's draw from a fixed seed (0: the timer), and the
  // class-wide countdown and cycle position as at start-up.
  static void SetCountdownSeed(Vorlen::TUINT32 a_uiSeed) { ms_uiCountdownSeed = a_uiSeed; }
  static void ResetCycle();
  static Vorlen::TINT32 GetChangeCountdown() { return ms_iChangeCountdown; }

private:
  Vorlen::TBOOL m_bLocked;
  Vorlen::TINT32 m_iWeather;
  Vorlen::TINT32 m_iNextWeather;
  Vorlen::TListener<AWeatherManager, AGameTimeManager, AGameTimeManager::DateChangeEvent> m_oDateChangeListener;

  static Vorlen::TINT32 ms_iChangeCountdown;
  static Vorlen::TUINT32 ms_uiCyclePosition;
  static Vorlen::TUINT32 ms_uiCountdownSeed;
};
