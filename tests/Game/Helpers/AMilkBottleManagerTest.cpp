// The milk bottles: placement from locators and network goals, the pick-up
// by player 0 with a launcher, the countdown back, the pause during a ride,
// the search for the nearest bottle.
#include "Game/Quests/QuestTestSupport.h"

#include <cmath>

#include "Fixtures/KVZWriter.h"
#include "Fixtures/NetworkWriter.h"
#include "Fixtures/TerrainWriter.h"
#include "File/TKVZ.h"
#include "Helpers/AMilkBottleManager.h"
#include "Player/APlayerSet.h"
#include "Terrain/ATerrainLocatorList.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "Units/Core/AUnitPlayer.h"
#include "Units/Projectiles/ALaunchAmmo.h"
#include "Units/Projectiles/AMilkSquirtProjectileLauncher.h"
#include "Units/Projectiles/AProjectileLauncher.h"
#include "Units/Projectiles/APlayerLauncherData.h"
#include "support/TBikeRideState.h"
#include "support/TGameServices.h"
#include "support/TRecordingSound.h"

using namespace Vorlen;

namespace {

class AMilkBottleManagerTest : public questtest::QuestTest
{
protected:
  void SetUp() override
  {
    QuestTest::SetUp();
    // MilkPlayer's type block gives the launcher classes as strings. A class that cannot be found
    // by name fails here, not later as a null player or launcher.
    for (const TClass* pClass : {&TGetClass(AUnitPlayer), &TGetClass(APlayerLauncherData), &TGetClass(AMilkSquirtProjectileLauncher)})
      ASSERT_NE(TClass::Find(pClass->GetName(), TNULL), nullptr);
    testsupport::TGameServices::Set();
  }
  void TearDown() override
  {
    // The manager is a member and outlives TearDown, so it is emptied by hand while the services
    // and the world are still there.
    m_oBottles.RemoveAll();
    testsupport::TGameServices::Clear();
    QuestTest::TearDown();
  }

  // Player 0: a unit player whose active launcher is the milk squirt, with
  // its ammunition emptied.
  AUnitPlayer* MilkPlayer(const TVector4& a_rPosition)
  {
    unittest::BlockBuilder oType = unittest::TypeBlock("milkman", "AStationarySteer", "AUnitPlayer");
    oType.Block("APlayerLauncherData", unittest::BlockBuilder()
                                           .Array("EnabledLaunchers", unittest::BlockBuilder().String("", "AMilkSquirtProjectileLauncher"))
                                           .String("PrimaryLauncher", "AMilkSquirtProjectileLauncher"));
    AUnit* pUnit = m_pWorld->Spawn(m_pWorld->MakeType(oType), a_rPosition);
    // The static cast below relies on this check; callers get null when the spawn fails or yields
    // another class.
    if (!pUnit || !pUnit->IsA(&TGetClass(AUnitPlayer))) return nullptr;
    APlayerSet* pSet = m_pPlayers->GetPlayerSet(0);
    // The slot is added only once, so a second player made in the same test would take over slot
    // 0.
    if (pSet->GetNumSlots() == 0) pSet->AddHumanPlayer(nullptr, 0);
    pSet->SetPlayerUnit(pUnit, 0);
    AUnitPlayer* pPlayer = static_cast<AUnitPlayer*>(pUnit);
    // Emptied so that a refill by a bottle can be seen.
    if (ALaunchAmmo* pAmmo = Ammo(pPlayer)) pAmmo->SetAmount(0);
    return pPlayer;
  }
  // Null when there is no player or it has no active launcher, so callers test the result first.
  static ALaunchAmmo* Ammo(AUnitPlayer* a_pPlayer) { return a_pPlayer && a_pPlayer->GetActiveLauncher() ? a_pPlayer->GetActiveLauncher()->GetAmmo() : nullptr; }

  // A locator list of the locators (world points) read from a file.
  std::unique_ptr<ATerrainLocatorList> Locators(const std::vector<std::pair<std::string, TVector4>>& a_rLocators)
  {
    fixtures::LocatorFile oFile;
    for (const auto& rLocator : a_rLocators)
    {
      fixtures::TerrainLocator oLocator;
      oLocator.oName = rLocator.first;
      oLocator.afPosition[0] = rLocator.second.x;
      oLocator.afPosition[1] = rLocator.second.y;
      oLocator.afPosition[2] = rLocator.second.z;
      oFile.oLocators.push_back(oLocator);
    }
    // One group covers the whole list, from index 0 to the number of locators.
    oFile.oGroups = std::vector<fixtures::TerrainLocatorGroup>{{"undefined", 0, uint32_t(a_rLocators.size())}};
    fixtures::KVZWriter oWriter;
    fixtures::AddLocators(oWriter, oWriter.AddSection(), oFile);
    // The running number gives each list its own file within a test.
    const std::string oPath = "Data/milk" + std::to_string(m_iFiles++) + ".kvz";
    WriteBytes(oPath, oWriter.Write(false));
    TKVZ* pFile = new TKVZ;
    EXPECT_EQ(pFile->Load(oPath.c_str(), 0), TKVZ::LOAD_OK);
    auto pList = std::make_unique<ATerrainLocatorList>();
    pList->Create(pFile);
    return pList;
  }

  AMilkBottleManager m_oBottles;
  int m_iFiles = 0;
};

TEST_F(AMilkBottleManagerTest, LocatorsNamedForMilkGiveBottlesTurnedIntoTheWorld)
{
  const TVector4 vAny(5.0f, 0.0f, 0.0f, 1.0f);
  // Sorted ignoring case, as a group keeps them.
  auto pList = Locators({{"my_powerup_full_milk", vAny},
                         {"powerup_full_mil", vAny},
                         {"powerup_full_milk", TVector4(1.0f, 2.0f, 3.0f, 1.0f)},
                         {"Powerup_Full_Milk", vAny},
                         {"powerup_full_milk01_2", vAny}});
  EXPECT_EQ(m_oBottles.AddBottlesFromLocators(pList.get()), 2);
  // The third locator's point (1, 2, 3) becomes (1, -3.75, 2): the file's y turns into z, its z
  // into -y, and the bottle is raised by 0.75, which is towards -Y.
  AMilkBottle* pFirst = m_oBottles.GetBottle(0);
  ASSERT_NE(pFirst, nullptr);
  EXPECT_FLOAT_EQ(pFirst->m_vPosition.x, 1.0f);
  EXPECT_FLOAT_EQ(pFirst->m_vPosition.y, -3.75f);
  EXPECT_FLOAT_EQ(pFirst->m_vPosition.z, 2.0f);
  EXPECT_FLOAT_EQ(pFirst->m_vPosition.w, 1.0f);
  EXPECT_FALSE(pFirst->m_bCollected);
  EXPECT_EQ(m_oBottles.AddBottlesFromLocators(nullptr), 0);

  // A full manager refuses more; the loops go on and report 40.
  for (int i = m_oBottles.GetNumBottles(); i < AMilkBottleManager::MAX_BOTTLES; i++) ASSERT_NE(m_oBottles.AddBottle(vAny, nullptr), nullptr);
  EXPECT_EQ(m_oBottles.AddBottle(vAny, nullptr), nullptr);
  // The return value is not the number added by this call: nothing fits any more, yet it is 40.
  EXPECT_EQ(m_oBottles.AddBottlesFromLocators(pList.get()), 40);
  m_oBottles.RemoveAll();
  EXPECT_EQ(m_oBottles.GetNumBottles(), 0);
}

TEST_F(AMilkBottleManagerTest, NetworkGoalsNamedExactlyGiveBottlesLastGoalFirst)
{
  fixtures::Network oNetwork;
  for (const char* szName : {"powerup_full_milk", "powerup_full_milk2", "powerup_full_milk"})
  {
    fixtures::NetworkGoal oGoal;
    oGoal.oName = szName;
    // The size before the push is the goal's own index, so the goals stand at x 0, 10 and 20 and a
    // bottle's x tells which goal it came from.
    oGoal.fX = float(oNetwork.oGoals.size()) * 10.0f;
    oGoal.fFloorY = 4.0f;
    oNetwork.oGoals.push_back(oGoal);
  }
  fixtures::WriteNetworkFile("Data/milk.kvz", oNetwork);
  AInteriorNetwork oLoaded;
  ASSERT_TRUE(oLoaded.Load(TPString8("milk"), "Data/milk.kvz"));
  ASSERT_EQ(oLoaded.GetNumGoals(), 3);
  EXPECT_EQ(m_oBottles.AddBottlesFromNetwork(nullptr), 0);
  EXPECT_EQ(m_oBottles.AddBottlesFromNetwork(&oLoaded), 2);
  // Goal 2 comes first and goal 0 second. Goal 1 is left out, since a trailing 2 is enough to
  // spoil the name. The floor at 4 less the raise of 0.75 gives 3.25.
  EXPECT_FLOAT_EQ(m_oBottles.GetBottle(0)->m_vPosition.x, 20.0f);
  EXPECT_FLOAT_EQ(m_oBottles.GetBottle(0)->m_vPosition.y, 3.25f);
  EXPECT_EQ(m_oBottles.GetBottle(0)->m_pGoal, oLoaded.GetGoalRecord(2));
  EXPECT_FLOAT_EQ(m_oBottles.GetBottle(1)->m_vPosition.x, 0.0f);
  // The bottles point to goal records inside oLoaded, which ends with this function, before
  // TearDown runs.
  m_oBottles.RemoveAll();
}

TEST_F(AMilkBottleManagerTest, PlayerZeroTakesABottleCloserThanTwoUnitsAndItComesBackAfterSixteenSeconds)
{
  testsupport::TRecordingSound oSound;
  AUnitPlayer* pPlayer = MilkPlayer(TVector4(0.0f, 0.0f, 0.0f, 1.0f));
  ALaunchAmmo* pAmmo = Ammo(pPlayer);
  ASSERT_NE(pAmmo, nullptr);
  ASSERT_GT(pAmmo->GetMaxAmount(), 0);
  // Points 0.75 below: the bottles stand at 2.0 and 1.99 units.
  AMilkBottle* pFar = m_oBottles.AddBottle(TVector4(2.0f, 0.75f, 0.0f, 1.0f), nullptr);
  AMilkBottle* pNear = m_oBottles.AddBottle(TVector4(0.0f, 0.75f, -1.99f, 1.0f), nullptr);
  ASSERT_NE(pNear, nullptr);

  // Not allowed: nothing taken, but the bottles spin.
  m_oBottles.Update(0.5f, TFALSE);
  EXPECT_FALSE(pNear->m_bCollected);
  // Bottles turn by 2 radians a second, so half a second gives 1.0.
  EXPECT_FLOAT_EQ(pNear->m_fSpin, 1.0f);
  EXPECT_EQ(oSound.GetNumCuesRequested(), 0);

  m_oBottles.Update(0.5f, TTRUE);
  EXPECT_FALSE(pFar->m_bCollected);
  EXPECT_TRUE(pNear->m_bCollected);
  EXPECT_EQ(pAmmo->GetAmount(), TFLOAT(pAmmo->GetMaxAmount()));
  EXPECT_EQ(oSound.GetLastCueRequested(), 194);
  EXPECT_EQ(oSound.GetNumCuesRequested(), 1);
  EXPECT_FLOAT_EQ(oSound.GetLastCuePosition().z, -1.99f);
  // The countdown runs in the frame of the pick-up.
  EXPECT_FLOAT_EQ(pNear->m_fSpin, 15.5f);

  // A ride holds everything: no countdown, no spin.
  testsupport::TBikeRideState oBikes;
  oBikes.SetActive(TTRUE);
  // 40 seconds would be more than enough to run out the 15.5 left, so an unchanged value shows
  // that the ride stops the countdown.
  for (int i = 0; i < 40; i++) m_oBottles.Update(1.0f, TTRUE);
  EXPECT_TRUE(pNear->m_bCollected);
  EXPECT_FLOAT_EQ(pNear->m_fSpin, 15.5f);
  EXPECT_FLOAT_EQ(pFar->m_fSpin, 2.0f);
  oBikes.SetActive(TFALSE);

  // 16 s in all: back in the first update past them, with no spin; the
  // player far away so that it is not taken again.
  pPlayer->GetSteer()->SetPosition(TVector4(50.0f, 0.0f, 0.0f, 1.0f));
  // 15.5 less 15 leaves 0.5, and the next half second brings it to exactly 0, where the bottle is
  // still gone. It returns only below 0, which the last 0.01 achieves.
  for (int i = 0; i < 15; i++) m_oBottles.Update(1.0f, TTRUE);
  EXPECT_TRUE(pNear->m_bCollected);
  m_oBottles.Update(0.5f, TTRUE);
  EXPECT_TRUE(pNear->m_bCollected);
  m_oBottles.Update(0.01f, TTRUE);
  EXPECT_FALSE(pNear->m_bCollected);
  EXPECT_FLOAT_EQ(pNear->m_fSpin, 0.0f);
}

TEST_F(AMilkBottleManagerTest, NoLauncherOrNoPlayerTakesNothing)
{
  testsupport::TRecordingSound oSound;
  AMilkBottle* pBottle = m_oBottles.AddBottle(TVector4(0.0f, 0.75f, 0.0f, 1.0f), nullptr);
  m_oBottles.Update(0.5f, TTRUE);
  EXPECT_FALSE(pBottle->m_bCollected);
  // With no player 0 the bottles do not even spin, unlike an update that is merely not allowed to
  // take any.
  EXPECT_FLOAT_EQ(pBottle->m_fSpin, 0.0f);
  AUnitPlayer* pPlayer = MilkPlayer(TVector4(0.0f, 0.0f, 0.0f, 1.0f));
  ASSERT_NE(pPlayer, nullptr);
  // The bottle stands right at the player, so distance cannot be why it is left; only the launcher
  // is lacking.
  pPlayer->SetActiveLauncher(nullptr, TFALSE);
  m_oBottles.Update(0.5f, TTRUE);
  EXPECT_FALSE(pBottle->m_bCollected);
  EXPECT_EQ(oSound.GetNumCuesRequested(), 0);
}

TEST_F(AMilkBottleManagerTest, FindNearestAndSetAllCollected)
{
  const TVector4 vOrigin(0.0f, 0.0f, 0.0f, 1.0f);
  AMilkBottle* pA = m_oBottles.AddBottle(TVector4(3.0f, 0.75f, 0.0f, 1.0f), nullptr);
  AMilkBottle* pB = m_oBottles.AddBottle(TVector4(0.0f, 0.75f, 3.0f, 1.0f), nullptr);
  AMilkBottle* pC = m_oBottles.AddBottle(TVector4(0.0f, 0.75f, 5.0f, 1.0f), nullptr);
  // fDistance goes in as the search limit and comes out as the distance found. When nothing is
  // found it keeps its value, so a limit of 0 stays 0.
  TFLOAT fDistance = 0.0f;
  EXPECT_EQ(m_oBottles.FindNearest(vOrigin, fDistance), nullptr);
  EXPECT_EQ(fDistance, 0.0f);
  fDistance = 10.0f;
  // pA and pB are both 3 away; on a tie the bottle added first is returned.
  EXPECT_EQ(m_oBottles.FindNearest(vOrigin, fDistance), pA);
  EXPECT_FLOAT_EQ(fDistance, 3.0f);
  // Collected bottles are skipped, which leaves pB as the nearest.
  pA->SetCollected(TTRUE);
  fDistance = 10.0f;
  EXPECT_EQ(m_oBottles.FindNearest(vOrigin, fDistance), pB);
  // With pA and pB collected only pC remains, and at 5 units it is outside the limit of 4.
  fDistance = 4.0f;
  pB->SetCollected(TTRUE);
  EXPECT_EQ(m_oBottles.FindNearest(vOrigin, fDistance), nullptr);
  EXPECT_EQ(fDistance, 4.0f);

  // Collecting starts the full 16 second countdown, and undoing it sets the spin to 0, also for
  // bottles that were collected before.
  m_oBottles.SetAllCollected(TTRUE);
  EXPECT_TRUE(pC->m_bCollected && pC->m_fSpin == 16.0f);
  m_oBottles.SetAllCollected(TFALSE);
  for (AMilkBottle* pBottle : {pA, pB, pC}) EXPECT_TRUE(!pBottle->m_bCollected && pBottle->m_fSpin == 0.0f);
}

TEST_F(AMilkBottleManagerTest, TheBottleMatrixTurnsTheModelUpAndSpinsItAtTheBottle)
{
  // Built directly, the bottle keeps its point as given; the raise of 0.75 belongs to adding it
  // through the manager. The matrix therefore has to show (1, 2, 3) unchanged.
  AMilkBottle oBottle(TVector4(1.0f, 2.0f, 3.0f, 1.0f), nullptr);
  oBottle.m_fSpin = 0.5f * 3.14159265f;
  TMatrix44 oWorld;
  AMilkBottleManager::GetBottleMatrix(oBottle, oWorld);
  // The model's +Z (its up) points up in the world (-Y); the model's +X is
  // turned a quarter about Y.
  TVector4 vUp(0.0f, 0.0f, 1.0f, 0.0f), vSide(1.0f, 0.0f, 0.0f, 0.0f);
  TVector4 vUpOut, vSideOut;
  TMatrix44::TransformVector(vUpOut, oWorld, vUp);
  TMatrix44::TransformVector(vSideOut, oWorld, vSide);
  EXPECT_NEAR(vUpOut.y, -1.0f, 1e-5f);
  // Only the size is compared, so either direction of the quarter turn passes.
  EXPECT_NEAR(std::fabs(vSideOut.z), 1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(oWorld.GetTranslation().x, 1.0f);
  EXPECT_FLOAT_EQ(oWorld.GetTranslation().y, 2.0f);
  EXPECT_FLOAT_EQ(oWorld.GetTranslation().z, 3.0f);
}

}  // namespace
