// Statues' life in the screens' world: the variant from the game's name with
// its target, keys during the countdown dropped, the panel shown after it,
// being caught pushing the results with the penalty row and the high score,
// and the removal setting the light direction and the field of view back.
#include "Game/GameInterface/PartyScreenSupport.h"

#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "GameInterface/Party/AAnticGameOverState.h"
#include "MiniGame/Statues/AStatuesMiniGameState.h"
#include "Render/TRenderInterface.h"
#include "support/TFakeRenderer.h"
#include "support/TLogRecord.h"

using namespace Vorlen;

namespace {

class AStatuesStateTest : public partyscreens::PartyScreenTest
{
protected:
  AStatuesStateTest()
  {
    ReplaceGames({{"AStatuesMiniGameState", "AStatuesMiniGameState", 0, 1, 1, 1}, {"ATeaseMrsPellowGame", "AStatuesMiniGameState", 0, 1, 1, 1}});
    Games()->SetLevelIndex(0);
    MiniGamePlayers().AddHumanPlayer(nullptr, -1);
  }
  AStatuesMiniGameState* Insert(int a_iGame)
  {
    Games()->SetCurrentMiniGameID(a_iGame);
    AStatuesMiniGameState* pGame = new AStatuesMiniGameState;
    m_oWorld.m_pStates->PushState(pGame);
    Frame();
    return pGame;
  }
  void Press(AStatuesMiniGameState* a_pGame, AInputCommand a_eCommand)
  {
    TBOOL bStop = TFALSE;
    const TInputInterface::InputEvent oPress(Keyboard(), 0, TInputInterface::EVENT_TYPE_DOWN);
    a_pGame->ProcessCommand(a_eCommand, &oPress, bStop);
  }

  testsupport::TLogRecord m_oLog;
};

}  // namespace

TEST_F(AStatuesStateTest, TheVariantComesFromTheGamesNameWithItsTarget)
{
  for (int iGame : {0, 1})
  {
    SCOPED_TRACE(iGame);
    AStatuesMiniGameState* pGame = Insert(iGame);
    EXPECT_EQ(bool(pGame->GetGame().m_bPellow), iGame == 1);
    EXPECT_EQ(pGame->GetGame().m_iTargetScore, iGame == 1 ? 200 : 100);
    EXPECT_FLOAT_EQ(pGame->GetTimeLimit(), 120.0f);
    m_oWorld.m_pStates->PopCurrentGameState();
    Frame();
  }
}

TEST_F(AStatuesStateTest, CaughtAfterTheCountdownShowsTheResultsWithThePenalty)
{
  AStatuesMiniGameState* pGame = Insert(0);
  EXPECT_TRUE(pGame->IsPreStartDone());
  // A key during the countdown is dropped when it ends.
  Press(pGame, AInputCommand_Down);
  ASSERT_GE(FramesUntil([pGame] { return pGame->IsStartFinished(); }, 600), 0);
  EXPECT_NE(pGame->GetGame().m_iStance, AStatuesGame::STANCE_DROPPING);
  // Standing while the mailman looks.
  AHighScoreManager::ms_iLastRecord = -1;
  pGame->GetGame().m_iWatcherState = AStatuesGame::WATCHER_LOOKING;
  ASSERT_GE(FramesUntil([pGame] { return pGame->GetGame().m_bResultsPushed; }, 200), 0);
  EXPECT_TRUE(m_oLog.Saw("[minigame] result: AStatuesMiniGameState winner -1 won 0 total 0"));
  const AMiniGameResult::Player& rRow = pGame->GetResultTable().GetPlayer(0);
  ASSERT_EQ(rRow.GetNumLines(), 4);
  EXPECT_EQ(rRow.m_aLines[3].m_iValue, -100);
  EXPECT_EQ(AHighScoreManager::ms_iLastRecord, 40);
}

TEST_F(AStatuesStateTest, RemovalSetsTheLightDirectionAndTheFieldOfViewBackAndDestroysTheLevel)
{
  testsupport::TFakeRenderer oRenderer;
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  ACamera* pCamera = pCameras ? pCameras->GetCurrentCamera() : nullptr;
  ASSERT_NE(pRenderer, nullptr);
  const TMatrix44 oLight = pRenderer->GetLightDirection();
  // The statue's level, as the transition loads it.
  AGameLoader::Terrain_Set(23, TTRUE, TTRUE, 0, 0, 0, 0);
  ASSERT_NE(AGameLoader::GetTerrain(), nullptr);
  Insert(0);
  EXPECT_NE(pRenderer->GetLightDirection().AsBasisVector4(2).x, oLight.AsBasisVector4(2).x);
  m_oWorld.m_pStates->PopCurrentGameState();
  Frame();
  EXPECT_EQ(pRenderer->GetLightDirection().AsBasisVector4(2).x, oLight.AsBasisVector4(2).x);
  EXPECT_EQ(pRenderer->GetLightDirection().AsBasisVector4(0).y, oLight.AsBasisVector4(0).y);
  // The level went with the game.
  EXPECT_EQ(AGameLoader::GetTerrain(), nullptr);
  EXPECT_EQ(AGameLoader::GetCurrentTerrain(), AGameLoader::NO_TERRAIN);
  if (pCamera)
  {
    EXPECT_FLOAT_EQ(pCamera->GetFOV(), 1.0472f);
  }
}
