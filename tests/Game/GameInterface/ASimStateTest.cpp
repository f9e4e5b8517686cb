// The main play state: its HUD mask, Select opening the map, the music by
// weather, the grave's music volume, the farmer's visit once a day, the
// daily offer in quick-save buffer 3, the developer time scale, the week
// day's banner, the target arrows, the milk particles, the hints, the
// replay markers and the pads' rumble.
#include <filesystem>

#include "support/TScreenTest.h"

#include "ARandom.h"
#include "FX/AMilkParticleManager.h"
#include "Fixtures/JWFWriter.h"
#include "Fixtures/ParticleWriter.h"
#include "Helpers/AGameLoader.h"
#include "Helpers/AHintManager.h"
#include "MiniGame/AReplayManager.h"
#include "T2Locale/T2Locale.h"
#include "GUI/AGUI2.h"
#include "GameInterface/AHackedQuickSave.h"
#include "GameInterface/AMapState.h"
#include "GameInterface/ASimState.h"
#include "Helpers/AGameTimeManager.h"
#include "Helpers/ASimPersistData.h"
#include "Helpers/AWeatherManager.h"
#include "Player/APlayerProfileManager.h"
#include "Quests/AQuestManager.h"
#include "support/TLogRecord.h"

using namespace Vorlen;

namespace {

// Fixture of the play state's tests. The managers are members, so each test gets new ones, made
// after the base's world and destroyed before it. The log record comes first and so can hear the
// others being made.
class ASimStateTest : public testsupport::TScreenTest
{
protected:
  // Pushes a play state and runs one frame, so that its insertion and activation are done when the
  // test gets it. Tests that need it gone call Remove() and run another frame.
  ASimState* PushSim()
  {
    ASimState* pSim = new ASimState;
    m_oWorld.m_pStates->PushState(pSim);
    Frame();
    return pSim;
  }
  // The byte the daily offer left in quick-save buffer 3.
  int OfferByte() const { return m_oQuickSave.GetBuffer(ASimState::DAILY_OFFER_BUFFER)->GetData()[0]; }

  testsupport::TLogRecord m_oLog;
  AGameTimeManager m_oTime;
  AHackedQuickSave m_oQuickSave;
  ASimPersistData m_oPersist;
  APlayerProfileManager m_oProfiles;
};

}  // namespace

TEST_F(ASimStateTest, TheHudMaskIsFreeRoamingsUnlessTheControllerOrAMiniGameHidesIt)
{
  // Each row holds the flags, whether a mini game is pending, and the expected mask. The bits 0x1,
  // 0x10 and 0x400 each empty the mask, 0x4 leaves it whole, and a pending mini game empties it
  // even with no flag set.
  const std::tuple<TUINT32, bool, TUINT32> aCases[] = {{0, false, 0xE8080D90}, {0x1, false, 0}, {0x10, false, 0},
                                                        {0x400, false, 0},     {0x4, false, 0xE8080D90}, {0, true, 0}};
  for (const auto& [uiFlags, bPending, uiMask] : aCases) EXPECT_EQ(ASimState::GetActiveHudMask(uiFlags, bPending), uiMask) << uiFlags;
  ASimState* pSim = PushSim();
  EXPECT_EQ(pSim->GetHUDParams().GetFlags(), ASimState::HUD_MASK);
  EXPECT_TRUE(pSim->IsActiveFlag());
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(ASimStateTest, SelectOpensTheMapUnlessBusy)
{
  ASimState* pSim = PushSim();
  EXPECT_TRUE(Command(AInputCommand_Select));
  // Stops here if the play state is still on top, since the checks below are about the state that
  // covers it.
  ASSERT_NE(Current(), pSim);
  EXPECT_TRUE(Current()->IsA(&TGetClass(AMapState)));
  EXPECT_FALSE(pSim->IsActiveFlag());
  EXPECT_EQ(Current()->GetHUDParams().GetFlags(), ASimState::HUD_MASK) << "the map keeps the play state's mask until it shows";
}

TEST_F(ASimStateTest, MusicFollowsTheWeatherAndTheNight)
{
  AWeatherManager oWeather;
  ASimState* pSim = PushSim();
  // Each row holds the weather, an unused number, the day sound and the night sound. Weathers 0
  // and 1 share a pair, as do 3 and 5. Weather 1 comes after 5, so the sounds must also change
  // back to an earlier pair.
  const std::tuple<int, int, int, int> aCases[] = {{0, 0, 41, 49}, {2, 0, 45, 43}, {3, 0, 44, 42}, {5, 0, 44, 42}, {1, 0, 41, 49}};
  for (const auto& [iWeather, iUnused, iDay, iNight] : aCases)
  {
    oWeather.SetWeather(iWeather);
    // The sound is read only after a phase change that follows the new weather, by day and then by
    // night.
    m_oTime.ChangePhaseOfDay(1, TTRUE, TFALSE);
    EXPECT_EQ(pSim->GetSound(), iDay) << iWeather;
    m_oTime.ChangePhaseOfDay(AGameTimeManager::DAY_PHASE_NIGHT, TTRUE, TFALSE);
    EXPECT_EQ(pSim->GetSound(), iNight) << iWeather;
  }
}

TEST_F(ASimStateTest, TheGravesMusicFadesToNothingAtSeventyUnits)
{
  const std::pair<float, float> aCases[] = {{0.0f, 1.0f}, {-5.0f, 1.0f}, {1225.0f, 0.31640625f}, {4900.0f, 0.0f}, {10000.0f, 0.0f}};
  // The input is the squared distance, so 4900 stands for 70 units. At 35 units, 1225 / 4900 is
  // 0.25 and the volume is (1 - 0.25)^4 = 0.31640625. A negative input gives full volume, and
  // anything past 4900 stays at 0.
  for (const auto& [fDistanceSquared, fVolume] : aCases) EXPECT_NEAR(ASimState::GetGraveVolume(fDistanceSquared), fVolume, 1e-6f) << fDistanceSquared;
}

TEST_F(ASimStateTest, TheFarmerComesOncePerDay)
{
  ASimState* pSim = PushSim();
  m_oTime.ChangePhaseOfDay(AGameTimeManager::DAY_PHASE_DAWN, TTRUE, TFALSE);
  const int iToday = ASimState::GetVisitDay(m_oTime);
  // Day and month become one number that can be compared with the stored dates: day 4 of month 2
  // gives 64.
  EXPECT_EQ(iToday, m_oTime.GetDay() + m_oTime.GetMonth() * 30);
  pSim->SetStateFlags(ASimState::FLAG_FARMER_CHECK_DUE);
  EXPECT_TRUE(pSim->CheckFarmer());
  EXPECT_EQ(m_oPersist.GetDepartureDate(), iToday);
  EXPECT_EQ(pSim->GetStateFlags() & ASimState::FLAG_FARMER_CHECK_DUE, 0u);
  // The same day again: nothing is consumed.
  pSim->SetStateFlags(ASimState::FLAG_FARMER_CHECK_DUE);
  // A marker value: had the second check written an arrival date, -7 would be gone. The call still
  // returns true, but the flag stays set.
  m_oPersist.SetArrivalDate(-7);
  EXPECT_TRUE(pSim->CheckFarmer());
  EXPECT_NE(pSim->GetStateFlags() & ASimState::FLAG_FARMER_CHECK_DUE, 0u);
  EXPECT_EQ(m_oPersist.GetArrivalDate(), -7);
  // Night comes through the date-change event: the check and the truck are due.
  m_oTime.ChangePhaseOfDay(AGameTimeManager::DAY_PHASE_NIGHT, TTRUE, TTRUE);
  // Read before the next frame, because the event only marks the truck as due; the arrival date is
  // written in the frame that follows.
  EXPECT_NE(pSim->GetStateFlags() & ASimState::FLAG_TRUCK_DUE, 0u);
  Frame();
  EXPECT_EQ(m_oPersist.GetArrivalDate(), iToday);
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(ASimStateTest, TheDailyOfferWritesItsIndexOrTwoHundredFiftyFive)
{
  ARandom oRandom;
  ASimState::ChooseDailyOffer();
  EXPECT_EQ(OfferByte(), 255) << "no quest manager";
  AQuestManager oQuests;
  oQuests.SetQuestTier(2, 14);
  bool abSeen[2] = {false, false};
  for (TUINT32 uiSeed = 1; uiSeed <= 40; uiSeed++)
  {
    // Both generators start from the same seed, so the copy can foretell the draws that
    // ChooseDailyOffer makes.
    oRandom.m_oRandom.SetSeed(uiSeed);
    TRandom oCopy;
    oCopy.SetSeed(uiSeed);
    // Half of a 32-bit draw times 2^-31 lies from 0 up to just below 1. A raw 0x40000000 gives
    // 0.25 and so an offer, while 0x80000000 gives 0.5 and so none.
    const bool bOffer = double(oCopy.RandRaw() >> 1) * 4.656612873077393e-10 <= 0.4;
    // The second draw is taken only when there is an offer. Its order after the first matters, as
    // each draw moves the generator on.
    const int iExpected = bOffer ? oCopy.GetInt(ASimState::NUM_DAILY_OFFERS) : 255;
    ASimState::ChooseDailyOffer();
    EXPECT_EQ(OfferByte(), iExpected) << uiSeed;
    EXPECT_TRUE(m_oQuickSave.GetBuffer(ASimState::DAILY_OFFER_BUFFER)->IsFull());
    abSeen[bOffer] = true;
  }
  // Guards the loop itself: the 40 seeds must have led to both outcomes, or one of them would go
  // unchecked.
  EXPECT_TRUE(abSeen[0] && abSeen[1]);
}

TEST_F(ASimStateTest, ATimeScaleOfFourRunsTheClockFourTimesAsFast)
{
  ASimState* pSim = PushSim();
  m_oTime.ChangePhaseOfDay(1, TTRUE, TFALSE);
  m_oTime.PopUpdateState();
  ASimState::SetGameTimeScale(4.0f);
  EXPECT_TRUE(m_oLog.Saw("[devtime] game time scale 4.00\n"));
  const float fStart = m_oTime.GetTotalTime();
  m_oLog.Clear();
  // A step of no time is enough to have the state of the clock logged.
  pSim->OnUpdate(0.0f);
  EXPECT_TRUE(m_oLog.Saw("[devtime] the game time is running\n"));
  // The clock and the play state are stepped by hand, with the same 360 frames at both scales, so
  // the clock's own rate cancels out of the ratio.
  for (int i = 0; i < 360; i++)
  {
    m_oTime.OnUpdate(kFrame);
    pSim->OnUpdate(kFrame);
  }
  const float fScaled = m_oTime.GetTotalTime() - fStart;
  // The scale is set through a static function and does not end with the state, so this gives the
  // run to compare with and also resets it for later tests.
  ASimState::SetGameTimeScale(1.0f);
  const float fBefore = m_oTime.GetTotalTime();
  for (int i = 0; i < 360; i++)
  {
    m_oTime.OnUpdate(kFrame);
    pSim->OnUpdate(kFrame);
  }
  EXPECT_NEAR(fScaled / (m_oTime.GetTotalTime() - fBefore), 4.0f, 0.01f);
  // 12 s of play at scale 4 logged at least twice (every 5 s).
  int iProgress = 0;
  // Searching backwards from position 0 matches only at the start of the line.
  for (const std::string& rLine : m_oLog.Lines(TUtil::LogType_Info))
    if (rLine.rfind("[devtime] ", 0) == 0 && rLine.find(" phase ") != std::string::npos) iProgress++;
  EXPECT_GE(iProgress, 2);
}

TEST_F(ASimStateTest, DawnShowsTheWeekDaysNameWhenNoQuestBannerHoldsItBack)
{
  AQuestManager oQuests;
  ASimState* pSim = PushSim();
  AGUI2DayOfWeek& rBanner = pSim->GetDayOfWeek();
  ASSERT_NE(rBanner.GetParent(), nullptr) << "under the GUI root";
  EXPECT_FALSE(rBanner.GetText().IsVisible());
  // State 0 counts as a quest banner on show. The day banner then stays due through the five
  // frames instead of being dropped.
  oQuests.SetBannerState(0);
  m_oTime.ChangePhaseOfDay(AGameTimeManager::DAY_PHASE_DAWN, TTRUE, TTRUE);
  for (int i = 0; i < 5; i++) Frame();
  EXPECT_FALSE(rBanner.GetText().IsVisible()) << "a quest banner is shown";
  EXPECT_NE(pSim->GetStateFlags() & ASimState::FLAG_DAY_BANNER_DUE, 0u);
  oQuests.SetBannerState(AQuestManager::BANNER_NONE);
  // The farmer's check and the truck go first, a frame each.
  ASSERT_EQ(FramesUntil([&rBanner] { return rBanner.GetText().IsVisible(); }, 10), 3);
  EXPECT_EQ(pSim->GetStateFlags() & ASimState::FLAG_DAY_BANNER_DUE, 0u);
  const int iDay = m_oTime.GetWeekDay();
  // The seven names lie in a row that begins with week day 6: it reads 1168, day 0 reads 1169 and
  // day 5 reads 1174.
  const TWCHAR* wszName = T2Locale::GetSingleton()->GetString(iDay == 6 ? 1168 : 1169 + iDay);
  ASSERT_NE(wszName, nullptr);
  EXPECT_EQ(std::u16string(rBanner.GetText().GetText()), std::u16string(wszName));
  // The timer is still full, since the loop stopped on the very frame that showed the banner.
  EXPECT_FLOAT_EQ(rBanner.GetTimer(), AGUI2DayOfWeek::SHOW_TIME);
  // The state and its banner are gone after the frame: only the address
  // is compared.
  const T2GUIElement* pBanner = &rBanner;
  // The root is fetched now, because the banner can't be asked for its parent once the state is
  // gone.
  T2GUIElement* pRoot = rBanner.GetParent();
  pSim->Remove();
  Frame();
  for (T2GUIElement* pChild = pRoot->ChildBegin(); pChild; pChild = pRoot->GetNextChild(pChild)) EXPECT_NE(pChild, pBanner);
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(ASimStateTest, InsertionMakesTheScreenModelRendererAndRemovalDestroysIt)
{
  ASimState* pSim = PushSim();
  AGUI2ModelRendererScreen* pScreen = AGUI2ModelRendererScreen::GetInstance();
  ASSERT_NE(pScreen, nullptr);
  EXPECT_EQ(pSim->GetModelScreen(), pScreen);
  EXPECT_TRUE(pScreen->GetUpdateTask().IsActive());
  EXPECT_EQ(pScreen->GetParent(), AGUI2::GetSingleton()->GetRootElement());
  // Removal takes effect in the frame that follows, so the instance is looked up only after it.
  pSim->Remove();
  Frame();
  EXPECT_EQ(AGUI2ModelRendererScreen::GetInstance(), nullptr);
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(ASimStateTest, TheTargetArrowsAreOffWheneverThePlayStateIsCovered)
{
  ASimState* pSim = PushSim();
  AGUI2TargetArrowGroup& rArrows = pSim->GetTargetArrows();
  EXPECT_FALSE(rArrows.IsActive()) << "off on activation";
  EXPECT_TRUE(rArrows.GetSlot(0).m_oArrow.IsCreated());
  EXPECT_EQ(rArrows.GetSlot(0).m_oArrow.GetArrow(0).GetParent(), m_pGUI->GetRootElement());
  // Switched on by hand, so that the last check can fail: the arrows were off from the start.
  rArrows.SetEnabled(TTRUE);
  ASSERT_TRUE(Command(AInputCommand_Select));
  Frame();
  EXPECT_FALSE(rArrows.IsActive()) << "the map covers it";
}

TEST_F(ASimStateTest, MilkParticlesHintsAndReplayMarkersComeAndGoWithThePlayState)
{
  // The managers, the loaded flag and the particle file must all be there before the push, as the
  // play state takes them up when it enters.
  AHintManager oHints;
  AReplayManager oReplays;
  AGameLoader::SetMainGameLoaded(TTRUE);
  std::filesystem::create_directories("Data/MilkParticles");
  fixtures::WriteBytes("Data/MilkParticles/SimMilk.kvz", fixtures::WriteMilkParticles(fixtures::MilkParticleDesc{}));
  ASimState* pSim = PushSim();
  AMilkParticleManager* pParticles = AMilkParticleManager::GetSingleton();
  ASSERT_NE(pParticles, nullptr);
  EXPECT_STREQ(pParticles->GetDataPath().GetString(), "Data/MilkParticles/SimMilk.kvz");
  // Starts at the origin with 1 along x in the second vector, so one frame of updating must give a
  // positive x.
  const TINT32 iParticle = pParticles->SpawnParticle(TVector4(0.0f, 0.0f, 0.0f, 1.0f), TVector4(1.0f, 0.0f, 0.0f, 0.0f));
  Frame();
  TVector4 vMoved;
  ASSERT_TRUE(pParticles->GetParticlePosition(iParticle, vMoved));
  EXPECT_GT(vMoved.x, 0.0f) << "updated with the play state";
  EXPECT_TRUE(oHints.IsLoaded());
  EXPECT_EQ(oReplays.GetMarkerSet(), AReplayManager::MARKERS_MAIN_GAME);
  m_oTime.ChangePhaseOfDay(AGameTimeManager::DAY_PHASE_NIGHT, TTRUE, TTRUE);
  // The markers learn of the night through the date-change event, with no frame run in between.
  EXPECT_EQ(oReplays.GetMarkerPhase(), AGameTimeManager::DAY_PHASE_NIGHT);
  pSim->Remove();
  Frame();
  // Deletes the removed state now, so that the checks below see what its end leaves behind.
  AGameState::DeleteDyingStates();
  // The flag is static and would otherwise stay set for the tests that follow.
  AGameLoader::SetMainGameLoaded(TFALSE);
  EXPECT_EQ(AMilkParticleManager::GetSingleton(), nullptr);
  EXPECT_FALSE(oHints.IsLoaded());
  EXPECT_EQ(oReplays.GetMarkerSet(), AReplayManager::MARKERS_NONE);
}

namespace {

// The same screen test with a pad in the input world. PadOptions is static because the base
// constructor needs its result before this object's own members exist.
class ASimStatePadTest : public testsupport::TScreenTest
{
protected:
  static gameinput::WorldOptions PadOptions()
  {
    gameinput::WorldOptions oOptions;
    oOptions.bXInputPad = true;
    return oOptions;
  }
  ASimStatePadTest() : TScreenTest(PadOptions()) {}
  AGameTimeManager m_oTime;
};

}  // namespace

TEST_F(ASimStatePadTest, LeavingThePlayStateStopsEveryRumble)
{
  AInputHandler& rHandler = *m_oWorld.m_pHandler;
  TInputDeviceController* pPad = rHandler.GetController(0);
  ASSERT_NE(pPad, nullptr);
  m_oWorld.Throw(guigame::Event(pPad, TInputDeviceController::BUTTON_START, TInputInterface::EVENT_TYPE_DOWN));
  ASimState* pSim = new ASimState;
  m_oWorld.m_pStates->PushState(pSim);
  Frame();
  const AInputHandler::RumbleParams oEndless{0.5f, 0.0f, 0.5f, -1.0f, 0.0f, 1.0f, 1.0f, AInputHandler::FADE_MODE_CONSTANT};
  ASSERT_NE(rHandler.SetRumble(pPad, oEndless), 0);
  // One rumble must be running before the state leaves, or the zero at the end would prove
  // nothing.
  ASSERT_EQ(rHandler.GetNumActiveRumbles(), 1);
  pSim->Remove();
  Frame();
  EXPECT_EQ(rHandler.GetNumActiveRumbles(), 0);
}
