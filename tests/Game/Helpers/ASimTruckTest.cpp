// The farmer's truck at night over the player tests' floor.
#include <gtest/gtest.h>

#include <cmath>

#include "Game/Player/PlayerTestSupport.h"
#include "Game/Units/UnitTestSupport.h"
#include "Helpers/ASimTruck.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerSet.h"
#include "UnitMovement/Steering/APlayerSteer.h"
#include "Units/Core/AUnit.h"

using namespace Vorlen;

namespace {

// Runs the truck through day and night with one human player on a flat floor. The network supplies
// two goals: where the truck parks, and where a player standing too close is sent. Nightfall
// places the truck and may move the player; daybreak takes the truck back to the origin.
class SimTruckNight : public playertest::PlayerTest
{
protected:
  void SetUp() override
  {
    PlayerTest::SetUp();
    AddMesh(playertest::Patch(-50.0f, -50.0f, 50.0f, 50.0f, playertest::kFloorY));
    m_pUnits->MakeType(unittest::TypeBlock("actor_ss_truck_ntrailer", "AStationarySteer"));
    fixtures::Network oNetwork;
    oNetwork.oAreas.push_back(navtest::Box(-50.0f, -50.0f, 50.0f, 50.0f, "yard"));
    fixtures::NetworkGoal oTruck = fixtures::NetworkGoal::At(10.0f, 0.0f, 0, "simtruckgoal");
    oTruck.afFacing[0] = 0.0f;
    oTruck.afFacing[2] = 1.0f;
    oNetwork.oGoals = {oTruck, fixtures::NetworkGoal::At(-20.0f, 5.0f, 0, "farmersafepos")};
    UseNetwork("park2", oNetwork);
    m_pPlayers = std::make_unique<APlayerManager>();
    m_pPlayers->GetCurrentPlayerSet()->AddHumanPlayer(nullptr, -1);
    m_pPlayer = SpawnPlayer(playertest::Point(0.0f, playertest::kFloorY, 0.0f));
    ASSERT_NE(m_pPlayer, nullptr);
    // The unit is assigned to slot 0, so the human player has to be added to the set first.
    m_pPlayers->GetCurrentPlayerSet()->SetPlayerUnit(m_pPlayer, 0);
  }
  void TearDown() override
  {
    // The truck's state is static and would outlive the fixture. The test below has already
    // destroyed it by then, so a second call has to be harmless.
    ASimTruck::Destroy();
    m_pPlayers.reset();
    PlayerTest::TearDown();
  }

  std::unique_ptr<APlayerManager> m_pPlayers;
  AUnit* m_pPlayer = nullptr;
};

TEST_F(SimTruckNight, AtNightfallThePlayerNextToTheTruckMovesToSafety)
{
  ASSERT_TRUE(ASimTruck::Create(TFALSE));
  AUnit* pTruck = ASimTruck::GetTruckUnit();
  ASSERT_NE(pTruck, nullptr);
  // Hidden by day: at the origin.
  EXPECT_NEAR(pTruck->GetSteer()->GetPositionRef().x, 0.0f, 1e-4f);
  struct Case
  {
    float fX;
    bool bMoved;
  };
  // The truck parks at x = 10, so the player is 5 units away in the first case and stays, but 3
  // away in the second and is moved. The second pass also repeats the night update with the truck
  // already parked.
  for (const Case& rCase : {Case{5.0f, false}, Case{7.0f, true}})
  {
    SCOPED_TRACE(rCase.fX);
    Steer(m_pPlayer)->SetPosition(playertest::Point(rCase.fX, playertest::kFloorY, 0.0f));
    ASimTruck::UpdateForTimeOfDay(TTRUE);
    const TVector4& rPlayer = Steer(m_pPlayer)->GetPositionRef();
    EXPECT_NEAR(rPlayer.x, rCase.bMoved ? -20.0f : rCase.fX, 1e-4f);
    EXPECT_NEAR(rPlayer.z, rCase.bMoved ? 5.0f : 0.0f, 1e-4f);
    // The truck stands at its goal, facing the goal's way.
    EXPECT_NEAR(pTruck->GetSteer()->GetPositionRef().x, 10.0f, 1e-4f);
    TVector4 vFacing;
    pTruck->GetSteer()->GetFacing(vFacing);
    EXPECT_NEAR(vFacing.z, 1.0f, 1e-4f);
  }
  ASimTruck::UpdateForTimeOfDay(TFALSE);
  EXPECT_NEAR(pTruck->GetSteer()->GetPositionRef().x, 0.0f, 1e-4f) << "hidden by day";
  ASimTruck::Destroy();
  EXPECT_EQ(ASimTruck::ms_pState, nullptr);
  // Without a state nothing happens.
  ASimTruck::Place();
  // Neither call returns anything to check; the test passes if both come back with the state
  // pointer null.
  ASimTruck::SetCharactersHidden(TTRUE);
}

}  // namespace
