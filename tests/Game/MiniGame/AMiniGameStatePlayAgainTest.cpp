// Every game of the games' table that plays again in place, through the
// state controller and the fades of the screens' world: its results (its
// child, or pushed over it) run to the trophy screen, whose "Play Again"
// fades out; then, in the game's frame (at once) or in the result screen's
// (the next, for results pushed over the game), the game-over screen closes
// and the game plays again, pushing its intro for the games that have one.
// The result screens it closed are freed only at the stack's safe point,
// after that frame has returned, never under a screen whose code still
// runs. The intro of the round played again ends in the game's OnPause, as
// the first did.
#include "Game/GameInterface/PartyScreenSupport.h"

#include <map>
#include <set>
#include <string>

#include "Game/MiniGame/TableGamesSupport.h"
#include "GameInterface/Party/AAnticGameOverState.h"
#include "GameInterface/Play/ASSeqState.h"
#include "Services/AStateStackService.h"

using namespace Vorlen;

namespace {

struct PlayAgainSeen
{
  int iPlayAgains = 0;
  // States waiting for the safe point when the game had played again.
  int iDying = -1;
  int iPauses = 0;
  // The game's OnPause calls after its first intro, and after the intro of
  // the round played again.
  int iFirstPauses = -1;
  int iAgainPauses = -1;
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
  void OnPause() override
  {
    GAME::OnPause();
    m_rSeen.iPauses++;
  }

private:
  PlayAgainSeen& m_rSeen;
};

class AMiniGameStatePlayAgainTest : public tablegames::TableGameTest
{
protected:
  AMiniGameStatePlayAgainTest() { AStateStackService::Set(m_oWorld.m_pStates); }
  ~AMiniGameStatePlayAgainTest() override { AStateStackService::Set(nullptr); }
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
  // The game's result screen: its child, or the one pushed over it.
  AGameState* GameOver(AMiniGameState* a_pGame)
  {
    if (AGameState* pChild = a_pGame->FindChildState(&TGetClass(AAnticGameOverState))) return pChild;
    AGameState* pCurrent = m_oWorld.m_pStates->GetCurrentState();
    return pCurrent && pCurrent->IsA(&TGetClass(AAnticGameOverState)) ? pCurrent : nullptr;
  }
  // The intro over the game has ended (this world plays no sequence).
  void EndIntro()
  {
    while (m_oWorld.m_pStates->GetCurrentState()->IsA(&TGetClass(ASSeqState))) m_oWorld.m_pStates->PopCurrentGameState();
  }
  // Each game of the table that plays again in place, made through the
  // probe: started and its intro ended, played a little and finished, and
  // "Play Again" pressed on its trophy screen; once it has played again,
  // its new intro ended. What each game's probe saw, by its class.
  std::map<std::string, PlayAgainSeen> PlayEachAgain()
  {
    const tablegames::TDataFiles oFiles;
    const auto oGames = tablegames::TableGames<TPlayAgainProbe, PlayAgainSeen&>();
    std::map<std::string, PlayAgainSeen> oSeen;
    TINT32 iRows = 0;
    const AMiniGame* pTable = AMiniGame::GetTable(iRows);
    for (TINT32 i = 0; i < iRows; i++)
    {
      const AMiniGame& rRow = pTable[i];
      SCOPED_TRACE(rRow.GetName());
      const auto itGame = oGames.find(rRow.GetStateClassName());
      EXPECT_NE(itGame, oGames.end()) << rRow.GetStateClassName();
      if (itGame == oGames.end()) continue;
      Games()->SetCurrentMiniGameID(i);
      Games()->SetLevelIndex(0);
      Games()->AddRequiredAIPlayers(i);
      PlayAgainSeen& rSeen = oSeen[rRow.GetStateClassName()];
      AMiniGameState* pGame = itGame->second(rSeen);
      m_oWorld.m_pStates->PushState(pGame);
      // The others are started afresh by the loader.
      const bool bInPlace = pGame->PlaysAgainAfterResults();
      if (bInPlace) PlayAgain(pGame, rSeen);
      m_oWorld.m_pStates->ResetStack();
      AGameState::DeleteDyingStates();
      AGameLoader::DestroyLevel();
      m_oAsserts.Clear();
      if (!bInPlace) oSeen.erase(rRow.GetStateClassName());
    }
    return oSeen;
  }
  void PlayAgain(AMiniGameState* a_pGame, PlayAgainSeen& a_rSeen)
  {
    a_pGame->OnStart();
    EndIntro();
    a_rSeen.iFirstPauses = a_rSeen.iPauses;
    for (int f = 0; f < 3; f++) Frame();
    a_pGame->Finish();
    AGameState* pGameOver = GameOver(a_pGame);
    ASSERT_NE(pGameOver, nullptr) << DescribeStack();
    ASSERT_TRUE(PressPlayAgain(pGameOver)) << DescribeStack();
    ASSERT_GE(PartyFramesUntil([&a_rSeen] { return a_rSeen.iPlayAgains > 0; }), 0) << DescribeStack();
    EXPECT_EQ(AGameState::GetNumDyingStates(), 0) << "the screens closed are freed at the safe point";
    EndIntro();
    a_rSeen.iAgainPauses = a_rSeen.iPauses - a_rSeen.iFirstPauses;
  }
};

const std::set<std::string> kInPlace = {"ACarChaseMiniGameState", "AChasingChicksMiniGame", "AChickenFireMinigameState", "ACowTippingMiniGameState",
                                        "APastRelPoolMiniGameState", "APrecisionSquirt", "AWhackARaccMiniGameState"};

}  // namespace

TEST_F(AMiniGameStatePlayAgainTest, TheResultScreensAGamePlayingAgainClosedAreFreedOnlyAfterItsFrame)
{
  std::set<std::string> oInPlace;
  for (const auto& [rName, rSeen] : PlayEachAgain())
  {
    SCOPED_TRACE(rName);
    oInPlace.insert(rName);
    EXPECT_EQ(rSeen.iPlayAgains, 1);
    EXPECT_GE(rSeen.iDying, 1) << "the game-over screen waits for the safe point";
  }
  EXPECT_EQ(oInPlace, kInPlace);
}

// The framework's OnActivate runs the game's OnPause once the intro pushed
// by its start has gone; a round played again pushes its intro the same
// way, and its end runs OnPause as the first did.
TEST_F(AMiniGameStatePlayAgainTest, AfterTheIntroOfARoundPlayedAgainTheGamesOnPauseRunsAsAfterTheFirst)
{
  std::set<std::string> oInPlace;
  for (const auto& [rName, rSeen] : PlayEachAgain())
  {
    SCOPED_TRACE(rName);
    oInPlace.insert(rName);
    EXPECT_EQ(rSeen.iFirstPauses, 1);
    EXPECT_EQ(rSeen.iAgainPauses, rSeen.iFirstPauses);
  }
  EXPECT_EQ(oInPlace, kInPlace);
}
