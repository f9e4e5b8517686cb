// The projectile-item and thrown-item steers over a flat floor: launch,
// flight time, landing, bounces with their restitutions and sounds, the
// four bounces of a frame, and coming to rest.
#include <gtest/gtest.h>

#include "Game/Physics/CollisionWorldSupport.h"
#include "support/TRecordingSound.h"
#include "UnitMovement/Steering/AProjectileItemSteer.h"
#include "UnitMovement/Steering/AThrowItemSteer.h"
#include "support/TSoundCues.h"

using namespace Vorlen;

namespace collisiontest {

namespace {

constexpr float kThrowItemSteerFrame = 1.0f / 30.0f;

// A flat square at height y facing down (-Y is up), for a ceiling.
void AddCeiling(TestTerrain& a_rTerrain, float a_fY, float a_fHalf)
{
  MeshDesc oMesh;
  const Vorlen::TVector3 a(-a_fHalf, a_fY, -a_fHalf), b(a_fHalf, a_fY, -a_fHalf), c(a_fHalf, a_fY, a_fHalf), d(-a_fHalf, a_fY, a_fHalf);
  oMesh.AddTriangle(a, c, b);
  oMesh.AddTriangle(a, d, c);
  a_rTerrain.AddMesh(oMesh);
}

// A wall across x = a_fX facing -X, from y = -5 to 5.
void ThrowItemSteerAddWall(TestTerrain& a_rTerrain, float a_fX)
{
  MeshDesc oWall;
  const Vorlen::TVector3 a(a_fX, 5.0f, -5.0f), b(a_fX, 5.0f, 5.0f), c(a_fX, -5.0f, 5.0f), d(a_fX, -5.0f, -5.0f);
  oWall.AddTriangle(a, c, b);
  oWall.AddTriangle(a, d, c);
  a_rTerrain.AddMesh(oWall);
}

unittest::BlockBuilder Bounces(float a_fRestitution, float a_fTangential)
{
  return unittest::BlockBuilder().Float("Restitution", a_fRestitution).Float("TangentialRestitution", a_fTangential);
}

template <typename SteerClass>
SteerClass* SpawnWith(unittest::UnitWorld& a_rWorld, const unittest::BlockBuilder& a_rType, const TVector4& a_rPosition)
{
  AUnit* pUnit = a_rWorld.Spawn(a_rWorld.MakeType(a_rType), a_rPosition, TVector4::VEC_POSZ);
  EXPECT_NE(pUnit, nullptr);
  if (!pUnit || !pUnit->GetSteer()->IsA(&TGetClass(SteerClass))) return nullptr;
  return static_cast<SteerClass*>(pUnit->GetSteer());
}

}  // namespace

TEST_F(CollisionWorld, ThrownItemsBounceByTheirRestitutions)
{
  unittest::UnitWorld oUnits;
  testsupport::TRecordingSound oSound;
  AThrowItemSteer* pEgg = SpawnWith<AThrowItemSteer>(
      oUnits, unittest::TypeBlock("egg", "AThrowItemSteer").Block("AObjectTraits", Bounces(0.5f, 0.5f)), Point(0.0f, kGround - 0.05f, 0.0f));
  AThrowItemSteer* pCup = SpawnWith<AThrowItemSteer>(
      oUnits, unittest::TypeBlock("cup", "AThrowItemSteer").Block("AObjectTraits", Bounces(0.5f, 0.25f)), Point(5.0f, kGround - 0.05f, 0.0f));
  ASSERT_NE(pEgg, nullptr);
  ASSERT_NE(pCup, nullptr);
  EXPECT_EQ(pCup->GetTangentialRestitution(), 0.25f);
  EXPECT_TRUE(pEgg->IsAtRest());
  pEgg->OnUpdate(kThrowItemSteerFrame);
  EXPECT_TRUE(pEgg->GetPositionRef().IsEqual(Point(0.0f, kGround - 0.05f, 0.0f))) << "a resting item stays";

  // Across and down at 2: the bounce keeps half of either part, back up at 1.
  pEgg->SetVelocity(TVector4(2.0f, 2.0f, 0.0f, 0.0f));
  EXPECT_FALSE(pEgg->IsAtRest());
  EXPECT_EQ(pEgg->GetSpinRate(), 10.0f);
  pEgg->OnUpdate(kThrowItemSteerFrame);
  EXPECT_TRUE(pEgg->HasBouncedThisFrame());
  TVector4 vVelocity;
  pEgg->GetVelocity(vVelocity);
  EXPECT_NEAR(vVelocity.x, 1.0f, 1e-5f);
  EXPECT_NEAR(vVelocity.y, -1.0f + 9.8f * kThrowItemSteerFrame, 1e-5f) << "up at 1, then a frame of gravity";
  EXPECT_NEAR(pEgg->GetSpinRate(), -5.0f, 1e-6f);
  // Moved to 0.05 short of the floor along the step, no further.
  EXPECT_GT(pEgg->GetPositionRef().x, 0.0f);
  EXPECT_LT(pEgg->GetPositionRef().x, 0.02f);
  EXPECT_EQ(oSound.GetNumCuesRequested(), 0) << "too slow to be heard";
  EXPECT_NEAR(pEgg->GetFacingRef().x, 1.0f, 1e-6f) << "the facing follows the flight across";
  EXPECT_EQ(pEgg->GetFacingRef().y, 0.0f);

  // Straight down at 2: back at 1 is too slow, and the egg comes to rest
  // with its sound.
  pEgg->SetPosition(Point(0.0f, kGround - 0.05f, 0.0f));
  pEgg->SetVelocity(TVector4(0.0f, 2.0f, 0.0f, 0.0f));
  pEgg->OnUpdate(kThrowItemSteerFrame);
  EXPECT_TRUE(pEgg->IsAtRest());
  pEgg->GetVelocity(vVelocity);
  EXPECT_TRUE(vVelocity.IsEqual(TVector4::VEC_ZERO));
  EXPECT_EQ(oSound.GetNumCuesRequested(), 1);
  EXPECT_EQ(oSound.GetLastCueRequested(), AThrowItemSteer::CUE_EGG_REST);
  // Another type rests in silence; a loud bounce is heard.
  pCup->SetVelocity(TVector4(0.0f, 2.0f, 0.0f, 0.0f));
  pCup->OnUpdate(kThrowItemSteerFrame);
  EXPECT_TRUE(pCup->IsAtRest());
  EXPECT_EQ(oSound.GetNumCuesRequested(), 1);
  pCup->SetPosition(Point(5.0f, kGround - 0.05f, 0.0f));
  pCup->SetVelocity(TVector4(16.0f, 4.0f, 0.0f, 0.0f));
  pCup->OnUpdate(kThrowItemSteerFrame);
  EXPECT_FALSE(pCup->IsAtRest());
  EXPECT_EQ(oSound.GetNumCuesRequested(), 2);
  EXPECT_EQ(oSound.GetLastCueRequested(), AThrowItemSteer::CUE_BOUNCE);
}

TEST_F(CollisionWorld, AThrownItemBouncesAtMostFourTimesAFrame)
{
  unittest::UnitWorld oUnits;
  testsupport::TRecordingSound oSound;
  AddCeiling(*m_pTerrain, kGround - 1.0f, 50.0f);
  AThrowItemSteer* pBall = SpawnWith<AThrowItemSteer>(
      oUnits, unittest::TypeBlock("ball", "AThrowItemSteer").Block("AObjectTraits", Bounces(1.0f, 1.0f)), Point(0.0f, kGround - 0.5f, 0.0f));
  ASSERT_NE(pBall, nullptr);
  // Some five units of travel a frame between floor and ceiling one apart.
  pBall->SetVelocity(TVector4(0.0f, 150.0f, 0.0f, 0.0f));
  pBall->OnUpdate(kThrowItemSteerFrame);
  EXPECT_EQ(oSound.GetNumCuesRequested(), 4);
  EXPECT_GT(pBall->GetPositionRef().y, kGround - 1.0f);
  EXPECT_LT(pBall->GetPositionRef().y, kGround);
  pBall->OnUpdate(kThrowItemSteerFrame);
  EXPECT_GT(oSound.GetNumCuesRequested(), 4) << "the rest on the next update";
  EXPECT_GT(pBall->GetPositionRef().y, kGround - 1.0f);
  EXPECT_LT(pBall->GetPositionRef().y, kGround);
}

TEST_F(CollisionWorld, AThrownItemWithNothingBelowRestsOnTheTopGround)
{
  unittest::UnitWorld oUnits;
  // A wall beyond the floor.
  ThrowItemSteerAddWall(*m_pTerrain, 60.0f);
  AThrowItemSteer* pItem =
      SpawnWith<AThrowItemSteer>(oUnits, unittest::TypeBlock("can", "AThrowItemSteer"), Point(59.5f, 0.0f, 0.0f));
  ASSERT_NE(pItem, nullptr);
  pItem->SetVelocity(TVector4(30.0f, 0.0f, 0.0f, 0.0f));
  pItem->OnUpdate(kThrowItemSteerFrame);
  EXPECT_TRUE(pItem->IsAtRest());
  EXPECT_FLOAT_EQ(pItem->GetPositionRef().y, -0.05f) << "no ground there: the top ground's 0, less the gap";
  EXPECT_LT(pItem->GetPositionRef().x, 60.0f);
}

TEST_F(CollisionWorld, ThrownItemRequestsAndTransform)
{
  unittest::UnitWorld oUnits;
  AThrowItemSteer* pItem = SpawnWith<AThrowItemSteer>(oUnits, unittest::TypeBlock("can", "AThrowItemSteer"), Point(0.0f, -10.0f, 0.0f));
  ASSERT_NE(pItem, nullptr);
  EXPECT_EQ(pItem->GetRestitution(), 0.5f) << "without traits the defaults";

  // Setting a speed keeps the direction.
  pItem->SetVelocity(TVector4(0.0f, 0.0f, 2.0f, 0.0f));
  pItem->SetSpeed(4.0f);
  EXPECT_FLOAT_EQ(pItem->GetSpeed(), 4.0f);
  TVector4 vVelocity;
  pItem->GetVelocity(vVelocity);
  EXPECT_FLOAT_EQ(vVelocity.z, 4.0f);
  pItem->SetDirection(TVector4(3.0f, 5.0f, 4.0f, 1.0f));
  EXPECT_TRUE(pItem->GetFacingRef().IsEqual(TVector4(0.6f, 0.0f, 0.8f, 1.0f)));

  // Flying along +Z: turned to the flight and the spin, at its place.
  TMatrix44 oTransform;
  pItem->GetModelTransform(oTransform);
  EXPECT_TRUE(oTransform.GetTranslation().IsEqual(Point(0.0f, -10.0f, 0.0f)));
  TMatrix44 oExpected = TMatrix44::IDENTITY;
  oExpected.SetTranslation(Point(0.0f, -10.0f, 0.0f));
  oExpected.RotateY(0.0f);
  oExpected.RotateX(TMath::HALF_PI);
  for (int i = 0; i < 3; i++) EXPECT_TRUE(oTransform.AsBasisVector4(i).IsEqual(oExpected.AsBasisVector4(i))) << i;

  // A free flight moves by its velocity and gravity.
  pItem->OnUpdate(kThrowItemSteerFrame);
  EXPECT_FLOAT_EQ(pItem->GetPositionRef().z, 4.0f * kThrowItemSteerFrame);
  EXPECT_FLOAT_EQ(pItem->GetPositionRef().y, -10.0f + kThrowItemSteerFrame * kThrowItemSteerFrame * 4.9f);
  pItem->GetVelocity(vVelocity);
  EXPECT_FLOAT_EQ(vVelocity.y, 9.8f * kThrowItemSteerFrame);
  EXPECT_FLOAT_EQ(pItem->GetAestheticSpeed(), 0.9f * vVelocity.Magnitude());

  pItem->AddCollisionLayer(3);
  pItem->AddCollisionLayer(31);
  EXPECT_EQ(pItem->GetCollisionMask(), 0x80000008u);
  pItem->AddCollisionLayer(32);
  EXPECT_EQ(pItem->GetCollisionMask(), 0x80000008u);
  EXPECT_EQ(Asserts().Count(), 1);
  Asserts().Clear();
}

TEST_F(CollisionWorld, AProjectileFliesFiveSecondsOrUntilItLands)
{
  unittest::UnitWorld oUnits;
  // Far beyond the floor nothing is ever hit.
  AProjectileItemSteer* pShot =
      SpawnWith<AProjectileItemSteer>(oUnits, unittest::TypeBlock("shot", "AProjectileItemSteer"), Point(500.0f, 0.0f, 0.0f));
  ASSERT_NE(pShot, nullptr);
  EXPECT_EQ(pShot->GetState(), AProjectileItemSteer::STATE_NOT_LAUNCHED);
  EXPECT_TRUE(pShot->GetSide().IsEqual(TVector4(1.0f, 0.0f, 0.0f, 1.0f))) << "the direction across the up axis";
  pShot->SetPosition(Point(500.0f, 0.0f, 0.0f));
  pShot->OnUpdate(0.1f);
  EXPECT_TRUE(pShot->GetPositionRef().IsEqual(Point(500.0f, 0.0f, 0.0f))) << "not launched yet";

  // Straight up at 9.8: the highest point after a second.
  pShot->SetVelocity(TVector4(0.0f, -9.8f, 0.0f, 0.0f));
  int iHighest = 0;
  float fHighest = 0.0f;
  for (int i = 1; i <= 60; i++)
  {
    pShot->OnUpdate(0.1f);
    if (pShot->GetPositionRef().y < fHighest)
    {
      fHighest = pShot->GetPositionRef().y;
      iHighest = i;
    }
    if (i < 50)
    {
      EXPECT_EQ(pShot->GetState(), AProjectileItemSteer::STATE_FLYING) << i;
    }
  }
  EXPECT_GE(iHighest, 9);
  EXPECT_LE(iHighest, 10);
  EXPECT_NEAR(fHighest, -4.9f, 0.6f);
  // Past its fifth second it no longer moves.
  EXPECT_EQ(pShot->GetState(), AProjectileItemSteer::STATE_TIME_UP);
  const TVector4 vStopped = pShot->GetPositionRef();
  pShot->OnUpdate(0.1f);
  EXPECT_TRUE(pShot->GetPositionRef().IsEqual(vStopped));

  // Launched again over the floor: it lands on it, the normal up.
  pShot->SetPosition(Point(0.0f, 0.0f, 0.0f));
  pShot->SetVelocity(TVector4(3.0f, 0.0f, 0.0f, 0.0f));
  for (int i = 0; i < 60 && pShot->GetState() == AProjectileItemSteer::STATE_FLYING; i++) pShot->OnUpdate(kThrowItemSteerFrame);
  EXPECT_EQ(pShot->GetState(), AProjectileItemSteer::STATE_LANDED);
  EXPECT_NEAR(pShot->GetPositionRef().y, kGround, 1e-4f);
  EXPECT_GT(pShot->GetPositionRef().x, 0.0f);
  EXPECT_NEAR(pShot->GetImpactNormal().y, -1.0f, 1e-5f);
  EXPECT_EQ(pShot->GetFlightTime() > 0.0f, true);
}

}  // namespace collisiontest
