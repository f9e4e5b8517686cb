// The bike race's fall on the bike manager's real ride: the player crashes
// off his bike, lands, the screen fades to black, and once it is black he
// rides again from the respawn point on the race's bike, the screen fading
// back, and no further fade starts.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "Cameras/ACameraHelper.h"
#include "Game/Player/PlayerTestSupport.h"
#include "Game/Units/UnitTestSupport.h"
#include "GUI/AFade.h"
#include "MiniGame/BikeRace/ABikeRaceMicroGame.h"
#include "Physics/AVehicleManager.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerSet.h"
#include "UnitMovement/Steering/ABikeSteer.h"
#include "UnitMovement/Steering/AFallingCowSteer.h"
#include "support/TBikeRideState.h"
#include "support/TRecordingStateStack.h"

using namespace Vorlen;
using namespace playertest;

namespace {

// The race is the current state (the bike manager rides the race's way).
class RaceStack : public testsupport::TRecordingStateStack
{
public:
  AGameMode::Mode GetCurrentMode() const override { return AGameMode::MODE_BIKE_RACE; }
};

// The race on a track on the floor, its body the spawned player unit. No
// terrain sections here: the respawn point is the waypoint nearest the
// player, waypoint 3 for the crash near (8, 0), waypoint 0 for the origin.
class FallRace : public ABikeRaceMicroGame
{
public:
  FallRace()
  {
    ABikeRaceTrack& rTrack = m_oGame.m_oTrack;
    const TVector4 avPoints[] = {Point(-6, kFloorY, 0), Point(-6, kFloorY, 40), Point(12, kFloorY, 40), Point(12, kFloorY, 0)};
    for (const TVector4& rPoint : avPoints) rTrack.m_avWaypoints[rTrack.m_iCount++] = rPoint;
    ABikeRaceRules::BuildTrack(rTrack);
  }
  void SetPlayer(AUnit* a_pUnit) { m_pPlayerUnit = a_pUnit; }
  AFade* GetFadeInProgress() const { return m_pFade; }
  int GetFalls()
  {
    PlayFacts oFacts;
    GetPlayFacts(oFacts);
    for (int i = 0; i < oFacts.m_iNumFacts; i++)
      if (std::strcmp(oFacts.m_aFacts[i].szName, "falls") == 0) return oFacts.m_aFacts[i].iValue;
    return -1;
  }
  using ABikeRaceMicroGame::GetBikerSteer;
  using ABikeRaceMicroGame::GetBikerUnit;
  using ABikeRaceMicroGame::UpdatePlayerFall;
};

class BikeRaceFall : public PlayerTest
{
protected:
  void SetUp() override
  {
    PlayerTest::SetUp();
    collisiontest::MeshDesc oFloor;
    collisiontest::AddFloor(oFloor, kFloorY, 200.0f);
    oFloor.oGroups.push_back({oFloor.NumFaces(), 0});
    AddMesh(oFloor);
    for (const char* szType : {"bike", "american_m_bike", "american_f_bike"}) m_pUnits->MakeType(unittest::TypeBlock(szType, "ABikeSteer"));
    m_pPlayers = std::make_unique<APlayerManager>();
    APlayerSet* pSet = m_pPlayers->GetCurrentPlayerSet();
    ASSERT_NE(pSet, nullptr);
    pSet->AddHumanPlayer(nullptr, -1);
    m_pBody = SpawnPlayer(Point(8.5f, kFloorY, 0.0f));
    ASSERT_NE(m_pBody, nullptr);
    ASSERT_TRUE(pSet->SetPlayerUnit(m_pBody, 0));
    m_pBikes = std::make_unique<testsupport::TBikeRideState>();
    m_pBikes->SpawnSingleBike();
    AUnit* pBike = m_pBikes->GetBike(0).GetBike();
    ASSERT_NE(pBike, nullptr);
    pBike->GetSteer()->SetPosition(Point(8.0f, kFloorY, 0.0f));
    pBike->GetSteer()->SetDirection(TVector4(0.0f, 0.0f, 1.0f, 1.0f));
    m_pRace = std::make_unique<FallRace>();
    m_pRace->SetPlayer(m_pBody);
  }
  void TearDown() override
  {
    m_pRace.reset();
    m_pBikes.reset();
    m_pPlayers.reset();
    PlayerTest::TearDown();
  }
  AUnit* SlotUnit() const { return m_pPlayers->GetCurrentPlayerSet()->GetPlayerUnit(0); }
  // A frame: the moving steers and the vehicles, the bike manager, the
  // fades, then the race's fall check.
  void Frame()
  {
    if (ABikeSteer* pRider = m_pRace->GetBikerSteer(0)) pRider->OnUpdate(kFrame);
    if (ASteer* pBody = m_pBody->GetSteer(); pBody && pBody->IsA(&TGetClass(AFallingCowSteer))) pBody->OnUpdate(kFrame);
    AUnit* pBike = m_pBikes->GetBike(0).GetBike();
    if (ASteer* pBikeSteer = pBike ? pBike->GetSteer() : nullptr; pBikeSteer && pBikeSteer->IsA(&TGetClass(ABikeSteer))) pBikeSteer->OnUpdate(kFrame);
    AVehicleManager::Update(kFrame);
    m_pBikes->OnUpdate(kFrame);
    m_pFades->OnUpdate(kFrame);
    m_pRace->UpdatePlayerFall(kFrame);
  }
  // Mounted, crashed, landed, faded: he must ride again. a_bFallOver: the
  // fall's animation is over (the manager idle) before the screen is black.
  void CrashAndRideAgain(bool a_bFallOver);

  RaceStack m_oStack;
  std::unique_ptr<APlayerManager> m_pPlayers;
  std::unique_ptr<testsupport::TBikeRideState> m_pBikes;
  std::unique_ptr<FallRace> m_pRace;
  AUnit* m_pBody = nullptr;
};

void BikeRaceFall::CrashAndRideAgain(bool a_bFallOver)
{
  // Riding (the race mounts him without the walk).
  m_pBikes->MountNearestBike();
  ASSERT_EQ(m_pBikes->GetState(), ABikeManager::STATE_GROUND_MOUNT);
  Frame();
  ASSERT_EQ(m_pBikes->GetState(), ABikeManager::STATE_RIDING);
  ASSERT_NE(m_pRace->GetBikerSteer(0), nullptr);

  // The crash throws the body off; the rider goes.
  m_pBikes->SetState(ABikeManager::STATE_CRASH);
  Frame();
  ASSERT_EQ(SlotUnit(), m_pBody);
  ASSERT_TRUE(m_pBody->GetSteer()->IsA(&TGetClass(AFallingCowSteer)));
  // The rider had no model to put the body where it rode: it falls there.
  m_pBody->GetSteer()->SetPosition(Point(8.0f, kFloorY - 1.0f, 0.0f));
  if (a_bFallOver) m_pBikes->SetState(ABikeManager::STATE_IDLE);
  const TVector4 vRespawn = Point(12, kFloorY, 0), vDirection(-1.0f, 0.0f, 0.0f, 0.0f);

  // Lands, fades to black over a second, then rides again.
  AFade* pToBlack = nullptr;
  int iFrames = 0;
  for (; iFrames < 300 && !m_pRace->GetBikerSteer(0); iFrames++)
  {
    Frame();
    if (!pToBlack) pToBlack = m_pRace->GetFadeInProgress();
  }
  ASSERT_NE(pToBlack, nullptr) << "the landing fades to black";
  ABikeSteer* pSteer = m_pRace->GetBikerSteer(0);
  ASSERT_NE(pSteer, nullptr) << "back on a bike";
  AUnit* pRider = SlotUnit();
  EXPECT_NE(pRider, m_pBody) << "a rider holds slot 0";
  EXPECT_EQ(m_pBikes->GetRiderUnit(), pRider);
  EXPECT_FALSE(pSteer->IsFrozen());
  EXPECT_LT(TVector4::DistanceSqXZ(pSteer->GetPositionRef(), vRespawn), 0.01f) << "at the respawn point";
  TVector4 vFacing;
  pSteer->GetFacing(vFacing);
  EXPECT_GT(vFacing.x * vDirection.x + vFacing.z * vDirection.z, 0.99f) << "facing along the track";
  EXPECT_EQ(m_pRace->GetFadeInProgress(), nullptr);
  EXPECT_EQ(m_pRace->GetFalls(), 1) << "one fall, however many frames it lasted";
  ASSERT_GE(m_pFades->GetNumFades(), 1);
  AFade* pBack = m_pFades->GetFade(m_pFades->GetNumFades() - 1);
  EXPECT_EQ(pBack->GetFromColour().m_uiAlpha, 255) << "fading back from black";
  EXPECT_EQ(pBack->GetToColour().m_uiAlpha, 0);
  // The bike camera follows the new rider.
  ACameraHelper* pHelper = m_pCameras->GetCurrentCameraHelper();
  ASSERT_NE(pHelper, nullptr);
  EXPECT_EQ(pHelper, m_pCameras->GetCameraHelper(ACameraManager::CAMERAHELPER_BIKEPHYSICS));
  EXPECT_EQ(pHelper->GetTargetUnit(), pRider);

  // He rides on: no further fall, no further fade.
  for (int i = 0; i < 90; i++)
  {
    Frame();
    ASSERT_EQ(m_pRace->GetFadeInProgress(), nullptr) << "frame " << i;
  }
  EXPECT_EQ(m_pBikes->GetState(), ABikeManager::STATE_RIDING);
  EXPECT_EQ(SlotUnit(), pRider);
  EXPECT_FALSE(m_pBody->GetSteer()->IsA(&TGetClass(AFallingCowSteer)));
  EXPECT_FALSE(m_pRace->GetBikerSteer(0)->IsFrozen());

  // A second crash is a second fall.
  m_pBikes->SetState(ABikeManager::STATE_CRASH);
  Frame();
  Frame();
  EXPECT_EQ(m_pRace->GetFalls(), 2);
}

TEST_F(BikeRaceFall, AfterTheFallsAnimationTheCrashedPlayerRidesAgainFromTheRespawnPoint)
{
  CrashAndRideAgain(true);
}

TEST_F(BikeRaceFall, StillFallingTheCrashedPlayerIsLetOffAndRidesAgainFromTheRespawnPoint)
{
  CrashAndRideAgain(false);
}

}  // namespace
