// The music manager in the main game: the stream chosen by the time of day,
// the bike and the place, cross-faded, with the rain layer heard only while
// it rains; and the controller flags under which it stays off. Outside the
// main game: the cue of the current state (or of its child states, or the
// forced one), and a restart under the mini-game instructions.
#include <gtest/gtest.h>

#include <memory>

#include "FX/AGameTimeFXManager.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "GameInterface/Party/AMiniGameInstructionState.h"
#include "Helpers/ABikeManager.h"
#include "support/TBikeRideState.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "Helpers/AGameTimeManager.h"
#include "Helpers/AWeatherManager.h"
#include "Sound/AMultiplexStreamPlayer.h"
#include "Sound/AMusicManager.h"
#include "support/TAssertCounter.h"
#include "support/TFileScope.h"
#include "support/TGameClock.h"
#include "support/TGameServices.h"
#include "support/TSoundCues.h"
#include "support/TTempFolder.h"

using namespace Vorlen;

namespace {

class AMusicManagerTest : public ::testing::Test
{
protected:
  AMusicManagerTest()
  {
    m_oSound.WriteMusicStreams();
    m_pPlayer = std::make_unique<AMultiplexStreamPlayer>();
    m_oTime.ChangePhaseOfDay(1, TTRUE, TFALSE);
    AGameLoader::SetMainGameLoaded(TTRUE);
  }
  ~AMusicManagerTest() override
  {
    AGameLoader::SetMainGameLoaded(TFALSE);
    AMultiplexStreamPlayer::ResetPauseCount();
  }

  // Frames of 0.1 s: the music, the stream player, the sound manager.
  void Run(float a_fSeconds)
  {
    for (float f = 0.0f; f < a_fSeconds - 1e-4f; f += 0.1f)
    {
      m_oMusic.OnUpdate(0.1f);
      m_pPlayer->Update(0.1f);
      m_oSound.Update(0.1f);
    }
  }
  // Until the stream plays and its fade in has ended (ten seconds at most).
  void RunUntilSteady()
  {
    for (int i = 0; i < 100 && (m_pPlayer->GetState() != AMultiplexStreamPlayer::STATE_PLAYING || m_oMusic.IsFadingIn()); i++) Run(0.1f);
  }
  const char* Stream() const { return m_oMusic.GetCurrentStream().GetString(); }
  float Music() const { return m_pPlayer->GetChannelVolume(0); }

  testsupport::TTempFolder m_oFolder;
  testsupport::TFileScope m_oFiles;
  testsupport::TAssertCounter m_oAsserts;
  testsupport::TSoundCues m_oSound;
  AGameTimeManager m_oTime;
  AWeatherManager m_oWeather;
  AGameTimeFXManager m_oArea;
  testsupport::TBikeRideState m_oBikes;
  std::unique_ptr<AMultiplexStreamPlayer> m_pPlayer;
  AMusicManager m_oMusic;
};

TEST_F(AMusicManagerTest, DayToBikeFadesOutOverOneSecondAndStartsTheBikeAtFullVolume)
{
  m_oMusic.SetEnabled(TTRUE, TFALSE);
  RunUntilSteady();
  EXPECT_STREQ(Stream(), "PZ_DAY");
  EXPECT_FLOAT_EQ(Music(), 1.0f);

  m_oBikes.SetActive(TTRUE);
  Run(0.5f);
  EXPECT_TRUE(m_oMusic.IsFadingOut());
  EXPECT_FLOAT_EQ(m_oMusic.GetFadeTime(), 1.0f);
  EXPECT_NEAR(Music(), 0.5f, 0.01f);
  Run(0.5f);
  EXPECT_FALSE(m_oMusic.IsFadingOut()) << "out after one second";
  EXPECT_NE(m_pPlayer->GetState(), AMultiplexStreamPlayer::STATE_PLAYING);
  // Closed, the bike's stream opened and played at once at full volume.
  for (int i = 0; i < 20 && m_pPlayer->GetState() != AMultiplexStreamPlayer::STATE_PLAYING; i++) Run(0.1f);
  ASSERT_EQ(m_pPlayer->GetState(), AMultiplexStreamPlayer::STATE_PLAYING);
  EXPECT_STREQ(Stream(), "Bike");
  Run(0.1f);
  EXPECT_FLOAT_EQ(Music(), 1.0f);
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
}

TEST_F(AMusicManagerTest, NightFadesOutOverTwoSecondsAndInOverOne)
{
  m_oMusic.SetEnabled(TTRUE, TFALSE);
  RunUntilSteady();
  m_oTime.ChangePhaseOfDay(AGameTimeManager::DAY_PHASE_NIGHT, TTRUE, TFALSE);
  Run(1.0f);
  EXPECT_FLOAT_EQ(m_oMusic.GetFadeTime(), 2.0f);
  EXPECT_NEAR(Music(), 0.5f, 0.01f);
  for (int i = 0; i < 30 && !(m_pPlayer->GetState() == AMultiplexStreamPlayer::STATE_PLAYING && m_oMusic.IsFadingIn()); i++) Run(0.1f);
  ASSERT_TRUE(m_oMusic.IsFadingIn());
  EXPECT_STREQ(Stream(), "PZ_NIGHT");
  EXPECT_FLOAT_EQ(m_oMusic.GetFadeTime(), 1.0f);
  const float fStart = Music();
  Run(0.5f);
  EXPECT_NEAR(Music() - fStart, 0.5f, 0.11f);
  RunUntilSteady();
  EXPECT_FLOAT_EQ(Music(), 1.0f);

  // In a barn at night no stream plays.
  m_oArea.SetAreaName("Barn01");
  Run(3.0f);
  EXPECT_STREQ(Stream(), "");
  EXPECT_EQ(m_pPlayer->GetState(), AMultiplexStreamPlayer::STATE_CLOSED);
}

TEST_F(AMusicManagerTest, InTheWoodsTheStreamFadesOutAndPausesAndComesBackRising)
{
  m_oMusic.SetEnabled(TTRUE, TFALSE);
  RunUntilSteady();
  m_oArea.SetAreaName("woods_north");
  Run(2.5f);
  EXPECT_TRUE(AMultiplexStreamPlayer::IsPaused());
  EXPECT_EQ(m_pPlayer->GetState(), AMultiplexStreamPlayer::STATE_PLAYING) << "kept";
  EXPECT_EQ(Music(), 0.0f);
  EXPECT_STREQ(Stream(), "PZ_DAY");

  m_oArea.SetAreaName("Meadow");
  Run(0.5f);
  EXPECT_FALSE(AMultiplexStreamPlayer::IsPaused());
  EXPECT_NEAR(Music(), 0.4f, 0.11f) << "one unit a second";
  Run(1.0f);
  EXPECT_FLOAT_EQ(Music(), 1.0f);
}

TEST_F(AMusicManagerTest, TheRainLayerIsHeardOnlyWhileItRains)
{
  m_oMusic.SetEnabled(TTRUE, TFALSE);
  RunUntilSteady();
  EXPECT_EQ(m_pPlayer->GetChannelVolume(2), 0.0f);
  EXPECT_EQ(m_pPlayer->GetChannelVolume(3), 0.0f);
  m_oWeather.SetWeather(AWeatherManager::WEATHER_LIGHTRAIN);
  Run(0.1f);
  EXPECT_EQ(m_pPlayer->GetChannelVolume(2), 1.0f);
  EXPECT_EQ(m_pPlayer->GetChannelVolume(3), 1.0f);
  m_oWeather.SetWeather(AWeatherManager::WEATHER_HEATWAVE);
  Run(0.1f);
  EXPECT_EQ(m_pPlayer->GetChannelVolume(2), 0.0f);

  // A change of stream in the rain starts the rain cue, silent, fading up.
  m_oWeather.SetWeather(AWeatherManager::WEATHER_HEAVYRAIN);
  m_oBikes.SetActive(TTRUE);
  Run(0.1f);
  const int iRain = m_oMusic.GetRainCue();
  ASSERT_NE(iRain, -1);
  EXPECT_EQ(m_oSound->GetCueSoundId(iRain), AMusicManager::RAIN_SOUND);
  EXPECT_TRUE(m_oSound->IsCueFading(iRain));
}

TEST_F(AMusicManagerTest, ControllerFlagsKeepTheMusicOff)
{
  for (TUINT16 uiFlag : {TUINT16(0x01), TUINT16(0x10), TUINT16(0x400)})
  {
    AGameStateController oController;
    oController.SetFlags(uiFlag);
    m_oMusic.SetEnabled(TTRUE, TFALSE);
    EXPECT_FALSE(m_oMusic.IsEnabled()) << uiFlag;
    Run(0.5f);
    EXPECT_STREQ(Stream(), "") << uiFlag;
  }
  AGameStateController oController;
  oController.SetFlags(0x02);
  m_oMusic.SetEnabled(TTRUE, TFALSE);
  EXPECT_TRUE(m_oMusic.IsEnabled());
  // Off in the main game closes the stream.
  RunUntilSteady();
  m_oMusic.SetEnabled(TFALSE, TTRUE);
  EXPECT_EQ(m_pPlayer->GetState(), AMultiplexStreamPlayer::STATE_CLOSED);
  EXPECT_STREQ(Stream(), "");
}

// A state that asks for its music.
class MusicTestState : public AGameState
{
public:
  explicit MusicTestState(TINT32 a_iSound) : m_iSound(a_iSound) {}
  TINT32 GetSound() override { return m_iSound; }
  TINT32 m_iSound;
};

// Outside the main game: the music is a sound cue.
class AMusicCuesTest : public ::testing::Test
{
protected:
  AMusicCuesTest() { m_oStates.Create(); }
  ~AMusicCuesTest() override
  {
    m_oStates.ResetStack();
    m_oStates.OnDestroy();
  }
  void Frame()
  {
    m_oMusic.OnUpdate(0.1f);
    m_oSound.Update(0.1f);
  }
  // The sound of the music's cue.
  TINT32 MusicSound() { return m_oSound.GetManager().GetCueSoundId(m_oMusic.GetMusicCue()); }

  testsupport::TTempFolder m_oFolder;
  testsupport::TFileScope m_oFiles;
  testsupport::TAssertCounter m_oAsserts;
  testsupport::TSoundCues m_oSound;
  testsupport::TGameServices m_oServices;
  AGameStateController m_oStates;
  AMusicManager m_oMusic;
};

TEST_F(AMusicCuesTest, TheCurrentStateChildrenOrAForcedSoundChooseTheCue)
{
  AGameState* pState = new MusicTestState(31);
  m_oStates.PushState(pState);
  m_oMusic.SetEnabled(TTRUE, TFALSE);
  EXPECT_EQ(m_oSound.GetLastCueRequested(), 31) << "the state's own music";
  Frame();
  EXPECT_EQ(MusicSound(), 31);
  // A child state's music wins over the state's.
  pState->AddChildState(new MusicTestState(32));
  Frame();
  EXPECT_EQ(MusicSound(), 32);
  EXPECT_EQ(m_oSound.GetLastCueRequested(), 32);
  // A forced sound wins over both once the music is looked at again.
  m_oMusic.SetForcedSound(33);
  m_oMusic.SetEnabled(TTRUE, TFALSE);
  EXPECT_EQ(m_oSound.GetLastCueRequested(), 33);
  // Cleared with a fade, the state's music comes back at the next frame.
  m_oMusic.ClearForcedSound(TTRUE);
  Frame();
  EXPECT_EQ(MusicSound(), 32);
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
}

TEST_F(AMusicCuesTest, ARestartUnderTheInstructionsPlaysTheMiniGamesMusic)
{
  MusicTestState* pGame = new MusicTestState(41);
  m_oStates.PushState(pGame);
  m_oStates.PushState(new AMiniGameInstructionState(pGame));
  m_oMusic.SetForcedSound(42);
  m_oMusic.SetEnabled(TTRUE, TFALSE);
  EXPECT_EQ(MusicSound(), 41) << "the game's, not the forced sound";
  EXPECT_EQ(m_oSound.GetLastCueRequested(), 41);
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
}

}  // namespace
