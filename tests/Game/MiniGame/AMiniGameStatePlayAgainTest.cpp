// Every game of the games' table that plays again in place, through the
// state controller and the fades of the screens' world: its results run to
// the trophy screen, whose "Play Again" fades out and then runs the game's
// frame at once, in which the game-over screen closes and the game plays
// again (pushing its intro, for the games that have one). The result
// screens it closed are freed only at the stack's safe point, after that
// frame has returned, never under a screen whose code still runs.
#include "Game/GameInterface/PartyScreenSupport.h"

#include <set>
#include <string>

#include "Game/MiniGame/TableGamesSupport.h"
#include "GameInterface/Party/AAnticGameOverState.h"
#include "Services/AStateStackService.h"

using namespace Vorlen;

namespace {

struct PlayAgainSeen
{
  int iPlayAgains = 0;
  // States waiting for the safe point when the game had played again.
  int iDying = -1;
};

template <class GAME>
class TPlayAgainProbe : public GAME
{
public:
  explicit TPlayAgainProbe(PlayAgainSeen& a_rSeen) : m_rSeen(a_rSeen) {}
  void PlayAgain() override
  {
    GAME::PlayAgain();
    m_rSeen.iPlayAgains++;
    m_rSeen.iDying = AGameState::GetNumDyingStates();
  }

private:
  PlayAgainSeen& m_rSeen;
};

class AMiniGameStatePlayAgainTest : public partyscreens::PartyScreenTest
{
protected:
  AMiniGameStatePlayAgainTest()
  {
    MiniGamePlayers().AddHumanPlayer(nullptr, -1);
    ReplaceGames({});
    Games()->RegisterMiniGames();
    AStateStackService::Set(m_oWorld.m_pStates);
  }
  ~AMiniGameStatePlayAgainTest() override
  {
    AStateStackService::Set(nullptr);
    AGameLoader::DestroyLevel();
  }
  // The stack's states, each with its children, for a failure's message.
  std::string DescribeStack() const
  {
    std::string oText;
    for (TINT32 i = 0; i < m_oWorld.m_pStates->GetNumStates(); i++)
    {
      const AGameState* pState = m_oWorld.m_pStates->GetState(i);
      oText += std::string(" ") + pState->GetClass()->GetName();
      for (auto it = pState->GetChildStates().Begin(); it != pState->GetChildStates().End(); ++it) oText += std::string("/") + it->GetClass()->GetName();
    }
    return oText;
  }
  // The game's result screen, its child.
  AGameState* GameOver(AMiniGameState* a_pGame) { return a_pGame->FindChildState(&TGetClass(AAnticGameOverState)); }
};

}  // namespace

TEST_F(AMiniGameStatePlayAgainTest, TheResultScreensAGamePlayingAgainClosedAreFreedOnlyAfterItsFrame)
{
  const tablegames::TDataFiles oFiles;
  const auto oGames = tablegames::TableGames<TPlayAgainProbe, PlayAgainSeen&>();
  std::set<std::string> oInPlace;
  TINT32 iRows = 0;
  const AMiniGame* pTable = AMiniGame::GetTable(iRows);
  for (TINT32 i = 0; i < iRows; i++)
  {
    const AMiniGame& rRow = pTable[i];
    SCOPED_TRACE(rRow.GetName());
    const auto itGame = oGames.find(rRow.GetStateClassName());
    ASSERT_NE(itGame, oGames.end()) << rRow.GetStateClassName();
    Games()->SetCurrentMiniGameID(i);
    Games()->SetLevelIndex(0);
    Games()->AddRequiredAIPlayers(i);
    PlayAgainSeen oSeen;
    AMiniGameState* pGame = itGame->second(oSeen);
    m_oWorld.m_pStates->PushState(pGame);
    // A game whose results are pushed over it is started afresh by the
    // loader.
    if (!pGame->PlaysAgainAfterResults() || rRow.m_bResultsPushed)
    {
      m_oWorld.m_pStates->ResetStack();
      AGameLoader::DestroyLevel();
      m_oAsserts.Clear();
      continue;
    }
    oInPlace.insert(rRow.GetStateClassName());
    for (int f = 0; f < 3; f++) Frame();
    pGame->Finish();
    AGameState* pGameOver = GameOver(pGame);
    ASSERT_NE(pGameOver, nullptr);
    ASSERT_TRUE(PressPlayAgain(pGameOver)) << DescribeStack();
    ASSERT_GE(PartyFramesUntil([&oSeen] { return oSeen.iPlayAgains > 0; }), 0) << DescribeStack();
    EXPECT_EQ(oSeen.iPlayAgains, 1);
    EXPECT_GE(oSeen.iDying, 1) << "the game-over screen waits for the safe point";
    EXPECT_EQ(AGameState::GetNumDyingStates(), 0) << "and the screens closed are freed there";

    m_oWorld.m_pStates->ResetStack();
    AGameState::DeleteDyingStates();
    AGameLoader::DestroyLevel();
    m_oAsserts.Clear();
  }
  EXPECT_EQ(oInPlace, (std::set<std::string>{"ACarChaseMiniGameState", "AChickenFireMinigameState", "ACowTippingMiniGameState", "APastRelPoolMiniGameState",
                                             "APrecisionSquirt", "AWhackARaccMiniGameState"}));
}
