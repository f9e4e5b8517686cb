// Golf's state in the screens' world: a course that is refused does not
// start and the game asks to leave as it is made; "Quit" and "Start" wait for the first hole; the first frame loads
// the course's first hole on its terrain; a missing level plays level 0;
// a one-hole course ends after its hole with the results logged (its play
// facts the hole's score and strokes); the hole's
// message fades in, holds and fades out; the swing meter's arrow, needle
// and label; the pop-up's fade; the tries below the
// pick-up display; the clock held at the limit; cues paused for a hole's
// load; held direction and zoom buttons repeating; "Shoot" pressed and
// released.
#include "Game/GameInterface/PartyScreenSupport.h"

#include "Game/MiniGame/PlayFactsSupport.h"

#include <cstdio>
#include <string>
#include <vector>

#include "Fixtures/GolfDataWriter.h"
#include "GUI/AGUI2AnythingPopup.h"
#include "HUD/AButtonSlamHudElement.h"
#include "Input/TInputDevice.h"
#include "Presentation/Screens/AHighScoreManager.h"
#include "MiniGame/Golf/AGolfMinigameState.h"
#include "Sound/ASoundManager.h"
#include "Sound/ASoundManagerService.h"
#include "support/TLogRecord.h"
#include "support/TSceneStateStack.h"
#include "support/TTempFolder.h"

using namespace Vorlen;

namespace {

// The tests write a course where the state looks for it, push a real AGolfMinigameState and step
// it with Frame, then read its game data, its HUD elements and the log. The file has to be written
// before Insert, because the course is loaded while the state is pushed; the hole itself follows
// in the first Frame. Several tests then set phases, strokes or times by hand to reach a moment
// without playing up to it. Two small subclasses take the place of the sound service and of an
// input device to record the calls made to them.
void WriteGolfFile(const fixtures::GolfData& a_rData)
{
  for (const char* szFolder : {"Data", "Data/MinigameData", "Data/MinigameData/Golf"}) testsupport::TTempFolder::MakeFolder(szFolder);
  const std::vector<uint8_t> oBytes = fixtures::WriteGolfData(a_rData);
  testsupport::TTempFolder::WriteFile("Data/MinigameData/Golf/golfdata.kvz", std::string(oBytes.begin(), oBytes.end()));
}

fixtures::GolfData OneHoleCourse()
{
  fixtures::GolfData oGolf;
  // Level 0 with hole 1 and a limit of 60 s, counted by strokes and without bucks; the empty last
  // field leaves the hole count to the writer.
  oGolf.aCourses.push_back({0, {1}, {60.0f}, true, false, std::nullopt});
  return oGolf;
}

class AGolfStateTest : public partyscreens::PartyScreenTest
{
protected:
  AGolfStateTest()
  {
    // The list must be replaced before ID 0 is selected, as the ID refers to this golf entry. One
    // human player is added, so the tests run the single player game with its tries.
    ReplaceGames({{"AGolfMiniGameState", "AGolfMinigameState", 0, 1, 1, 4}});
    Games()->SetCurrentMiniGameID(0);
    Games()->SetLevelIndex(0);
    MiniGamePlayers().AddHumanPlayer(nullptr, -1);
  }
  // Pushing the state already loads the course, so the data file and the level index must be set
  // before this call. The tests use the returned pointer only until they pop the state.
  AGolfMinigameState* Insert()
  {
    AGolfMinigameState* pGame = new AGolfMinigameState;
    m_oWorld.m_pStates->PushState(pGame);
    return pGame;
  }

  testsupport::TLogRecord m_oLog;
};

}  // namespace

// Without a course the game asks to leave as it is made (the loader then
// shows no instructions); with one it stays.
TEST_F(AGolfStateTest, WithoutItsDataFileTheCourseIsRefusedAndTheGameLeavesAsItIsMade)
{
  for (const bool bCourse : {false, true})
  {
    SCOPED_TRACE(bCourse);
    // Not the file a test before left in the program's folder.
    std::remove("Data/MinigameData/Golf/golfdata.kvz");
    if (bCourse) WriteGolfFile(OneHoleCourse());
    // Made before Insert, because the request to leave already comes during the push, and made
    // anew in each pass so that its count starts at 0.
    testsupport::TSceneStateStack oStack;
    AGolfMinigameState* pGame = Insert();
    EXPECT_EQ(pGame->IsCourseLoaded(), bCourse);
    EXPECT_EQ(m_oLog.Saw("does not load"), !bCourse);
    EXPECT_EQ(oStack.m_iLeaves, bCourse ? 0 : 1);
    if (!bCourse)
    {
      Frame();
      EXPECT_EQ(pGame->GetCurrentHoleIndex(), -1) << "no hole is loaded";
      EXPECT_EQ(oStack.m_iLeaves, 1) << "asked once";
    }
    // The state of this pass goes, and the log is emptied, before the next pass; otherwise the
    // first pass's "does not load" would be found again in the pass that has a course.
    m_oWorld.m_pStates->PopCurrentGameState();
    Frame();
    m_oLog.Clear();
  }
}

TEST_F(AGolfStateTest, FirstFrameLoadsTheFirstHoleAndQuitWaitsForIt)
{
  WriteGolfFile(OneHoleCourse());
  AGolfMinigameState* pGame = Insert();
  ASSERT_TRUE(pGame->IsCourseLoaded());
  // True means that the command was taken; the checks after it show that it changed nothing.
  EXPECT_TRUE(Command(AInputCommand_Quit));
  EXPECT_TRUE(Command(AInputCommand_Start));
  EXPECT_EQ(Current(), pGame) << "swallowed before the first hole";
  EXPECT_EQ(pGame->GetCurrentHoleIndex(), -1);
  Frame();
  EXPECT_EQ(pGame->GetCurrentHoleIndex(), 0);
  EXPECT_TRUE(pGame->GetGame().m_bStarted);
  EXPECT_EQ(pGame->GetTerrainSet(), 3) << "hole 1 plays \"golf1\"";
  EXPECT_EQ(pGame->GetWindmillName(), nullptr);
  EXPECT_TRUE(pGame->GetGame().m_bHoleFailed) << "until a ball holes out";
  EXPECT_EQ(pGame->GetGame().m_iTries, 5);
}

TEST_F(AGolfStateTest, MissingLevelPlaysLevelZero)
{
  WriteGolfFile(OneHoleCourse());
  // The file holds level 0 alone, so level 5 has to fall back, and the level is written back to
  // the games' manager.
  Games()->SetLevelIndex(5);
  AGolfMinigameState* pGame = Insert();
  EXPECT_TRUE(pGame->IsCourseLoaded());
  EXPECT_EQ(Games()->GetLevelIndex(), 0);
}

TEST_F(AGolfStateTest, OneHoleCourseEndsAfterItsHoleWithTheResults)
{
  WriteGolfFile(OneHoleCourse());
  // The field is static and outlives a test, so it is reset to keep an earlier result from passing
  // the check below.
  AHighScoreManager::ms_iLastRecord = -1;
  AGolfMinigameState* pGame = Insert();
  Frame();
  // The only ball holed in two strokes: 9 allowed, entry 10.
  AGolfGame& rGame = pGame->GetGame();
  // Sets open play by hand, so that the tee shot need not be played before the ball is scored.
  rGame.m_iPhase = AGolfGame::PHASE_PLAY;
  rGame.m_aPlayers[0].m_iStrokes = 2;
  AGolfRules::ScoreHoledBall(rGame, 0);
  EXPECT_EQ(rGame.m_aPlayers[0].m_iScore, 10);
  EXPECT_EQ(minigametest::PlayFactsText(*pGame), "score 10, strokes 2, tries 5");
  // FramesUntil counts the frames it needed. The lower bound of 2.9 s instead of 3 leaves room for
  // rounding in the frame times.
  EXPECT_GE(FramesUntil([&] { return rGame.m_iPhase == AGolfGame::PHASE_ENDED; }, 400), int(2.9f / kFrame)) << "3 seconds after the last ball";
  EXPECT_TRUE(rGame.m_bCourseCompleted);
  EXPECT_GE(FramesUntil([&] { return m_oLog.Saw("[minigame] result"); }, 100), 0);
  // The total is 10 + 5 x 20 = 110.
  EXPECT_TRUE(m_oLog.Saw("[minigame] result: AGolfMiniGameState winner 0 won 1 total 110")) << "10 points and 5 tries x 20";
  EXPECT_EQ(AHighScoreManager::ms_iLastRecord, 31) << "level 0's record";
  // One frame more, to show that the ended game does not hand over its results again.
  Frame();
  EXPECT_EQ(m_oLog.Count("[minigame] result"), 1) << "the results are handed over once";
}

TEST_F(AGolfStateTest, HoleMessageHoldsFromItsFirstFrameAndFadesOutInTheFrameItsHoldEnds)
{
  // The text must be known before the first frame, which loads the hole and fills in the tag.
  m_oLocale.SetString(AGolfMinigameState::TEXT_HOLE, u"Hole %1");
  WriteGolfFile(OneHoleCourse());
  AGolfMinigameState* pGame = Insert();
  const T2GUIString& rMessage = pGame->GetHoleMessage();
  // Quarter seconds: 2 s of hold, alpha 2 per second both ways.
  const float aAlphas[] = {0.5f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.5f, 0.0f};
  // Each frame moves the alpha by 2 x 0.25 = 0.5. The hold starts with the first frame and so
  // includes the fade in: it ends in the eighth frame, at 2.0 s, and that same frame already fades
  // to 0.5. The ninth reaches 0.
  for (size_t i = 0; i < sizeof(aAlphas) / sizeof(aAlphas[0]); i++)
  {
    SCOPED_TRACE(i);
    Frame(0.25f);
    // The message still counts as visible at alpha 0; it is hidden in the next frame, when the
    // alpha would drop below 0.
    EXPECT_TRUE(rMessage.IsVisible());
    EXPECT_NEAR(rMessage.GetAlpha(), aAlphas[i], 0.5f / 255.0f) << "to the colour's 8 bits";
    EXPECT_EQ(std::u16string(pGame->GetHoleMessageText()), u"Hole 1") << "the tag filled with the hole's number";
  }
  Frame(0.25f);
  EXPECT_FALSE(rMessage.IsVisible()) << "below 0";
  EXPECT_EQ(pGame->GetHoleMessageText()[0], 0);
  // Activation brings the display back, and the emptied text must keep the message out of it.
  pGame->OnDeactivate();
  pGame->OnActivate();
  EXPECT_FALSE(rMessage.IsVisible()) << "an empty message is not shown again";
}

TEST_F(AGolfStateTest, SwingMeterPointsAtEachTargetAndItsNeedleFollowsTheFall)
{
  WriteGolfFile(OneHoleCourse());
  AGolfMinigameState* pGame = Insert();
  AGolfGame& rGame = pGame->GetGame();
  // The swing can only begin once the player addresses the ball, so the test waits for that phase.
  ASSERT_GE(FramesUntil([&] { return rGame.m_iPhase == AGolfGame::PHASE_ADDRESS; }, 100), 0);
  AButtonSlamHudElement* pMeter = pGame->GetSwingMeter();
  ASSERT_NE(pMeter, nullptr);
  // The needle and a label are put on the meter first, so that their absence after the backswing
  // proves that they were cleared.
  pMeter->SetNeedle(0.5f);
  pMeter->SetMessage(u"old", 5.0f, 1.0f);
  Command(AInputCommand_Shoot);
  Frame();
  ASSERT_EQ(rGame.m_iPhase, AGolfGame::PHASE_POWER);
  EXPECT_FALSE(pMeter->GetNeedle().IsVisible()) << "hidden at the backswing";
  EXPECT_FALSE(pMeter->GetMessage().IsVisible()) << "no label";
  ASSERT_TRUE(pMeter->GetPrompt().IsVisible());
  // Kept to compare with the arrow's place in the next phase.
  const float fFirstX = pMeter->GetPrompt().GetTransform().GetTranslation().x;

  // No press: the power runs up to 1, the arrow turns to the power target.
  ASSERT_GE(FramesUntil([&] { return rGame.m_iPhase == AGolfGame::PHASE_ACCURACY; }, 60), 0);
  EXPECT_TRUE(pMeter->GetPrompt().IsVisible());
  EXPECT_GT(pMeter->GetPrompt().GetTransform().GetTranslation().x, fFirstX) << "over the second target";
  // The needle is placed by a frame of the accuracy phase. The power is read after that frame, as
  // it falls with each one and would no longer match the needle.
  Frame();
  const float fPower = pGame->GetPlayer(0).m_fSwingPower;
  EXPECT_TRUE(pMeter->GetNeedle().IsVisible());
  EXPECT_NEAR(pMeter->GetNeedle().GetTransform().GetTranslation().x,
              AButtonSlamHudElement::BAND_X + AButtonSlamHudElement::BAND_LENGTH * fPower, 1e-3f);
  ASSERT_GE(FramesUntil([&] { return rGame.m_iPhase == AGolfGame::PHASE_DOWNSWING; }, 60), 0);
  EXPECT_FALSE(pMeter->GetPrompt().IsVisible()) << "the arrow goes at the last press";
}

TEST_F(AGolfStateTest, PopupShowsItsTextThenFadesOut)
{
  WriteGolfFile(OneHoleCourse());
  AGolfMinigameState* pGame = Insert();
  Frame();
  pGame->ShowPopup(u"splash");
  AGUI2AnythingPopup& rPopup = pGame->GetPopup();
  EXPECT_EQ(rPopup.m_eMode, AGUI2AnythingPopup::MODE_FADE_OUT);
  // 27 frames stay within the second in which the text is shown at full alpha.
  for (int i = 0; i < 27; i++) Frame();
  EXPECT_TRUE(rPopup.IsVisible()) << "shown for a second";
  EXPECT_EQ(rPopup.GetAlpha(), 1.0f);
  // The text pointer becomes null when the fade has ended, which marks the pop-up as done.
  EXPECT_GE(FramesUntil([&] { return rPopup.GetPopupText() == nullptr; }, 12), 0) << "faded out within 0.4 s after it";
}

TEST_F(AGolfStateTest, SinglePlayerTriesSitBelowThePickUpDisplayOnABucksCourse)
{
  // Without bucks the display keeps its corner's own place.
  TVector2 vPlain(0.0f, 0.0f);
  for (const bool bBucks : {false, true})
  {
    SCOPED_TRACE(bBucks ? "bucks" : "no bucks");
    fixtures::GolfData oGolf;
    oGolf.aCourses.push_back({0, {1}, {60.0f}, false, bBucks, std::nullopt});
    WriteGolfFile(oGolf);
    AGolfMinigameState* pGame = Insert();
    const TVector2 vAt = pGame->GetTriesDisplay().GetTransform().GetTranslation();
    // The pass without bucks comes first and supplies the place that the second pass is compared
    // with.
    if (!bBucks) vPlain = vAt;
    const float fBelow = pGame->GetPickUpHud().GetPanel().GetHeight() + 10.0f;
    EXPECT_EQ(vAt.x, vPlain.x);
    EXPECT_EQ(vAt.y, bBucks ? fBelow : vPlain.y);
    // The two places must differ, or the check above could not tell the two kinds of course apart.
    EXPECT_NE(vPlain.y, fBelow);
    m_oWorld.m_pStates->PopState(pGame);
  }
}

TEST_F(AGolfStateTest, UsedUpAllowanceHoldsTheClockAtTheLimitOnBothKindsOfCourse)
{
  for (const bool bStrokes : {true, false})
  {
    SCOPED_TRACE(bStrokes ? "strokes" : "time");
    fixtures::GolfData oGolf;
    oGolf.aCourses.push_back({0, {1}, {60.0f}, bStrokes, false, std::nullopt});
    WriteGolfFile(oGolf);
    AGolfMinigameState* pGame = Insert();
    Frame();
    AGolfGame& rGame = pGame->GetGame();
    rGame.m_iPhase = AGolfGame::PHASE_PLAY;
    // Hole 1 allows 9 strokes, so the allowance is just used up.
    rGame.m_aPlayers[0].m_iStrokes = 9;
    // The clock comes to 60 from both sides: on the stroke course it has hardly run and is moved
    // up, here it is past the limit and is moved back.
    if (!bStrokes) rGame.m_fElapsedTime = 61.0f;
    pGame->OnHoleFinished(kFrame);
    EXPECT_EQ(rGame.m_fElapsedTime, 60.0f);
    m_oWorld.m_pStates->PopState(pGame);
  }
}

namespace {

// The world's sound service, recording each pause or resume of every cue.
class TGolfPauseRecorder : public ASoundManagerService
{
public:
  // The current service is remembered before this object takes its place; the other way round it
  // would remember itself.
  explicit TGolfPauseRecorder(ASoundManager& a_rManager) : ASoundManagerService(a_rManager), m_pPrevious(&ASoundService::Get())
  {
    ASoundService::Set(this);
  }
  // Puts the former service back, so that the global pointer does not outlive this object.
  ~TGolfPauseRecorder() override { ASoundService::Set(m_pPrevious); }
  void PauseAllCues(TBOOL a_bPause) override
  {
    // Records the request and then passes it on, so the cues really pause as they would without
    // the recorder.
    m_aPauses.push_back(a_bPause != TFALSE);
    ASoundManagerService::PauseAllCues(a_bPause);
  }

  ASoundService* m_pPrevious;
  std::vector<bool> m_aPauses;
};

}  // namespace

TEST_F(AGolfStateTest, CuesWaitWhileAHoleLoads)
{
  ASSERT_NE(ASoundManager::GetSingleton(), nullptr);
  // In place before the state is pushed, so that a pause during the push would be seen as well;
  // the next check expects none.
  TGolfPauseRecorder oSound(*ASoundManager::GetSingleton());
  WriteGolfFile(OneHoleCourse());
  Insert();
  EXPECT_TRUE(oSound.m_aPauses.empty());
  Frame();
  // The order matters: a resume without a pause before it, or a pause left standing, would give
  // another list.
  EXPECT_EQ(oSound.m_aPauses, std::vector<bool>({true, false})) << "paused for the load, then resumed";
}

namespace {

// A device that only records the repeats asked of it.
class TGolfRepeatDevice : public TInputDevice
{
public:
  TBOOL Acquire() override { return TTRUE; }
  TBOOL Unacquire() override { return TTRUE; }
  void Release() override {}
  void Update(TFLOAT) override {}
  TINT32 ProcessEvents(t_Emitter&, TFLOAT) override { return 0; }
  TINT32 GetButtonCount() const override { return 1; }
  TINT32 GetAxisCount() const override { return 0; }
  TBOOL GetDoodadProperties(TINT32, DoodadProperties&) const override { return TFALSE; }
  // Keeps both delays and reports success; no repeat is actually run.
  TBOOL StartRepeat(TINT32, TFLOAT a_fFirstDelay, TFLOAT a_fRepeatDelay) override
  {
    m_fFirst = a_fFirstDelay;
    m_fEvery = a_fRepeatDelay;
    return TTRUE;
  }
  const char* GetButtonFromDoodad(TINT32) const override { return "UNKNOWN"; }
  TBOOL IsDown(TINT32) const override { return TTRUE; }
  TINT32 GetAxisInt(TINT32, TINT32) const override { return 0; }
  TFLOAT GetAxisFloat(TINT32, TINT32) const override { return 0.0f; }
  TBOOL IsEnabled() const override { return TTRUE; }

  // -1 stands for "not asked", since 0 is a real request here: repeat at once and in every frame.
  TFLOAT m_fFirst = -1.0f;
  TFLOAT m_fEvery = -1.0f;
};

}  // namespace

TEST_F(AGolfStateTest, HeldDirectionAndZoomButtonsRepeatAtOnceEveryFrame)
{
  WriteGolfFile(OneHoleCourse());
  AGolfMinigameState* pGame = Insert();
  Frame();
  // The last two rows are the counter-cases: a direction button let go, and "Shoot", which does
  // not repeat while held.
  const struct
  {
    AInputCommand eCommand;
    TInputInterface::EVENT_TYPE eType;
    bool bRepeats;
  } aCases[] = {
      {AInputCommand_Up, TInputInterface::EVENT_TYPE_DOWN, true},      {AInputCommand_Down, TInputInterface::EVENT_TYPE_DOWN, true},
      {AInputCommand_Left, TInputInterface::EVENT_TYPE_DOWN, true},    {AInputCommand_Right, TInputInterface::EVENT_TYPE_DOWN, true},
      {AInputCommand_ZoomIn, TInputInterface::EVENT_TYPE_DOWN, true},  {AInputCommand_ZoomOut, TInputInterface::EVENT_TYPE_DOWN, true},
      {AInputCommand_Left, TInputInterface::EVENT_TYPE_UP, false},     {AInputCommand_Shoot, TInputInterface::EVENT_TYPE_DOWN, false},
  };
  for (const auto& rCase : aCases)
  {
    SCOPED_TRACE(int(rCase.eCommand));
    // A new device for each case, so that the delays of an earlier one cannot be taken for an
    // answer.
    TGolfRepeatDevice oDevice;
    // The event carries the device, and that is how the game reaches StartRepeat.
    TInputInterface::InputEvent oEvent(&oDevice, 0, rCase.eType);
    TBOOL bStop = TFALSE;
    pGame->ProcessCommand(rCase.eCommand, &oEvent, bStop);
    EXPECT_EQ(oDevice.m_fFirst, rCase.bRepeats ? 0.0f : -1.0f);
    EXPECT_EQ(oDevice.m_fEvery, rCase.bRepeats ? 0.0f : -1.0f);
  }
}

TEST_F(AGolfStateTest, ShootIsPressedByADownEventAndReleasedByAnyOther)
{
  WriteGolfFile(OneHoleCourse());
  AGolfMinigameState* pGame = Insert();
  Frame();
  for (const auto eType : {TInputInterface::EVENT_TYPE_DOWN, TInputInterface::EVENT_TYPE_UP, TInputInterface::EVENT_TYPE_REPEAT})
  {
    SCOPED_TRACE(int(eType));
    AGolfPlayer& rPlayer = pGame->GetPlayer(0);
    // Both flags are cleared, because the state would otherwise still hold those of the pass
    // before.
    rPlayer.m_bShootPressed = rPlayer.m_bShootReleased = TFALSE;
    TGolfRepeatDevice oDevice;
    TInputInterface::InputEvent oEvent(&oDevice, 0, eType);
    TBOOL bStop = TFALSE;
    EXPECT_TRUE(pGame->ProcessCommand(AInputCommand_Shoot, &oEvent, bStop));
    EXPECT_EQ(rPlayer.m_bShootPressed != TFALSE, eType == TInputInterface::EVENT_TYPE_DOWN);
    // A repeat event counts as a release too, so exactly one of the two flags is set for each kind
    // of event.
    EXPECT_EQ(rPlayer.m_bShootReleased != TFALSE, eType != TInputInterface::EVENT_TYPE_DOWN);
  }
}
