// The player steer on an animated body: the ladder climb from the foot,
// the climb animation set to the height climbed, stepping off at the foot,
// no climb with a heavy object in the hand; jumps that queue their animation
// and are refused with a heavy object; coming back from the water shaking
// it off.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "Animation/AAnimatableObject.h"
#include "Game/Physics/CollisionTestSupport.h"
#include "Game/Animation/AnimationTestSupport.h"
#include "Fixtures/NetworkWriter.h"
#include "Physics/ACollisionManager.h"
#include "Physics/ACollisionObjectSimple.h"
#include "UnitMovement/PathfindingNetworks/AInteriorArea.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "UnitMovement/Steering/APlayerSteer.h"
#include "UnitMovement/Steering/ASteerKinematics3D.h"
#include "UnitMovement/Steering/AThrowItemSteer.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AUnitActionReceiver.h"
#include "Units/Core/AUnitFactory.h"
#include "support/TGameServices.h"

using namespace Vorlen;
using namespace animtest;

namespace {

constexpr float kFrame = 1.0f / 30.0f;

PropertyBlock PlayerSteerAnimationLoop(const char* a_szName, const char* a_szExported)
{
  return Anim(a_szName, a_szExported, PropertyBlock().Add("Loop", PropertyValue::Bool(true)));
}

class PlayerBody : public UnitTest
{
protected:
  void SetUp() override
  {
    UnitTest::SetUp();
    assettest::WriteModel("data/models/farmer.kvz", TestModelWith({}, {"cb_rlocator"}));
    PropertyBlock oSet;
    oSet.Add("Name", PropertyValue::String("default"));
    for (const PropertyBlock& rAnimation :
         {Anim("ladder_geton", "Wave"), PlayerSteerAnimationLoop("ladder_climb", "Run"), Anim("ladder_getoff_start", "Walk"), Anim("ladder_getoff_end", "Jump"),
          Anim("jump_stat_up", "Jump"), Anim("jump_run_up", "Jump"), Anim("jump_stat_fall", "Idle"), Anim("jump_stat_land", "Wave"), Anim("throw", "Wave"),
          Anim("yuk", "Wave")})
      oSet.Add("NamedAnimation", PropertyValue::Block(rAnimation));
    m_pBodyType = MakeType("farmerbody", PropertyBlock().Add("Model", PropertyValue::String("farmer")).Add("NamedAnimationSet", PropertyValue::Block(oSet)));
    ASSERT_NE(m_pBodyType, nullptr);
    PropertyBlock oTraits;
    oTraits.Add("Radius", PropertyValue::Float(0.5f))
        .Add("MaxSpeed", PropertyValue::Float(10.0f))
        .Add("Acc", PropertyValue::Float(200.0f))
        .Add("Dec", PropertyValue::Float(200.0f))
        .Add("TurningAcc", PropertyValue::Float(200.0f))
        .Add("TurningDec", PropertyValue::Float(200.0f))
        .Add("NHolonomicRate", PropertyValue::Float(100.0f))
        .Add("LogicalWalkSpeed", PropertyValue::Float(1.5f))
        .Add("LogicalRunSpeed", PropertyValue::Float(5.0f))
        .Add("JumpPower", PropertyValue::Float(6.0f))
        .Add("MinLogicalClimbSpeed", PropertyValue::Float(0.5f))
        .Add("MaxLogicalClimbSpeed", PropertyValue::Float(2.0f))
        .Add("AnimatedClimbSpeed", PropertyValue::Float(1.0f));
    m_pPlayerType = MakeUnitType("farmer", "APlayerSteer", oTraits);
    ASSERT_NE(m_pPlayerType, nullptr);
    m_pNetworks = std::make_unique<AInteriorNetworkManager>();
    testsupport::TGameServices::Set();
  }
  void TearDown() override
  {
    testsupport::TGameServices::Clear();
    // The steers leave their networks before the networks go.
    m_pUnits->DestroyAllUnits();
    m_pNetworks.reset();
    UnitTest::TearDown();
  }

  // A ladder area around the origin: its foot at y a_fFoot, its top 5 higher
  // and 1 along +Z, its exit 1 further along +Z.
  void UseLadder(float a_fFoot)
  {
    fixtures::Network oNetwork;
    oNetwork.oAreas.push_back(fixtures::PolygonArea({{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}, "ladder", 0.0f, AInteriorArea::FLAG_SPECIAL));
    fixtures::NetworkSpecial oLadder;
    oLadder.iKey = 0;
    oLadder.fValue = a_fFoot;
    oLadder.oPoints = {{0.0f, a_fFoot - 5.0f, 1.0f, 1.0f}, {0.0f, a_fFoot - 5.0f, 2.0f, 1.0f}};
    oNetwork.oSpecials = {oLadder};
    UseNetwork(oNetwork);
  }

  // The network written, loaded by the manager and made current.
  void UseNetwork(const fixtures::Network& a_rNetwork)
  {
    std::filesystem::create_directories("Data/Networks");
    fixtures::WriteNetworkFile("Data/Networks/barn.kvz", a_rNetwork);
    ASSERT_NE(m_pNetworks->LoadNetwork(TPString8("barn")), nullptr);
    m_pNetworks->SetCurrentNetwork(TPString8("barn"));
  }

  // A unit type of an object to carry, with the traits' block.
  AUnitType* MakeLoadType(const char* a_szName, const PropertyBlock& a_rTraits)
  {
    PropertyBlock oUnit;
    oUnit.Add("Name", PropertyValue::String(a_szName)).Add("Steer", PropertyValue::String("AStationarySteer")).Add("TClass", PropertyValue::String("ATestAnimatedUnit"));
    PropertyBlock oType;
    oType.Add("Unit", PropertyValue::Block(oUnit)).Add("AObjectTraits", PropertyValue::Block(a_rTraits));
    return m_pUnits->GetUnitFactory()->AddUnitType(a_szName, Load(oType));
  }

  APlayerSteer* SpawnPlayer()
  {
    m_pPlayer = MakeUnit(m_pPlayerType, m_pBodyType);
    if (!m_pPlayer || !m_pPlayer->GetSteer() || !m_pPlayer->GetSteer()->IsA(&TGetClass(APlayerSteer))) return nullptr;
    return static_cast<APlayerSteer*>(m_pPlayer->GetSteer());
  }

  // Onto the ladder and past the get-on: the climb starts at the foot.
  void StartClimb(APlayerSteer* a_pSteer)
  {
    a_pSteer->SetDesiredVelocity(TVector4(0.0f, 0.0f, 0.5f, 1.0f));
    a_pSteer->OnUpdate(kFrame);
    ASSERT_TRUE(a_pSteer->SetMoveState(APlayerSteer::STATE_CLIMBING));
    a_pSteer->UpdateClimb(kFrame);
    ASSERT_EQ(a_pSteer->GetClimbState(), APlayerSteer::CLIMBSTATE_ATTACH);
  }

  AAnimatableObjectType* m_pBodyType = nullptr;
  AUnitType* m_pPlayerType = nullptr;
  AUnit* m_pPlayer = nullptr;
  std::unique_ptr<AInteriorNetworkManager> m_pNetworks;
};

}  // namespace

TEST_F(PlayerBody, TheClimbAnimationShowsTheHeightClimbed)
{
  UseLadder(-0.2f);
  APlayerSteer* pSteer = SpawnPlayer();
  ASSERT_NE(pSteer, nullptr);
  StartClimb(pSteer);
  AAnimatableObject* pBody = Body(m_pPlayer);

  // Attached while the get-on plays: the action node stays linked once.
  const int iReceivers = int(AUnitActionReceiver::GetReceiverList().Size());
  pBody->QueueAnimation(TPString8("ladder_geton"));
  Step(pBody, 0.1f);
  for (int i = 0; i < 3; i++) pSteer->UpdateClimb(kFrame);
  EXPECT_EQ(pSteer->GetClimbState(), APlayerSteer::CLIMBSTATE_ATTACH);
  EXPECT_TRUE(pSteer->IsActionNodeLinked());
  EXPECT_EQ(int(AUnitActionReceiver::GetReceiverList().Size()), iReceivers + 1);
  const TVector4 vFoot = pSteer->GetLadderBase();
  EXPECT_NEAR(pSteer->GetPositionRef().y, vFoot.y, 1e-5f);

  // Once the get-on is over it is played (again) on the way on, and the
  // unit waits at the foot until it ends.
  for (int i = 0; i < 12; i++) Step(pBody, 0.1f);
  pSteer->UpdateClimb(kFrame);
  EXPECT_EQ(pSteer->GetClimbState(), APlayerSteer::CLIMBSTATE_MOVE);
  Step(pBody, 0.1f);
  pSteer->UpdateClimb(kFrame);
  EXPECT_NEAR(pSteer->GetPositionRef().y, vFoot.y, 1e-5f);
  for (int i = 0; i < 12; i++) Step(pBody, 0.1f);
  pSteer->UpdateClimb(kFrame);
  Step(pBody, 0.0f);
  ASSERT_TRUE(pBody->IsAnimationPlaying(TPString8("ladder_climb"), 0.0f));

  // Half a unit up the ladder, a step of no time: 0.535 of the cycle.
  TVector4 U = pSteer->GetLadderTop() - vFoot;
  U.w = 1.0f;
  U.Normalise();
  pSteer->GetKinematics3D()->SetPosition(vFoot + U * 0.5f);
  pSteer->UpdateClimb(0.0f);
  const TPString8 oClimb("ladder_climb");
  EXPECT_NEAR(pBody->GetAnimationTime(oClimb) / pBody->GetAnimationDuration(oClimb), 0.5f * 1.0706638f, 1e-3f);
  EXPECT_EQ(pSteer->GetState(), APlayerSteer::STATE_CLIMBING);
}

TEST_F(PlayerBody, SteppingDownOffTheFootFallsBackOffTheLadder)
{
  UseLadder(-0.2f);
  APlayerSteer* pSteer = SpawnPlayer();
  ASSERT_NE(pSteer, nullptr);
  StartClimb(pSteer);
  AAnimatableObject* pBody = Body(m_pPlayer);
  pSteer->UpdateClimb(kFrame);
  for (int i = 0; i < 12; i++) Step(pBody, 0.1f);
  pSteer->UpdateClimb(kFrame);
  Step(pBody, 0.0f);
  ASSERT_EQ(pSteer->GetClimbState(), APlayerSteer::CLIMBSTATE_MOVE);

  // The stick pulls down while the unit is at the foot.
  pSteer->SetDesiredVelocity(TVector4(0.0f, 0.0f, -0.5f, 1.0f));
  const TVector4 vFoot = pSteer->GetLadderBase();
  pSteer->GetKinematics3D()->SetPosition(vFoot);
  pSteer->UpdateClimb(kFrame);
  EXPECT_EQ(pSteer->GetClimbState(), APlayerSteer::CLIMBSTATE_FALL);
  EXPECT_NEAR(pSteer->GetPositionRef().z, vFoot.z - 0.2f, 1e-5f);
  EXPECT_NEAR(pSteer->GetPositionRef().y, vFoot.y - 0.01f, 1e-5f);
  pSteer->UpdateClimb(kFrame);
  EXPECT_EQ(pSteer->GetState(), APlayerSteer::STATE_FALLING);
  EXPECT_FALSE(pSteer->IsActionNodeLinked());
}

TEST_F(PlayerBody, AJumpQueuesItsAnimationAndAHeavyLoadRefusesIt)
{
  APlayerSteer* pSteer = SpawnPlayer();
  ASSERT_NE(pSteer, nullptr);
  ASSERT_TRUE(pSteer->SetMoveState(APlayerSteer::STATE_JUMPING));
  EXPECT_EQ(pSteer->GetState(), APlayerSteer::STATE_JUMPING);
  EXPECT_EQ(pSteer->GetJumpState(), APlayerSteer::JUMPSTATE_START);
  Step(Body(m_pPlayer), 0.0f);
  EXPECT_TRUE(Body(m_pPlayer)->IsAnimationPlaying(TPString8("jump_stat_up"), 0.0f));
  // The first step of the jump pushes the unit up.
  pSteer->OnUpdate(kFrame);
  EXPECT_EQ(pSteer->GetJumpState(), APlayerSteer::JUMPSTATE_UP);
  EXPECT_LT(pSteer->GetKinematics3D()->GetVerticalSpeed(), 0.0f);
  EXPECT_TRUE(pSteer->EndMoveState(APlayerSteer::STATE_JUMPING));

  // A heavy object held at the hand locator: no jump, no climb.
  PropertyBlock oUnit;
  oUnit.Add("Name", PropertyValue::String("anvil")).Add("Steer", PropertyValue::String("AStationarySteer")).Add("TClass", PropertyValue::String("ATestAnimatedUnit"));
  PropertyBlock oType;
  oType.Add("Unit", PropertyValue::Block(oUnit));
  oType.Add("AObjectTraits", PropertyValue::Block(PropertyBlock().Add("Heavy", PropertyValue::Bool(true))));
  AUnitType* pAnvilType = m_pUnits->GetUnitFactory()->AddUnitType("anvil", Load(oType));
  ASSERT_NE(pAnvilType, nullptr);
  AUnit* pAnvil = MakeUnit(pAnvilType, m_pBodyType);
  ASSERT_NE(pAnvil, nullptr);
  static_cast<AAnimatedUnit*>(m_pPlayer)->AttachUnit(pAnvil, TPString8("cb_rlocator"));
  ASSERT_EQ(static_cast<AAnimatedUnit*>(m_pPlayer)->GetAttachedUnit(TPString8("cb_rlocator"), -1), pAnvil);
  pSteer->SetMoveState(APlayerSteer::STATE_WALKING);
  pSteer->GetKinematics3D()->SetAirTime(0.0f);
  EXPECT_FALSE(pSteer->SetMoveState(APlayerSteer::STATE_JUMPING));
  EXPECT_FALSE(pSteer->SetMoveState(APlayerSteer::STATE_CLIMBING));
  EXPECT_EQ(pSteer->GetState(), APlayerSteer::STATE_WALKING);
  // A heavy carrier never runs at its sprint class.
  EXPECT_NE(pSteer->UpdateSpeedClass(), ASteer::SPEED_SPRINT);
}

TEST_F(PlayerBody, AHeavyLoadInTheHandRefusesTheLadder)
{
  UseLadder(-0.2f);
  AUnitType* pAnvilType = MakeLoadType("anvil", PropertyBlock().Add("Heavy", PropertyValue::Bool(true)));
  AUnitType* pPailType = MakeLoadType("pail", PropertyBlock());
  ASSERT_NE(pAnvilType, nullptr);
  ASSERT_NE(pPailType, nullptr);
  struct Case
  {
    AUnitType* pLoad;
    bool bClimbs;
  };
  for (const Case& rCase : {Case{pAnvilType, false}, Case{pPailType, true}})
  {
    SCOPED_TRACE(rCase.bClimbs ? "pail" : "anvil");
    // Walking at the foot towards the ladder, the load at the hand locator.
    APlayerSteer* pSteer = SpawnPlayer();
    ASSERT_NE(pSteer, nullptr);
    AUnit* pLoad = MakeUnit(rCase.pLoad, m_pBodyType);
    ASSERT_NE(pLoad, nullptr);
    static_cast<AAnimatedUnit*>(m_pPlayer)->AttachUnit(pLoad, TPString8("cb_rlocator"));
    ASSERT_EQ(static_cast<AAnimatedUnit*>(m_pPlayer)->GetAttachedUnit(TPString8("cb_rlocator"), -1), pLoad);
    pSteer->SetDesiredVelocity(TVector4(0.0f, 0.0f, 0.5f, 1.0f));
    pSteer->OnUpdate(kFrame);
    ASSERT_GT(pSteer->GetSpeed(), 0.0f);

    EXPECT_EQ(bool(pSteer->SetMoveState(APlayerSteer::STATE_CLIMBING)), rCase.bClimbs);
    EXPECT_EQ(pSteer->GetState(), rCase.bClimbs ? APlayerSteer::STATE_CLIMBING : APlayerSteer::STATE_WALKING);
    EXPECT_EQ(pSteer->GetClimbState(), rCase.bClimbs ? APlayerSteer::CLIMBSTATE_SEEK : APlayerSteer::CLIMBSTATE_NONE);
    m_pUnits->DestroyAllUnits();
  }
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

using collisiontest::Patch;

TEST_F(PlayerBody, BackFromTheWaterTheUnitWalksAtTheNearestGoalShakingItOff)
{
  // Land under the unit for x below 1; past its edge a pond whose surface
  // lies 0.5 lower (a larger y lies lower), its bed under it.
  collisiontest::TestTerrain oTerrain;
  oTerrain.AddMesh(Patch(-20.0f, -20.0f, 1.0f, 20.0f, 0.0f));
  oTerrain.AddMesh(Patch(1.0f, -20.0f, 20.0f, 20.0f, 0.5f, APlayerSteer::SURFACE_WATER));
  oTerrain.AddMesh(Patch(1.0f, -20.0f, 20.0f, 20.0f, 3.0f));
  fixtures::Network oNetwork;
  oNetwork.oAreas.push_back(fixtures::PolygonArea({{-40, -40}, {-40, 40}, {40, 40}, {40, -40}}, "field"));
  for (float fX : {-10.0f, -3.0f})
  {
    fixtures::NetworkGoal oGoal = fixtures::NetworkGoal::At(fX, 2.0f, 0, "water_respawn_goal");
    oGoal.afFacing[0] = 0.0f;
    oGoal.afFacing[2] = 1.0f;
    oNetwork.oGoals.push_back(oGoal);
  }
  UseNetwork(oNetwork);

  APlayerSteer* pSteer = SpawnPlayer();
  ASSERT_NE(pSteer, nullptr);
  AAnimatableObject* pBody = Body(m_pPlayer);
  pSteer->SetDirectControl(TTRUE);
  for (int i = 0; i < 60 && !pSteer->IsInWater(); i++)
  {
    pSteer->SetDesiredVelocity(TVector4(3.0f, 0.0f, 0.0f, 1.0f));
    pSteer->OnUpdate(kFrame);
  }
  ASSERT_TRUE(pSteer->IsInWater());
  pSteer->SetDesiredVelocity(TVector4(0.0f, 0.0f, 0.0f, 1.0f));
  // Something else plays while the unit is in the water.
  ASSERT_TRUE(pBody->QueueAnimation(TPString8("throw")));
  Step(pBody, 0.1f);
  ASSERT_FALSE(pBody->IsAnimationPlaying(TPString8("yuk"), 0.0f));

  // After a second in the water: at the nearest goal, walking, shaking the
  // water off and nothing else.
  for (int i = 0; i < 40 && pSteer->IsInWater(); i++) pSteer->OnUpdate(kFrame);
  ASSERT_FALSE(pSteer->IsInWater());
  EXPECT_NEAR(pSteer->GetPositionRef().x, -3.0f, 1e-3f);
  EXPECT_NEAR(pSteer->GetPositionRef().z, 2.0f, 1e-3f);
  EXPECT_EQ(pSteer->GetState(), APlayerSteer::STATE_WALKING);
  Step(pBody, 0.1f);
  EXPECT_TRUE(pBody->IsAnimationPlaying(TPString8("yuk"), 0.0f));
  EXPECT_FALSE(pBody->IsAnimationPlaying(TPString8("throw"), 0.0f));
  // While it plays, the unit cannot be interrupted.
  EXPECT_FALSE(pSteer->CanBeInterrupted());
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(PlayerBody, AThrowReleasedWithoutTimeSinceTheHandSampleGoesAlongTheFacing)
{
  APlayerSteer* pSteer = SpawnPlayer();
  ASSERT_NE(pSteer, nullptr);
  PropertyBlock oUnit;
  oUnit.Add("Name", PropertyValue::String("apple")).Add("Steer", PropertyValue::String("AStationarySteer")).Add("TClass", PropertyValue::String("ATestAnimatedUnit"));
  PropertyBlock oType;
  oType.Add("Unit", PropertyValue::Block(oUnit));
  oType.Add("AObjectTraits", PropertyValue::Block(PropertyBlock()));
  AUnitType* pAppleType = m_pUnits->GetUnitFactory()->AddUnitType("apple", Load(oType));
  ASSERT_NE(pAppleType, nullptr);
  AUnit* pApple = MakeUnit(pAppleType, m_pBodyType);
  ASSERT_NE(pApple, nullptr);
  static_cast<AAnimatedUnit*>(m_pPlayer)->AttachUnit(pApple, TPString8("cb_rlocator"));

  // Throwing is only entered from walking.
  ASSERT_TRUE(pSteer->SetMoveState(APlayerSteer::STATE_THROW));
  EXPECT_EQ(pSteer->GetState(), APlayerSteer::STATE_THROW);
  EXPECT_TRUE(pSteer->IsActionNodeLinked());
  // The release comes with no time since the hand was sampled: the facing
  // (+Z) gives the direction, at the default strength.
  pSteer->OnUnitAction(APlayerSteer::ACTION_RELEASE);
  ASSERT_TRUE(pApple->GetSteer()->IsA(&TGetClass(AThrowItemSteer)));
  TVector4 vVelocity;
  pApple->GetSteer()->GetVelocity(vVelocity);
  EXPECT_NEAR(vVelocity.x, 0.0f, 1e-5f);
  EXPECT_NEAR(vVelocity.y, 0.0f, 1e-5f);
  EXPECT_NEAR(vVelocity.z, 20.0f, 1e-4f);

  // When "throw" no longer plays, the state walks again.
  Body(m_pPlayer)->KillAllAnimations();
  pSteer->OnUpdate(kFrame);
  EXPECT_EQ(pSteer->GetState(), APlayerSteer::STATE_WALKING);
  EXPECT_FALSE(pSteer->IsActionNodeLinked());
}

TEST_F(PlayerBody, TheCarriedObjectPicksTheAnimationSetAndTheSpeedClass)
{
  // A body with the carry sets.
  PropertyBlock oBody;
  oBody.Add("Model", PropertyValue::String("farmer"));
  for (const char* szSet : {"default", "carrylarge", "carrysmall", "detector"})
    oBody.Add("NamedAnimationSet", PropertyValue::Block(PropertyBlock().Add("Name", PropertyValue::String(szSet)).Add("NamedAnimation", PropertyValue::Block(PlayerSteerAnimationLoop("idle_lp", "Idle")))));
  AAnimatableObjectType* pCarrierType = MakeType("carrierbody", oBody);
  ASSERT_NE(pCarrierType, nullptr);
  m_pPlayer = MakeUnit(m_pPlayerType, pCarrierType);
  ASSERT_NE(m_pPlayer, nullptr);
  APlayerSteer* pSteer = static_cast<APlayerSteer*>(m_pPlayer->GetSteer());
  AAnimatableObject* pBody = Body(m_pPlayer);

  struct Case
  {
    const char* szTraits;
    const char* szSet;
  };
  int iType = 0;
  for (const Case& rCase : {Case{"Heavy", "carrylarge"}, Case{"", "carrysmall"}, Case{"Detector", "detector"}})
  {
    SCOPED_TRACE(rCase.szSet);
    const std::string oName = "load" + std::to_string(iType++);
    PropertyBlock oUnit;
    oUnit.Add("Name", PropertyValue::String(oName)).Add("Steer", PropertyValue::String("AStationarySteer")).Add("TClass", PropertyValue::String("ATestAnimatedUnit"));
    PropertyBlock oTraits;
    if (rCase.szTraits[0]) oTraits.Add(rCase.szTraits, PropertyValue::Bool(true));
    PropertyBlock oType;
    oType.Add("Unit", PropertyValue::Block(oUnit)).Add("AObjectTraits", PropertyValue::Block(oTraits));
    AUnitType* pLoadType = m_pUnits->GetUnitFactory()->AddUnitType(oName.c_str(), Load(oType));
    ASSERT_NE(pLoadType, nullptr);
    AUnit* pLoad = MakeUnit(pLoadType, m_pBodyType);
    static_cast<AAnimatedUnit*>(m_pPlayer)->AttachUnit(pLoad, TPString8("cb_rlocator"));
    pSteer->UpdateMovementAnimation(pBody, 0.0f);
    ANamedAnimationSet* pSet = pBody->GetAnimationInterface().GetCurrentAnimationSet();
    ASSERT_NE(pSet, nullptr);
    EXPECT_EQ(pSet->GetName(), TPString8(rCase.szSet));
    if (TPString8(rCase.szSet) == TPString8("detector"))
    {
      // Moving with a detector: always the walk class.
      pSteer->GetKinematics3D()->SetAestheticSpeed(9.0f);
      EXPECT_EQ(pSteer->UpdateSpeedClass(), ASteer::SPEED_WALK);
    }
    static_cast<AAnimatedUnit*>(m_pPlayer)->DetachUnit(pLoad, TTRUE, TTRUE);
  }
  // Nothing carried and no controller: the set stays.
  pSteer->UpdateMovementAnimation(pBody, 0.0f);
  EXPECT_EQ(pBody->GetAnimationInterface().GetCurrentAnimationSet()->GetName(), TPString8("detector"));
}

TEST_F(PlayerBody, CarryingADetectorTowardsAPostTurnsTheUnitAway)
{
  ACollisionManager* pCollision = new ACollisionManager;
  pCollision->OnCreate();
  ACollisionManager::CreateObjectHash(0);
  {
    APlayerSteer* pSteer = SpawnPlayer();
    ASSERT_NE(pSteer, nullptr);
    PropertyBlock oUnit;
    oUnit.Add("Name", PropertyValue::String("probe")).Add("Steer", PropertyValue::String("AStationarySteer")).Add("TClass", PropertyValue::String("ATestAnimatedUnit"));
    PropertyBlock oType;
    oType.Add("Unit", PropertyValue::Block(oUnit)).Add("AObjectTraits", PropertyValue::Block(PropertyBlock().Add("Detector", PropertyValue::Bool(true))));
    AUnitType* pProbeType = m_pUnits->GetUnitFactory()->AddUnitType("probe", Load(oType));
    ASSERT_NE(pProbeType, nullptr);
    AUnit* pProbe = MakeUnit(pProbeType, m_pBodyType);
    static_cast<AAnimatedUnit*>(m_pPlayer)->AttachUnit(pProbe, TPString8("cb_rlocator"));

    // Nothing ahead: the facing stays.
    pSteer->AvoidObstaclesWithDetector();
    EXPECT_NEAR(pSteer->GetFacingRef().z, 1.0f, 1e-6f);

    // A post where the probe looks, 1.8 up and 2 ahead.
    const TVector4 vFeet = pSteer->GetPositionRef();
    ACollisionObjectSimple oPost;
    ASSERT_TRUE(oPost.Create(TVector4(0.0f, vFeet.y - 1.8f, 2.0f, 1.0f), 0.3f, 1.0f, 0.0f, 0, TNULL));
    pSteer->AvoidObstaclesWithDetector();
    const TVector4& rFacing = pSteer->GetFacingRef();
    const float fAngle = std::atan2(rFacing.x, rFacing.z);
    EXPECT_GT(std::fabs(fAngle), 0.05f) << "turned away";
    EXPECT_LE(std::fabs(fAngle), 1.5f + 1e-4f);
    // A candidate of the sequence +0.1, -0.1, +0.2, -0.2, ...
    EXPECT_NEAR(std::fabs(fAngle) * 10.0f, std::round(std::fabs(fAngle) * 10.0f), 1e-3f);
    EXPECT_NEAR(pSteer->GetKinematics3D()->GetDesiredFacing().x, rFacing.x, 1e-5f);
  }
  m_pUnits->DestroyAllUnits();
  ACollisionManager::DestroyObjectHash();
  pCollision->OnDestroy();
  delete pCollision;
}
