// The main play state: its HUD mask on activation, Select opening the map,
// the music by weather, the farmer's visit once a day, the daily offer in
// quick-save buffer 3, the developer time scale, the week day's banner, the
// target arrows, the milk particles, the hints, the replay markers, the
// time-left warning behind other states, the barn flag after the barn, the
// champions' chart, what removal gives back and the pads' rumble.
#include <filesystem>

#include "support/TScreenTest.h"

#include "ARandom.h"
#include "FX/AMilkParticleManager.h"
#include "Fixtures/JWFWriter.h"
#include "Fixtures/ParticleWriter.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "Helpers/AHintManager.h"
#include "MiniGame/AReplayManager.h"
#include "T2Locale/T2Locale.h"
#include "GUI/AGUI2.h"
#include "GameInterface/Stack/AHackedQuickSave.h"
#include "GameInterface/Play/AMapState.h"
#include "GameInterface/Play/ASimState.h"
#include "MiniGame/GopherShop/AGopherShopInterface.h"
#include "Helpers/AGameTimeManager.h"
#include "Helpers/ASimPersistData.h"
#include "Helpers/AWeatherManager.h"
#include "Player/APlayerProfileManager.h"
#include "Quests/AQuestManager.h"
#include "support/TLogRecord.h"
#include "Presentation/Scripts/AMiscFunctions.h"
#include "FMOD/FMODLayer.h"
#include "Sound/AVoiceOverStreamer.h"
#include "Cameras/ACameraHelper.h"
#include "Cameras/ACameraManager.h"
#include "FX/AGameTimeFXManager.h"
#include "FX/AParticleEffectLocatorManager.h"
#include "HUD/ATimeLeftHudElement.h"
#include "Presentation/Screens/AHighScoreManager.h"
#include "MiniGame/AMiniGameManager.h"
#include "Player/APlayerSimProfile.h"
#include "Render/ARenderer.h"
#include "Units/Projectiles/ASimpleProjectileManager.h"

using namespace Vorlen;

namespace {

// These tests push a play state onto the screen world's state stack, change something it depends
// on, run frames or call its handlers directly, and read the results from the managers it works
// with. The clock, quick save, persistent data and profiles are members, so they exist before any
// state is pushed. Managers needed by single tests are locals made ahead of PushSim, since much of
// what is checked happens on insertion or activation. Several settings are static and outlive a
// test, so the tests that change them put them back.
class ASimStateTest : public testsupport::TScreenTest
{
protected:
  // The frame run here means the state has been inserted, activated and updated once before a test
  // sees it. The pointer holds until the state is removed: after Remove and the next Frame it must
  // not be used.
  ASimState* PushSim()
  {
    ASimState* pSim = new ASimState;
    m_oWorld.m_pStates->PushState(pSim);
    Frame();
    return pSim;
  }
  // The byte the daily offer left in quick-save buffer 3.
  int OfferByte() const { return m_oQuickSave.GetBuffer(AGopherShopInterface::SAVE_BUFFER)->GetData()[0]; }

  testsupport::TLogRecord m_oLog;
  AGameTimeManager m_oTime;
  AHackedQuickSave m_oQuickSave;
  ASimPersistData m_oPersist;
  APlayerProfileManager m_oProfiles;
};

}  // namespace

// Each case activates the state twice: once plainly through the push, then by hand with the flags
// or the mini-game's name in place. The difference between the two masks is what the case
// measures.
TEST_F(ASimStateTest, ActivationHidesTheHudUnderTheControllersFlagsOrAPendingMiniGame)
{
  AMiniGameManager oMiniGames;
  struct Case
  {
    TUINT16 uiFlags;
    const char* szMiniGame;
    TUINT32 uiMask;
  };
  // The bits 0x1, 0x10 and 0x400 each clear the mask alone, while 0x4 shows that a set flag is not
  // enough by itself. The last two rows keep the flags at 0, so only the mini-game's name decides.
  for (const Case& rCase : {Case{0x1, "", 0}, Case{0x10, "", 0}, Case{0x11, "", 0}, Case{0x400, "", 0}, Case{0x4, "", ASimState::HUD_MASK},
                            Case{0, "cowtipping", 0}, Case{0, "", ASimState::HUD_MASK}})
  {
    // The stack emptied clears the controller's flags.
    m_oWorld.m_pStates->ResetStack();
    // Emptying the stack leaves the old state to be deleted here, so that it is gone before the
    // next case pushes its own.
    AGameState::DeleteDyingStates();
    ASimState* pSim = PushSim();
    // The full mask must be there first, or a 0 read later could be left over from the push
    // instead of coming from the second activation.
    EXPECT_EQ(pSim->GetHUDParams().GetFlags(), ASimState::HUD_MASK);
    // Called directly and not by covering the state, so the stack keeps its shape and OnActivate
    // can run again under the new flags.
    pSim->OnDeactivate();
    m_oWorld.m_pStates->AddFlags(rCase.uiFlags);
    oMiniGames.SetRequestedMiniGame(TPString8(rCase.szMiniGame));
    // Shown on purpose, so that the check for a hidden cursor depends on this activation.
    m_pGUI->SetCursorVisible(TTRUE);
    pSim->OnActivate();
    EXPECT_EQ(pSim->GetHUDParams().GetFlags(), rCase.uiMask) << rCase.uiFlags << " " << rCase.szMiniGame;
    EXPECT_TRUE(pSim->IsActiveFlag());
    EXPECT_FALSE(m_pGUI->IsCursorVisible()) << "the mouse cursor hides";
    // A name left behind would reach the next PushSim, whose first activation expects the full
    // mask.
    oMiniGames.SetRequestedMiniGame(TPString8(""));
  }
  // The state leaves the stack while the local oMiniGames still exists.
  m_oWorld.m_pStates->ResetStack();
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

// The map goes on top of the play state and does not replace it: pSim is still read after the
// command, now inactive.
TEST_F(ASimStateTest, SelectOpensTheMapUnlessBusy)
{
  ASimState* pSim = PushSim();
  EXPECT_TRUE(Command(AInputCommand_Select));
  ASSERT_NE(Current(), pSim);
  EXPECT_TRUE(Current()->IsA(&TGetClass(AMapState)));
  EXPECT_FALSE(pSim->IsActiveFlag());
  EXPECT_EQ(Current()->GetHUDParams().GetFlags(), ASimState::HUD_MASK) << "the map keeps the play state's mask until it shows";
}

// The sound is read straight after each phase change with no frame between, so the change itself
// must reach the state. The weather is set first because the phase change is what the test relies
// on to pick the music anew.
TEST_F(ASimStateTest, MusicFollowsTheWeatherAndTheNight)
{
  AWeatherManager oWeather;
  ASimState* pSim = PushSim();
  // Each row gives a weather, then the day's and the night's sound at its end. Weathers 3 and 5
  // share 44 and 42, and the last row returns to 41 and 49 after them, which shows that the choice
  // does not stick.
  const std::tuple<int, int, int, int> aCases[] = {{0, 0, 41, 49}, {2, 0, 45, 43}, {3, 0, 44, 42}, {5, 0, 44, 42}, {1, 0, 41, 49}};
  for (const auto& [iWeather, iUnused, iDay, iNight] : aCases)
  {
    oWeather.SetWeather(iWeather);
    m_oTime.ChangePhaseOfDay(1, TTRUE, TFALSE);
    EXPECT_EQ(pSim->GetSound(), iDay) << iWeather;
    m_oTime.ChangePhaseOfDay(AGameTimeManager::DAY_PHASE_NIGHT, TTRUE, TFALSE);
    EXPECT_EQ(pSim->GetSound(), iNight) << iWeather;
  }
}

TEST_F(ASimStateTest, TheFarmerComesOncePerDay)
{
  // The player is away from the barn: the farmer is only heard, line 1237
  // at dawn and 1236 at night.
  AVoiceOverStreamer oVoice;
  oVoice.Load("Data/Sound/FSB/testcues.fsb", TTRUE, TFALSE);
  // The prefix "FSOUND_Stream_SetSubStream(" is 27 characters long, so substr(27) starts at the
  // number and stoi stops at the first character that is not a digit. The result is the voice
  // lines in the order they were started.
  const auto Lines = [] {
    std::vector<int> aLines;
    for (const std::string& rCall : FMODLayer::FindCalls("FSOUND_Stream_SetSubStream(")) aLines.push_back(std::stoi(rCall.substr(27)));
    return aLines;
  };
  ASimState* pSim = PushSim();
  // Calls recorded while the state was being pushed must not count as voice lines.
  FMODLayer::ClearCalls();
  // With TFALSE at the end the test does not rely on the date-change event: it raises the due flag
  // itself below and calls the check by hand.
  m_oTime.ChangePhaseOfDay(AGameTimeManager::DAY_PHASE_DAWN, TTRUE, TFALSE);
  const int iToday = ASimState::GetVisitDay(m_oTime);
  // The visit day joins day and month in one number: day 4 of month 2 gives 4 + 2 * 30 = 64.
  EXPECT_EQ(iToday, m_oTime.GetDay() + m_oTime.GetMonth() * 30);
  pSim->SetStateFlags(ASimState::FLAG_FARMER_CHECK_DUE);
  EXPECT_TRUE(pSim->CheckFarmer());
  // The dawn check writes the departure date; the night check further down writes the arrival
  // date.
  EXPECT_EQ(m_oPersist.GetDepartureDate(), iToday);
  EXPECT_EQ(pSim->GetStateFlags() & ASimState::FLAG_FARMER_CHECK_DUE, 0u);
  EXPECT_EQ(Lines(), std::vector<int>{ASimState::DAWN_VOICE_LINE});
  // The same day again: nothing is consumed.
  pSim->SetStateFlags(ASimState::FLAG_FARMER_CHECK_DUE);
  // No visit day is negative, so -7 still standing afterwards proves that the second check wrote
  // no arrival.
  m_oPersist.SetArrivalDate(-7);
  EXPECT_TRUE(pSim->CheckFarmer());
  // CheckFarmer returns true here as well, so its result does not tell whether a visit took place.
  // The flag left standing does.
  EXPECT_NE(pSim->GetStateFlags() & ASimState::FLAG_FARMER_CHECK_DUE, 0u);
  EXPECT_EQ(m_oPersist.GetArrivalDate(), -7);
  EXPECT_EQ(Lines().size(), 1u) << "no second line";
  // Night comes through the date-change event: the check and the truck are due.
  m_oTime.ChangePhaseOfDay(AGameTimeManager::DAY_PHASE_NIGHT, TTRUE, TTRUE);
  EXPECT_NE(pSim->GetStateFlags() & ASimState::FLAG_TRUCK_DUE, 0u);
  // The frame runs the check that the event made due. Departure was today's visit and arrival is a
  // separate one, so night still gets its line although dawn already had one.
  Frame();
  EXPECT_EQ(m_oPersist.GetArrivalDate(), iToday);
  EXPECT_EQ(Lines(), (std::vector<int>{ASimState::DAWN_VOICE_LINE, ASimState::NIGHT_VOICE_LINE}));
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

// The choice is made by a static function, so no play state is pushed. Its answer is read in two
// places: the first byte of the quick-save buffer and the profile's pending item.
TEST_F(ASimStateTest, TheDailyOfferWritesItsIndexOrTwoHundredFiftyFive)
{
  ARandom oRandom;
  ASimState::ChooseDailyOffer();
  EXPECT_EQ(OfferByte(), 255) << "no quest manager";
  AQuestManager oQuests;
  oQuests.SetQuestTier(2, 14);
  // The generator's first two words after these seeds: seed 1 starts with
  // 0x6c55e4df (0.423 of the range: above 0.4, no offer); seed 9 with
  // 0x02c0e36c (0.011), then a word that picks 15 x word / 2^32 = entry 7;
  // seed 10 with 0x2508205e (0.145), then entry 2.
  struct Case
  {
    TUINT32 uiSeed;
    int iByte;
    TINT32 iItemValue;
  };
  // The second word must fall in the matching fifteenth of the range: between 7/15 and 8/15 for
  // entry 7, between 2/15 and 3/15 for entry 2. The byte holds the entry's index, the last column
  // the text id of the item it leaves pending.
  for (const Case& rCase : {Case{1, 255, -1}, Case{9, 7, 407}, Case{10, 2, 374}})
  {
    // Seeded again for each case, because the result depends on the first words drawn and an
    // earlier case would have used some up.
    oRandom.m_oRandom.SetSeed(rCase.uiSeed);
    // Without this the pending item of an earlier case could be taken for the result of this one.
    m_oProfiles.GetMainProfile()->ReleaseAllItems();
    ASimState::ChooseDailyOffer();
    EXPECT_EQ(OfferByte(), rCase.iByte) << rCase.uiSeed;
    // The buffer is full even when there is no offer: 255 is an answer that was written, not a
    // buffer left untouched.
    EXPECT_TRUE(m_oQuickSave.GetBuffer(AGopherShopInterface::SAVE_BUFFER)->IsFull());
    APlayerSimProfile::Item* pItem = m_oProfiles.GetMainProfile()->GetPendingItem(1);
    // No offer leaves no pending item, and the null pointer is turned into -1 to match the table.
    EXPECT_EQ(pItem ? pItem->m_iTextId : -1, rCase.iItemValue) << rCase.uiSeed;
  }
}

// The same 360 steps run once at scale 4 and once at scale 1, and only the ratio is compared, so
// the clock's own rate drops out. The clock is updated before the state in both loops; keep the
// order the same or the two spans are no longer comparable.
TEST_F(ASimStateTest, ATimeScaleOfFourRunsTheClockFourTimesAsFast)
{
  ASimState* pSim = PushSim();
  m_oTime.ChangePhaseOfDay(1, TTRUE, TFALSE);
  m_oTime.PopUpdateState();
  ASimState::SetGameTimeScale(4.0f);
  EXPECT_TRUE(m_oLog.Saw("[devtime] game time scale 4.00\n"));
  const float fStart = m_oTime.GetTotalTime();
  // Cleared after the first message was found, so the progress lines counted at the end come from
  // the runs below.
  m_oLog.Clear();
  // A step of zero seconds brings out the message without lengthening the span that starts at
  // fStart.
  pSim->OnUpdate(0.0f);
  EXPECT_TRUE(m_oLog.Saw("[devtime] the game time is running\n"));
  for (int i = 0; i < 360; i++)
  {
    m_oTime.OnUpdate(kFrame);
    pSim->OnUpdate(kFrame);
  }
  const float fScaled = m_oTime.GetTotalTime() - fStart;
  // The scale is static: it goes back to 1 for the second run and stays there for the tests that
  // follow.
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
  // rfind with position 0 matches only at the start of the line. The word " phase " then separates
  // the progress lines from the other [devtime] messages.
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
  // Banner state 0 counts as a banner on screen; only BANNER_NONE lets the week day through.
  oQuests.SetBannerState(0);
  m_oTime.ChangePhaseOfDay(AGameTimeManager::DAY_PHASE_DAWN, TTRUE, TTRUE);
  // Five frames are more than the three needed once the way is free, so it is the quest banner
  // that holds the name back and not a slow start.
  for (int i = 0; i < 5; i++) Frame();
  EXPECT_FALSE(rBanner.GetText().IsVisible()) << "a quest banner is shown";
  EXPECT_NE(pSim->GetStateFlags() & ASimState::FLAG_DAY_BANNER_DUE, 0u);
  oQuests.SetBannerState(AQuestManager::BANNER_NONE);
  // The farmer's check and the truck go first, a frame each.
  ASSERT_EQ(FramesUntil([&rBanner] { return rBanner.GetText().IsVisible(); }, 10), 3);
  EXPECT_EQ(pSim->GetStateFlags() & ASimState::FLAG_DAY_BANNER_DUE, 0u);
  const int iDay = m_oTime.GetWeekDay();
  // The text ids begin with day 6: it has 1168, day 0 has 1169, and so on up to 1174 for day 5.
  const TWCHAR* wszName = T2Locale::GetSingleton()->GetString(iDay == 6 ? 1168 : 1169 + iDay);
  ASSERT_NE(wszName, nullptr);
  EXPECT_EQ(std::u16string(rBanner.GetText().GetText()), std::u16string(wszName));
  // FramesUntil stops in the very frame that shows the name, so the timer still has its full time.
  EXPECT_FLOAT_EQ(rBanner.GetTimer(), AGUI2DayOfWeek::SHOW_TIME);
  // The state and its banner are gone after the frame: only the address
  // is compared.
  const T2GUIElement* pBanner = &rBanner;
  // The root is fetched while the banner can still be asked for its parent; after the frame
  // rBanner refers to a destroyed object.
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
  pSim->Remove();
  // Removal is complete only after a frame, so the instance is looked up after it.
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
  // The arrows are already off after activation, so they are switched on here to give the map's
  // covering something to undo.
  rArrows.SetEnabled(TTRUE);
  ASSERT_TRUE(Command(AInputCommand_Select));
  Frame();
  EXPECT_FALSE(rArrows.IsActive()) << "the map covers it";
}

TEST_F(ASimStateTest, MilkParticlesHintsAndReplayMarkersComeAndGoWithThePlayState)
{
  AHintManager oHints;
  AReplayManager oReplays;
  // Set before the push because insertion depends on it, and cleared again at the end because it
  // is static.
  AGameLoader::SetMainGameLoaded(TTRUE);
  std::filesystem::create_directories("Data/MilkParticles");
  // The file has to be on disk before the state is pushed, at the path that the manager reports
  // below.
  fixtures::WriteBytes("Data/MilkParticles/SimMilk.kvz", fixtures::WriteMilkParticles(fixtures::MilkParticleDesc{}));
  ASimState* pSim = PushSim();
  AMilkParticleManager* pParticles = AMilkParticleManager::GetSingleton();
  ASSERT_NE(pParticles, nullptr);
  EXPECT_STREQ(pParticles->GetDataPath().GetString(), "Data/MilkParticles/SimMilk.kvz");
  // The particle starts at the origin with 1 along x, so one frame of updating must leave x above
  // 0. If the play state did not update the manager, x would still be 0.
  const TINT32 iParticle = pParticles->SpawnParticle(TVector4(0.0f, 0.0f, 0.0f, 1.0f), TVector4(1.0f, 0.0f, 0.0f, 0.0f));
  Frame();
  TVector4 vMoved;
  ASSERT_TRUE(pParticles->GetParticlePosition(iParticle, vMoved));
  EXPECT_GT(vMoved.x, 0.0f) << "updated with the play state";
  EXPECT_TRUE(oHints.IsLoaded());
  EXPECT_EQ(oReplays.GetMarkerSet(), AReplayManager::MARKERS_MAIN_GAME);
  m_oTime.ChangePhaseOfDay(AGameTimeManager::DAY_PHASE_NIGHT, TTRUE, TTRUE);
  // Read without a frame: the markers get the new phase from the date-change event itself.
  EXPECT_EQ(oReplays.GetMarkerPhase(), AGameTimeManager::DAY_PHASE_NIGHT);
  pSim->Remove();
  Frame();
  // The particle manager goes with the state, so the state must really be deleted before the
  // singleton is checked.
  AGameState::DeleteDyingStates();
  AGameLoader::SetMainGameLoaded(TFALSE);
  EXPECT_EQ(AMilkParticleManager::GetSingleton(), nullptr);
  EXPECT_FALSE(oHints.IsLoaded());
  EXPECT_EQ(oReplays.GetMarkerSet(), AReplayManager::MARKERS_NONE);
}

// Insertion gives the squirters their super squirt once the story has
// reached it, and lets the stamina run again.
TEST_F(ASimStateTest, InsertionTakesTheSuperSquirtFromTheStoryAndRunsTheStamina)
{
  struct Case
  {
    TINT32 iAct, iTier;
    bool bSuperSquirt;
  };
  // Act 0 stands for no quest manager at all. The last two rows enclose the limit: act 2 tier 3 is
  // still too early, tier 4 is enough.
  for (const Case& rCase : {Case{0, 0, false}, Case{1, 1, false}, Case{2, 3, false}, Case{2, 4, true}})
  {
    // Declared outside the if so that the manager lives through the whole case, until the state
    // has been removed.
    std::unique_ptr<AQuestManager> pQuests;
    if (rCase.iAct > 0)
    {
      pQuests = std::make_unique<AQuestManager>();
      pQuests->SetQuestTier(rCase.iAct, rCase.iTier);
    }
    // Set to the opposite of what is expected, so the check passes only if insertion writes the
    // value. The stamina switch below is turned off for the same reason.
    AMiscFunctions::SetSuperSquirtEnabled(!rCase.bSuperSquirt);
    m_oProfiles.GetMainProfile()->SetUpdateStamina(TFALSE);
    ASimState* pSim = PushSim();
    EXPECT_EQ(AMiscFunctions::IsSuperSquirtEnabled(), rCase.bSuperSquirt) << rCase.iAct << "/" << rCase.iTier;
    EXPECT_TRUE(m_oProfiles.GetMainProfile()->IsUpdatingStamina());
    pSim->Remove();
    Frame();
  }
  AMiscFunctions::SetSuperSquirtEnabled(TFALSE);
}

// A finished level hands the pick-ups a mini-game gathered to the main
// count.
TEST_F(ASimStateTest, TheLoadedLevelTakesTheMiniGamesPickUps)
{
  APlayerSimProfile* pProfile = m_oProfiles.GetMainProfile();
  pProfile->SetPickups(20, TFALSE, TFALSE);
  pProfile->SetMiniGamePickups(5);
  ASimState* pSim = PushSim();
  // OnLoaded is what moves the pick-ups: 20 + 5 = 25 in the main count, and the mini-game's count
  // goes to 0 so that they cannot be added twice.
  pSim->OnLoaded();
  EXPECT_EQ(pProfile->GetPickups(), 25);
  EXPECT_EQ(pProfile->GetMiniGamePickups(), 0);
}

TEST_F(ASimStateTest, GoingBehindAnotherStateStopsTheTimeLeftWarning)
{
  ASimState* pSim = PushSim();
  ATimeLeftHudElement* pTimeLeft = pSim->GetHud().GetTimeLeftElement();
  ASSERT_NE(pTimeLeft, nullptr);
  pTimeLeft->GetTimer().SetTotalTime(10.0f);
  // The last fifth of 10 seconds begins at 2.0, so 1.5 seconds left is inside the warning.
  pTimeLeft->GetTimer().SetTimeLeft(1.5f);
  ASSERT_TRUE(pTimeLeft->GetTimer().IsWarning()) << "the last fifth warns";
  // No frame follows, so the warning must stop during the push, when the play state is
  // deactivated.
  m_oWorld.m_pStates->PushState(new AGameState);
  EXPECT_FALSE(pSim->IsActiveFlag());
  EXPECT_FALSE(pTimeLeft->GetTimer().IsWarning());
}

// Back from exploring the barn, the time-of-day effects know the player is
// in the barn.
TEST_F(ASimStateTest, ComingBackFromTheBarnSetsTheEffectsBarnFlag)
{
  AGameTimeFXManager oEffects;
  PushSim();
  // A frame without the barn first, to show that the flag is not set by ordinary play.
  Frame();
  EXPECT_FALSE(oEffects.IsInBarn());
  AGameLoader::SetWasBarnExploreMiniGame();
  Frame();
  EXPECT_TRUE(oEffects.IsInBarn());
  EXPECT_FALSE(AGameLoader::WasBarnExploreMiniGame()) << "seen once";
}

TEST_F(ASimStateTest, ActivationRanksTheChampions)
{
  AHighScoreManager::ScoreReset(TTRUE);
  // The player enters a game's chart; on activation the champions' chart
  // ranks him and his rank reaches the persistent data.
  ASSERT_TRUE(AHighScoreManager::AddScore(3, 40.0f, TTRUE, AHighScoreManager::PLAYER_1, TTRUE));
  // 77 is a marker value which the activation has to overwrite.
  m_oPersist.SetChampionRank(77);
  PushSim();
  EXPECT_NE(m_oPersist.GetChampionRank(), 77);
  const AHighScoreRecord* pChart = AHighScoreManager::GetRecord(AHighScoreManager::RECORD_STARS);
  int iRank = -1;
  // The search stops at the player's first entry. Ranks count from 1, so index 0 gives rank 1, and
  // -1 remains if he is not in the chart.
  for (TINT32 i = 0; i < AHighScoreManager::NUM_SCORES && iRank < 0; i++)
    if (pChart->m_aiPlayers[i] == AHighScoreManager::PLAYER_1) iRank = i + 1;
  EXPECT_GT(iRank, 0);
  AHighScoreManager::ScoreReset(TTRUE);
}

// Removal gives back what insertion and play took: the far plane, the
// cameras' targets (proxies held past the units otherwise), the projectiles
// in flight and the effects' locators.
TEST_F(ASimStateTest, RemovalRestoresTheFarPlaneAndClearsCamerasProjectilesAndLocators)
{
  ARenderer oRenderer;
  // The far plane must be set before the push: 500 is the value that removal has to bring back,
  // and the 120 set later stands for a change made during play.
  oRenderer.SetFar(500.0f);
  ACameraManager oCameras;
  ASimpleProjectileManager oProjectiles;
  AParticleEffectLocatorManager oLocators;
  oLocators.AddLocator(1);
  ASSERT_TRUE(oProjectiles.CreatePool(2, ASimpleProjectileManager::TYPE_UNIT));
  ASimState* pSim = PushSim();
  oRenderer.SetFar(120.0f);
  ACameraHelper* pChase = oCameras.GetSplitscreenCameraHelper(ACameraManager::SPLITSCREENHELPER_GTASTYLE);
  // The proxy has no unit behind it; it only gives the camera a target whose release can be seen.
  pChase->SetTarget(TRef<AUnitProxy>(new AUnitProxy));
  pSim->Remove();
  Frame();
  EXPECT_EQ(oRenderer.GetFar(), 500.0f);
  EXPECT_EQ(pChase->GetTarget().Get(), nullptr);
  EXPECT_EQ(oProjectiles.GetPoolSize(ASimpleProjectileManager::TYPE_UNIT), 0);
  EXPECT_EQ(oLocators.GetNumLocators(), 0);
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

namespace {

class ASimStatePadTest : public testsupport::TScreenTest
{
protected:
  // Static because it is called for the base class's argument, before this object has been
  // constructed.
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
  // The rumble must be seen running first, or the 0 after the removal would prove nothing.
  ASSERT_EQ(rHandler.GetNumActiveRumbles(), 1);
  pSim->Remove();
  Frame();
  EXPECT_EQ(rHandler.GetNumActiveRumbles(), 0);
}
