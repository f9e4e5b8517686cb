// Whack-a-raccoon's turn flow in the screens' world: levels passed at the
// target when the time is up, two players taking turns each on their own
// level, the result screen after the last level with its one high score,
// the game starting again when the result screen closes, and the removal;
// each level's announcement.
#include "Game/GameInterface/PartyScreenSupport.h"

#include <string>

#include "Game/MiniGame/PlayFactsSupport.h"
#include "Fixtures/JWFWriter.h"
#include "Fixtures/ParticleWriter.h"
#include "FX/AGameTimeFXManager.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "GameInterface/Party/AAnticGameOverState.h"
#include "GameInterface/Party/AAnticScoreState.h"
#include "GameInterface/Play/ASSeqState.h"
#include "MiniGame/WhackARacc/AWhackARaccMiniGameState.h"
#include "Render/ASkyFlares.h"
#include "Services/AStateStackService.h"
#include "support/TLogRecord.h"
#include "support/TRecordingMiniGameState.h"

using namespace Vorlen;

namespace {

// Whack-a-raccoon on levels of 2 s with a target of 2 and no spawns.
class TWhack : public AWhackARaccMiniGameState
{
public:
  explicit TWhack(int a_iLevels) : m_iLevels(a_iLevels) {}

protected:
  void LoadData() override
  {
    AWhackARaccData::Level oHeader = {};
    oHeader.m_iTargetScore = 2;
    oHeader.m_fTimeLimit = 2.0f;
    oHeader.m_fMaxUpTime = 1.0f;
    for (int i = 0; i < m_iLevels; i++) GetData().AddLevel(oHeader, nullptr, 0);
  }

private:
  int m_iLevels;
};

class AWhackARaccStateTest : public partyscreens::PartyScreenTest
{
protected:
  AWhackARaccStateTest()
  {
    ReplaceGames({{"AWhackARaccMiniGameState", "AWhackARaccMiniGameState", 0, 1, 1, 4}});
    Games()->SetCurrentMiniGameID(0);
    Games()->SetLevelIndex(0);
    MiniGamePlayers().AddHumanPlayer(nullptr, -1);
  }
  TWhack* Insert(int a_iLevels)
  {
    TWhack* pGame = new TWhack(a_iLevels);
    m_oWorld.m_pStates->PushState(pGame);
    return pGame;
  }
  static bool HasResults(TWhack* a_pGame) { return a_pGame->FindChildState(&TGetClass(AAnticGameOverState)) != nullptr; }
  // The current player reaches the target; frames until the next turn has
  // started (or the results show).
  void PassTurn(TWhack* a_pGame)
  {
    AWhackARaccGame& rGame = a_pGame->GetGame();
    ASSERT_GE(FramesUntil([a_pGame] { return a_pGame->GetStartHud().IsFinished() && a_pGame->GetInterludeTimer() <= 0.0f; }, 600), 0);
    const TINT32 iPlayer = rGame.m_iCurrentPlayer;
    const TINT32 iLevel = rGame.GetCurrentPlayer().m_iLevelIndex;
    rGame.GetCurrentPlayer().m_iLevelScore = 2;
    ASSERT_GE(FramesUntil(
                  [&] {
                    return HasResults(a_pGame) || rGame.m_iCurrentPlayer != iPlayer ||
                           (rGame.GetCurrentPlayer().m_iLevelIndex != iLevel && !a_pGame->IsLevelPassed());
                  },
                  300),
              0);
  }

  testsupport::TLogRecord m_oLog;
};

}  // namespace

TEST_F(AWhackARaccStateTest, TwoPlayersTakeTurnsEachOnTheirOwnLevelUntilOnePassesTheLast)
{
  MiniGamePlayers().AddHumanPlayer(nullptr, -1);
  TWhack* pGame = Insert(2);
  AWhackARaccGame& rGame = pGame->GetGame();
  ASSERT_EQ(rGame.m_iNumHumans, 2);
  // Its per-player labels are off; another game's stay on.
  EXPECT_FALSE(pGame->ArePlayerFloatsShown());
  testsupport::TRecordingMiniGameState* pOther = new testsupport::TRecordingMiniGameState;
  EXPECT_TRUE(pOther->ArePlayerFloatsShown());
  pOther->Delete();
  rGame.m_aPlayers[1].m_iLives = 1;

  PassTurn(pGame);
  EXPECT_EQ(rGame.m_iCurrentPlayer, 1);
  EXPECT_EQ(rGame.m_aPlayers[0].m_iLevelIndex, 1);
  EXPECT_EQ(rGame.m_aPlayers[1].m_iLevelIndex, 0);
  EXPECT_EQ(rGame.m_iCurrentLevel, 0) << "player 1's own level";
  EXPECT_EQ(rGame.m_aPlayers[1].m_iLives, 1) << "his own lives";
  EXPECT_FALSE(HasResults(pGame));

  PassTurn(pGame);
  EXPECT_EQ(rGame.m_iCurrentPlayer, 0);
  EXPECT_EQ(rGame.m_iCurrentLevel, 1) << "player 0's own level";
  // Player 0 passes the last level: the results show at once.
  AHighScoreManager::ms_iLastRecord = -1;
  PassTurn(pGame);
  ASSERT_TRUE(HasResults(pGame));
  EXPECT_TRUE(m_oLog.Saw("[minigame] result: AWhackARaccMiniGameState winner 0 won 1"));
  EXPECT_EQ(AHighScoreManager::ms_iLastRecord, AWhackARaccMiniGameState::HIGH_SCORE_TABLE);

  // The card closed: the result screen goes and the game starts again
  // from level 0 for both, without a second high score.
  AHighScoreManager::ms_iLastRecord = -1;
  ASSERT_GE(CloseResults(pGame, &TGetClass(AAnticScoreState)), 0);
  PartyFrame();
  EXPECT_TRUE(pGame->IsActive());
  EXPECT_EQ(rGame.m_iCurrentPlayer, 0);
  EXPECT_EQ(rGame.m_aPlayers[0].m_iLevelIndex, 0);
  EXPECT_EQ(rGame.m_aPlayers[1].m_iLevelIndex, 0);
  EXPECT_EQ(AHighScoreManager::ms_iLastRecord, -1);
}

// Each level's announcement fills the round text's tag with its number.
TEST_F(AWhackARaccStateTest, TheAnnouncementFillsTheRoundTextsTagWithTheLevel)
{
  m_oLocale.SetString(AWhackARaccMiniGameState::TEXT_LEVEL, u"Round %1");
  TWhack* pGame = Insert(2);
  ASSERT_GE(FramesUntil([pGame] { return pGame->GetAnnouncement()[0] != 0; }, 600), 0);
  EXPECT_EQ(std::u16string(pGame->GetAnnouncement()), u"Round 1");
  PassTurn(pGame);
  ASSERT_GE(FramesUntil([pGame] { return std::u16string(pGame->GetAnnouncement()) != u"Round 1"; }, 600), 0);
  EXPECT_EQ(std::u16string(pGame->GetAnnouncement()), u"Round 2");
}

// The player's portrait sits in the screen's top-left corner, clear of the
// holes.
TEST_F(AWhackARaccStateTest, ThePortraitSitsTopLeft)
{
  TWhack* pGame = Insert(1);
  EXPECT_EQ(pGame->GetPortrait().GetAnchor(), T2GUIATTACHMENT_TOPLEFT);
  EXPECT_EQ(pGame->GetPortrait().GetPivot(), T2GUIATTACHMENT_TOPLEFT);
}

// A script reads every count of the play, the kinds' points apart, and
// where the ring and each character out of its hole stand (-1: down).
TEST_F(AWhackARaccStateTest, ThePlayFactsHoldEveryCountAndTheHolesOfTheCharactersThatAreOut)
{
  TWhack* pGame = Insert(1);
  AWhackARaccGame& rGame = pGame->GetGame();
  AWhackARaccPlayer& rPlayer = rGame.GetCurrentPlayer();
  rPlayer.m_iTotalScore = 9;
  rPlayer.m_iRaccoonPoints = 5;
  rPlayer.m_iCoyotePoints = 1;
  rPlayer.m_iEggPoints = 2;
  rPlayer.m_iOrmondPoints = 1;
  rPlayer.m_iLevelScore = 4;
  rPlayer.m_iTargetHole = 7;
  rGame.m_aCharacters[AWhackARaccGame::COYOTE] = {};
  rGame.m_aCharacters[AWhackARaccGame::COYOTE].m_iState = AWhackARaccPopUp::STATE_UP;
  rGame.m_aCharacters[AWhackARaccGame::COYOTE].m_iHole = 3;
  // The egg was hit and is on its way down: still out.
  rGame.m_aCharacters[AWhackARaccGame::EGG].m_iState = AWhackARaccPopUp::STATE_HIT;
  rGame.m_aCharacters[AWhackARaccGame::EGG].m_iHole = 6;
  // Ormond went down from hole 2.
  rGame.m_aCharacters[AWhackARaccGame::ORMOND].m_iState = AWhackARaccPopUp::STATE_IDLE;
  rGame.m_aCharacters[AWhackARaccGame::ORMOND].m_iHole = 2;
  EXPECT_EQ(minigametest::PlayFactsText(*pGame),
            "score 9, raccoon_points 5, coyote_points 1, egg_points 2, ormond_points 1, level_score 4, target_hole 7, ulric_hole -1, "
            "ormond_hole -1, egg_hole 6, coyote_hole 3, lives 3, ulric_hits 0, stunned 0, shaking 0, clean 1, level 1, interlude 0, "
            "barnbucks 0");
}

TEST_F(AWhackARaccStateTest, OneLevelShowsTheResultsAfterOnePassWithAHighScoreOnLevelIndexZeroOnly)
{
  for (int iLevelIndex : {0, 1})
  {
    SCOPED_TRACE(iLevelIndex);
    Games()->SetLevelIndex(iLevelIndex);
    AHighScoreManager::ms_iLastRecord = -1;
    TWhack* pGame = Insert(1);
    PassTurn(pGame);
    EXPECT_TRUE(HasResults(pGame));
    EXPECT_EQ(AHighScoreManager::ms_iLastRecord, iLevelIndex == 0 ? AWhackARaccMiniGameState::HIGH_SCORE_TABLE : -1);
    m_oWorld.m_pStates->PopCurrentGameState();
    Frame();
  }
}

TEST_F(AWhackARaccStateTest, ALevelBelowTheTargetWhenTheTimeIsUpStartsTheTaunt)
{
  TWhack* pGame = Insert(2);
  ASSERT_GE(FramesUntil([pGame] { return pGame->GetStartHud().IsFinished(); }, 600), 0);
  pGame->GetGame().GetCurrentPlayer().m_iLevelScore = 1;
  ASSERT_GE(FramesUntil([pGame] { return pGame->IsTauntRunning(); }, 200), 0);
  EXPECT_TRUE(pGame->GetGame().GetCurrentPlayer().m_bFailed);
  EXPECT_EQ(pGame->GetGame().GetCurrentPlayer().m_iLevelIndex, 0);
}

// The loader has set the board: the game loads nothing again; inserted
// over another terrain it sets its board itself.
TEST_F(AWhackARaccStateTest, InsertionSetsItsBoardUnlessItIsLoaded)
{
  AGameLoader::Terrain_Set(AWhackARaccMiniGameState::TERRAIN, TTRUE, TTRUE, 0, 0, 0, 0);
  ATerrainInterface* pLoaded = AGameLoader::GetTerrain();
  ASSERT_NE(pLoaded, nullptr);
  TWhack* pGame = Insert(1);
  EXPECT_EQ(AGameLoader::GetTerrain(), pLoaded);
  m_oWorld.m_pStates->PopState(pGame);
  Frame();

  AGameLoader::Terrain_Set(23, TTRUE, TTRUE, 0, 0, 0, 0);
  pGame = Insert(1);
  EXPECT_EQ(AGameLoader::GetCurrentTerrain(), TUINT32(AWhackARaccMiniGameState::TERRAIN));
  m_oWorld.m_pStates->PopState(pGame);
  Frame();
}

TEST_F(AWhackARaccStateTest, ItsLookAndTheFlaresHoldWhileItPlaysAndTheRemovalSetsThemBack)
{
  AGameTimeFXManager oLooks;
  fixtures::WriteBytes("whack_looks.kvz", fixtures::WriteGameTimeFX({std::vector<fixtures::GameTimeLookDesc>(5)}, {{"Whack", fixtures::GameTimeLookDesc{}}}));
  ASSERT_TRUE(oLooks.Load("whack_looks.kvz"));
  ASkyFlares oFlares;
  Insert(1);
  Frame();
  EXPECT_TRUE(oLooks.HasOverrideFX());
  EXPECT_FALSE(oFlares.IsEnabled());
  m_oWorld.m_pStates->PopCurrentGameState();
  Frame();
  EXPECT_FALSE(oLooks.HasOverrideFX());
  EXPECT_TRUE(oFlares.IsEnabled());
}

TEST_F(AWhackARaccStateTest, PlayAfterTheIntroAddsItsFlagToTheStateStack)
{
  // The game's state stack answers for the service, as in the game.
  AStateStackService* pBefore = &AStateStackService::Get();
  AStateStackService::Set(m_oWorld.m_pStates);
  TWhack* pGame = Insert(1);
  Frame();
  EXPECT_EQ(m_oWorld.m_pStates->GetFlags() & AWhackARaccMiniGameState::PLAY_STACK_FLAGS, 0);
  pGame->OnPause();
  EXPECT_EQ(m_oWorld.m_pStates->GetFlags() & AWhackARaccMiniGameState::PLAY_STACK_FLAGS, AWhackARaccMiniGameState::PLAY_STACK_FLAGS);
  AStateStackService::Set(pBefore);
}

// The end sequences are files of their own, as the intro is: each names
// itself twice.
TEST_F(AWhackARaccStateTest, TheWinAndLoseSequencesPlayFromTheirOwnFiles)
{
  AStateStackService* pBefore = &AStateStackService::Get();
  AStateStackService::Set(m_oWorld.m_pStates);
  TWhack* pGame = Insert(1);
  Frame();
  struct Case
  {
    void (AWhackARaccMiniGameState::*pfnPlay)();
    const char* szSequence;
  };
  for (const Case& rCase : {Case{&AWhackARaccMiniGameState::PlayLoseSequence, "sswar_lose"}, Case{&AWhackARaccMiniGameState::PlayWinSequence, "sswar_win"}})
  {
    SCOPED_TRACE(rCase.szSequence);
    (pGame->*rCase.pfnPlay)();
    ASSERT_TRUE(Current()->IsA(&TGetClass(ASSeqState)));
    const ASSeqState* pSequence = static_cast<const ASSeqState*>(Current());
    EXPECT_STREQ(pSequence->GetFileName().GetString(), rCase.szSequence);
    EXPECT_STREQ(pSequence->GetSequenceName().GetString(), rCase.szSequence);
    m_oWorld.m_pStates->PopCurrentGameState();
    Frame();
  }
  AStateStackService::Set(pBefore);
}
