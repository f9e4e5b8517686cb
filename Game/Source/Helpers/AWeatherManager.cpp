/*
 * Moves the weather along with the game clock. Each date-change event first makes the next weather
 * current; events of kind 1 also run down a countdown, and when it reaches zero a new countdown is
 * drawn and the cycle supplies another next weather. The countdown, cycle position and seed are
 * static, so they outlive an instance, and ResetCycle puts the first two back.
 */
#include "Helpers/AWeatherManager.h"

#include "Math/TRandom.h"

#include <strings.h>

using namespace Vorlen;

TINT32 AWeatherManager::ms_iChangeCountdown = 2;
TUINT32 AWeatherManager::ms_uiCyclePosition = 0;
TUINT32 AWeatherManager::ms_uiCountdownSeed = 0;

static const TINT32 s_aiWeatherCycle[6] = {AWeatherManager::WEATHER_NORMAL, AWeatherManager::WEATHER_NORMAL, AWeatherManager::WEATHER_LIGHTRAIN,
                                           AWeatherManager::WEATHER_NORMAL, AWeatherManager::WEATHER_NORMAL, AWeatherManager::WEATHER_HEAVYRAIN};
// Indexed by weather code, so the order must match the Weather enum.
static const char* const s_aszWeatherNames[AWeatherManager::NUM_WEATHERS] = {"normal",    "heatwave", "lightrain",
                                                                             "heavyrain", "rainbow",  "lightningstorm"};

AWeatherManager::AWeatherManager() : m_bLocked(TFALSE), m_iWeather(WEATHER_NORMAL), m_iNextWeather(WEATHER_NORMAL)
{
  if (AGameTimeManager* pTime = AGameTimeManager::GetSingleton())
    m_oDateChangeListener.Connect(pTime->GetDateChangeEmitter(), this, &AWeatherManager::OnDateChange, -100);
}

AWeatherManager::~AWeatherManager()
{
  m_oDateChangeListener.Disconnect();
}

void AWeatherManager::ResetCycle()
{
  ms_iChangeCountdown = 2;
  ms_uiCyclePosition = 0;
}

void AWeatherManager::SetWeather(TINT32 a_iWeather)
{
  m_iWeather = a_iWeather;
  m_iNextWeather = a_iWeather;
  // The seventh decrement takes 7 to 0 and lets OnDateChange choose again.
  ms_iChangeCountdown = 7;
}

TBOOL AWeatherManager::IsRaining() const
{
  return m_iWeather == WEATHER_LIGHTRAIN || m_iWeather == WEATHER_HEAVYRAIN || m_iWeather == WEATHER_LIGHTNINGSTORM;
}

TBOOL AWeatherManager::IsHeavyRain() const
{
  return m_iWeather == WEATHER_HEAVYRAIN || m_iWeather == WEATHER_LIGHTNINGSTORM;
}

TINT32 AWeatherManager::GetWeatherFromName(const char* a_szName)
{
  if (!a_szName) return -1;
  for (TINT32 i = 0; i < NUM_WEATHERS; i++)
    if (strcasecmp(a_szName, s_aszWeatherNames[i]) == 0) return i;
  return -1;
}

TBOOL AWeatherManager::OnDateChange(AWeatherManager* a_pWeather, AGameTimeManager*, AGameTimeManager::DateChangeEvent* a_pEvent)
{
  if (!a_pWeather || !a_pEvent) return TTRUE;
  // Applied before a new choice is made, so a weather chosen below waits for the following event.
  a_pWeather->m_iWeather = a_pWeather->m_iNextWeather;
  if (a_pEvent->m_iKind != 1) return TTRUE;
  if (--ms_iChangeCountdown > 0) return TTRUE;
  TRandom oRandom;
  // The generator is new on each draw, so a nonzero seed gives the same countdown every time.
  if (ms_uiCountdownSeed != 0) oRandom.SetSeed(ms_uiCountdownSeed);
  ms_iChangeCountdown = 2 + oRandom.GetInt(3);
  a_pWeather->ChooseNextWeather();
  return TTRUE;
}

void AWeatherManager::ChooseNextWeather()
{
  // While locked, the cycle position stays put, though OnDateChange has already redrawn the
  // countdown.
  if (m_bLocked) return;
  m_iNextWeather = s_aiWeatherCycle[ms_uiCyclePosition];
  if (++ms_uiCyclePosition >= 6) ms_uiCyclePosition = 0;
}
