// The weather: the cycle of choices that the game clock's phase changes
// count down to, forced weather and the lock.
#include <gtest/gtest.h>

#include <vector>

#include "Helpers/AGameTimeManager.h"
#include "Helpers/AWeatherManager.h"
#include "Math/TRandom.h"
#include "Vorlen/TListener.h"

using namespace Vorlen;

namespace {

class AWeatherManagerTest : public ::testing::Test
{
protected:
  AWeatherManagerTest()
  {
    AWeatherManager::ResetCycle();
    // Seed 1 draws a countdown of 2 + 0 every time.
    AWeatherManager::SetCountdownSeed(1);
    m_pWeather = new AWeatherManager;
  }
  ~AWeatherManagerTest() override
  {
    delete m_pWeather;
    AWeatherManager::SetCountdownSeed(0);
    AWeatherManager::ResetCycle();
  }

  void NextPhase() { m_oTime.ChangePhaseOfDay((m_oTime.GetCurrentDayPhase() + 1) % 5, TTRUE, TTRUE); }
  // The weather after each of n phase changes.
  std::vector<int> Phases(int a_iCount)
  {
    std::vector<int> aWeathers;
    for (int i = 0; i < a_iCount; i++)
    {
      NextPhase();
      aWeathers.push_back(m_pWeather->GetWeather());
    }
    return aWeathers;
  }

  AGameTimeManager m_oTime;
  AWeatherManager* m_pWeather = nullptr;
};

TEST_F(AWeatherManagerTest, TheFirstChoiceComesAtTheSecondPhaseChange)
{
  TRandom oDraw;
  oDraw.SetSeed(1);
  const int iCountdown = 2 + oDraw.GetInt(3);
  std::vector<int> aWeathers = Phases(2);
  EXPECT_EQ(aWeathers, (std::vector<int>{0, 0}));
  EXPECT_EQ(AWeatherManager::GetChangeCountdown(), iCountdown);
  EXPECT_EQ(m_pWeather->GetNextWeather(), 0);
  // Normal, normal, then light rain with the third choice, which takes
  // over at the event after it.
  Phases(2 * iCountdown);
  EXPECT_EQ(m_pWeather->GetNextWeather(), AWeatherManager::WEATHER_LIGHTRAIN);
  EXPECT_FALSE(m_pWeather->IsRaining());
  NextPhase();
  EXPECT_TRUE(m_pWeather->IsRaining());
  EXPECT_FALSE(m_pWeather->IsHeavyRain());
}

TEST_F(AWeatherManagerTest, ForcedHeavyRainHoldsThroughTheSeventhPhaseChange)
{
  m_pWeather->SetWeather(AWeatherManager::WEATHER_HEAVYRAIN);
  const std::vector<int> aWeathers = Phases(7);
  EXPECT_EQ(aWeathers, std::vector<int>(7, AWeatherManager::WEATHER_HEAVYRAIN));
  EXPECT_TRUE(m_pWeather->IsHeavyRain());
  // The seventh chose normal weather; it comes with the next event.
  EXPECT_EQ(m_pWeather->GetNextWeather(), AWeatherManager::WEATHER_NORMAL);
  NextPhase();
  EXPECT_EQ(m_pWeather->GetWeather(), AWeatherManager::WEATHER_NORMAL);
}

TEST_F(AWeatherManagerTest, MidnightAppliesThePendingWeatherWithoutCountingDown)
{
  m_pWeather->SetWeather(AWeatherManager::WEATHER_NORMAL);
  Phases(6);
  EXPECT_EQ(AWeatherManager::GetChangeCountdown(), 1);
  for (int i = 0; i < 3; i++) m_pWeather->ChooseNextWeather();
  ASSERT_EQ(m_pWeather->GetNextWeather(), AWeatherManager::WEATHER_LIGHTRAIN);
  m_oTime.SetTime(23, 59, 0, TTRUE, TFALSE);
  m_oTime.PopUpdateState();
  m_oTime.OnUpdate(2.0f);
  EXPECT_EQ(m_oTime.GetDay(), 2);
  EXPECT_EQ(m_pWeather->GetWeather(), AWeatherManager::WEATHER_LIGHTRAIN);
  EXPECT_EQ(AWeatherManager::GetChangeCountdown(), 1);
}

TEST_F(AWeatherManagerTest, ALockedWeatherStillTakesAChoiceMadeBeforeTheLock)
{
  Phases(2);
  m_pWeather->ChooseNextWeather();
  m_pWeather->ChooseNextWeather();
  EXPECT_EQ(m_pWeather->GetNextWeather(), AWeatherManager::WEATHER_LIGHTRAIN);
  m_pWeather->SetWeatherLocked(TTRUE);
  NextPhase();
  EXPECT_EQ(m_pWeather->GetWeather(), AWeatherManager::WEATHER_LIGHTRAIN);
  // Further choices are refused.
  for (int i = 0; i < 10; i++) NextPhase();
  EXPECT_EQ(m_pWeather->GetWeather(), AWeatherManager::WEATHER_LIGHTRAIN);
}

// Hears the events after the weather: the weather is already the new one.
struct WeatherAfterListener
{
  AWeatherManager* m_pWeather;
  std::vector<int> m_aSeen;
  TListener<WeatherAfterListener, AGameTimeManager, AGameTimeManager::DateChangeEvent> m_oListener;
  static TBOOL OnEvent(WeatherAfterListener* a_pSelf, AGameTimeManager*, AGameTimeManager::DateChangeEvent*)
  {
    a_pSelf->m_aSeen.push_back(a_pSelf->m_pWeather->GetWeather());
    return TTRUE;
  }
};

TEST_F(AWeatherManagerTest, TheWeatherHearsEveryEventFirst)
{
  // Connected before the weather: a later weather (priority -100) still
  // runs first.
  delete m_pWeather;
  WeatherAfterListener oAfter;
  oAfter.m_oListener.Connect(m_oTime.GetDateChangeEmitter(), &oAfter, &WeatherAfterListener::OnEvent, -99);
  m_pWeather = new AWeatherManager;
  oAfter.m_pWeather = m_pWeather;
  m_pWeather->SetWeather(AWeatherManager::WEATHER_RAINBOW);
  m_pWeather->ChooseNextWeather();
  NextPhase();
  EXPECT_EQ(oAfter.m_aSeen.back(), m_pWeather->GetWeather());
  EXPECT_NE(oAfter.m_aSeen.back(), AWeatherManager::WEATHER_RAINBOW);
}

TEST_F(AWeatherManagerTest, NamesAreFoundWithoutRegardToCase)
{
  EXPECT_EQ(AWeatherManager::GetWeatherFromName("LightningStorm"), 5);
  EXPECT_EQ(AWeatherManager::GetWeatherFromName("normal"), 0);
  EXPECT_EQ(AWeatherManager::GetWeatherFromName("drizzle"), -1);
  EXPECT_EQ(AWeatherManager::GetWeatherFromName(nullptr), -1);
}

}  // namespace
