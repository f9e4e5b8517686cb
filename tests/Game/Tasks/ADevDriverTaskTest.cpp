// The developer start options: the command line and its options, the key
// script, mouse moves, pointer places and the network switch, the play watch, the "-minigame" start with its players, the save
// file, and the story request with its tiers, quests and rewards.
#include <cstring>
#include <string>
#include <vector>

#include "AApplication.h"
#include "ARandom.h"
#include "Presentation/Scripts/AMiscFunctions.h"
#include "Game/Input/GameInputSupport.h"
#include "GameInterface/FrontEnd/AFrontEndMainMenuState2.h"
#include "GameInterface/Party/AMiniGameInstructionState.h"
#include "GameInterface/Stack/SaveLoadSKU.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "Helpers/AGateManager.h"
#include "Input/TInputDeviceKeyboard.h"
#include "Input/TInputDeviceMouse.h"
#include "MiniGame/AMiniGameCallbacks.h"
#include "MiniGame/AMiniGameManager.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSet.h"
#include "Quests/AQuestManager.h"
#include "Tasks/ADevDriverTask.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "support/TSchedulerTime.h"
#include "Units/Interaction/AInteractionEventManager.h"
#include "Units/Interaction/AInteractionManager.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TSystemManager.h"
#include "Win32/Win32Layer.h"

using namespace gameinput;

namespace {

// The counter and the log record are members, so they are in place before a test's body runs and
// still there when TearDown checks that no assertion was raised.
class ADevDriverTaskTest : public ::testing::Test
{
protected:
  // What is put back here is static and outlives the fixture: the command line, the task's
  // requests, injected keys, the save path and the two script switches. Without this a later test
  // would start with the leftovers of this one.
  void TearDown() override
  {
    Win32Layer::SetCommandLine(nullptr);
    ADevDriverTask::Dev_Reset();
    TInputDeviceKeyboard::Dev_Reset();
    SaveLoadSKU::Dev_SetSavePath(nullptr);
    AMiscFunctions::SetLauncherEnabled(TFALSE);
    AMiscFunctions::SetSuperSquirtEnabled(TFALSE);
    EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
  }

  // Installs a command line and makes the task forget what it did for the one before. The reset is
  // what lets one test start a second mini-game or set a second save file although both happen
  // once per run.
  void CommandLine(const char* a_szLine)
  {
    Win32Layer::SetCommandLine(a_szLine);
    ADevDriverTask::Dev_Reset();
  }

  // A scheduler frame of the time, then the key script.
  void KeyFrame(TFLOAT a_fDeltaTime)
  {
    // The scheduler goes first so that the script sees a time that already includes this frame:
    // after frames of 0.25, 0.25 and 0.25 it acts on 0.75.
    g_oSystemManager.GetScheduler()->Update(a_fDeltaTime);
    ADevDriverTask::Dev_UpdateKeyScript();
  }

  testsupport::TAssertCounter m_oAsserts;
  LogRecord m_oLog;
};

// Counts the mouse moves thrown on the interface.
struct MoveCounter
{
  // Counts motion events of doodad 0x3000B and lets others pass uncounted. Only the latest first
  // magnitude is kept, so a test can tell the size of a single move from the sum.
  static TBOOL OnEvent(MoveCounter* a_pThis, TInputInterface*, TInputInterface::InputEvent* a_pEvent)
  {
    if (a_pEvent->GetDoodad() == 0x3000B && a_pEvent->GetEventType() == TInputInterface::EVENT_TYPE_MOTION)
    {
      a_pThis->m_iMoves++;
      a_pThis->m_iX = a_pEvent->GetMagnitudeInt(0);
    }
    return TTRUE;
  }
  int m_iMoves = 0;
  int m_iX = 0;
  // The tests declare this record after the input world, so the listener is destroyed before the
  // interface it is connected to.
  TListener<MoveCounter, TInputInterface, TInputInterface::InputEvent> m_oListener;
};

TEST_F(ADevDriverTaskTest, OptionsEndAtABlankAQuoteOrTheLine)
{
  // Each word tries another ending: "-simstatex" must not count as "-simstate" nor "-devload" as
  // "-devl", "-devsave" ends at its quote and "-minigame" at the end of the line. The last is
  // present as an option, yet it requests nothing without a name.
  CommandLine("pastrel -simstatex -devload \"-devsave\" -minigame");
  EXPECT_FALSE(ADevDriverTask::Dev_HasOption("-simstate"));
  EXPECT_TRUE(ADevDriverTask::Dev_HasOption("-devload"));
  EXPECT_TRUE(ADevDriverTask::Dev_HasOption("-devsave"));
  EXPECT_TRUE(ADevDriverTask::Dev_HasOption("-minigame"));
  EXPECT_FALSE(ADevDriverTask::Dev_HasOption("-devl"));
  EXPECT_FALSE(ADevDriverTask::Dev_IsMiniGameRequested()) << "no word after it";
  EXPECT_FALSE(ADevDriverTask::Dev_IsSimStateRequested());
}

TEST_F(ADevDriverTaskTest, AMicroGameRequestAddsSimState)
{
  CommandLine("pastrel -minigame abarnexploreminigamestate -devkeys Escape");
  EXPECT_TRUE(ADevDriverTask::Dev_IsMiniGameRequested());
  TINT32 iMicroGames = 0;
  ASSERT_EQ(ADevDriverTask::Dev_FindMicroGameRequest(), &AMicroGame::GetTable(iMicroGames)[0]);
  // The option is appended to the text the task hands out when the word names an entry of the
  // micro-game table. A word that matches none leaves the line as it was, which the end of this
  // test checks.
  const std::string oLine = ADevDriverTask::Dev_GetCommandLine();
  EXPECT_EQ(oLine, "pastrel -minigame abarnexploreminigamestate -devkeys Escape -simstate");
  EXPECT_TRUE(ADevDriverTask::Dev_IsSimStateRequested()) << "although the user did not give it";

  // A word longer than 63 characters is cut.
  // The layer keeps the text, not a copy.
  const std::string oLong = "pastrel -minigame " + std::string(80, 'x');
  // oLong is a named string because its buffer has to outlive the calls below; a temporary would
  // be gone after this statement. The 63 characters kept and the terminator fill acWord exactly.
  CommandLine(oLong.c_str());
  char acWord[64];
  ADevDriverTask::Dev_GetMiniGameArgument(acWord);
  EXPECT_EQ(strlen(acWord), 63u);
  EXPECT_EQ(ADevDriverTask::Dev_FindMicroGameRequest(), nullptr);
  EXPECT_EQ(std::string(ADevDriverTask::Dev_GetCommandLine()).find("-simstate"), std::string::npos);
}

TEST_F(ADevDriverTaskTest, TheKeyScriptPressesAndReleasesOnTime)
{
  GameInputWorld oWorld;
  MoveCounter oMoves;
  oMoves.m_oListener.Connect(oWorld.Interface()->GetInputEventEmitter(), &oMoves, &MoveCounter::OnEvent, 0);
  // Five entries, three of them usable. Escape has no release time and gets one 0.2 s after its
  // press, at 1.7. Return's release at 1 lies before its press at 2 and is replaced in the same
  // way, by 2.2. Button1 keeps its own 0.6.
  CommandLine("pastrel -devkeys \"Escape:1.5,Return:2-1,Start:1,Nosuch,Button1:0.5-0.6\" -devmouse 3,-2:0.2-0.45");

  KeyFrame(0.0f);
  ASSERT_EQ(ADevDriverTask::Dev_GetNumKeys(), 3);
  EXPECT_TRUE(m_oLog.Saw("[devkeys] Escape (0x20005) from 1.5 to 1.7"));
  EXPECT_TRUE(m_oLog.Saw("[devkeys] Return (0x20020) from 2.0 to 2.2")) << "a release before the press";
  EXPECT_TRUE(m_oLog.Saw("[devkeys] Button1 (0x30001) from 0.5 to 0.6"));
  EXPECT_TRUE(m_oLog.Saw("[devkeys] no keyboard key called Start")) << "a controller button";
  EXPECT_TRUE(m_oLog.Saw("[devkeys] no keyboard key called Nosuch"));

  // Twenty-five frames of 0.1 s bring the clock to about 2.5, past the last release at 2.2, so
  // each entry has gone through both press and release when the states are read.
  for (int i = 0; i < 25; i++) KeyFrame(0.1f);
  EXPECT_TRUE(m_oLog.Saw("[devkeys] 0x20005 down at 1.5"));
  EXPECT_TRUE(m_oLog.Saw("[devkeys] 0x20005 up at 1.7"));
  EXPECT_TRUE(m_oLog.Saw("[devkeys] 0x20020 down at 2.0"));
  EXPECT_TRUE(m_oLog.Saw("[devkeys] 0x20020 up at 2.2"));
  EXPECT_TRUE(m_oLog.Saw("[devkeys] 0x30001 up at 0.6"));
  EXPECT_EQ(m_oLog.Count("[devkeys] 0x20005 up"), 1) << "each entry fires once";
  EXPECT_EQ(ADevDriverTask::Dev_GetKey(0).m_iState, 2);
  EXPECT_FALSE(TInputDeviceMouse::Dev_IsButtonDown(0x30001));
  EXPECT_TRUE(TInputDeviceKeyboard::Dev_HasInjectedKeys());
  EXPECT_EQ(oMoves.m_iMoves, 3) << "at 0.2, 0.3 and 0.4";
  // The magnitude is that of one move, 3, and not the 9 that three moves add up to.
  EXPECT_EQ(oMoves.m_iX, 3);
}

// "close" closes the window at the next frame once the key clock gets there,
// and not before.
TEST_F(ADevDriverTaskTest, TheKeyScriptClosesTheGameOnTime)
{
  GameInputWorld oWorld;
  CommandLine("pastrel -devkeys close:0.6");
  // The count is static in AApplication, so it is cleared before the test and again at its end;
  // left at 1 it would carry the close into later tests.
  AApplication::SetFramesToClose(0);
  KeyFrame(0.0f);
  EXPECT_TRUE(m_oLog.Saw("[devkeys] close at 0.6"));
  // Two frames reach 0.5, short of 0.6. The third reaches 0.75 and closes, logged with one decimal
  // as 0.8: the log gives the time of the frame and not the time asked for.
  for (int i = 0; i < 2; i++) KeyFrame(0.25f);
  EXPECT_EQ(AApplication::GetFramesToClose(), 0);
  KeyFrame(0.25f);
  EXPECT_EQ(AApplication::GetFramesToClose(), 1);
  EXPECT_TRUE(m_oLog.Saw("[devkeys] close at 0.8"));
  KeyFrame(0.25f);
  EXPECT_EQ(m_oLog.Count("[devkeys] close at"), 2) << "the entry, then the close once";
  AApplication::SetFramesToClose(0);
}

// '_' stands for a space in a key's name; entries past the last the script
// holds are left out with an error, not silently.
TEST_F(ADevDriverTaskTest, TheKeyScriptReadsUnderscoresAsSpacesAndSaysWhatItLeavesOut)
{
  GameInputWorld oWorld;
  std::string oLine = "pastrel -devkeys Left_Control:1";
  // One key and DEV_MAX_KEYS marks make one entry too many. The key takes the first place, so one
  // mark fewer than the limit is kept and the last is dropped. The message checked below has the
  // limit as the text 128, so a changed constant needs a changed text.
  for (int i = 1; i <= ADevDriverTask::DEV_MAX_KEYS; i++) oLine += ",mark:" + std::to_string(i + 1);
  CommandLine(oLine.c_str());

  KeyFrame(0.0f);
  EXPECT_EQ(ADevDriverTask::Dev_GetNumKeys(), ADevDriverTask::DEV_MAX_KEYS);
  EXPECT_TRUE(m_oLog.Saw("[devkeys] Left Control (0x"));
  EXPECT_EQ(m_oLog.Count("[devkeys] mark at"), ADevDriverTask::DEV_MAX_KEYS - 1);
  EXPECT_TRUE(m_oLog.Saw("[devkeys] more than 128 keys: the rest are left out"));
}

// A mark logs the play facts of the mini-game in play, one fact line each,
// as many as the list holds; without a game the silent one gives none.
TEST_F(ADevDriverTaskTest, AMarkLogsThePlayFactsOfTheMiniGameInPlay)
{
  // Fills the list to its end: two scores go in, then darts_thrown counts up from 0 until Add
  // refuses. That leaves MAX_FACTS - 2 lines of it, and the check for the value 9 needs a list of
  // at least 12.
  struct FactsGame : AMiniGameCallbacks
  {
    TFLOAT GetElapsedTime() const override { return 0.0f; }
    TFLOAT GetTimeLimit() const override { return 0.0f; }
    void GetPlayFacts(PlayFacts& a_rFacts) override
    {
      a_rFacts.AddScore(0, 30);
      a_rFacts.AddScore(3, -2);
      // Player indices run from 0 to 3. The refused score takes no place in the list, or the count
      // of darts_thrown lines below would be one lower.
      EXPECT_FALSE(a_rFacts.AddScore(4, 1)) << "no fifth player's score";
      for (TINT32 i = 0; a_rFacts.Add("darts_thrown", i); i++) {}
    }
  } oGame;
  GameInputWorld oWorld;
  CommandLine("pastrel -devkeys mark:0.2,mark:0.4");
  AMiniGameCallbacks::Set(&oGame);
  // Three frames carry the clock past the first mark at 0.2 with the game set. The mark at 0.4
  // comes up after the game is taken away, so it finds the silent one. Taking it away also matters
  // because oGame is a local object.
  for (int i = 0; i < 3; i++) KeyFrame(0.1f);
  AMiniGameCallbacks::Set(nullptr);
  for (int i = 0; i < 2; i++) KeyFrame(0.1f);

  EXPECT_TRUE(m_oLog.Saw("[devkeys] mark at 0.2: fact score 30"));
  EXPECT_TRUE(m_oLog.Saw("[devkeys] mark at 0.2: fact score3 -2"));
  EXPECT_FALSE(m_oLog.Saw("fact score1"));
  EXPECT_EQ(m_oLog.Count("[devkeys] mark at 0.2: fact darts_thrown"), AMiniGameCallbacks::PlayFacts::MAX_FACTS - 2);
  EXPECT_TRUE(m_oLog.Saw("fact darts_thrown 9"));
  EXPECT_TRUE(m_oLog.Saw("[devkeys] mark at 0.4"));
  EXPECT_FALSE(m_oLog.Saw("[devkeys] mark at 0.4: fact score")) << "the silent game";
}

// The play watch logs each time the game in play hands the player his
// controls and takes them back, and the first draw from the game's random
// source once the key clock runs (one line however many draws follow).
TEST_F(ADevDriverTaskTest, ThePlayWatchLogsTheControlsAndTheFirstRandomDraw)
{
  // Stands for a game whose rounds the test opens and closes by hand through m_bInPlay.
  struct RoundGame : AMiniGameCallbacks
  {
    TFLOAT GetElapsedTime() const override { return 0.0f; }
    TFLOAT GetTimeLimit() const override { return 0.0f; }
    TBOOL IsInPlay() const override { return m_bInPlay; }
    TBOOL m_bInPlay = TFALSE;
  } oGame;
  GameInputWorld oWorld;
  ARandom oRandom;
  oRandom.m_oRandom.SetSeed(7);
  // The mark at 9 s lies far beyond the last frame at 2.5, so it never fires; it puts a key script
  // on the line without adding events of its own.
  CommandLine("pastrel -devkeys mark:9");
  AMiniGameCallbacks::Set(&oGame);
  // The clock stands at 0.75 after these frames. Each change made between frames is logged at the
  // next one: controls on at 1.0, off at 1.5, on again at 1.75, and off at 2.0 when the game
  // itself is removed while still in play.
  for (int i = 0; i < 3; i++) KeyFrame(0.25f);
  EXPECT_FALSE(m_oLog.Saw("[devkeys] controls at"));
  oGame.m_bInPlay = TTRUE;
  for (int i = 0; i < 2; i++) KeyFrame(0.25f);
  oGame.m_bInPlay = TFALSE;
  KeyFrame(0.25f);
  oGame.m_bInPlay = TTRUE;
  KeyFrame(0.25f);
  AMiniGameCallbacks::Set(nullptr);
  KeyFrame(0.25f);
  EXPECT_TRUE(m_oLog.Saw("[devkeys] controls at 1.000"));
  EXPECT_TRUE(m_oLog.Saw("[devkeys] controls at 1.750")) << "the next round's";
  EXPECT_EQ(m_oLog.Count("[devkeys] controls at"), 2);
  EXPECT_TRUE(m_oLog.Saw("[devkeys] controls off at 1.500"));
  EXPECT_TRUE(m_oLog.Saw("[devkeys] controls off at 2.000")) << "the game gone";
  // Seeding the source above does not count as a draw.
  EXPECT_FALSE(m_oLog.Saw("[devkeys] random source drawn"));

  // One draw before the frame at 2.25 is enough to be noticed there. The forty that follow before
  // 2.5 add no second line.
  oRandom.m_oRandom.GetFloat();
  KeyFrame(0.25f);
  for (int i = 0; i < 40; i++) oRandom.m_oRandom.RandRaw();
  KeyFrame(0.25f);
  EXPECT_TRUE(m_oLog.Saw("[devkeys] random source drawn at 2.250"));
  EXPECT_EQ(m_oLog.Count("[devkeys] random source drawn"), 1);
}

// Records the pointer places thrown on the interface.
struct PointerRecord
{
  // Keeps the places in the order they arrive, so comparing the whole list checks order and number
  // as well as the coordinates. Motion events of the same axis are filtered out by the event type.
  static TBOOL OnEvent(PointerRecord* a_pThis, TInputInterface*, TInputInterface::InputEvent* a_pEvent)
  {
    if (a_pEvent->GetDoodad() == TInputDeviceMouse::AXIS_CURSOR && a_pEvent->GetEventType() == TInputInterface::EVENT_TYPE_POSITION)
      a_pThis->m_aPlaces.emplace_back(a_pEvent->GetMagnitudeInt(0), a_pEvent->GetMagnitudeInt(1));
    return TTRUE;
  }
  std::vector<std::pair<int, int>> m_aPlaces;
  TListener<PointerRecord, TInputInterface, TInputInterface::InputEvent> m_oListener;
};

TEST_F(ADevDriverTaskTest, ThePointerIsPutOnceAtEachPlaceOnTime)
{
  GameInputWorld oWorld;
  PointerRecord oPointer;
  oPointer.m_oListener.Connect(oWorld.Interface()->GetInputEventEmitter(), &oPointer, &PointerRecord::OnEvent, 0);
  // Without a time, with a bad coordinate or a missing comma an entry is
  // skipped; the others are read whatever their order.
  CommandLine("pastrel -devpointer 7,8:0.75 -devpointer 5,6 -devpointer x,1:0.1 -devpointer 9:0.2 -devpointer 120,-40:0.25");
  KeyFrame(0.0f);
  EXPECT_TRUE(oPointer.m_aPlaces.empty());
  // Ten frames of 0.1 s reach about 1.0. A place is set at the first frame not before its time:
  // 0.25 at 0.3 and 0.75 at 0.8. The entry for 0.25 therefore comes first although it stands last
  // on the line.
  for (int i = 0; i < 10; i++) KeyFrame(0.1f);
  const std::vector<std::pair<int, int>> aExpected = {{120, -40}, {7, 8}};
  EXPECT_EQ(oPointer.m_aPlaces, aExpected);
  EXPECT_TRUE(m_oLog.Saw("[devkeys] pointer at (120, -40) at 0.3"));
  EXPECT_TRUE(m_oLog.Saw("[devkeys] pointer at (7, 8) at 0.8"));
  EXPECT_EQ(m_oLog.Count("[devkeys] pointer at"), 2);
}

TEST_F(ADevDriverTaskTest, TheNetworkOptionNamesANetworkBetweenTwoTimes)
{
  AInteriorNetworkManager oNetworks;
  // Only the first line has a name and two readable times. The others lack both times, the end
  // time, the name or a numeric start, and each must be ignored as a whole, without a log line.
  const std::pair<const char*, bool> aCases[] = {{"pastrel -devnetwork barn_inside:0.25-0.55", true},
                                                  {"pastrel -devnetwork barn_inside", false},
                                                  {"pastrel -devnetwork barn_inside:0.25", false},
                                                  {"pastrel -devnetwork :0.25-0.55", false},
                                                  {"pastrel -devnetwork barn_inside:soon-0.5", false}};
  for (const auto& [szLine, bRead] : aCases)
  {
    // The cases share the fixture's log, so lines of the case before would spoil the counts.
    m_oLog.Clear();
    CommandLine(szLine);
    // Eight frames pass both times: the start at 0.25 is acted on at 0.3 and the end at 0.55 at
    // 0.6. The manager has no network loaded, hence "not loaded", and the two blanks before
    // "again" enclose an empty name.
    for (int i = 0; i < 8; i++) KeyFrame(0.1f);
    EXPECT_EQ(m_oLog.Count("[devkeys] network barn_inside at 0.3: not loaded"), bRead ? 1 : 0) << szLine;
    EXPECT_EQ(m_oLog.Count("[devkeys] network  again at 0.6"), bRead ? 1 : 0) << szLine;
    EXPECT_EQ(m_oLog.Count("[devkeys] network"), bRead ? 2 : 0) << szLine;
  }
}

TEST_F(ADevDriverTaskTest, TiersAdvanceThroughTheActs)
{
  CommandLine("pastrel");
  struct Case
  {
    TINT32 iAbs, iAct, iTier;
  };
  // Absolute tiers count from 0 through the acts, act and tier from 1. With 16 tiers in act 1 and
  // 20 in act 2, 15 is the last tier of act 1, 16 the first of act 2 and 36 the first of act 3.
  // Values below 0 give the very first tier. The last act has no upper end here: 60 - 36 = 24
  // gives tier 25, although act 3 has 18.
  for (const Case& rCase : {Case{-4, 1, 1}, Case{0, 1, 1}, Case{15, 1, 16}, Case{16, 2, 1}, Case{36, 3, 1}, Case{60, 3, 25}})
  {
    TINT32 iAct = 0, iTier = 0;
    ADevDriverTask::Dev_GetAdvancedTier(rCase.iAbs, iAct, iTier);
    EXPECT_EQ(iAct, rCase.iAct) << rCase.iAbs;
    EXPECT_EQ(iTier, rCase.iTier) << rCase.iAbs;
  }

  // Loaded quest data has its own counts.
  AQuestManager oQuests;
  // The quest manager counts acts from 0 and the task from 1, so this sets what the task reads as
  // act 1.
  oQuests.SetNumTiersInAct(0, 4);
  EXPECT_EQ(ADevDriverTask::Dev_GetNumTiersInAct(1), 4);
  EXPECT_EQ(ADevDriverTask::Dev_GetNumTiersInAct(2), 20) << "none loaded for act 2";
  EXPECT_EQ(ADevDriverTask::Dev_GetNumTiersInAct(9), 18) << "the act is clamped";

  // Before the game system exists a request acts like "-simstate".
  ADevDriverTask::Dev_RequestStory(2, 99);
  // Tier 99 is cut to the last tier of act 2. That is the built-in 20, because only act 1 was
  // given a count above.
  EXPECT_EQ(ADevDriverTask::Dev_GetRequestedAct(), 2);
  EXPECT_EQ(ADevDriverTask::Dev_GetRequestedTier(), 20);
  EXPECT_EQ(ADevDriverTask::Dev_GetStoryRequest(), 3);
  EXPECT_TRUE(ADevDriverTask::Dev_IsSimStateRequested());
  EXPECT_TRUE(ADevDriverTask::Dev_IsRequestPending());
  ADevDriverTask::Dev_RequestStory(0, 7);
  // Act 0 asks for a reset, and the tier given with it has no effect: the log names act 1 tier 1
  // and not 7.
  EXPECT_EQ(ADevDriverTask::Dev_GetRequestedAct(), 0);
  EXPECT_TRUE(m_oLog.Saw("[story] reset: a new game at act 1 tier 1"));
}

TEST_F(ADevDriverTaskTest, AMiniGameStartsWithItsHumansOnTheControllers)
{
  WorldOptions oOptions;
  oOptions.bXInputPad = true;
  oOptions.bSecondXInputPad = true;
  GameInputWorld oWorld(oOptions);
  APlayerManager oPlayers;
  APlayerProfileManager oProfiles;
  // A value other than 0, so that the 0 expected after the start proves that the start set it.
  oProfiles.SetMainGender(2);
  AMiniGameManager oMiniGames;
  // The counts differ on purpose. Three humans are asked for below and two start, as many as
  // m_iNumPlayers; a computer player then brings the set to the three of m_iFillCount.
  const AMiniGame oDarts{.m_szName = "ADartsMiniGameState", .m_szStateClass = "ADartsMiniGameState", .m_aszLibraries = {"lib_darts"},
                         .m_iFillCount = 3, .m_iNumPlayers = 2, .m_iDefaultLevel = 3};
  const AMiniGame oEmpty{.m_szName = "AEmptyGame", .m_szStateClass = "", .m_aszLibraries = {"lib_empty"}, .m_iNumPlayers = 2, .m_iDefaultLevel = 0};
  // Added first, so that the darts game gets index 1 and the check of GetNextMiniGame cannot pass
  // on a plain 0.
  oMiniGames.AddMiniGame(&oEmpty);
  oMiniGames.AddMiniGame(&oDarts);
  oWorld.m_pStates->PushState(new AFrontEndMainMenuState2);

  // Written in lower case although the game is registered as ADartsMiniGameState: the name is
  // matched without regard to case.
  CommandLine("pastrel -minigame adartsminigamestate");
  AGameLoader::ms_iDevMiniGamePlayers = 3;
  ADevDriverTask::Dev_UpdateMiniGameRequest();
  EXPECT_TRUE(m_oLog.Saw("-minigame: starting 'adartsminigamestate'"));
  EXPECT_TRUE(m_oLog.Saw("-minigame: 2 human players"));
  APlayerSet* pSet = oPlayers.GetPlayerSet(APlayerManager::PLAYERSET_MINIGAME);
  ASSERT_EQ(pSet->GetHumanPlayerCount(), 2);
  EXPECT_EQ(pSet->GetPlayerSlot(0)->m_pDevice, nullptr) << "the last added, with no device";
  EXPECT_EQ(pSet->GetPlayerSlot(1)->m_pDevice, oWorld.m_pHandler->GetController(0));
  // Without this the comparison above would also pass if both pointers were null.
  EXPECT_NE(oWorld.m_pHandler->GetController(0), nullptr);
  EXPECT_EQ(oProfiles.GetMainGender(), 0);
  ASSERT_NE(oProfiles.GetMainProfile(), nullptr);
  EXPECT_EQ(std::u16string(oProfiles.GetMainProfile()->GetName().GetString()), u"Crispin") << "the games show the profile's name";
  EXPECT_EQ(oMiniGames.GetLevelIndex(), 3);
  EXPECT_EQ(pSet->GetTotalPlayerCount(), 3) << "a computer player fills the game's third place";
  EXPECT_EQ(AGameLoader::GetNextMiniGame(), 1);
  ADevDriverTask::Dev_UpdateMiniGameRequest();
  EXPECT_EQ(m_oLog.Count("-minigame: starting"), 1) << "once per run";


  // A variant overrides the level; a game without a state is refused once.
  CommandLine("pastrel -minigame AEmptyGame");
  // Called twice, as a running game would on successive frames: the refusal must be remembered and
  // not logged again.
  ADevDriverTask::Dev_UpdateMiniGameRequest();
  ADevDriverTask::Dev_UpdateMiniGameRequest();
  EXPECT_EQ(m_oLog.Count("-minigame: 'AEmptyGame' isn't a minigame or its game state isn't implemented"), 1);
  CommandLine("pastrel -minigame ADartsMiniGameState");
  AGameLoader::ms_iDevMiniGameVariant = 5;
  ADevDriverTask::Dev_UpdateMiniGameRequest();
  EXPECT_EQ(oMiniGames.GetLevelIndex(), 5);
  EXPECT_TRUE(m_oLog.Saw("-minigame: variant 5"));

  // The instruction screen goes after 2 s of the scheduler's time, once: the
  // wall clock does not count.
  DWORD uiNow = 1000;
  // The function has no captures and reaches uiNow through the user pointer, so assigning uiNow
  // moves the wall clock. The source has to be removed before uiNow goes out of scope, which
  // happens near the end of the test.
  Win32Layer::SetTickCountSource([](void* a_pUser) { return *static_cast<DWORD*>(a_pUser); }, &uiNow);
  ASSERT_TRUE(testsupport::SetSchedulerTotalTime(10.0f));
  AMiniGameInstructionState* pInstructions = new AMiniGameInstructionState;
  oWorld.m_pStates->PushState(pInstructions);
  ADevDriverTask::Dev_UpdateMiniGameRequest();
  // The wall clock jumps by 59 s while the scheduler advances by 1.9 s, and the screen must stay.
  // At 12.0 the scheduler's 2 s since the screen was first seen at 10.0 are full and it goes.
  uiNow = 60000;
  testsupport::SetSchedulerTotalTime(11.9f);
  ADevDriverTask::Dev_UpdateMiniGameRequest();
  EXPECT_EQ(oWorld.m_pStates->GetCurrentState(), pInstructions);
  testsupport::SetSchedulerTotalTime(12.0f);
  ADevDriverTask::Dev_UpdateMiniGameRequest();
  EXPECT_FALSE(oWorld.m_pStates->FindStateOnStack("AMiniGameInstructionState")) << "dismissed";
  EXPECT_EQ(m_oLog.Count("-minigame: dismissing the instruction screen"), 1);
  testsupport::SetSchedulerTotalTime(20.0f);
  ADevDriverTask::Dev_UpdateMiniGameRequest();
  EXPECT_EQ(m_oLog.Count("-minigame: dismissing the instruction screen"), 1);
  Win32Layer::SetTickCountSource(nullptr, nullptr);
  oWorld.m_pStates->ResetStack();
  // The loader's next mini-game back as it was for the other tests.
  AGameLoader::SetTransitionToMiniGame(-1, TFALSE);
}

TEST_F(ADevDriverTaskTest, TheSaveFileIsSetOnce)
{
  CommandLine("pastrel -devsavefile /nowhere/dev.pz -simstate");
  EXPECT_TRUE(ADevDriverTask::Dev_SetupSaveFileAtBoot());
  EXPECT_STREQ(SaveLoadSKU::Dev_GetSavePath(), "/nowhere/dev.pz");
  // Changes the path behind the task's back: if the second setup wrote the path again, this value
  // would be lost.
  SaveLoadSKU::Dev_SetSavePath("/elsewhere");
  ADevDriverTask::Dev_SetupSaveFile();
  EXPECT_STREQ(SaveLoadSKU::Dev_GetSavePath(), "/elsewhere") << "once only";

  CommandLine("pastrel -simstate");
  // Without "-devsavefile" the boot step sets nothing and says so by its result. The later call
  // then chooses the default file.
  EXPECT_FALSE(ADevDriverTask::Dev_SetupSaveFileAtBoot());
  ADevDriverTask::Dev_SetupSaveFile();
  const std::string oPath = SaveLoadSKU::Dev_GetSavePath();
  // Only the end of the path is compared, since the folder is not fixed by the test. A path
  // shorter than the name would make substr throw.
  EXPECT_EQ(oPath.substr(oPath.size() - strlen("/Quelbrook_devsave.pz")), "/Quelbrook_devsave.pz");
  EXPECT_TRUE(m_oLog.Saw("[devsave] save file: " + oPath));
}

}  // namespace
