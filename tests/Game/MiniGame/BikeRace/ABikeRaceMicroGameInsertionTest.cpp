// The bike race inserted in the screens' world: played again after a win,
// its pick-up counter starts at the empty purse.
#include "Game/GameInterface/PartyScreenSupport.h"

#include "MiniGame/BikeRace/ABikeRaceMicroGame.h"
#include "Player/APlayerSimProfile.h"

using namespace Vorlen;

namespace {

class ABikeRaceInsertionTest : public partyscreens::PartyScreenTest
{
protected:
  ABikeRaceInsertionTest()
  {
    ReplaceGames({{"ABikeRaceMicroGame", "ABikeRaceMicroGame", 0, 6, 1, 1}});
    Games()->SetCurrentMiniGameID(0);
    Games()->SetLevelIndex(5);
  }
};

}  // namespace

// Played again after a win, the race is made while the purse still holds
// the coins the won race kept: its counter shows the empty purse the race
// starts with.
TEST_F(ABikeRaceInsertionTest, PlayedAgainAfterAWinTheCounterShowsTheEmptyPurse)
{
  APlayerSimProfile* pProfile = m_oProfiles.GetMainProfile();
  pProfile->SetMiniGamePickups(4);
  ABikeRaceMicroGame* pRace = new ABikeRaceMicroGame;
  ASSERT_EQ(pRace->GetPickUpHud().GetCount(), 4) << "made with the last race's coins";
  m_oWorld.m_pStates->PushState(pRace);
  EXPECT_EQ(pProfile->GetMiniGamePickups(), 0);
  EXPECT_EQ(pRace->GetPickUpHud().GetCount(), 0);
  m_oWorld.m_pStates->PopCurrentGameState();
  Frame();
}
