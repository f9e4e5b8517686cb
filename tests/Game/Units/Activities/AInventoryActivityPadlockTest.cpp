// The padlock at hand: real padlock gates from terrain locators, the player
// standing near one of them; the gate key a basket holds for it, and the
// facing activity that turns units toward it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Game/Helpers/WorldTestSupport.h"
#include "Game/Units/InteractionFilesSupport.h"
#include "Game/Units/UnitTestSupport.h"
#include "Helpers/AGateManager.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerSet.h"
#include "Services/AGameMode.h"
#include "Terrain/ATerrainLocatorList.h"
#include "UnitMovement/Steering/ASteer.h"
#include "UnitMovement/Steering/ASteerKinematics.h"
#include "Units/Activities/AInventoryActivity.h"
#include "Units/Components/AInventoryComponent.h"
#include "Units/Components/AInventoryComponentInterface.h"
#include "Units/Components/AInventoryItem.h"
#include "Units/Interaction/AInteractionManager.h"

namespace {

using namespace Vorlen;
using namespace worldtest;

// The barn's padlock at x = 0 and the woods' at x = 40.
class AInventoryActivityPadlockTest : public WorldTest
{
protected:
  // The order matters: the unit world comes before the types, the models and the loaded flag
  // before the gate manager that reads the locators, and the player's unit before it is given to
  // the player set.
  void SetUp() override
  {
    WorldTest::SetUp();
    // The unit world brings its own random source.
    delete m_pRandom;
    // The pointer is cleared so that no later code, the base fixture's teardown included, uses or
    // deletes the freed object.
    m_pRandom = nullptr;
    m_pUnits = std::make_unique<unittest::UnitWorld>();
    // The basket type names this component only by text, so its class must be registered under
    // that name for the block to take effect.
    ASSERT_NE(TClass::Find(TGetClass(AInventoryComponent).GetName(), TNULL), nullptr);
    m_pPlayerType = m_pUnits->MakeType(unittest::TypeBlock("player", "AStationarySteer"));
    unittest::BlockBuilder oBasket = unittest::TypeBlock("basket", "AStationarySteer");
    oBasket.Block("AInventoryComponentData", unittest::BlockBuilder());
    m_pBasketType = m_pUnits->MakeType(oBasket);
    // The barn's and the woods' keys, and the golf key showing the name of
    // the key for any padlock.
    const std::pair<const char*, int> aKeys[] = {{"barn_gate_key", 3335}, {"woods_gate_key", 3326}, {"golf_gate_key", 3307}};
    for (const auto& rKey : aKeys)
    {
      unittest::BlockBuilder oUnit;
      oUnit.String("Name", rKey.first).String("TClass", "AUnit").LocaleString("ScreenName", rKey.second);
      unittest::BlockBuilder oType;
      oType.Block("Unit", oUnit);
      ASSERT_NE(m_pUnits->MakeType(oType), nullptr);
    }
    for (const char* szModel : {"whitegate", "junkgate", "golfgate", "barndoor", "padlock"})
      assettest::WriteModel(std::string("data/models/") + szModel + ".kvz", assettest::SkinModel(1));
    // This flag is static and would carry over into other tests, so TearDown sets it back.
    AGameMode::SetMainGameLoaded(TTRUE);
    m_pList = MakeList({WorldLocator("wgate_barn_padlock01", 0, 0, 0), WorldLocator("wgate_woods_padlock02", 40, 0, 0)});
    m_pGates = new AGateManager(m_pList);
    // The tests use gate 0 as the barn's and gate 1 as the woods', following the locator order;
    // this confirms that both names were read as padlocks.
    ASSERT_TRUE(m_pGates->GetGate(0)->IsPadlock() && m_pGates->GetGate(1)->IsPadlock());
    m_pPlayers = std::make_unique<APlayerManager>();
    m_pPlayer = m_pUnits->Spawn(m_pPlayerType);
    APlayerSet* pSet = m_pPlayers->GetCurrentPlayerSet();
    pSet->AddHumanPlayer(nullptr, 0);
    pSet->SetPlayerUnit(m_pPlayer, 0);
  }
  void TearDown() override
  {
    m_pPlayers.reset();
    // The gate manager was built on the list and goes before it. The player manager, which refers
    // to the player's unit, is already gone by then, and the unit world follows last.
    delete m_pGates;
    delete m_pList;
    m_pUnits.reset();
    AGameMode::SetMainGameLoaded(TFALSE);
    WorldTest::TearDown();
  }
  // A basket holding one of each key named.
  AInventoryComponentInterface* Basket(const std::vector<std::string>& a_rKeys)
  {
    // Every call spawns a fresh basket, so keys from one case never reach the next; the units stay
    // until the unit world is reset.
    AUnit* pBasket = m_pUnits->Spawn(m_pBasketType);
    AInventoryComponentInterface* pInventory = pBasket ? AInventoryComponentInterface::FindInventoryComponent(pBasket) : nullptr;
    if (!pInventory)
    {
      ADD_FAILURE() << "no basket inventory";
      return nullptr;
    }
    for (const std::string& rKey : a_rKeys) EXPECT_TRUE(pInventory->AddItemByName(TPString8(rKey.c_str()), 1)) << rKey;
    return pInventory;
  }
  // No key becomes an empty name, which lets the tables write "" for "nothing found".
  static std::string Name(AInventoryItem* a_pItem) { return a_pItem ? a_pItem->GetUnitType()->GetName().GetCString() : ""; }

  std::unique_ptr<unittest::UnitWorld> m_pUnits;
  std::unique_ptr<APlayerManager> m_pPlayers;
  AUnitType* m_pPlayerType = nullptr;
  AUnitType* m_pBasketType = nullptr;
  AUnit* m_pPlayer = nullptr;
  ATerrainLocatorList* m_pList = nullptr;
  AGateManager* m_pGates = nullptr;
};

// With the second argument TTRUE the padlock is searched for on the spot, so this test never
// updates the gate manager. At x = 1 the barn's padlock is 1 away, at 41 the woods' is, and at 20
// both are 20 away. The last argument is TFALSE, which is why the golf key is not accepted in the
// second case.
TEST_F(AInventoryActivityPadlockTest, TheKeyOfThePadlockWithinReachIsFoundAWrongKeyOrNoneIsNot)
{
  const struct
  {
    float fX;
    std::vector<std::string> aKeys;
    const char* szFound;
  } aCases[] = {
      {1.0f, {"woods_gate_key", "barn_gate_key"}, "barn_gate_key"},
      {1.0f, {"woods_gate_key", "golf_gate_key"}, ""},
      {1.0f, {}, ""},
      {41.0f, {"barn_gate_key", "woods_gate_key"}, "woods_gate_key"},
      // No padlock within reach (4) of the player.
      {20.0f, {"barn_gate_key", "woods_gate_key"}, ""},
  };
  for (const auto& rCase : aCases)
  {
    m_pPlayer->GetSteer()->SetPosition(TVector4(rCase.fX, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(Name(AInventoryActivity::FindPadlockKey(Basket(rCase.aKeys), TTRUE, TFALSE)), rCase.szFound) << rCase.fX;
  }
}

TEST_F(AInventoryActivityPadlockTest, WithoutTheSearchOnlyTheNearbyPadlockCountsAndItTakesTheKeyForAny)
{
  AInventoryComponentInterface* pBarn = Basket({"barn_gate_key"});
  AInventoryComponentInterface* pAny = Basket({"golf_gate_key"});
  m_pPlayer->GetSteer()->SetPosition(TVector4(1.0f, 0.0f, 0.0f, 1.0f));
  // The gate manager has not looked for a padlock near the player yet.
  EXPECT_EQ(AInventoryActivity::FindPadlockKey(pBarn, TFALSE, TTRUE), nullptr);
  // This update makes the gate manager look for a padlock near the player. The barn basket that
  // gave nothing before now gives its key, although neither its contents nor the player's position
  // changed.
  m_pGates->Update(0.6f);
  ASSERT_EQ(m_pGates->GetNearbyPadlock(), m_pGates->GetGate(0));
  EXPECT_EQ(Name(AInventoryActivity::FindPadlockKey(pBarn, TFALSE, TTRUE)), "barn_gate_key");
  EXPECT_EQ(Name(AInventoryActivity::FindPadlockKey(pAny, TFALSE, TTRUE)), "golf_gate_key");
  // The same basket and padlock as above, but with the last argument off the key for any padlock
  // no longer counts.
  EXPECT_EQ(AInventoryActivity::FindPadlockKey(pAny, TFALSE, TFALSE), nullptr);
}

TEST_F(AInventoryActivityPadlockTest, FacingTheClosestPadlockTurnsTowardAClosedOneNearThePlayer)
{
  interactiontest::InteractionManagerPtr pInteractions = interactiontest::MakeInteractionManager(
      {{"facing", fixtures::PropertyNode::Block({{"target", fixtures::PropertyNode::String("faceclosestpadlock")}})}},
      interactiontest::TriggeredInteractions({"face"}));
  ASSERT_NE(pInteractions, nullptr);
  unittest::BlockBuilder oTurner = unittest::TypeBlock("turner", "AInteriorSteer");
  oTurner.Block("AInteractionComponentData", unittest::BlockBuilder());
  AUnitType* pTurnerType = m_pUnits->MakeType(oTurner);
  ASSERT_NE(pTurnerType, nullptr);
  // The barn's padlock is at the origin: within a squared distance of 150
  // of the player at x = 12, not at 12.5 (nor the woods' at 40).
  const struct
  {
    // The distance that matters is the player's, not the turner's, which stays 5 from the padlock
    // in every case. 12 squared is 144 and within 150; 12.5 squared is 156.25 and beyond it. The
    // woods' padlock is 28 away from x = 12, or 784 squared.
    float fPlayerX;
    bool bOpen;
    bool bTurns;
  } aCases[] = {{12.0f, false, true}, {12.5f, false, false}, {12.0f, true, false}};
  for (const auto& rCase : aCases)
  {
    SCOPED_TRACE(testing::Message() << rCase.fPlayerX << (rCase.bOpen ? " open" : ""));
    m_pPlayer->GetSteer()->SetPosition(TVector4(rCase.fPlayerX, 0.0f, 0.0f, 1.0f));
    // Set for every case, since the gates are shared by the whole loop and an open state would
    // otherwise carry over.
    m_pGates->GetGate(0)->m_bOpen = rCase.bOpen;
    // West of the padlock, facing +z.
    AUnit* pTurner = m_pUnits->Spawn(pTurnerType, TVector4(-5.0f, 0.0f, 0.0f, 1.0f));
    ASSERT_NE(pTurner, nullptr);
    ASSERT_NE(pInteractions->AssignInteraction(pTurner, TPString8("face"), AInteractionManager::ASSIGN_FORCED | AInteractionManager::ASSIGN_NO_NEIGHBOURS), nullptr);
    // The assigned interaction runs only in this update, so the desired facing is read after it.
    pInteractions->OnUpdate(0.1f);
    const TVector4 vFacing = pTurner->GetSteer()->GetKinematics()->GetDesiredFacing();
    // From x = -5 the padlock at the origin lies straight along +x, so turning gives (1, 0) in x
    // and z. Without a target the spawn facing of (0, 1) stays.
    EXPECT_NEAR(vFacing.x, rCase.bTurns ? 1.0f : 0.0f, 1e-5f);
    EXPECT_NEAR(vFacing.z, rCase.bTurns ? 0.0f : 1.0f, 1e-5f);
    // The turner is removed so that the next case starts with a fresh one in its spawn facing.
    m_pUnits->Destroy(pTurner);
  }
}

}  // namespace
