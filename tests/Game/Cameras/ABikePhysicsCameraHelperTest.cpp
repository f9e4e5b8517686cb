// The sprung chase camera behind a bike on the player test world's floor.
#include "Cameras/ABikePhysicsCameraHelper.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Cameras/ACamera.h"
#include "Game/Player/PlayerTestSupport.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "MiniGame/BikeRace/ABikeRaceMicroGame.h"
#include "MiniGame/CarChase/ACarChaseMiniGameState.h"
#include "Physics/APhysicsBike.h"
#include "Physics/AVehicleManager.h"
#include "Render/ARenderer.h"
#include "UnitMovement/Steering/ABikeSteer.h"
#include "Units/Core/AAnimatedUnit.h"
#include "support/TRecordingGameLoader.h"

using namespace Vorlen;

// A rival rider that keeps the opacity it is given.
class ABikeCameraTestRival : public AAnimatedUnit
{
  TDECLARE_CLASS(ABikeCameraTestRival, AAnimatedUnit)

public:
  void SetOpacity(TFLOAT a_fAlpha) override { m_fOpacity = a_fAlpha; }
  // Starts at -1, outside the 0 to 1 that a fade gives, so a rival the helper has not written to
  // can be told from one set to 1.
  TFLOAT m_fOpacity = -1.0f;
};

TDEFINE_CLASS(ABikeCameraTestRival, AAnimatedUnit, 0, 1)

namespace playertest {

namespace {

// The bike race with the rivals it is given.
class BikeCameraRace : public ABikeRaceMicroGame
{
public:
  // Overwrites the race's own rival array from index 0. The list has to fit that array, since the
  // loop takes its length from the list alone.
  void SetRivals(std::initializer_list<AUnit*> a_oRivals)
  {
    m_iNumRivals = 0;
    for (AUnit* pRival : a_oRivals) m_apRivalUnits[m_iNumRivals++] = pRival;
  }
};

}  // namespace

// Each test calls Start itself instead of leaving it to SetUp, because some first need a wall, a
// renderer or a game state that the helper has to find in place.
class ABikePhysicsCameraHelperTest : public PlayerTest
{
protected:
  void TearDown() override
  {
    m_pBike = nullptr;
    PlayerTest::TearDown();
    // Counted after the base has torn down its world, so that bikes given back during that
    // teardown are included.
    EXPECT_EQ(AVehicleManager::GetNumFreeBikes(), AVehicleManager::POOL_SIZE) << "every bike went back to the pool";
  }
  // A bike at the origin facing +Z, the helper current and following it.
  void Start(const collisiontest::MeshDesc* a_pWall = nullptr)
  {
    // The floor is there before the bike is spawned on it, and the helper has its target before
    // SnapToTarget places the camera behind it.
    AddMesh(collisiontest::Patch(-50.0f, -50.0f, 50.0f, 50.0f, kFloorY));
    if (a_pWall) AddMesh(*a_pWall);
    m_pBike = m_pUnits->Spawn(m_pUnits->MakeType(unittest::TypeBlock("bike", "ABikeSteer")), Point(0.0f, kFloorY, 0.0f), TVector4(0, 0, 1, 1));
    ASSERT_NE(m_pBike, nullptr);
    m_pHelper = static_cast<ABikePhysicsCameraHelper*>(m_pCameras->GetCameraHelper(ACameraManager::CAMERAHELPER_BIKEPHYSICS));
    m_pCameras->SetCameraHelper(m_pHelper);
    m_pHelper->SetTargetUnit(m_pBike);
    m_pHelper->SnapToTarget(TTRUE);
  }
  ACamera* Camera() const { return m_pCameras->GetCurrentCamera(); }
  // The bike's position.
  TVector4 BikeAt() const
  {
    TMatrix44 oMatrix;
    // Asked of the helper instead of assumed from the spawn point, so the expected camera places
    // are measured from the target position the helper itself reports.
    m_pHelper->GetTargetMatrix(oMatrix);
    return oMatrix.GetTranslation();
  }

  AUnit* m_pBike = nullptr;
  ABikePhysicsCameraHelper* m_pHelper = nullptr;
};

TEST_F(ABikePhysicsCameraHelperTest, TheSpringsRestAtTheDistancesTheOffsetsMake)
{
  Start();
  EXPECT_FALSE(m_pHelper->IsCarChase());
  EXPECT_NEAR(m_pHelper->GetDistanceSpring().m_fPosition, 4.0f, 1e-5f);
  // The camera stands 2 above the bike and the look point 1.2 above it, which leaves 0.8 for the
  // height spring.
  EXPECT_NEAR(m_pHelper->GetHeightSpring().m_fPosition, 0.8f, 1e-5f);
  EXPECT_NEAR(m_pHelper->GetDistanceSpring().m_fDamping, 1.02f * std::sqrt(40.0f), 1e-5f);
  // The car chase's offsets: 5 and 1.
  m_pHelper->SetLookAtOffset(TVector4(0.0f, -1.0f, 1.0f, 1.0f));
  m_pHelper->SetProbeOffset(TVector4(0.0f, -2.0f, 0.0f, 1.0f));
  // Y grows downwards, so the offsets of -1 and -2 lie above the bike, and their difference is the
  // height of 1. The look point is now also 1 ahead of the bike, which with the 4 behind makes 5.
  EXPECT_NEAR(m_pHelper->GetDistanceSpring().m_fPosition, 5.0f, 1e-5f);
  EXPECT_NEAR(m_pHelper->GetHeightSpring().m_fPosition, 1.0f, 1e-5f);

  // Snapped behind the bike: 2 above it, 4 behind.
  const TVector4 vBike = BikeAt();
  // Update has not run in this test, so this is where the camera was placed, with no spring step
  // in it.
  EXPECT_NEAR(Camera()->GetPosition().z, vBike.z - 4.0f, 1e-4f);
  EXPECT_NEAR(Camera()->GetPosition().y, vBike.y - 2.0f, 1e-4f);
}

TEST_F(ABikePhysicsCameraHelperTest, TheSpringsStepAtAFixedThirtyHertz)
{
  Start();
  EXPECT_TRUE(m_pHelper->Update(0.05f));
  EXPECT_NEAR(m_pHelper->GetTimeAccumulator(), 0.05f - ABikePhysicsCameraHelper::STEP, 1e-6f);
  // A helper without a target reports false from Update, where the followed bike above gave true.
  ABikePhysicsCameraHelper oIdle;
  EXPECT_FALSE(oIdle.Update(0.02f)) << "no target";
  // 0.02 s more: still short of a step after the remaining 0.0167 s.
  m_pHelper->Update(0.01f);
  // The 0.0166667 s left over plus 0.01 s make 0.0266667 s. That is below STEP's 0.0333333 s, so
  // no step is taken and the whole sum stays in the accumulator.
  EXPECT_NEAR(m_pHelper->GetTimeAccumulator(), 0.0266667f, 1e-5f);
}

TEST_F(ABikePhysicsCameraHelperTest, YawInputTurnsTheCameraAboutTheLookPoint)
{
  Start();
  // The look point: 1.2 above the bike.
  const TVector4 vLook = BikeAt() - TVector4(0.0f, 1.2f, 0.0f, 0.0f);
  // The angle is taken in the ground plane about a look point fixed before the turn, so a change
  // in it comes from the camera's own movement.
  auto Bearing = [&]() { return std::atan2(Camera()->GetPosition().x - vLook.x, Camera()->GetPosition().z - vLook.z); };
  const float fBefore = Bearing();
  EXPECT_TRUE(m_pHelper->ProcessCommand(AInputCommand_RotateCameraCW, nullptr));
  EXPECT_FLOAT_EQ(m_pHelper->GetYawInput(), 1.0f);
  m_pHelper->Update(0.5f);
  float fTurn = std::fabs(Bearing() - fBefore);
  // Behind the bike the bearing lies near plus or minus pi, where atan2 jumps from one sign to the
  // other. A small turn can then read as almost a full circle, and this folds it back.
  if (fTurn > 3.14159265f) fTurn = 6.2831853f - fTurn;
  // Full input held for 0.5 s turns the camera by a fifth of pi, or 36 degrees, which is a full
  // circle in 5 s.
  EXPECT_NEAR(fTurn, 0.6283185f, 1e-3f);
  // Update uses the input up. A turn goes on only while the command keeps arriving between
  // updates.
  EXPECT_FLOAT_EQ(m_pHelper->GetYawInput(), 0.0f);
}

TEST_F(ABikePhysicsCameraHelperTest, CommandsOutsideTheCarChase)
{
  Start();
  // Trick1 is refused here but taken in the car chase, where it starts the look back.
  EXPECT_FALSE(m_pHelper->ProcessCommand(AInputCommand_Trick1, nullptr));
  EXPECT_FALSE(m_pHelper->ProcessCommand(AInputCommand_Jump, nullptr));
  // ZoomOut snaps behind the bike.
  Camera()->SetPosition(Point(20.0f, 0.0f, 20.0f));
  // The snap happens inside ProcessCommand: the camera was just moved 20 away on x and z, and no
  // Update runs before it is checked.
  EXPECT_TRUE(m_pHelper->ProcessCommand(AInputCommand_ZoomOut, nullptr));
  EXPECT_NEAR(Camera()->GetPosition().x, BikeAt().x, 1e-4f);
  EXPECT_NEAR(Camera()->GetPosition().z, BikeAt().z - 4.0f, 1e-4f);
  EXPECT_EQ(m_pHelper->GetMode(), ABikePhysicsCameraHelper::MODE_CHASE);
}

TEST_F(ABikePhysicsCameraHelperTest, AWallCloseBehindPutsTheCameraAtLeastSixTenthsFromTheProbe)
{
  // A wall across x just behind the bike.
  const collisiontest::MeshDesc oWall = WallAt(-0.55f);
  Start(&oWall);
  m_pHelper->Update(ABikePhysicsCameraHelper::STEP);
  // The probe point stands 1.2 above the bike; the sweep is cut short at
  // the wall and raised to 0.6.
  const TVector4 vProbe = BikeAt() - TVector4(0.0f, 1.2f, 0.0f, 0.0f);
  // From its usual 4 behind, the camera is brought in to the lower limit of 0.6. The distance
  // spring has to follow, or it would go on holding the old length while the camera stands at the
  // wall.
  EXPECT_NEAR(TVector4::Distance(Camera()->GetPosition(), vProbe), 0.6f, 1e-3f);
  // The springs took the adjusted place.
  EXPECT_LT(m_pHelper->GetDistanceSpring().m_fPosition, 1.0f);
}

TEST_F(ABikePhysicsCameraHelperTest, TheFieldOfViewWidensBetweenTheBikesTwoSpeedLimits)
{
  Start();
  // The cast relies on Start having made the bike's type with ABikeSteer.
  APhysicsBike* pBike = static_cast<ABikeSteer*>(m_pBike->GetSteer())->GetPhysicsBike();
  ASSERT_NE(pBike, nullptr);
  // The limits are the bike's data; the test sets them in place.
  auto& rSetup = const_cast<APhysicsBikeSetup&>(pBike->GetBikeSetup());
  rSetup.m_fNormalTopSpeed = 10.0f;
  rSetup.m_fBoostTopSpeed = 20.0f;
  pBike->GetRigidBody().SetVelocity(TVector4(0.0f, 0.0f, 15.0f, 0.0f));
  m_pHelper->Update(ABikePhysicsCameraHelper::STEP);
  // This is the helper's resting angle. The widened one is found on the camera, which is why the
  // two are compared below.
  const float fRest = m_pHelper->GetFOV();
  // A speed of 15 lies halfway between 10 and 20, so the angle goes half the way from rest to a
  // quarter turn, 1.5707964.
  EXPECT_NEAR(Camera()->GetFOV(), fRest + (1.5707964f - fRest) * 0.5f, 1e-5f);
  // Equal limits: at rest, whatever the speed.
  rSetup.m_fBoostTopSpeed = 10.0f;
  // With both limits at 10 there is no range left to divide the speed by, so this case needs an
  // answer of its own.
  m_pHelper->Update(ABikePhysicsCameraHelper::STEP);
  EXPECT_FLOAT_EQ(Camera()->GetFOV(), fRest);
  // A blend runs to its target and stays there.
  m_pHelper->StartFOVBlend(1.0f, 0.5f);
  // The limits are still equal, so speed adds nothing. After 0.25 s of a 0.5 s blend the angle is
  // halfway from rest to 1.0.
  m_pHelper->Update(0.25f);
  EXPECT_NEAR(Camera()->GetFOV(), fRest + (1.0f - fRest) * 0.5f, 1e-5f);
  // Runs well past the remaining 0.25 s, to show that the blend does not overshoot.
  m_pHelper->Update(1.0f);
  EXPECT_FLOAT_EQ(Camera()->GetFOV(), 1.0f);
}

TEST_F(ABikePhysicsCameraHelperTest, TheNearPlaneFollowsTheCamerasDistanceFromTheBike)
{
  // The renderer is not handed to the helper, yet it receives the near plane, so it has to exist
  // before Update runs.
  ARenderer oRenderer;
  const collisiontest::MeshDesc oWall = WallAt(-0.55f);
  Start(&oWall);
  m_pHelper->Update(ABikePhysicsCameraHelper::STEP);
  const TVector4 vEye = Camera()->GetPosition(), vBike = BikeAt();
  const float fFlat = std::sqrt((vEye.x - vBike.x) * (vEye.x - vBike.x) + (vEye.z - vBike.z) * (vEye.z - vBike.z));
  // Below 1 the near plane is still under 0.125, so the last check depends on this one. The
  // distance is flat, without the camera's height.
  ASSERT_LT(fFlat, 1.0f) << "the wall keeps the camera close";
  EXPECT_FLOAT_EQ(oRenderer.GetNear(), ABikePhysicsCameraHelper::GetNearPlane(fFlat));
  EXPECT_LT(oRenderer.GetNear(), 0.125f);
}

TEST_F(ABikePhysicsCameraHelperTest, InTheCarChaseTrick1LooksBackFromInFrontOfTheCarWhileHeld)
{
  ARenderer oRenderer;
  // The game selects its level; this world has none to load.
  testsupport::TRecordingGameLoader oLoader;
  // Declared after the loader, so it is destroyed first and the loader outlives the states that
  // use it.
  AGameStateController oStates;
  oStates.Create();
  oStates.PushState(new ACarChaseMiniGameState);
  Start();
  ASSERT_TRUE(m_pHelper->IsCarChase());
  EXPECT_NEAR(Camera()->GetPosition().z, BikeAt().z - 4.0f, 1e-4f) << "behind the car";
  // A value GetNearPlane does not give, as it stops at 0.25, so a write by the helper would show.
  oRenderer.SetNear(0.7f);

  // The event tells pressing from letting go: down enters the look back and up leaves it.
  const TInputInterface::InputEvent oDown(nullptr, 0, TInputInterface::EVENT_TYPE_DOWN);
  EXPECT_TRUE(m_pHelper->ProcessCommand(AInputCommand_Trick1, &oDown));
  EXPECT_EQ(m_pHelper->GetMode(), ABikePhysicsCameraHelper::MODE_LOOK_BACK);
  for (int i = 0; i < 5; i++) m_pHelper->Update(ABikePhysicsCameraHelper::STEP);
  // In front of the car, looking back along -z at it.
  EXPECT_NEAR(Camera()->GetPosition().z, BikeAt().z + 4.0f, 1e-3f);
  TVector4 vDirection;
  Camera()->GetDirection(vDirection);
  EXPECT_LT(vDirection.z, -0.9f);
  EXPECT_FLOAT_EQ(oRenderer.GetNear(), 0.7f) << "the car chase leaves the near plane";

  const TInputInterface::InputEvent oUp(nullptr, 0, TInputInterface::EVENT_TYPE_UP);
  EXPECT_TRUE(m_pHelper->ProcessCommand(AInputCommand_Trick1, &oUp));
  EXPECT_EQ(m_pHelper->GetMode(), ABikePhysicsCameraHelper::MODE_CHASE);
  m_pHelper->Update(ABikePhysicsCameraHelper::STEP);
  // One step after the release the camera is already back across the car. The bound is 3, not 4,
  // because the springs may not have settled yet.
  EXPECT_LT(Camera()->GetPosition().z, BikeAt().z - 3.0f) << "behind again";
  oStates.ResetStack();
  oStates.OnDestroy();
}

TEST_F(ABikePhysicsCameraHelperTest, InTheBikeRaceRivalsNearTheCameraFade)
{
  AGameStateController oStates;
  oStates.Create();
  BikeCameraRace* pRace = new BikeCameraRace;
  oStates.PushState(pRace);
  Start();
  // Places the camera before there are rivals, so that the near one can be spawned at a known
  // distance from it.
  m_pHelper->Update(ABikePhysicsCameraHelper::STEP);
  const TVector4 vEye = Camera()->GetPosition();
  // One rival a metre beside the camera, one far ahead.
  AUnitType* pType = m_pUnits->MakeType(unittest::TypeBlock("rival", "ABikeSteer", "ABikeCameraTestRival"));
  auto* pNear = static_cast<ABikeCameraTestRival*>(m_pUnits->Spawn(pType, Point(vEye.x + 1.0f, kFloorY, vEye.z), TVector4(0, 0, 1, 1)));
  auto* pFar = static_cast<ABikeCameraTestRival*>(m_pUnits->Spawn(pType, Point(0.0f, kFloorY, 30.0f), TVector4(0, 0, 1, 1)));
  ASSERT_NE(pNear, nullptr);
  ASSERT_NE(pFar, nullptr);
  pRace->SetRivals({pNear, pFar});
  m_pHelper->Update(ABikePhysicsCameraHelper::STEP);
  TVector4 vNear;
  pNear->GetSteer()->GetPosition(vNear);
  // Read again because the second Update may have moved the camera. The expected opacity then
  // follows from the distance as it is now, not from the planned metre.
  const TVector4 vNow = Camera()->GetPosition();
  const float fFlat = std::sqrt((vNow.x - vNear.x) * (vNow.x - vNear.x) + (vNow.z - vNear.z) * (vNow.z - vNear.z));
  EXPECT_NEAR(pNear->m_fOpacity, ABikePhysicsCameraHelper::GetRivalOpacity(fFlat), 1e-5f);
  // Keeps the check above from passing with a rival that is not faded at all.
  EXPECT_LT(pNear->m_fOpacity, 1.0f);
  EXPECT_EQ(pFar->m_fOpacity, 1.0f);
  // Released, every rival is whole again.
  m_pHelper->OnRelease();
  EXPECT_EQ(pNear->m_fOpacity, 1.0f);
  oStates.ResetStack();
  oStates.OnDestroy();
}

TEST(ABikePhysicsCameraHelperTables, NearPlaneAndRivalOpacityByDistance)
{
  // The rows fit (distance - 0.5) * 0.25 held between 0.01 and 0.25: 1.49 gives 0.99 * 0.25 =
  // 0.2475, 0.4 would be negative and gives 0.01, and 2.0 would be 0.375 and gives 0.25.
  const std::pair<float, float> aNear[] = {{0.4f, 0.01f}, {0.5f, 0.01f}, {1.0f, 0.125f}, {1.49f, 0.2475f}, {2.0f, 0.25f}};
  for (const auto& rCase : aNear) EXPECT_NEAR(ABikePhysicsCameraHelper::GetNearPlane(rCase.first), rCase.second, 1e-5f) << rCase.first;
  // The rows fit (distance - 0.75) * 2 held between 0 and 1: 1.2 gives 0.9, 0.7 would be -0.1 and
  // gives 0, and 1.3 would be 1.1 and gives 1.
  const std::pair<float, float> aOpacity[] = {{1.0f, 0.5f}, {0.7f, 0.0f}, {1.3f, 1.0f}, {1.2f, 0.9f}};
  for (const auto& rCase : aOpacity) EXPECT_NEAR(ABikePhysicsCameraHelper::GetRivalOpacity(rCase.first), rCase.second, 1e-5f) << rCase.first;
}

}  // namespace playertest
