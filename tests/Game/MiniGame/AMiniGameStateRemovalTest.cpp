// Every game of the games' table inserted in the screens' world and removed
// while a collected coin still flies to the pick-up counter: the coin is paid
// before the game's own teardown begins (so nothing the game frees there is
// read by the payment), and paid once.
#include "Game/GameInterface/PartyScreenSupport.h"

#include <functional>
#include <map>
#include <string>

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectType.h"
#include "MiniGame/BikeRace/ABikeRaceMicroGame.h"
#include "MiniGame/CarChase/ACarChaseMiniGameState.h"
#include "MiniGame/ChasingChicks/AChasingChicksMiniGame.h"
#include "MiniGame/ChickenCoopDefender/AChickenCoopDefender.h"
#include "MiniGame/ChickenLaunch/AChickenFireMinigameState.h"
#include "MiniGame/CowTipping/ACowTippingMiniGameState.h"
#include "MiniGame/Darts/ADartMiniGame.h"
#include "MiniGame/GateCrash/AGateCrashMinigameState.h"
#include "MiniGame/Golf/AGolfMinigameState.h"
#include "MiniGame/HoneyCollecting/AHoneyCollectingGame.h"
#include "MiniGame/Pool/APastRelPoolMiniGameState.h"
#include "MiniGame/PrecisionSquirt/APrecisionSquirt.h"
#include "MiniGame/Statues/AStatuesMiniGameState.h"
#include "MiniGame/Tapper/ATapperMiniGameState.h"
#include "MiniGame/VeggiePatchDefender/AVeggiePatchDefenderGame.h"
#include "MiniGame/WhackARacc/AWhackARaccMiniGameState.h"
#include "Player/APlayerSimProfile.h"

using namespace Vorlen;

namespace {

// What a game's own teardown found when it began.
struct TeardownSeen
{
  int iCalls = 0;
  int iFlying = -1;
  int iPickups = -1;
};

// The game as the table makes it, noting what its teardown finds.
template <class GAME>
class TTeardownProbe : public GAME
{
public:
  explicit TTeardownProbe(TeardownSeen& a_rSeen) : m_rSeen(a_rSeen) {}
  void OnGameRemoval() override
  {
    m_rSeen.iCalls++;
    m_rSeen.iFlying = this->GetNumCollectEffects();
    m_rSeen.iPickups = APlayerProfileManager::GetSingleton()->GetMainProfile()->GetMiniGamePickups();
    GAME::OnGameRemoval();
  }

private:
  TeardownSeen& m_rSeen;
};

typedef std::function<AMiniGameState*(TeardownSeen&)> MakeProbe;

template <class GAME>
MakeProbe Probe()
{
  return [](TeardownSeen& a_rSeen) { return new TTeardownProbe<GAME>(a_rSeen); };
}

// Every state class of the table; a row whose class is missing here fails
// the test until it is added.
const std::map<std::string, MakeProbe>& Probes()
{
  static const std::map<std::string, MakeProbe> s_oProbes = {
      {"ABikeRaceMicroGame", Probe<ABikeRaceMicroGame>()},
      {"ACarChaseMiniGameState", Probe<ACarChaseMiniGameState>()},
      {"AChasingChicksMiniGame", Probe<AChasingChicksMiniGame>()},
      {"AChickenCoopDefender", Probe<AChickenCoopDefender>()},
      {"AChickenFireMinigameState", Probe<AChickenFireMinigameState>()},
      {"ACowTippingMiniGameState", Probe<ACowTippingMiniGameState>()},
      {"ADartMiniGame", Probe<ADartMiniGame>()},
      {"AGateCrashMinigameState", Probe<AGateCrashMinigameState>()},
      {"AGolfMinigameState", Probe<AGolfMinigameState>()},
      {"AHoneyCollectingGame", Probe<AHoneyCollectingGame>()},
      {"APastRelPoolMiniGameState", Probe<APastRelPoolMiniGameState>()},
      {"APrecisionSquirt", Probe<APrecisionSquirt>()},
      {"AStatuesMiniGameState", Probe<AStatuesMiniGameState>()},
      {"ATapperMiniGameState", Probe<ATapperMiniGameState>()},
      {"AVeggiePatchDefenderGame", Probe<AVeggiePatchDefenderGame>()},
      {"AWhackARaccMiniGameState", Probe<AWhackARaccMiniGameState>()},
  };
  return s_oProbes;
}

class AMiniGameStateRemovalTest : public partyscreens::PartyScreenTest
{
protected:
  AMiniGameStateRemovalTest()
  {
    MiniGamePlayers().AddHumanPlayer(nullptr, -1);
    ReplaceGames({});
    Games()->RegisterMiniGames();
  }
  // The terrain a game loads stays with the main game: each game's is taken
  // down before the next game comes.
  ~AMiniGameStateRemovalTest() override { AGameLoader::DestroyLevel(); }
};

}  // namespace

TEST_F(AMiniGameStateRemovalTest, EveryGameLeftWithACoinInFlightPaysItBeforeItsOwnTeardown)
{
  APlayerSimProfile* pProfile = m_oProfiles.GetMainProfile();
  AAnimatableObjectType oBuck;
  oBuck.Create(TPString8("barnbuck"));
  AAnimatableObject oCoin;
  oCoin.Create(&oBuck, nullptr, 0);
  m_oAsserts.Clear();  // the type has no model to load

  TINT32 iRows = 0;
  const AMiniGame* pTable = AMiniGame::GetTable(iRows);
  ASSERT_GT(iRows, 0);
  for (TINT32 i = 0; i < iRows; i++)
  {
    const AMiniGame& rRow = pTable[i];
    SCOPED_TRACE(rRow.GetName());
    const auto itProbe = Probes().find(rRow.GetStateClassName());
    ASSERT_NE(itProbe, Probes().end()) << rRow.GetStateClassName() << ": a game of the table this test does not make";
    ASSERT_EQ(Games()->GetMiniGame(i), &rRow);
    Games()->SetCurrentMiniGameID(i);
    Games()->SetLevelIndex(0);
    Games()->AddRequiredAIPlayers(i);

    TeardownSeen oSeen;
    AMiniGameState* pGame = itProbe->second(oSeen);
    m_oWorld.m_pStates->PushState(pGame);
    for (int f = 0; f < 3; f++) Frame();
    const TINT32 iBefore = pProfile->GetMiniGamePickups();
    pGame->GetResultTable().m_bWon = TTRUE;  // the pick-ups stay after the removal
    pGame->StartCollectEffect(&oCoin, 5, 30.0f);
    ASSERT_EQ(pGame->GetNumCollectEffects(), 1) << "on its way";
    EXPECT_EQ(pProfile->GetMiniGamePickups(), iBefore);

    m_oWorld.m_pStates->PopCurrentGameState();
    Frame();
    AGameState::DeleteDyingStates();
    EXPECT_EQ(oSeen.iCalls, 1);
    EXPECT_EQ(oSeen.iFlying, 0) << "nothing flies when the game's own teardown begins";
    EXPECT_EQ(oSeen.iPickups, iBefore + 5) << "the coin is paid before it";
    EXPECT_EQ(pProfile->GetMiniGamePickups(), iBefore + 5) << "and once";
    AGameLoader::DestroyLevel();
    m_oAsserts.Clear();
  }
}
