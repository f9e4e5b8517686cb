// Every game of the games' table inserted in the screens' world and removed
// while a collected coin still flies to the pick-up counter: the coin is paid
// before the game's own teardown begins (so nothing the game frees there is
// read by the payment), and paid once. Removed while its milk still flies,
// a game that squirts leaves no pool behind, so the projectiles' next frame
// flies no drop whose launcher has gone.
#include "Game/GameInterface/PartyScreenSupport.h"

#include <set>
#include <string>
#include <vector>

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectType.h"
#include "Game/MiniGame/TableGamesSupport.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerSimProfile.h"
#include "Units/Core/AUnitPlayer.h"
#include "Units/Projectiles/AAimedSquirtProjectileLauncher.h"
#include "Units/Projectiles/AProjectile.h"
#include "Units/Projectiles/ASimpleProjectileManager.h"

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

const std::map<std::string, tablegames::MakeGame<TeardownSeen&>>& Probes()
{
  static const auto s_oProbes = tablegames::TableGames<TTeardownProbe, TeardownSeen&>();
  return s_oProbes;
}

template <class GAME>
class TPlainProbe : public GAME
{
};

// The launcher a game squirts with: cow tipping's own, else its first
// player's active one; null when it has none.
AProjectileLauncher* SquirtLauncher(AMiniGameState* a_pGame)
{
  if (auto* pCowTipping = dynamic_cast<ACowTippingMiniGameState*>(a_pGame)) return pCowTipping->GetLauncher();
  APlayerSet* pSet = APlayerManager::GetSingleton()->GetCurrentPlayerSet();
  AUnit* pUnit = pSet && pSet->GetTotalPlayerCount() > 0 ? pSet->GetPlayerUnit(0) : nullptr;
  return pUnit && pUnit->IsA(&TGetClass(AUnitPlayer)) ? static_cast<AUnitPlayer*>(pUnit)->GetActiveLauncher() : nullptr;
}

// The terrain a game loads stays with the main game: each game's is taken
// down before the next game comes (the fixture's end).
class AMiniGameStateRemovalTest : public tablegames::TableGameTest
{
protected:
  // The row's game, level 0, is the one the manager plays now.
  void SelectRow(TINT32 a_iRow)
  {
    Games()->SetCurrentMiniGameID(a_iRow);
    Games()->SetLevelIndex(0);
    Games()->AddRequiredAIPlayers(a_iRow);
  }
  // The game popped off the stack and freed, and its level taken down.
  void Leave()
  {
    m_oWorld.m_pStates->PopCurrentGameState();
    Frame();
    AGameState::DeleteDyingStates();
  }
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
    SelectRow(i);

    TeardownSeen oSeen;
    AMiniGameState* pGame = itProbe->second(oSeen);
    m_oWorld.m_pStates->PushState(pGame);
    for (int f = 0; f < 3; f++) Frame();
    const TINT32 iBefore = pProfile->GetMiniGamePickups();
    pGame->GetResultTable().m_bWon = TTRUE;  // the pick-ups stay after the removal
    pGame->StartCollectEffect(&oCoin, 5, 30.0f);
    ASSERT_EQ(pGame->GetNumCollectEffects(), 1) << "on its way";
    EXPECT_EQ(pProfile->GetMiniGamePickups(), iBefore);

    Leave();
    EXPECT_EQ(oSeen.iCalls, 1);
    EXPECT_EQ(oSeen.iFlying, 0) << "nothing flies when the game's own teardown begins";
    EXPECT_EQ(oSeen.iPickups, iBefore + 5) << "the coin is paid before it";
    EXPECT_EQ(pProfile->GetMiniGamePickups(), iBefore + 5) << "and once";
    AGameLoader::DestroyLevel();
    m_oAsserts.Clear();
  }
}

TEST_F(AMiniGameStateRemovalTest, EveryGameLeftWithItsMilkInTheAirFreesItsPools)
{
  const tablegames::TDataFiles oFiles;
  ASimpleProjectileManager oProjectiles;
  const auto oGames = tablegames::TableGames<TPlainProbe>();
  std::set<std::string> oSquirting;
  TINT32 iRows = 0;
  const AMiniGame* pTable = AMiniGame::GetTable(iRows);
  for (TINT32 i = 0; i < iRows; i++)
  {
    const AMiniGame& rRow = pTable[i];
    SCOPED_TRACE(rRow.GetName());
    const auto itGame = oGames.find(rRow.GetStateClassName());
    ASSERT_NE(itGame, oGames.end()) << rRow.GetStateClassName();
    SelectRow(i);
    AMiniGameState* pGame = itGame->second();
    m_oWorld.m_pStates->PushState(pGame);
    for (int f = 0; f < 3; f++) Frame();

    // A drop of every pool the game made, on its way from the game's
    // launcher.
    std::vector<TINT32> aPools;
    for (TINT32 iType = 0; iType < ASimpleProjectileManager::NUM_TYPES; iType++)
    {
      if (oProjectiles.GetPoolSize(iType) == 0) continue;
      aPools.push_back(iType);
      AProjectile* pDrop = oProjectiles.AcquireProjectile(iType);
      ASSERT_NE(pDrop, nullptr);
      pDrop->SetLauncher(SquirtLauncher(pGame));
      pDrop->SetPosition(TVector4(0.0f, -20.0f, 0.0f, 1.0f));
      pDrop->SetVelocity(TVector4(0.0f, 0.0f, 5.0f, 0.0f));
    }
    if (aPools.empty())
    {
      Leave();
      AGameLoader::DestroyLevel();
      continue;
    }
    oSquirting.insert(rRow.GetStateClassName());
    oProjectiles.OnUpdate(kFrame);
    TINT32 iFlying = 0;
    for (TINT32 iType : aPools) iFlying += oProjectiles.CountLive(iType);
    EXPECT_GT(iFlying, 0) << "in the air";

    Leave();
    for (TINT32 iType : aPools) EXPECT_EQ(oProjectiles.GetPoolSize(iType), 0) << "type " << iType << " left behind";
    // Nothing of the game is flown (the sanitizer build reports any read of
    // a freed launcher).
    oProjectiles.OnUpdate(kFrame);
    AGameLoader::DestroyLevel();
    m_oAsserts.Clear();
  }
  EXPECT_EQ(oSquirting, (std::set<std::string>{"AChasingChicksMiniGame", "AChickenCoopDefender", "ACowTippingMiniGameState", "AHoneyCollectingGame",
                                               "APrecisionSquirt", "AVeggiePatchDefenderGame"}));
}
