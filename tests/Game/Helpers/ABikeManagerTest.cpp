// The bike manager over the player tests' floor: variants, racks at the
// "bikepos" goals, spawning, the nearest bike, the rack check, the ground
// and wall helpers of the ride, and the walk to the bike.
#include <gtest/gtest.h>

#include <array>

#include "Game/Player/PlayerTestSupport.h"
#include "Game/Units/UnitTestSupport.h"
#include "Helpers/ABikeManager.h"
#include "Helpers/ABikeRiderHelpers.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "GameInterface/Play/ASimState.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerSet.h"
#include "UnitMovement/Steering/APlayerSteer.h"
#include "Units/Core/AUnit.h"
#include "GUI/AFade.h"
#include "GUI/AFadeManager.h"
#include "Physics/AVehicleManager.h"
#include "UnitMovement/PathfindingNetworks/AInteriorGoal.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/Steering/ABikeSteer.h"
#include "UnitMovement/Steering/AStationarySteer.h"
#include "support/TBikeRideState.h"
#include "support/TRecordingSound.h"

using namespace Vorlen;
using namespace playertest;

namespace {

TEST(BikeVariants, FlagsAndTheBestVariant)
{
  testsupport::TBikeRideState oBikes;
  EXPECT_EQ(ABikeManager::GetVariantFlag(0), 0x02u);
  EXPECT_EQ(ABikeManager::GetVariantFlag(3), 0x10u);
  EXPECT_EQ(ABikeManager::GetVariantFlag(7), 0x20u);
  EXPECT_EQ(oBikes.GetBestVariant(), 0);
  oBikes.SetVariantUnlocked(0x10, TTRUE);
  EXPECT_EQ(oBikes.GetBestVariant(), 3);
  oBikes.SetVariantUnlocked(0x20, TTRUE);
  EXPECT_EQ(oBikes.GetBestVariant(), 4);
  oBikes.SetVariantUnlocked(0x32, TFALSE);
  EXPECT_EQ(oBikes.GetVariantFlags(), 0u);
  EXPECT_EQ(oBikes.GetBestVariant(), 0) << "none unlocked";
  oBikes.ResetVariants();
  EXPECT_EQ(oBikes.GetVariantFlags(), 0x02u);
  // Rain and night choose the ride's music.
  EXPECT_EQ(ABikeManager::GetBikeMusic(), 46);
}

fixtures::NetworkGoal BikeGoal(float a_fX, float a_fZ, const std::string& a_rName)
{
  fixtures::NetworkGoal oGoal = fixtures::NetworkGoal::At(a_fX, a_fZ, 0, a_rName);
  oGoal.afFacing[0] = 0.0f;
  oGoal.afFacing[2] = 1.0f;
  return oGoal;
}

class BikeRacks : public PlayerTest
{
protected:
  void SetUp() override
  {
    PlayerTest::SetUp();
    // Faces up only: the ground probes take the face that faces them.
    collisiontest::MeshDesc oFloor;
    collisiontest::AddFloor(oFloor, kFloorY, 200.0f);
    oFloor.oGroups.push_back({oFloor.NumFaces(), 0});
    AddMesh(oFloor);
    for (const char* szType : {"bikerack", "bike"}) m_pUnits->MakeType(unittest::TypeBlock(szType, "AStationarySteer"));
    m_pPlayers = std::make_unique<APlayerManager>();
    APlayerSet* pSet = m_pPlayers->GetCurrentPlayerSet();
    ASSERT_NE(pSet, nullptr);
    pSet->AddHumanPlayer(nullptr, -1);
    m_pPlayer = SpawnPlayer(Point(0.0f, kFloorY, 0.0f));
    ASSERT_NE(m_pPlayer, nullptr);
    ASSERT_TRUE(pSet->SetPlayerUnit(m_pPlayer, 0));
  }
  void TearDown() override
  {
    m_pBikes.reset();
    m_pPlayers.reset();
    PlayerTest::TearDown();
  }
  // Racks at the goals, and a manager that made them.
  void MakeRacks(const std::vector<fixtures::NetworkGoal>& a_rGoals)
  {
    fixtures::Network oNetwork;
    oNetwork.oAreas.push_back(navtest::Box(-200.0f, -200.0f, 200.0f, 200.0f, "field"));
    oNetwork.oGoals = a_rGoals;
    UseNetwork("park2", oNetwork);
    m_pBikes = std::make_unique<testsupport::TBikeRideState>();
    m_pBikes->CreateBikeRacks();
  }
  TVector4 BikeAt(TINT32 a_iBike) const { return m_pBikes->GetBike(a_iBike).GetBike()->GetSteer()->GetPositionRef(); }
  TVector4 RackAt(TINT32 a_iRack) const { return m_pBikes->GetRack(a_iRack).GetRack()->GetSteer()->GetPositionRef(); }

  std::unique_ptr<APlayerManager> m_pPlayers;
  std::unique_ptr<testsupport::TBikeRideState> m_pBikes;
  AUnit* m_pPlayer = nullptr;
};

TEST_F(BikeRacks, RacksStandAtTheGoalsAndBikesGoToTheNearest)
{
  // Two racks 5 units away on either side: the lower index wins the tie.
  MakeRacks({BikeGoal(5.0f, 0.0f, "bikepos01"), BikeGoal(-5.0f, 0.0f, "bikepos02"), BikeGoal(0.0f, 30.0f, "bikepos03"), BikeGoal(1.0f, 1.0f, "pond")});
  ASSERT_EQ(m_pBikes->GetNumRacks(), 3);
  EXPECT_NEAR(RackAt(1).x, -5.0f, 1e-4f);
  m_pBikes->SpawnBikes(1);
  ASSERT_EQ(m_pBikes->GetNumBikes(), 1);
  EXPECT_EQ(m_pBikes->GetBike(0).m_iRack, 0);
  EXPECT_TRUE(m_pBikes->GetBike(0).m_bParked);
  EXPECT_NEAR(BikeAt(0).x, 5.0f, 1e-4f);

  // A bike 1,000 units away is never the nearest; the outputs stay.
  AUnit* pFound = m_pPlayer;
  TINT32 iVariant = 9;
  m_pBikes->FindNearestBike(TVector4(1010.0f, 0.0f, 0.0f, 1.0f), pFound, iVariant);
  EXPECT_EQ(pFound, m_pPlayer);
  EXPECT_EQ(iVariant, 9);
  m_pBikes->FindNearestBike(TVector4(990.0f, 0.0f, 0.0f, 1.0f), pFound, iVariant);
  EXPECT_EQ(pFound, m_pBikes->GetBike(0).GetBike());
  EXPECT_EQ(iVariant, 0);
  EXPECT_TRUE(m_pBikes->GetBikeEntryFlag(pFound));
  m_pBikes->SetBikeEntryFlag(pFound, TFALSE);
  EXPECT_FALSE(m_pBikes->GetBikeEntryFlag(pFound));
  EXPECT_FALSE(m_pBikes->GetBikeEntryFlag(m_pPlayer));
}

TEST_F(BikeRacks, SpawningStopsAtTheRacks)
{
  MakeRacks({BikeGoal(5.0f, 0.0f, "bikepos01")});
  m_pBikes->SetVariantUnlocked(0x08, TTRUE);
  m_pBikes->SpawnBikes(3);
  EXPECT_EQ(m_pBikes->GetNumBikes(), 1);
  EXPECT_EQ(m_pBikes->GetBike(0).m_iVariant, 2);
  m_pBikes->DestroyBikes();
  EXPECT_EQ(m_pBikes->GetNumBikes(), 0);
}

TEST_F(BikeRacks, TheRackCheckFollowsThePlayerEveryTwoSeconds)
{
  MakeRacks({BikeGoal(5.0f, 0.0f, "bikepos01"), BikeGoal(60.0f, 0.0f, "bikepos02")});
  m_pBikes->SpawnBikes(1);
  ASSERT_NEAR(BikeAt(0).x, 5.0f, 1e-4f);
  // The player walks over to the far rack: the parked bike follows at the
  // first check after 2 s.
  Steer(m_pPlayer)->SetPosition(Point(58.0f, kFloorY, 0.0f));
  for (int i = 0; i < 20; i++) m_pBikes->UpdatePlayerBike(0.1f, TFALSE);
  EXPECT_NEAR(BikeAt(0).x, 5.0f, 1e-4f) << "2 s not passed yet";
  m_pBikes->UpdatePlayerBike(0.1f, TFALSE);
  m_pBikes->UpdatePlayerBike(0.1f, TFALSE);
  EXPECT_NEAR(BikeAt(0).x, 60.0f, 1e-4f);

  // Left lying 80 units away it stays; 86 away (or 86 higher) it goes back.
  struct Case
  {
    float fX, fY;
    bool bBack;
  };
  for (const Case& rCase : {Case{80.0f, kFloorY, false}, Case{86.0f, kFloorY, true}, Case{0.0f, kFloorY - 86.0f, true}})
  {
    SCOPED_TRACE(rCase.fX);
    AUnit* pBike = m_pBikes->GetBike(0).GetBike();
    m_pBikes->SetBikeEntryFlag(pBike, TFALSE);
    Steer(m_pPlayer)->SetPosition(Point(0.0f, kFloorY, 0.0f));
    pBike->GetSteer()->SetPosition(Point(rCase.fX, rCase.fY, 0.0f));
    m_pBikes->SetRackCheckTimer(2.0f);
    m_pBikes->UpdatePlayerBike(0.1f, TFALSE);
    EXPECT_EQ(m_pBikes->GetBike(0).m_bParked, rCase.bBack);
    EXPECT_NEAR(BikeAt(0).x, rCase.bBack ? 5.0f : rCase.fX, 1e-4f);
  }
}

TEST_F(BikeRacks, GroundProbesAndWalls)
{
  // Over the floor the probe finds it; over a hole y becomes 0.
  TVector4 vAt = Point(0.0f, kFloorY - 3.0f, 0.0f);
  EXPECT_TRUE(ProbeGroundHeight(vAt));
  EXPECT_NEAR(vAt.y, kFloorY, 1e-4f);
  vAt = Point(500.0f, kFloorY - 3.0f, 0.0f);
  EXPECT_FALSE(ProbeGroundHeight(vAt));
  EXPECT_EQ(vAt.y, 0.0f);

  // No probe asked for: nothing changes. The centre probe never lowers.
  vAt = Point(1.0f, kFloorY - 3.0f, 1.0f);
  EXPECT_FALSE(SnapToHighestGround(vAt, 0.4f, TVector4(0.0f, 0.0f, 1.0f, 1.0f), 0));
  EXPECT_EQ(vAt.y, kFloorY - 3.0f);
  EXPECT_TRUE(SnapToHighestGround(vAt, 0.4f, TVector4(0.0f, 0.0f, 1.0f, 1.0f), 0x10));
  EXPECT_EQ(vAt.y, kFloorY - 3.0f) << "the floor lies lower";
  vAt = Point(1.0f, kFloorY + 0.5f, 1.0f);
  EXPECT_TRUE(SnapToHighestGround(vAt, 0.4f, TVector4(0.0f, 0.0f, 1.0f, 1.0f), 31));
  EXPECT_NEAR(vAt.y, kFloorY, 1e-4f);

  // The ground's plane takes the direction.
  TVector4 vDirection(1.0f, -1.0f, 0.0f, 1.0f);
  vAt = Point(0.0f, kFloorY, 0.0f);
  EXPECT_TRUE(AlignDirectionToGround(vAt, vDirection, 2.0f, 40.0f));
  EXPECT_NEAR(vDirection.x, 1.0f, 1e-4f);
  EXPECT_NEAR(vDirection.y, 0.0f, 1e-4f);

  // Pushed out of walls in x and z only.
  for (float fY : {kFloorY, kFloorY - 5.0f})
  {
    vAt = Point(0.1f, fY, 0.1f);
    PushOutOfWalls(vAt, 0.35f);
    EXPECT_EQ(vAt.y, fY);
  }
  EXPECT_TRUE(IsPathClear(nullptr, m_pPlayer));
  EXPECT_TRUE(IsPathClear(m_pPlayer, nullptr));
}

class BikeRide : public BikeRacks
{
protected:
  void SetUp() override
  {
    BikeRacks::SetUp();
    MakeRacks({BikeGoal(4.0f, 0.0f, "bikepos01")});
    m_pBikes->SpawnBikes(1);
    ASSERT_EQ(m_pBikes->GetNumBikes(), 1);
    m_pBikes->GetBike(0).GetBike()->GetSteer()->SetPosition(Point(4.0f, kFloorY, 0.0f));
  }
  // The manager's frame, the player's steer stepped first when asked.
  void Frame(bool a_bWalk)
  {
    if (a_bWalk) Steer(m_pPlayer)->OnUpdate(kFrame);
    m_pBikes->OnUpdate(kFrame);
  }
};

TEST_F(BikeRide, TheWalkEndsAtTheBikeOrWhenThePlayerIsHeldUp)
{
  m_pBikes->StartupPlayerBike();
  ASSERT_TRUE(m_pBikes->IsActive());
  EXPECT_EQ(m_pBikes->GetState(), ABikeManager::STATE_WALK);
  // The walk target is 0.75 beside the bike, on the player's side.
  EXPECT_NEAR(m_pBikes->GetWalkTarget().z, 0.0f, 1e-4f);
  EXPECT_NEAR(std::fabs(m_pBikes->GetWalkTarget().x - 4.0f), 0.75f, 1e-4f);
  // A second start changes nothing.
  m_pBikes->StartupPlayerBike();
  EXPECT_EQ(m_pBikes->GetState(), ABikeManager::STATE_WALK);

  // Held up (the steer does not move): the walk gives up after 0.7 s.
  int iFrames = 0;
  while (m_pBikes->GetState() == ABikeManager::STATE_WALK && iFrames < 200)
  {
    Frame(false);
    iFrames++;
  }
  EXPECT_NEAR(iFrames * kFrame, 0.7f + kFrame, kFrame * 1.5f);
  EXPECT_NE(m_pBikes->GetState(), ABikeManager::STATE_WALK);

  // A free walk ends on arrival within 0.5 units.
  while (m_pBikes->IsActive()) Frame(false);
  Steer(m_pPlayer)->SetPosition(Point(0.0f, kFloorY, 0.0f));
  m_pBikes->StartupPlayerBike();
  ASSERT_EQ(m_pBikes->GetState(), ABikeManager::STATE_WALK);
  TVector4 vEnd = Point(0.0f, kFloorY, 0.0f);
  for (iFrames = 0; m_pBikes->GetState() == ABikeManager::STATE_WALK && iFrames < 200; iFrames++)
  {
    vEnd = Steer(m_pPlayer)->GetPositionRef();
    Frame(true);
  }
  EXPECT_LT(iFrames * kFrame, 3.0f);
  const TVector4& rTarget = m_pBikes->GetWalkTarget();
  EXPECT_LT(std::hypot(vEnd.x - rTarget.x, vEnd.z - rTarget.z), 0.5f + 3.5f * kFrame);
}

TEST_F(BikeRide, ABlockedWayPlaysTheBlockedCue)
{
  // A wall between the player and the bike.
  collisiontest::MeshDesc oWall;
  const TVector3 a(2.0f, kFloorY + 1.0f, -10.0f), b(2.0f, kFloorY + 1.0f, 10.0f), c(2.0f, kFloorY - 10.0f, 10.0f), d(2.0f, kFloorY - 10.0f, -10.0f);
  for (const auto& rTriangle : {std::array<TVector3, 3>{a, b, c}, std::array<TVector3, 3>{a, c, d}})
  {
    oWall.AddTriangle(rTriangle[0], rTriangle[1], rTriangle[2]);
    oWall.AddTriangle(rTriangle[0], rTriangle[2], rTriangle[1]);
  }
  oWall.oGroups.push_back({oWall.NumFaces(), 0});
  AddMesh(oWall);
  m_pBikes->StartupPlayerBike();
  EXPECT_FALSE(m_pBikes->IsActive());
  EXPECT_EQ(m_pBikes->GetState(), ABikeManager::STATE_IDLE);
  EXPECT_EQ(m_pSound->GetLastCue(), ABikeManager::CUE_BLOCKED);
}

// The music as the crash sees it: the current stream and the stream
// player's state are the test's.
class TBikeMusic : public testsupport::TRecordingSound
{
public:
  TBOOL IsMusicStream(const char* a_szName) const override { return m_strStream == a_szName; }
  TINT32 GetMusicStreamState() const override { return m_iState; }
  void SetMusicEnabled(TBOOL a_bEnabled, TBOOL) override { m_bEnabled = a_bEnabled; }
  std::string m_strStream = "Bike";
  TINT32 m_iState = 2;
  TBOOL m_bEnabled = TTRUE;
};

TEST_F(BikeRide, ACrashDuringTheBikeMusicMutesItUntilTheStreamCloses)
{
  m_pSound.reset();
  TBikeMusic oMusic;
  m_pBikes->SetActive(TTRUE);
  m_pBikes->SetState(ABikeManager::STATE_CRASH);
  Frame(false);
  EXPECT_EQ(oMusic.GetLastCue(), ABikeManager::CUE_CRASH);
  EXPECT_FALSE(oMusic.m_bEnabled);
  EXPECT_EQ(m_pBikes->GetState(), ABikeManager::STATE_FALLING);
  // The fall ends (no on-foot unit here): the music waits for state 7.
  Frame(false);
  EXPECT_EQ(m_pBikes->GetState(), ABikeManager::STATE_IDLE);
  EXPECT_TRUE(m_pBikes->IsMusicToBeRestored());
  for (int i = 0; i < 5; i++) Frame(false);
  EXPECT_FALSE(oMusic.m_bEnabled);
  oMusic.m_iState = 7;
  Frame(false);
  EXPECT_TRUE(oMusic.m_bEnabled);
  EXPECT_FALSE(m_pBikes->IsMusicToBeRestored());

  // Another stream: no jingle, no muting.
  oMusic.m_strStream = "PZ_DAY";
  const int iCues = oMusic.GetNumCuesPlayed();
  m_pBikes->SetActive(TTRUE);
  m_pBikes->SetState(ABikeManager::STATE_CRASH);
  Frame(false);
  EXPECT_EQ(oMusic.GetNumCuesPlayed(), iCues);
  EXPECT_TRUE(oMusic.m_bEnabled);
}

TEST_F(BikeRide, ADismountKeepsAskingTheBikeToStopForAtMostTwoSeconds)
{
  AUnit* pRider = m_pUnits->Spawn(m_pUnits->MakeType(unittest::TypeBlock("bikerider2", "ABikeSteer")), Point(0.0f, kFloorY, 10.0f));
  ASSERT_NE(pRider, nullptr);
  ABikeSteer* pSteer = static_cast<ABikeSteer*>(pRider->GetSteer());
  ASSERT_TRUE(pSteer->IsA(&TGetClass(ABikeSteer)));
  // Settled on its wheels.
  for (int i = 0; i < 60; i++)
  {
    pSteer->OnUpdate(kFrame);
    AVehicleManager::Update(kFrame);
  }
  ASSERT_EQ(pSteer->GetRideState(), 1);
  ASSERT_FALSE(pSteer->IsStopBlocked());
  m_pBikes->SetActive(TTRUE);
  m_pBikes->SetRiderUnit(pRider);
  m_pBikes->SetState(ABikeManager::STATE_RIDING);
  m_pBikes->RequestDismount(TTRUE);
  ASSERT_TRUE(m_pBikes->IsDismountRequested());
  int iFrames = 0;
  while (m_pBikes->IsDismountRequested() && iFrames < 200)
  {
    Frame(false);
    iFrames++;
    if (m_pBikes->IsDismountRequested())
    {
      EXPECT_TRUE(pSteer->IsStopRequested());
    }
  }
  // The rider never stood with its feet down: the request is given up.
  EXPECT_NEAR(iFrames * kFrame, 2.0f, 2.0f * kFrame);
  EXPECT_FALSE(pSteer->IsStopRequested());
  EXPECT_EQ(m_pBikes->GetState(), ABikeManager::STATE_RIDING);
  m_pBikes->SetRiderUnit(nullptr);
  m_pBikes->SetActive(TFALSE);
  m_pUnits->Destroy(pRider);
}

TEST_F(BikeRide, WaterFadesToBlackAndThePlayerComesBackAtTheRespawnGoal)
{
  fixtures::Network oNetwork;
  oNetwork.oAreas.push_back(navtest::Box(-200.0f, -200.0f, 200.0f, 200.0f, "field"));
  oNetwork.oGoals = {BikeGoal(4.0f, 0.0f, "bikepos01"), BikeGoal(-30.0f, 12.0f, "water_respawn_goal"), BikeGoal(90.0f, 90.0f, "water_respawn_goal")};
  // The goals' floors as the network stores them once known.
  for (fixtures::NetworkGoal& rGoal : oNetwork.oGoals) rGoal.fFloorY = kFloorY;
  AInteriorNetwork* pNetwork = UseNetwork("park3", oNetwork);
  ASSERT_NE(pNetwork, nullptr);
  m_pBikes->SetActive(TTRUE);
  m_pBikes->SetPlayerUnit(m_pPlayer);
  m_pBikes->StartWaterFade();
  AFade* pFade = m_pBikes->GetFade();
  ASSERT_NE(pFade, nullptr);
  EXPECT_EQ(pFade->GetDuration(), 1.0f);
  EXPECT_EQ(pFade->GetToColour().GetARGB(), 0xFF000000u);
  m_pFades->OnUpdate(1.1f);
  // The bike gone under (no rider to watch here): back on foot at the
  // nearest respawn goal, the fade turned back.
  m_pBikes->SetState(ABikeManager::STATE_BIKE_IN_WATER);
  Frame(false);
  EXPECT_EQ(m_pBikes->GetFade(), nullptr);
  EXPECT_EQ(m_pBikes->GetState(), ABikeManager::STATE_IDLE);
  EXPECT_FALSE(m_pBikes->IsActive());
  const TVector4& rPlayer = Steer(m_pPlayer)->GetPositionRef();
  EXPECT_NEAR(rPlayer.x, -30.0f, 0.1f);
  EXPECT_NEAR(rPlayer.z, 12.0f, 0.1f);
  EXPECT_NEAR(rPlayer.y, kFloorY, 1e-3f);
}


// The mount with a rider: the on-foot unit gives slot 0 to a rider spawned
// beside the bike. From the rack the rider waits for its rack animation
// (state 0), from the ground for its get-on (state 2); then it rides with
// the parked bike and the on-foot unit put away at the origin.
TEST_F(BikeRide, GettingOnSwapsThePlayerForARider)
{
  m_pUnits->MakeType(unittest::TypeBlock("american_m_bike", "ABikeSteer"));
  APlayerSet* pSet = m_pPlayers->GetCurrentPlayerSet();
  AUnit* pBike = m_pBikes->GetBike(0).GetBike();
  struct Case
  {
    bool bParked;
    TINT32 iMountState;
  };
  for (const Case& rCase : {Case{true, ABikeManager::STATE_RACK_MOUNT}, Case{false, ABikeManager::STATE_GROUND_MOUNT}})
  {
    SCOPED_TRACE(rCase.bParked);
    m_pBikes->SetBikeEntryFlag(pBike, rCase.bParked);
    pBike->GetSteer()->SetPosition(Point(4.0f, kFloorY, 0.0f));
    pBike->GetSteer()->SetDirection(TVector4(0.0f, 0.0f, 1.0f, 1.0f));
    Steer(m_pPlayer)->SetPosition(Point(4.5f, kFloorY, 0.0f));
    m_pBikes->StartupPlayerBike();
    ASSERT_EQ(m_pBikes->GetState(), ABikeManager::STATE_WALK);
    // Already beside the bike: the walk ends in its first frame.
    Frame(false);
    ASSERT_EQ(m_pBikes->GetState(), rCase.iMountState);
    AUnit* pRider = m_pBikes->GetRiderUnit();
    ASSERT_NE(pRider, nullptr);
    EXPECT_EQ(pSet->GetPlayerUnit(0), pRider);
    EXPECT_EQ(m_pBikes->GetCurrentBikeUnit(), m_pPlayer);
    EXPECT_EQ(m_pBikes->GetRiddenBikeUnit(), pBike);
    EXPECT_FALSE(m_pBikes->GetBike(0).m_bParked);
    EXPECT_TRUE(pBike->GetSteer()->IsA(&TGetClass(AStationarySteer)));
    // The rider starts at the bike facing its way, 0.12 further on (from
    // the rack by that step, from the ground midway between the probes 0.7
    // ahead and 0.46 behind).
    const TVector4 vRider = pRider->GetSteer()->GetPositionRef();
    EXPECT_NEAR(vRider.x, 4.0f, 1e-3f);
    EXPECT_NEAR(vRider.z, 0.12f, 1e-3f);
    EXPECT_NEAR(vRider.y, kFloorY, 1e-3f);
    ASSERT_TRUE(pRider->GetSteer()->IsA(&TGetClass(ABikeSteer)));
    EXPECT_TRUE(static_cast<ABikeSteer*>(pRider->GetSteer())->IsHolding());

    // No get-on animation here: the next frame rides, the rider where it
    // started, the bike and the on-foot unit at the origin.
    Frame(false);
    EXPECT_EQ(m_pBikes->GetState(), ABikeManager::STATE_RIDING);
    EXPECT_NEAR(pRider->GetSteer()->GetPositionRef().x, 4.0f, 1e-3f);
    EXPECT_NEAR(pRider->GetSteer()->GetPositionRef().z, 0.12f, 1e-3f);
    EXPECT_FALSE(static_cast<ABikeSteer*>(pRider->GetSteer())->IsHolding());
    for (AUnit* pAway : {pBike, m_pPlayer})
    {
      const TVector4& rAway = pAway->GetSteer()->GetPositionRef();
      EXPECT_EQ(rAway.x, 0.0f);
      EXPECT_EQ(rAway.z, 0.0f);
    }

    // Getting off ends the ride: the rider goes, the on-foot unit is the
    // player again.
    m_pBikes->SetState(ABikeManager::STATE_DISMOUNT);
    Frame(false);
    EXPECT_EQ(m_pBikes->GetState(), ABikeManager::STATE_IDLE);
    EXPECT_FALSE(m_pBikes->IsActive());
    EXPECT_EQ(pSet->GetPlayerUnit(0), m_pPlayer);
    EXPECT_EQ(m_pBikes->GetRiderUnit(), nullptr);
    EXPECT_TRUE(m_pPlayer->GetSteer()->IsA(&TGetClass(APlayerSteer)));
  }
}

// The play state going during a ride parks the bike and puts the player
// back on foot, the rider gone.
TEST_F(BikeRide, ThePlayStateGoingDuringARideParksTheBikeAndPutsThePlayerOnFoot)
{
  m_pUnits->MakeType(unittest::TypeBlock("american_m_bike", "ABikeSteer"));
  AGameStateController* pStates = new AGameStateController;
  pStates->OnCreate();
  ASimState* pSim = new ASimState;
  pStates->PushState(pSim);
  // The play state made the racks and the bike again.
  ASSERT_EQ(m_pBikes->GetNumBikes(), 1);
  AUnit* pBike = m_pBikes->GetBike(0).GetBike();
  m_pBikes->SetBikeEntryFlag(pBike, TFALSE);
  pBike->GetSteer()->SetPosition(Point(4.0f, kFloorY, 0.0f));
  pBike->GetSteer()->SetDirection(TVector4(0.0f, 0.0f, 1.0f, 1.0f));
  Steer(m_pPlayer)->SetPosition(Point(4.5f, kFloorY, 0.0f));
  m_pBikes->StartupPlayerBike();
  Frame(false);
  Frame(false);
  ASSERT_EQ(m_pBikes->GetState(), ABikeManager::STATE_RIDING);
  AUnit* pRider = m_pBikes->GetRiderUnit();
  ASSERT_NE(pRider, nullptr);
  TRef<AUnitProxy> oRider;
  pRider->GetProxyRef(oRider);
  pSim->Remove();
  AGameState::DeleteDyingStates();
  EXPECT_FALSE(m_pBikes->IsActive());
  EXPECT_EQ(m_pBikes->GetState(), ABikeManager::STATE_IDLE);
  EXPECT_EQ(m_pPlayers->GetCurrentPlayerSet()->GetPlayerUnit(0), m_pPlayer);
  m_pUnits->Units().DeleteMarkedUnits();
  EXPECT_EQ(oRider->GetUnit(), nullptr) << "the rider is gone";
  EXPECT_TRUE(pBike->GetSteer()->IsA(&TGetClass(AStationarySteer))) << "parked";
  EXPECT_TRUE(m_pPlayer->GetSteer()->IsA(&TGetClass(APlayerSteer)));
  pStates->ResetStack();
  AGameState::DeleteDyingStates();
  pStates->OnDestroy();
  delete pStates;
}

}  // namespace
