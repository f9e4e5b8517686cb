// The barn tapper's state in the screens' world: without its data file the
// game does not start and asks to leave; the level's title as the countdown ends; a lost turn
// of the one human ends in the party game-over screen with the result
// logged and one high score in the variant's table; a second tapper state is
// refused, but Play Again's new round is the one tapper; the intro's action
// removes the instruction screen; extra lives fly in on the three flares in
// turn and the pop-up they reach closes after 2 s; a state on top silences
// the fill and hides the message; the rumbles of the fill and of a broken
// mug on the main pad; only the pad of the player at the bar, and one Shoot
// key at a time, work the bartender; the game selects its terrain without
// loading it twice and leaves a rumble already running alone; the games'
// table names the tapper with its four variants and their texts.
#include "Game/GameInterface/PartyScreenSupport.h"

#include <string>

#include "Fixtures/TapperDataWriter.h"
#include "GameInterface/Party/AAnticGameOverState.h"
#include "GameInterface/Party/AMiniGameInstructionState.h"
#include "GameInterface/Play/ASSeqState.h"
#include "Animation/AAnimationBreakpointUnitAction.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "Presentation/Screens/AHighScoreManager.h"
#include "Input/AInputHandler.h"
#include "MiniGame/AMiniGame.h"
#include "MiniGame/Tapper/ATapperMiniGameState.h"
#include "Services/AGameMode.h"
#include "Services/AStateStackService.h"
#include "Sound/ASoundManager.h"
#include "Terrain/ATerrainInterface.h"
#include "Sound/ASoundManagerService.h"
#include "support/TAssertCounter.h"
#include "support/TLogRecord.h"
#include "support/TSceneStateStack.h"
#include "support/TTempFolder.h"

using namespace Vorlen;

namespace {

class TTapper : public ATapperMiniGameState
{
public:
  explicit TTapper(bool a_bData) : m_bData(a_bData) {}

protected:
  TBOOL LoadData() override
  {
    if (!m_bData) return GetData().Load("no_tapper.kvz");
    const std::vector<uint8_t> oBytes = fixtures::WriteTapperData(fixtures::DemoTapperData());
    testsupport::TTempFolder::WriteFile("tapper.kvz", std::string(oBytes.begin(), oBytes.end()));
    return GetData().Load("tapper.kvz");
  }

private:
  bool m_bData;
};

class ATapperStateTest : public partyscreens::PartyScreenTest
{
protected:
  explicit ATapperStateTest(const gameinput::WorldOptions& a_rOptions = gameinput::WorldOptions()) : partyscreens::PartyScreenTest(a_rOptions)
  {
    ReplaceGames({{"ATapperMiniGameState", "ATapperMiniGameState", 0, 1, 1, 4}});
    Games()->SetCurrentMiniGameID(0);
    // The loader's game too (the instruction screen's picture, Play Again).
    AGameLoader::SetCurrMiniGame(0);
    MiniGamePlayers().AddHumanPlayer(nullptr, -1);
    // The game's state stack answers for the service, as in the game: the
    // game-over screen is pushed on it.
    m_pServiceBefore = &AStateStackService::Get();
    AStateStackService::Set(m_oWorld.m_pStates);
  }
  ~ATapperStateTest() override
  {
    AGameLoader::SetCurrMiniGame(-1);
    AStateStackService::Set(m_pServiceBefore);
  }
  // The game's terrain set first, as the loader does.
  TTapper* Insert(bool a_bData)
  {
    AGameLoader::Terrain_Set(ATapperMiniGameState::TERRAIN, TTRUE, TTRUE, 0, 0, 0, 0);
    return InsertOnly(a_bData);
  }
  TTapper* InsertOnly(bool a_bData)
  {
    TTapper* pGame = new TTapper(a_bData);
    m_oWorld.m_pStates->PushState(pGame);
    return pGame;
  }

  // Frames until the countdown has ended; the intro sequence (no file
  // here) is taken off the stack as its end would.
  int PlayToCountdownEnd(TTapper* a_pGame)
  {
    return FramesUntil(
        [&] {
          if (Current()->IsA(&TGetClass(ASSeqState))) m_oWorld.m_pStates->PopCurrentGameState();
          return a_pGame->GetStartHud().IsFinished();
        },
        600);
  }

  testsupport::TLogRecord m_oLog;
  AStateStackService* m_pServiceBefore = nullptr;
};

}  // namespace

TEST_F(ATapperStateTest, WithoutItsDataTheGameDoesNotStartAndIsLeftAsItIsMade)
{
  TTapper* pGame = nullptr;
  {
    testsupport::TSceneStateStack oStack;
    pGame = Insert(false);
    EXPECT_EQ(oStack.m_iLeaves, 1);
  }
  for (int i = 0; i < 200; i++) Frame();
  EXPECT_FALSE(pGame->IsDataLoaded());
  EXPECT_TRUE(m_oLog.Saw("the game does not start"));
  EXPECT_FALSE(pGame->HasLevelStarted());
  EXPECT_EQ(pGame->FindChildState(&TGetClass(AAnticGameOverState)), nullptr);
  m_oWorld.m_pStates->PopCurrentGameState();
  Frame();
}

TEST_F(ATapperStateTest, ALostTurnOfTheOneHumanEndsInTheGameOverScreenWithOneHighScore)
{
  m_oLocale.SetString(ATapperMiniGameState::TEXT_LEVEL, u"Round %1");
  for (int iVariant : {0, 2})
  {
    SCOPED_TRACE(iVariant);
    Games()->SetLevelIndex(iVariant);
    AHighScoreManager::ms_iLastRecord = -1;
    TTapper* pGame = Insert(true);
    ASSERT_GE(PlayToCountdownEnd(pGame), 0);
    ASSERT_GE(FramesUntil([pGame] { return pGame->IsStartFinished(); }, 60), 0);
    EXPECT_EQ(std::u16string(pGame->GetLevelTitle().GetText()), u"Round 1") << "the level's number in the text's tag";
    ATapperGame& rGame = pGame->GetGame();
    EXPECT_EQ(rGame.m_iVariant, iVariant);
    EXPECT_EQ(rGame.m_oBartender.m_iLane, 2);
    EXPECT_FLOAT_EQ(pGame->GetTimeLimit(), ATapperGame::TIME_LIMIT);
    ATapperRules::AddPoints(rGame, rGame.GetCurrentPlayer(), 0);
    rGame.GetCurrentPlayer().m_iServingPoints = 40;
    ATapperRules::FailLevel(rGame, -1);
    ASSERT_GE(FramesUntil([&] { return Current()->IsA(&TGetClass(AAnticGameOverState)); }, 300), 0);
    EXPECT_TRUE(m_oLog.Saw("[minigame] result: ATapperMiniGameState winner -1 won 0 total 40"));
    EXPECT_TRUE(pGame->GetLifeRow().GetPlank().IsVisible()) << "the glasses shown as the game ends";
    EXPECT_FALSE(pGame->GetPortrait().IsVisible());
    EXPECT_EQ(AHighScoreManager::ms_iLastRecord, 59 + iVariant);
    AHighScoreManager::ms_iLastRecord = -1;
    pGame->GetResults();
    EXPECT_EQ(AHighScoreManager::ms_iLastRecord, -1) << "one entry a game";
    m_oWorld.m_pStates->PopCurrentGameState();
    m_oWorld.m_pStates->PopCurrentGameState();
    Frame();
  }
}

// Every level's countdown ends with the HUD: the portrait (top-left) and
// the next level's title; the fill gauge hangs from the top left.
TEST_F(ATapperStateTest, TheHudComesBackAfterEachLevelsCountdown)
{
  m_oLocale.SetString(ATapperMiniGameState::TEXT_LEVEL, u"Round %1");
  TTapper* pGame = Insert(true);
  ASSERT_GE(PlayToCountdownEnd(pGame), 0);
  ASSERT_GE(FramesUntil([pGame] { return pGame->IsStartFinished(); }, 60), 0);
  EXPECT_TRUE(pGame->GetPortrait().IsVisible());
  EXPECT_EQ(pGame->GetPortrait().GetAnchor(), T2GUIATTACHMENT_TOPLEFT);
  EXPECT_EQ(pGame->GetPortrait().GetPivot(), T2GUIATTACHMENT_TOPLEFT);
  // The fill gauge is placed at the bartender's point on screen, which is
  // measured from the top left.
  EXPECT_EQ(pGame->GetFillGauge().GetAnchor(), T2GUIATTACHMENT_TOPLEFT);
  EXPECT_EQ(pGame->GetFillGauge().GetPivot(), T2GUIATTACHMENT_TOPLEFT);
  ATapperGame& rGame = pGame->GetGame();
  ASSERT_GT(rGame.GetNumLevels(), 1);
  ATapperRules::AddPoints(rGame, rGame.GetCurrentPlayer(), 30);
  ATapperRules::AdvanceLevel(rGame);
  EXPECT_FALSE(pGame->GetPortrait().IsVisible()) << "hidden while the countdown runs";
  ASSERT_GE(FramesUntil([pGame] { return !pGame->IsCountdownRunning(); }, 600), 0);
  Frame();
  EXPECT_TRUE(pGame->GetPortrait().IsVisible());
  EXPECT_EQ(std::u16string(pGame->GetLevelTitle().GetText()), u"Round 2");
  m_oWorld.m_pStates->PopCurrentGameState();
  Frame();
}

// Play Again through the loader makes the new round before the old state is
// deleted: the old one has given its place up, and its deletion leaves the
// new one in it.
TEST_F(ATapperStateTest, PlayAgainMakesTheNewRoundTheOneTapper)
{
  TTapper* pGame = Insert(true);
  ASSERT_GE(PlayToCountdownEnd(pGame), 0);
  ATapperRules::FailLevel(pGame->GetGame(), -1);
  ASSERT_GE(FramesUntil([&] { return Current()->IsA(&TGetClass(AAnticGameOverState)); }, 300), 0);
  testsupport::TAssertCounter oAsserts;
  ASSERT_TRUE(PressPlayAgain(Current()));
  AGameState* pNew = nullptr;
  ASSERT_GE(PartyFramesUntil([&] {
              pNew = m_oWorld.m_pStates->FindStateOnStack("ATapperMiniGameState");
              return pNew && pNew != pGame && AGameState::GetNumDyingStates() == 0;
            }),
            0);
  EXPECT_EQ(oAsserts.Count(), 0) << oAsserts.Describe();
  EXPECT_EQ(static_cast<AGameState*>(ATapperMiniGameState::GetSingleton()), pNew);
  m_oWorld.m_pStates->ResetStack();
  Frame();
  EXPECT_EQ(ATapperMiniGameState::GetSingleton(), nullptr);
}

// The loader has loaded the bar: the game's own choice of it loads
// nothing again; over another terrain it makes the bar the current one.
TEST_F(ATapperStateTest, TheGameSelectsTheBarWithoutLoadingItTwice)
{
  AGameLoader::Terrain_Set(ATapperMiniGameState::TERRAIN, TTRUE, TTRUE, 0, 0, 0, 0);
  ATerrainInterface* pLoaded = AGameLoader::GetTerrain();
  ASSERT_NE(pLoaded, nullptr);
  // A mark a terrain made anew would not carry.
  static const auto s_fnMark = []() -> TINT32 { return 7; };
  pLoaded->SetGetCurrentVISGroupCallback(s_fnMark);
  TTapper* pGame = InsertOnly(true);
  ASSERT_EQ(AGameLoader::GetTerrain(), pLoaded);
  EXPECT_EQ(pLoaded->GetGetCurrentVISGroupCallback(), +s_fnMark);
  m_oWorld.m_pStates->PopState(pGame);
  Frame();

  AGameLoader::Terrain_Set(32, TTRUE, TTRUE, 0, 0, 0, 0);
  pGame = InsertOnly(true);
  EXPECT_EQ(AGameLoader::GetCurrentTerrain(), TUINT32(ATapperMiniGameState::TERRAIN));
  m_oWorld.m_pStates->PopState(pGame);
  Frame();
  EXPECT_EQ(AGameLoader::GetTerrain(), nullptr) << "the level goes with the game";
}

TEST_F(ATapperStateTest, ASecondTapperIsRefused)
{
  Insert(true);
  Frame();
  testsupport::TAssertCounter oAsserts;
  TTapper* pSecond = new TTapper(true);
  EXPECT_EQ(oAsserts.Count(), 1);
  EXPECT_TRUE(oAsserts.Saw("Singleton instance is already created"));
  pSecond->Delete();
  m_oWorld.m_pStates->PopCurrentGameState();
  Frame();
}

TEST_F(ATapperStateTest, TheIntrosActionRemovesTheInstructionScreenAndStartsTheGame)
{
  TTapper* pGame = Insert(true);
  AMiniGameInstructionState* pInstructions = new AMiniGameInstructionState(pGame);
  m_oWorld.m_pStates->PushState(pInstructions);
  Frame();
  // No curtain model here to close over the screen: nothing holds it.
  EXPECT_TRUE(pGame->CanDismissInstructions());
  EXPECT_EQ(Current(), static_cast<AGameState*>(pInstructions));
  // The end of the curtain's close, from whatever object.
  pGame->OnAnimationAction(nullptr, AAnimationBreakpointUnitAction::ACTION_END);
  EXPECT_EQ(AStateStackService::Get().FindState(AGameMode::MODE_INSTRUCTIONS), nullptr);
  ASSERT_GE(PlayToCountdownEnd(pGame), 0);
  EXPECT_EQ(Current(), static_cast<AGameState*>(pGame));
  EXPECT_TRUE(pGame->HasLevelStarted());
  m_oWorld.m_pStates->PopCurrentGameState();
  Frame();
}

TEST_F(ATapperStateTest, ExtraLivesTakeTheThreeFlaresInTurnAndThePopupClosesAfterTwoSeconds)
{
  TTapper* pGame = Insert(true);
  ASSERT_GE(PlayToCountdownEnd(pGame), 0);
  for (int i = 0; i < 4; i++)
  {
    pGame->OnExtraLife();
    EXPECT_EQ(pGame->GetFlareIndex(), (i + 1) % 3);
    EXPECT_NE(pGame->GetFlare(i % 3).GetState(), AGUI2MessagePopupFlare::STATE_IDLE) << i;
    EXPECT_FALSE(pGame->GetExtraLifePopup().IsVisible()) << "hidden until the text arrives";
  }
  // The text arrives: the pop-up opens and stays for 2 seconds.
  pGame->GetExtraLifePopup().Show();
  Frame();
  EXPECT_FLOAT_EQ(pGame->GetExtraLifePopup().GetTargetOpen(), 1.0f);
  EXPECT_GT(pGame->GetExtraLifeTimer(), 1.5f);
  for (int i = 0; i < 30; i++) Frame();
  EXPECT_FLOAT_EQ(pGame->GetExtraLifePopup().GetTargetOpen(), 1.0f) << "one second in";
  for (int i = 0; i < 45 && pGame->GetExtraLifePopup().GetTargetOpen() != 0.0f; i++) Frame();
  EXPECT_FLOAT_EQ(pGame->GetExtraLifePopup().GetTargetOpen(), 0.0f);
  m_oWorld.m_pStates->PopCurrentGameState();
  Frame();
}

namespace {

// The world's sound service; the fill sound gets handle 7 and its volume
// changes are kept.
class TTapperFillSound : public ASoundManagerService
{
public:
  explicit TTapperFillSound(ASoundManager& a_rManager) : ASoundManagerService(a_rManager), m_pPrevious(&ASoundService::Get()) { ASoundService::Set(this); }
  ~TTapperFillSound() override { ASoundService::Set(m_pPrevious); }
  TINT32 PlayCueAtPositionEx(TINT32 a_iCue, const TVector4& a_rPosition, TFLOAT a_fVolume, TBOOL a_bLoop, TFLOAT a_fDelay, TINT32 a_iSurface) override
  {
    if (a_iCue == ATapperGame::CUE_FILL) return FILL;
    return ASoundManagerService::PlayCueAtPositionEx(a_iCue, a_rPosition, a_fVolume, a_bLoop, a_fDelay, a_iSurface);
  }
  void StopCue(TINT32& a_riHandle) override
  {
    if (a_riHandle == FILL)
      a_riHandle = -1;
    else
      ASoundManagerService::StopCue(a_riHandle);
  }
  void SetCueVolume(TINT32 a_iHandle, TFLOAT a_fVolume) override { m_aVolumes.emplace_back(a_iHandle, a_fVolume); }

  static constexpr TINT32 FILL = 7;
  std::vector<std::pair<TINT32, TFLOAT>> m_aVolumes;

private:
  ASoundService* m_pPrevious;
};

// A pad is the main controller and rumbles.
class ATapperPadTest : public ATapperStateTest
{
protected:
  static gameinput::WorldOptions PadOptions()
  {
    gameinput::WorldOptions oOptions;
    oOptions.bXInputPad = true;
    return oOptions;
  }
  ATapperPadTest() : ATapperStateTest(PadOptions())
  {
    AGameMode::SetMainController(m_oWorld.m_pHandler->GetController(0));
    AGameMode::SetControllerUsed(TTRUE);
  }
  ~ATapperPadTest() override
  {
    AGameMode::SetMainController(nullptr);
    AGameMode::SetControllerUsed(TFALSE);
  }
};

}  // namespace

TEST_F(ATapperPadTest, AStateOnTopSilencesTheFillPausesItsRumbleAndHidesTheMessage)
{
  ASSERT_NE(ASoundManager::GetSingleton(), nullptr);
  ASSERT_NE(AGameMode::GetMainController(), nullptr);
  TTapperFillSound oSound(*ASoundManager::GetSingleton());
  AInputHandler& rHandler = *m_oWorld.m_pHandler;
  TTapper* pGame = Insert(true);
  ASSERT_GE(PlayToCountdownEnd(pGame), 0);
  ATapperGame& rGame = pGame->GetGame();
  static const TWCHAR s_wszMessage[] = u"last orders";
  pGame->GetMessagePopup().Show(s_wszMessage, 0xFFFFFFFFu, &pGame->GetHudLayer());
  ASSERT_TRUE(ATapperRules::StartFill(rGame));
  EXPECT_EQ(rGame.m_oBartender.m_iFillSound, TTapperFillSound::FILL);
  EXPECT_NE(pGame->GetFillRumble(), 0);
  EXPECT_EQ(rHandler.GetNumActiveRumbles(), 1);

  m_oWorld.m_pStates->PushState(new AGameState);
  EXPECT_TRUE(rHandler.IsRumblePaused());
  EXPECT_FALSE(pGame->GetMessagePopup().IsVisible());
  m_oWorld.m_pStates->PopCurrentGameState();
  EXPECT_FALSE(rHandler.IsRumblePaused());
  EXPECT_TRUE(pGame->GetMessagePopup().IsVisible());
  const std::vector<std::pair<TINT32, TFLOAT>> aVolumes = {{TTapperFillSound::FILL, 0.0f}, {TTapperFillSound::FILL, 1.0f}};
  EXPECT_EQ(oSound.m_aVolumes, aVolumes);

  // The release ends the fill's rumble; a state on top no longer touches
  // the sound.
  ATapperRules::ReleaseFill(rGame);
  EXPECT_EQ(pGame->GetFillRumble(), 0);
  EXPECT_EQ(rHandler.GetNumActiveRumbles(), 0);
  m_oWorld.m_pStates->PushState(new AGameState);
  m_oWorld.m_pStates->PopCurrentGameState();
  EXPECT_EQ(oSound.m_aVolumes.size(), 2u);

  // A broken mug rumbles by itself, not as the fill's.
  const TINT32 m = rGame.m_oBartender.m_iMug;
  ASSERT_GE(m, 0);
  rGame.m_oBartender.m_iMug = -1;
  TapperMug& rMug = rGame.m_aMugs[m];
  rMug.m_iState = TapperMug::FALLING;
  rMug.m_vVelocity = TVector4(0.0f, rGame.GetFloat(30) + 1.0f, 0.0f, 0.0f);
  ATapperRules::UpdateMugs(rGame, 1.0f / 30.0f);
  EXPECT_EQ(rMug.m_iState, TapperMug::FREE);
  EXPECT_EQ(rHandler.GetNumActiveRumbles(), 1);
  EXPECT_EQ(pGame->GetFillRumble(), 0);

  // A new level clears the message; the removal stops every rumble.
  ATapperRules::StartLevel(rGame);
  EXPECT_EQ(pGame->GetMessagePopup().GetPopupText(), nullptr);
  m_oWorld.m_pStates->PopCurrentGameState();
  Frame();
  EXPECT_EQ(rHandler.GetNumActiveRumbles(), 0);
}

// The insertion's removal of rumble 0 names none: a rumble already
// running on the main pad runs on.
TEST_F(ATapperPadTest, InsertionLeavesARunningRumbleOnThePad)
{
  AInputHandler& rHandler = *m_oWorld.m_pHandler;
  const AInputHandler::RumbleParams oParams = {0.5f, 0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 1.0f, 1};
  ASSERT_NE(rHandler.SetRumble(AGameMode::GetMainController(), oParams), 0);
  Insert(true);
  EXPECT_EQ(rHandler.GetNumActiveRumbles(), 1);
  m_oWorld.m_pStates->PopCurrentGameState();
  Frame();
  EXPECT_EQ(rHandler.GetNumActiveRumbles(), 0);
}

TEST_F(ATapperPadTest, OnlyThePadOfThePlayerAtTheBarAndOneShootKeyAtATimeWorkTheBartender)
{
  TTapper* pGame = Insert(true);
  ASSERT_GE(PlayToCountdownEnd(pGame), 0);
  ATapperGame& rGame = pGame->GetGame();
  TInputDevice* pPad = m_oWorld.m_pHandler->GetController(0);
  const auto Shoot = [&](TINT32 a_iButton, TInputInterface::EVENT_TYPE a_eType) {
    TInputInterface::InputEvent oEvent = guigame::Event(pPad, a_iButton, a_eType);
    TBOOL bStop = TFALSE;
    return pGame->ProcessCommand(AInputCommand_Shoot, &oEvent, bStop);
  };
  constexpr TINT32 kA = TInputDeviceController::BUTTON_CONTEXT_1, kB = TInputDeviceController::BUTTON_CONTEXT_2;
  // The pad is no slot's: it counts as slot 0's, not the second player's.
  rGame.m_iCurrentPlayer = 1;
  Shoot(kA, TInputInterface::EVENT_TYPE_DOWN);
  EXPECT_EQ(rGame.m_oBartender.m_iAction, 0);
  Shoot(kA, TInputInterface::EVENT_TYPE_UP);
  rGame.m_iCurrentPlayer = 0;
  EXPECT_TRUE(Shoot(kA, TInputInterface::EVENT_TYPE_DOWN));
  EXPECT_EQ(rGame.m_oBartender.m_iAction, 1);
  EXPECT_TRUE(Shoot(kB, TInputInterface::EVENT_TYPE_DOWN));
  EXPECT_TRUE(Shoot(kB, TInputInterface::EVENT_TYPE_UP));
  EXPECT_EQ(rGame.m_oBartender.m_iAction, 1) << "a second Shoot key is taken and does nothing";
  EXPECT_TRUE(Shoot(kA, TInputInterface::EVENT_TYPE_UP));
  EXPECT_NE(rGame.m_oBartender.m_iAction, 1);
  // A press whose release got lost: the same key pressed again still works.
  rGame.m_oBartender.m_iAction = 0;
  ATapperRules::ResetBartender(rGame);
  Shoot(kA, TInputInterface::EVENT_TYPE_DOWN);
  ATapperRules::ReleaseFill(rGame);
  rGame.m_oBartender.m_iAction = 0;
  ATapperRules::ResetBartender(rGame);
  EXPECT_TRUE(Shoot(kA, TInputInterface::EVENT_TYPE_DOWN));
  EXPECT_EQ(rGame.m_oBartender.m_iAction, 1);
  m_oWorld.m_pStates->PopCurrentGameState();
  Frame();
}

TEST(ATapperTableRow, NamesTheBarnTenderWithFourVariantsAndTheirTexts)
{
  TINT32 iCount = 0;
  const AMiniGame* pTable = AMiniGame::GetTable(iCount);
  const AMiniGame* pRow = nullptr;
  for (TINT32 i = 0; i < iCount; i++)
    if (std::string(pTable[i].GetName()) == "ATapperMiniGameState") pRow = &pTable[i];
  ASSERT_NE(pRow, nullptr);
  EXPECT_STREQ(pRow->m_szKind, "BarnTender");
  EXPECT_EQ(pRow->m_iNumVariants, 4);
  EXPECT_EQ(pRow->m_iNumLevels, 4);
  EXPECT_GE(pRow->GetTitleId(), 0);
  EXPECT_GE(pRow->GetDescriptionTextId(), 0);
  for (int v = 0; v < 4; v++)
  {
    EXPECT_GE(pRow->m_aiVariantNameIds[v], 0) << v;
    EXPECT_GE(pRow->m_aiLevelInstructionIds[v], 0) << v;
  }
}
