// The ball steers over a flat floor: gathered steps, flight, landing and
// rolling; a tuned ball's bounce, friction, fall, rest at any frame time and
// landing cue; the second ball's rest and hand-back, its slide off movable
// units and its bounce sounds.
#include <gtest/gtest.h>

#include "Game/Physics/CollisionWorldSupport.h"
#include "Math/TMath.h"
#include "support/TRecordingSound.h"
#include "UnitMovement/Steering/ABallSteer.h"
#include "UnitMovement/Steering/ABallSteer2.h"
#include "UnitMovement/Steering/AStationarySteer.h"
#include "support/TSoundCues.h"

using namespace Vorlen;

namespace collisiontest {

namespace {

constexpr float kBallSteerFrame = 1.0f / 30.0f;
constexpr float kRadius = 0.25f;

unittest::BlockBuilder BallType(const char* a_szName, const char* a_szSteer, float a_fBounce = 1.0f)
{
  return unittest::TypeBlock(a_szName, a_szSteer).Block("ASteerTraits", unittest::BlockBuilder().Float("Radius", kRadius).Float("Bounce", a_fBounce));
}

// A body for the unit from its type's collision data.
void GiveBody(AUnit* a_pUnit)
{
  ACollisionObjectUnit* pBody = new ACollisionObjectUnit;
  EXPECT_TRUE(pBody->Create(a_pUnit, TNULL, TFALSE));
  a_pUnit->SetCollisionObject(pBody);
}

// The first ball passes over terrain faces of the types its mask names
// (0, 1, 15 and 19), the fixture's floor among them: a floor of type 2.
void AddBallFloor(TestTerrain& a_rTerrain, int a_iType = 2)
{
  MeshDesc oFloor;
  AddFloor(oFloor, kGround, 50.0f);
  oFloor.oGroups.push_back({oFloor.NumFaces(), a_iType});
  a_rTerrain.AddMesh(oFloor);
}

unittest::BlockBuilder Body(float a_fRadius, int a_iFlags)
{
  return unittest::BlockBuilder().Float("CollisionRadius", a_fRadius).Float("Height", 0.0f).Int("CollideFlags", a_iFlags);
}

}  // namespace

TEST_F(CollisionWorld, ABallGathersFramesIntoStepsOfAtLeastOne230th)
{
  unittest::UnitWorld oUnits;
  AUnit* pUnit = oUnits.Spawn(oUnits.MakeType(BallType("marble", "ABallSteer")), Point(0.0f, -10.0f, 0.0f));
  ASSERT_NE(pUnit, nullptr);
  ABallSteer* pBall = static_cast<ABallSteer*>(pUnit->GetSteer());
  ASSERT_TRUE(pBall->IsA(&TGetClass(ABallSteer)));
  EXPECT_EQ(pBall->GetState(), ABallSteer::STATE_RESTING);
  for (int i = 0; i < 5; i++) pBall->OnUpdate(kBallSteerFrame);
  EXPECT_TRUE(pBall->GetPositionRef().IsEqual(Point(0.0f, -10.0f, 0.0f))) << "a resting ball waits for a velocity";

  pBall->SetVelocity(TVector4(1.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_EQ(pBall->GetState(), ABallSteer::STATE_FLYING);
  for (int i = 1; i <= 9; i++)
  {
    const TVector4 vBefore = pBall->GetPositionRef();
    pBall->OnUpdate(0.002f);
    // 0.004 is still short of a step; the third frame simulates 0.006.
    EXPECT_EQ(!pBall->GetPositionRef().IsEqual(vBefore), i % 3 == 0) << i;
    if (i == 3)
    {
      EXPECT_NEAR(pBall->GetPositionRef().x, 0.006f, 1e-6f);
      EXPECT_NEAR(pBall->GetPositionRef().y, -10.0f + 9.8f * 0.006f * 0.006f, 1e-6f);
    }
  }
  EXPECT_EQ(pBall->GetStepTime(), 0.0f);
}

TEST_F(CollisionWorld, ABallFallsLandsAndRollsOnWithItsSpeed)
{
  unittest::UnitWorld oUnits;
  AddBallFloor(*m_pTerrain);
  AUnit* pUnit = oUnits.Spawn(oUnits.MakeType(BallType("marble", "ABallSteer")), Point(0.0f, kGround - kRadius - 0.5f, 0.0f));
  ASSERT_NE(pUnit, nullptr);
  ABallSteer* pBall = static_cast<ABallSteer*>(pUnit->GetSteer());
  // Fine steps: a whole frame's gravity would bounce it off again and again.
  const float fStep = 0.005f;
  pBall->SetVelocity(TVector4(2.0f, 0.0f, 0.0f, 0.0f));
  int iFrames = 0;
  while (pBall->GetState() != ABallSteer::STATE_ROLLING && iFrames < 2000)
  {
    pBall->OnUpdate(fStep);
    EXPECT_LE(pBall->GetPositionRef().y, kGround - kRadius + 1e-4f) << "never through the floor";
    iFrames++;
  }
  ASSERT_EQ(pBall->GetState(), ABallSteer::STATE_ROLLING);
  EXPECT_NEAR(pBall->GetContactNormal().y, -1.0f, 1e-5f);
  // Rolling on level ground: no friction, the same speed across.
  for (int i = 0; i < 100; i++)
  {
    const float fX = pBall->GetPositionRef().x;
    pBall->OnUpdate(fStep);
    EXPECT_NEAR(pBall->GetPositionRef().x - fX, 2.0f * fStep, 1e-4f);
  }
  EXPECT_EQ(pBall->GetState(), ABallSteer::STATE_ROLLING);
  EXPECT_NEAR(pBall->GetSpeed(), 2.0f, 1e-4f);
  EXPECT_NEAR(pBall->GetPositionRef().y, kGround - kRadius, 1e-3f);

  // Off the edge of the floor it flies again.
  pBall->SetPosition(Point(49.9f, kGround - kRadius, 0.0f));
  EXPECT_EQ(pBall->GetState(), ABallSteer::STATE_RESTING);
  pBall->SetVelocity(TVector4(2.0f, 0.0f, 0.0f, 0.0f));
  for (int i = 0; i < 200; i++) pBall->OnUpdate(fStep);
  EXPECT_EQ(pBall->GetState(), ABallSteer::STATE_FLYING);
  EXPECT_GT(pBall->GetPositionRef().y, kGround);
}

TEST_F(CollisionWorld, ABallLetGoOnTheFloorStaysOnIt)
{
  unittest::UnitWorld oUnits;
  AddBallFloor(*m_pTerrain);
  AUnit* pUnit = oUnits.Spawn(oUnits.MakeType(BallType("marble", "ABallSteer")), Point(0.0f, -10.0f, 0.0f));
  ASSERT_NE(pUnit, nullptr);
  ABallSteer* pBall = static_cast<ABallSteer*>(pUnit->GetSteer());
  // On the floor, let go without a speed: the first pass meets the floor at
  // once.
  pBall->SetPosition(Point(0.0f, kGround - kRadius, 0.0f));
  pBall->SetVelocity(TVector4::VEC_ZERO);
  for (int i = 0; i < 10; i++)
  {
    pBall->OnUpdate(0.01f);
    EXPECT_NEAR(pBall->GetPositionRef().y, kGround - kRadius, 1e-4f);
  }
}

ABallSteer* SpawnTunedBall(unittest::UnitWorld& a_rUnits, float a_fY)
{
  AUnit* pUnit = a_rUnits.Spawn(a_rUnits.MakeType(BallType("golfball", "ABallSteer")), Point(0.0f, a_fY, 0.0f));
  return pUnit ? static_cast<ABallSteer*>(pUnit->GetSteer()) : nullptr;
}

TEST_F(CollisionWorld, ATunedBallBouncesWithItsRestitutionAndImpactFriction)
{
  unittest::UnitWorld oUnits;
  AddBallFloor(*m_pTerrain);
  ABallSteer* pBall = SpawnTunedBall(oUnits, kGround - kRadius - 0.01f);
  ASSERT_NE(pBall, nullptr);
  pBall->SetRestitution(0.5f);
  pBall->SetImpactFriction(0.4f);
  pBall->SetVelocity(TVector4(3.0f, 5.0f, 0.0f, 0.0f));
  pBall->OnUpdate(0.005f);
  TVector4 vAfter;
  pBall->GetVelocity(vAfter);
  EXPECT_EQ(pBall->GetState(), ABallSteer::STATE_FLYING) << "the rebound is far above the threshold";
  EXPECT_NEAR(vAfter.x, 3.0f * 0.4f, 1e-3f) << "the part along the floor keeps 0.4";
  EXPECT_NEAR(vAfter.y, -0.5f * (5.0f + 9.8f * 0.005f), 1e-3f) << "the part into it comes back at half";

  // A roll threshold above the rebound's share of the speed lands it at once.
  pBall->SetPosition(Point(0.0f, kGround - kRadius - 0.01f, 0.0f));
  pBall->SetRollThreshold(0.9f);
  pBall->SetVelocity(TVector4(3.0f, 5.0f, 0.0f, 0.0f));
  pBall->OnUpdate(0.005f);
  pBall->GetVelocity(vAfter);
  EXPECT_EQ(pBall->GetState(), ABallSteer::STATE_ROLLING);
  EXPECT_NEAR(vAfter.y, 0.0f, 1e-4f);
  EXPECT_NEAR(vAfter.x, 1.2f, 1e-3f);
}

TEST_F(CollisionWorld, ATunedBallFallsByItsGravityAndRollsToRestWithFriction)
{
  unittest::UnitWorld oUnits;
  AddBallFloor(*m_pTerrain);
  ABallSteer* pBall = SpawnTunedBall(oUnits, -10.0f);
  ASSERT_NE(pBall, nullptr);
  pBall->SetGravity(24.8f);
  pBall->SetVelocity(TVector4::VEC_ZERO);
  pBall->OnUpdate(0.01f);
  EXPECT_NEAR(pBall->GetPositionRef().y, -10.0f + 24.8f * 0.01f * 0.01f, 1e-5f);

  // Rolling at 2 with friction 0.3: slowed by 0.3 g, at rest after about
  // 0.68 m and not moving again.
  pBall->SetGravity(ABallSteer::GRAVITY);
  pBall->SetRollingFriction(0.3f);
  pBall->SetPosition(Point(0.0f, kGround - kRadius, 0.0f));
  pBall->SetVelocity(TVector4(2.0f, 0.0f, 0.0f, 0.0f));
  for (int i = 0; i < 400; i++) pBall->OnUpdate(0.005f);
  EXPECT_EQ(pBall->GetState(), ABallSteer::STATE_RESTING);
  EXPECT_EQ(pBall->GetSpeed(), 0.0f);
  EXPECT_NEAR(pBall->GetPositionRef().x, 4.0f / (2.0f * 0.3f * 9.8f), 0.05f);
  const TVector4 vRest = pBall->GetPositionRef();
  for (int i = 0; i < 20; i++) pBall->OnUpdate(0.005f);
  EXPECT_TRUE(pBall->GetPositionRef().IsEqual(vRest));
}

// A ball tuned as golf plays it (rebound 0.7, roll threshold 0.2, rolling
// friction 0.3), struck off the ground at 2.3 along level ground, lands,
// rolls and rests about as far at every frame time: a frame of 1/15 s is
// taken as two steps, its whole fall in one would bounce the ball on at
// its speed for ever. A frame of 1/30 s is one step.
TEST_F(CollisionWorld, ATunedBallComesToRestAsFarWhateverTheFrameTime)
{
  unittest::UnitWorld oUnits;
  AddBallFloor(*m_pTerrain);
  ABallSteer* pBall = SpawnTunedBall(oUnits, kGround - kRadius);
  ASSERT_NE(pBall, nullptr);
  pBall->SetRestitution(0.7f);
  pBall->SetRollThreshold(0.2f);
  pBall->SetRollingFriction(0.3f);
  const TVector4 vStrike = TVector4(1.0f, -0.3f, 0.0f, 0.0f) * (2.3f / TMath::Sqrt(1.09f));
  float afRest[3] = {};
  const float afFrames[3] = {1.0f / 60.0f, 1.0f / 30.0f, 1.0f / 15.0f};
  for (int k = 0; k < 3; k++)
  {
    SCOPED_TRACE(afFrames[k]);
    pBall->SetPosition(Point(0.0f, kGround - kRadius, 0.0f));
    pBall->SetVelocity(vStrike);
    for (int i = 0; i < int(10.0f / afFrames[k]) && pBall->GetState() != ABallSteer::STATE_RESTING; i++) pBall->OnUpdate(afFrames[k]);
    EXPECT_EQ(pBall->GetState(), ABallSteer::STATE_RESTING);
    afRest[k] = pBall->GetPositionRef().x;
  }
  EXPECT_GT(afRest[1], 0.5f);
  EXPECT_NEAR(afRest[0], afRest[1], 0.3f);
  EXPECT_NEAR(afRest[2], afRest[1], 0.3f);

  // One frame of 1/30 s is one step: gravity once, as a step of its own.
  pBall->SetPosition(Point(0.0f, -10.0f, 0.0f));
  pBall->SetVelocity(TVector4::VEC_ZERO);
  pBall->OnUpdate(1.0f / 30.0f);
  EXPECT_NEAR(pBall->GetPositionRef().y, -10.0f + 9.8f / 900.0f, 1e-5f);
}

TEST_F(CollisionWorld, ATunedBallHearsItsFirstHardLandingOnly)
{
  struct Case
  {
    const char* szName;
    int iFloorType;
    bool bSounds;
    float fDropSpeed;
    int iCue;  // -1: nothing heard
  };
  const Case aCases[] = {{"bounce cue", 2, true, 6.0f, 123},
                         {"smooth surface", ABallSteer::SMOOTH_SURFACE, true, 6.0f, ABallSteer::CUE_SMOOTH_LANDING},
                         {"sounds off", 2, false, 6.0f, -1},
                         {"too soft", 2, true, 0.9f, -1}};
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(rCase.szName);
    // A fresh terrain with this case's floor.
    m_pTerrain.reset();
    m_pTerrain = std::make_unique<TestTerrain>();
    unittest::UnitWorld oUnits;
    testsupport::TRecordingSound oSound;
    AddBallFloor(*m_pTerrain, rCase.iFloorType);
    ABallSteer* pBall = SpawnTunedBall(oUnits, kGround - kRadius - 0.01f);
    ASSERT_NE(pBall, nullptr);
    pBall->SetImpactSounds(rCase.bSounds);
    pBall->SetBounceCue(123);
    pBall->SetRestitution(0.9f);
    pBall->SetVelocity(TVector4(0.0f, rCase.fDropSpeed, 0.0f, 0.0f));
    // Bounces on: only the flight's first landing is heard.
    for (int i = 0; i < 200; i++) pBall->OnUpdate(0.005f);
    EXPECT_EQ(oSound.GetNumCuesRequested(), rCase.iCue < 0 ? 0 : 1);
    if (rCase.iCue >= 0)
    {
      EXPECT_EQ(oSound.GetLastCueRequested(), rCase.iCue);
    }
  }
}

TEST_F(CollisionWorld, ASecondBallHandsItsUnitBackAfterSixStillFrames)
{
  unittest::UnitWorld oUnits;
  AUnit* pUnit = oUnits.Spawn(oUnits.MakeType(BallType("pot", "AStationarySteer")), Point(0.0f, kGround - kRadius, 0.0f));
  ASSERT_NE(pUnit, nullptr);
  ASSERT_TRUE(pUnit->SetSteerType(&TGetClass(ABallSteer2)));
  ABallSteer2* pBall = static_cast<ABallSteer2*>(pUnit->GetSteer());
  EXPECT_EQ(pBall->GetRestCount(), 3);
  EXPECT_TRUE(pBall->GetPositionRef().IsEqual(Point(0.0f, kGround - kRadius, 0.0f)));
  EXPECT_FALSE(pBall->IsAtRest());
  pBall->SetRestSteerClass(&TGetClass(AStationarySteer));
  pBall->SetVelocity(TVector4::VEC_ZERO);
  EXPECT_EQ(pBall->GetRestCount(), 0);

  // Lying on the floor: still frames.
  for (int i = 1; i <= 6; i++)
  {
    EXPECT_TRUE(pBall->OnUpdate(1.0f / 60.0f)) << i;
    EXPECT_EQ(pBall->GetRestCount(), i);
    EXPECT_EQ(pBall->IsAtRest(), i == 6);
  }
  EXPECT_EQ(pUnit->GetSteer(), pBall);
  EXPECT_FALSE(pBall->OnUpdate(1.0f / 60.0f));
  ASSERT_NE(pUnit->GetSteer(), nullptr);
  EXPECT_EQ(pUnit->GetSteer()->GetClass(), &TGetClass(AStationarySteer));
  EXPECT_TRUE(pUnit->GetSteer()->GetPositionRef().IsEqual(Point(0.0f, kGround - kRadius, 0.0f)));
}

TEST_F(CollisionWorld, ASecondBallComesToRestAndIsHeardAtMostOnceASecond)
{
  unittest::UnitWorld oUnits;
  testsupport::TRecordingSound oSound;
  AUnit* pUnit = oUnits.Spawn(oUnits.MakeType(BallType("apple", "ABallSteer2", 0.5f)), Point(0.0f, kGround - kRadius - 0.1f, 0.0f));
  ASSERT_NE(pUnit, nullptr);
  ABallSteer2* pBall = static_cast<ABallSteer2*>(pUnit->GetSteer());
  EXPECT_EQ(pBall->GetRestCount(), 3);
  pBall->SetVelocity(TVector4(0.0f, 5.0f, 0.0f, 0.0f));
  pBall->OnUpdate(kBallSteerFrame);
  EXPECT_EQ(oSound.GetNumCuesRequested(), 1);
  EXPECT_EQ(oSound.GetLastCueRequested(), ABallSteer2::CUE_BOUNCE);
  EXPECT_LT(pBall->GetDirection().y, 0.0f) << "bounced up";
  // Thrown down again at once: not heard within the second.
  pBall->SetPosition(Point(0.0f, kGround - kRadius - 0.1f, 0.0f));
  pBall->SetVelocity(TVector4(0.0f, 5.0f, 0.0f, 0.0f));
  pBall->OnUpdate(kBallSteerFrame);
  EXPECT_EQ(oSound.GetNumCuesRequested(), 1);

  int iFrames = 0;
  while (!pBall->IsAtRest() && iFrames < 600)
  {
    pBall->OnUpdate(kBallSteerFrame);
    EXPECT_LE(pBall->GetPositionRef().y, kGround - kRadius + 1e-3f);
    iFrames++;
  }
  EXPECT_TRUE(pBall->IsAtRest());
  EXPECT_EQ(pBall->GetSpeed(), 0.0f);
  EXPECT_NEAR(pBall->GetPositionRef().y, kGround - kRadius, 0.02f);
  // At rest it no longer moves, and without a rest class keeps its steer.
  const TVector4 vRest = pBall->GetPositionRef();
  EXPECT_FALSE(pBall->OnUpdate(kBallSteerFrame));
  EXPECT_EQ(pUnit->GetSteer(), pBall);
  EXPECT_TRUE(pBall->GetPositionRef().IsEqual(vRest));
}

TEST_F(CollisionWorld, ASecondBallSlidesOffAMovableUnitAlongItsFacing)
{
  unittest::UnitWorld oUnits;
  KinematicUnit oCow(oUnits, unittest::TypeBlock("cow", "ATestKinematicSteer").Block("AUnitCollisionComponentData", Body(0.5f, 0x84)));
  oCow.m_pSteer->SetPosition(Point(0.0f, 1.5f, 0.0f));
  oCow.m_oKinematics.m_vFacing = TVector4::VEC_POSZ;
  GiveBody(oCow.m_pUnit);
  AUnit* pUnit = oUnits.Spawn(oUnits.MakeType(BallType("ball", "ABallSteer2").Block("AUnitCollisionComponentData", Body(kRadius, -1))),
                              Point(0.0f, 0.6f, 0.0f));
  ASSERT_NE(pUnit, nullptr);
  GiveBody(pUnit);
  ABallSteer2* pBall = static_cast<ABallSteer2*>(pUnit->GetSteer());
  pBall->SetVelocity(TVector4(0.0f, 5.0f, 0.0f, 0.0f));
  pBall->OnUpdate(kBallSteerFrame);
  // Off the cow's back along its facing, just upwards of level.
  TVector4 vExpected(0.0f, 0.01f, 1.0f, 1.0f);
  vExpected.Normalise();
  EXPECT_NEAR(pBall->GetDirection().y, vExpected.y, 1e-6f);
  EXPECT_NEAR(pBall->GetDirection().z, vExpected.z, 1e-6f);
  EXPECT_GT(pBall->GetPositionRef().z, 0.1f);
  EXPECT_NEAR(pBall->GetPositionRef().x, 0.0f, 1e-6f);
  EXPECT_EQ(pBall->GetRestCount(), 0);
}

}  // namespace collisiontest
