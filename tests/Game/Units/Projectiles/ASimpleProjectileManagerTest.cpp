// The projectile manager: the types' classes as their files register them,
// pools by type and their high-water marks, the flight of a projectile frame
// by frame, the nearest line of flight, the launch velocity under the shared
// gravity, and the longest shot's display.
#include <gtest/gtest.h>

#include "Units/Projectiles/AChasingChicksMilkProjectile.h"
#include "Units/Projectiles/AChasingChicksThrowProjectile.h"
#include "Units/Projectiles/AChickenCoopDefenderMilkProjectile.h"
#include "Units/Projectiles/AChickenCoopDefenderThrowProjectile.h"
#include "Units/Projectiles/AMilkPrecisionProjectile.h"
#include "Units/Projectiles/AMilkProjectile.h"
#include "Units/Projectiles/AProjectile.h"
#include "Units/Projectiles/AProjectileGravity.h"
#include "Units/Projectiles/AProjectileWithUnit.h"
#include "Units/Projectiles/ASimMilkProjectile.h"
#include "Units/Projectiles/ASimpleProjectileManager.h"
#include "Units/Projectiles/AVeggieDefenderMilkProjectile.h"
#include "Units/Projectiles/AVeggieThrowProjectile.h"
#include "support/TAssertCounter.h"
#include "support/TRecordingHud.h"

using namespace Vorlen;

namespace {

class ASimpleProjectileManagerTest : public testing::Test
{
protected:
  void TearDown() override { EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe(); }

  // A live projectile of the type at the place with the velocity.
  AProjectile* Fly(TINT32 a_iType, const TVector4& a_rPosition, const TVector4& a_rVelocity)
  {
    AProjectile* pProjectile = m_oManager.AcquireProjectile(a_iType);
    if (!pProjectile) return nullptr;
    pProjectile->SetPosition(a_rPosition);
    pProjectile->SetVelocity(a_rVelocity);
    pProjectile->SetLifetime(AProjectile::LAUNCH_LIFETIME);
    return pProjectile;
  }

  testsupport::TAssertCounter m_oAsserts;
  ASimpleProjectileManager m_oManager;
};

TEST_F(ASimpleProjectileManagerTest, PoolsAreMadeOnlyForTypesWithAClass)
{
  const struct
  {
    TINT32 iType;
    const TClass* pClass;
  } aTypes[] = {{0, &TGetClass(ASimMilkProjectile)}, {1, &TGetClass(AMilkProjectile)},     {2, &TGetClass(AProjectileWithUnit)},
                {3, &TGetClass(AProjectileWithUnit)}, {4, &TGetClass(AProjectileWithUnit)}, {5, &TGetClass(AProjectileWithUnit)},
                {7, &TGetClass(AMilkProjectile)},     {8, &TGetClass(AMilkProjectile)},     {9, &TGetClass(AMilkProjectile)}};
  for (const auto& rType : aTypes)
  {
    ASSERT_TRUE(m_oManager.CreatePool(3, rType.iType)) << rType.iType;
    EXPECT_EQ(m_oManager.GetPoolSize(rType.iType), 3);
    AProjectile* pProjectile = m_oManager.AcquireProjectile(rType.iType);
    ASSERT_NE(pProjectile, nullptr);
    EXPECT_TRUE(pProjectile->IsA(rType.pClass)) << rType.iType;
    EXPECT_EQ(pProjectile->GetProjectileType(), rType.iType);
  }
  // No class: no pool, and nothing to acquire (launchers take null as no shot).
  for (TINT32 iType : {6, 10, -1, 11})
  {
    EXPECT_FALSE(m_oManager.CreatePool(3, iType)) << iType;
    EXPECT_EQ(m_oManager.GetPoolSize(iType), 0);
    EXPECT_EQ(m_oManager.AcquireProjectile(iType), nullptr);
    EXPECT_EQ(ASimpleProjectileManager::CreateProjectile(iType), nullptr);
  }
  EXPECT_FALSE(m_oManager.CreatePool(-1, 0));
  m_oManager.DestroyPool(4);
  EXPECT_EQ(m_oManager.AcquireProjectile(4), nullptr);

  // The default pools.
  EXPECT_TRUE(m_oManager.CreateDefaultPools());
  EXPECT_EQ(m_oManager.GetPoolSize(0), 25);
  EXPECT_EQ(m_oManager.GetPoolSize(2), 10);
  m_oManager.DestroyAllPools();
  EXPECT_EQ(m_oManager.GetPoolSize(0), 0);
  EXPECT_EQ(m_oManager.AcquireProjectile(0), nullptr);
}

TEST_F(ASimpleProjectileManagerTest, EachTypeIsMadeByTheClassItsFileRegistersAndAFreeTypeJoinsWhileItsRegistrationLives)
{
  const struct
  {
    TINT32 iType;
    const TClass* pClass;
  } aTypes[] = {{0, &TGetClass(ASimMilkProjectile)},
                {1, &TGetClass(AVeggieDefenderMilkProjectile)},
                {2, &TGetClass(AProjectileWithUnit)},
                {3, &TGetClass(AVeggieThrowProjectile)},
                {4, &TGetClass(AChasingChicksThrowProjectile)},
                {5, &TGetClass(AChickenCoopDefenderThrowProjectile)},
                {7, &TGetClass(AMilkPrecisionProjectile)},
                {8, &TGetClass(AChickenCoopDefenderMilkProjectile)},
                {9, &TGetClass(AChasingChicksMilkProjectile)}};
  for (const auto& rType : aTypes)
  {
    AProjectile* pProjectile = ASimpleProjectileManager::CreateProjectile(rType.iType);
    ASSERT_NE(pProjectile, nullptr) << rType.iType;
    EXPECT_EQ(pProjectile->GetClass(), rType.pClass) << rType.iType;
    EXPECT_EQ(pProjectile->GetProjectileType(), rType.iType);
    pProjectile->Delete();
  }

  using Registration = ASimpleProjectileManager::TypeRegistration;
  {
    // A type taken, outside 0 to 10 or without a maker is refused.
    EXPECT_FALSE(Registration(3, &ASimpleProjectileManager::Make<AMilkProjectile>).IsRegistered());
    for (TINT32 iType : {-1, 11}) EXPECT_FALSE(Registration(iType, &ASimpleProjectileManager::Make<AMilkProjectile>).IsRegistered()) << iType;
    EXPECT_FALSE(Registration(6, nullptr).IsRegistered());
    // A free one makes its pool.
    const Registration oNew(6, &ASimpleProjectileManager::Make<AMilkProjectile>);
    EXPECT_TRUE(oNew.IsRegistered());
    ASSERT_TRUE(m_oManager.CreatePool(2, 6));
    AProjectile* pProjectile = m_oManager.AcquireProjectile(6);
    ASSERT_NE(pProjectile, nullptr);
    EXPECT_EQ(pProjectile->GetClass(), &TGetClass(AMilkProjectile));
    m_oManager.DestroyPool(6);
  }
  // Its type is free again; the refused one left the taken type alone.
  EXPECT_EQ(ASimpleProjectileManager::CreateProjectile(6), nullptr);
  EXPECT_FALSE(m_oManager.CreatePool(2, 6));
  AProjectile* pThrow = ASimpleProjectileManager::CreateProjectile(3);
  ASSERT_NE(pThrow, nullptr);
  EXPECT_EQ(pThrow->GetClass(), &TGetClass(AVeggieThrowProjectile));
  pThrow->Delete();
}

TEST_F(ASimpleProjectileManagerTest, AProjectileFliesUnderGravityAndGoesBackPastItsLifetime)
{
  ASSERT_TRUE(m_oManager.CreatePool(2, 0));
  AProjectile* pProjectile = Fly(0, TVector4(1, 0, 0, 1), TVector4(2, -10, 4, 1));
  ASSERT_NE(pProjectile, nullptr);
  // The move uses the velocity from before the frame's gravity, plus 4.9 dt^2.
  m_oManager.OnUpdate(0.5f);
  EXPECT_FLOAT_EQ(pProjectile->GetPosition().x, 2.0f);
  EXPECT_FLOAT_EQ(pProjectile->GetPosition().y, -5.0f + 4.9f * 0.25f);
  EXPECT_FLOAT_EQ(pProjectile->GetPosition().z, 2.0f);
  EXPECT_FLOAT_EQ(pProjectile->GetVelocity().y, -10.0f + 4.9f);
  EXPECT_FLOAT_EQ(pProjectile->GetPrevPosition().x, 1.0f);
  m_oManager.OnUpdate(0.5f);
  EXPECT_FLOAT_EQ(pProjectile->GetPosition().y, -5.0f + 1.225f + (-5.1f) * 0.5f + 1.225f);

  // Lifetime 3.0: still flying at an age of exactly 3.0, gone in the first
  // frame past it.
  for (int i = 0; i < 4; i++) m_oManager.OnUpdate(0.5f);
  EXPECT_FLOAT_EQ(pProjectile->GetAge(), 3.0f);
  EXPECT_TRUE(pProjectile->IsLive());
  m_oManager.OnUpdate(0.01f);
  EXPECT_FALSE(pProjectile->IsLive());
  EXPECT_EQ(m_oManager.GetPoolUsed(0), 0);
  EXPECT_EQ(pProjectile->GetAge(), 0.0f) << "reset";
}

TEST_F(ASimpleProjectileManagerTest, AnExhaustedPoolHandsOutSlotZeroAndTheMarkDropsOnlyFromTheTop)
{
  ASSERT_TRUE(m_oManager.CreatePool(25, 0));
  AProjectile* apLive[25];
  for (int i = 0; i < 25; i++)
  {
    apLive[i] = Fly(0, TVector4(5, 5, TFLOAT(i), 1), TVector4(1, 0, 0, 1));
    ASSERT_EQ(apLive[i]->GetPoolIndex(), i);
  }
  EXPECT_EQ(m_oManager.GetPoolUsed(0), 25);
  m_oManager.OnUpdate(0.1f);
  // The 26th: slot 0 again, reset, its earlier flight simply ended.
  AProjectile* p26th = m_oManager.AcquireProjectile(0);
  EXPECT_EQ(p26th, apLive[0]);
  EXPECT_EQ(p26th->GetPoolIndex(), 0);
  EXPECT_EQ(p26th->GetAge(), 0.0f);
  EXPECT_TRUE(p26th->GetPosition() == TVector4::VEC_ZERO);
  EXPECT_EQ(m_oManager.GetPoolUsed(0), 25);

  // Slots 0 to 9 of a fresh pool: releasing 5 keeps the mark at 10,
  // releasing 9 lowers it to 9; a second release changes nothing.
  ASSERT_TRUE(m_oManager.CreatePool(12, 2));
  for (int i = 0; i < 10; i++) m_oManager.AcquireProjectile(2);
  m_oManager.ReleaseProjectile(m_oManager.GetProjectile(2, 5));
  EXPECT_EQ(m_oManager.GetPoolUsed(2), 10);
  m_oManager.ReleaseProjectile(m_oManager.GetProjectile(2, 9));
  EXPECT_EQ(m_oManager.GetPoolUsed(2), 9);
  m_oManager.ReleaseProjectile(m_oManager.GetProjectile(2, 9));
  EXPECT_EQ(m_oManager.GetPoolUsed(2), 9);
  EXPECT_EQ(m_oManager.CountLive(2), 8);
  // The freed slot 5 is the next handed out.
  EXPECT_EQ(m_oManager.AcquireProjectile(2)->GetPoolIndex(), 5);
}

TEST_F(ASimpleProjectileManagerTest, TheClosestLineOfFlightWinsWithinTheDistance)
{
  ASSERT_TRUE(m_oManager.CreatePool(4, 0));
  ASSERT_TRUE(m_oManager.CreatePool(4, 7));
  // Two lines along x, 3 and 1 away from the point; a free projectile
  // nearer still does not count.
  AProjectile* pFar = Fly(0, TVector4(0, 0, 3, 1), TVector4(1, 0, 0, 1));
  AProjectile* pNear = Fly(0, TVector4(-20, 0, -1, 1), TVector4(5, 0, 0, 1));
  AProjectile* pFree = Fly(0, TVector4(0, 0, 0, 1), TVector4(1, 0, 0, 1));
  m_oManager.ReleaseProjectile(pFree);
  const TVector4 vPoint(7, 0, 0, 1);
  EXPECT_EQ(m_oManager.FindClosestProjectile(vPoint, 10.0f), pNear);
  EXPECT_EQ(m_oManager.FindClosestProjectile(vPoint, 1.0f), nullptr) << "1 away is not nearer than 1";
  m_oManager.ReleaseProjectile(pNear);
  EXPECT_EQ(m_oManager.FindClosestProjectile(vPoint, 10.0f), pFar);
  // A tie keeps the first found: the higher type first.
  AProjectile* pPrecision = Fly(7, TVector4(0, 0, -3, 1), TVector4(2, 0, 0, 1));
  EXPECT_EQ(m_oManager.FindClosestProjectile(vPoint, 10.0f), pPrecision);
}

TEST_F(ASimpleProjectileManagerTest, TheLaunchVelocityReachesTheTargetUnderTheSharedGravity)
{
  TVector4 vOut;
  // Same horizontal place: no velocity at all.
  AProjectile::CalculateLaunchVelocity(TVector4(2, -5, 3, 1), TVector4(2, 0, 3, 1), 6.0f, vOut);
  EXPECT_TRUE(vOut.IsEqual(TVector4(0, 0, 0, 1)));

  const float afGravities[] = {9.8f, 4.0f};
  for (float fGravity : afGravities)
  {
    AProjectileGravity::ms_fGravity = fGravity;
    const TVector4 vOrigin(0, 0, 0, 1), vTarget(12, -2, 16, 1);
    AProjectile::CalculateLaunchVelocity(vTarget, vOrigin, 6.0f, vOut);
    // Horizontal speed sqrt(20) x 6 / 3 toward the target; flying for
    // distance / speed seconds under the gravity it lands on the target.
    const float fSpeed = TMath::Sqrt(20.0f) * 2.0f;
    EXPECT_NEAR(vOut.x, 0.6f * fSpeed, 1e-4f);
    EXPECT_NEAR(vOut.z, 0.8f * fSpeed, 1e-4f);
    const float fTime = 20.0f / fSpeed;
    EXPECT_NEAR(vOut.y * fTime + 0.5f * fGravity * fTime * fTime, -2.0f, 1e-4f) << fGravity;
    EXPECT_EQ(vOut.w, 1.0f);
  }
  AProjectileGravity::ms_fGravity = 9.8f;
}

TEST_F(ASimpleProjectileManagerTest, TheLongestFlightIsShownRatedAndForgottenAfterTwoIdleSeconds)
{
  testsupport::TRecordingHud oHud;
  oHud.m_fBestHighScore = 22.0f;
  ASSERT_TRUE(m_oManager.CreatePool(2, 0));
  m_oManager.StartDistanceTracking(3);
  EXPECT_TRUE(m_oManager.IsTracking());
  EXPECT_EQ(m_oManager.GetRecordDistance(), 22.0f);
  AProjectile* pShot = Fly(0, TVector4(0, -50, 0, 1), TVector4(0, 0, 20, 1));

  // 0.5 s: 10 units, not shown, no stars; 1.5 s: 30 units shown, a new
  // record (five stars), its score pending for player -2.
  m_oManager.OnUpdate(0.5f);
  m_oManager.OnUpdate(0.5f);
  m_oManager.OnUpdate(0.5f);
  EXPECT_FLOAT_EQ(m_oManager.GetShotDistance(), 30.0f);
  EXPECT_TRUE(m_oManager.IsNewRecord());
  EXPECT_EQ(m_oManager.GetRecordDistance(), 30.0f);
  const std::vector<std::string> aExpected = {"start",         "distance 10.00 hidden", "rate 10.00",        "distance 20.00 shown", "rate 20.00",
                                              "distance 30.00 shown", "rate 30.00",    "pending 3 30.00 -2"};
  EXPECT_EQ(oHud.m_aLines, aExpected);

  // Once it lands, two idle seconds clear the display; the next shot is
  // measured afresh.
  m_oManager.ReleaseProjectile(pShot);
  oHud.m_aLines.clear();
  for (int i = 0; i < 4; i++) m_oManager.OnUpdate(0.5f);
  EXPECT_TRUE(oHud.m_aLines.empty());
  m_oManager.OnUpdate(0.5f);
  EXPECT_EQ(oHud.m_aLines, std::vector<std::string>{"clear"});
  EXPECT_EQ(m_oManager.GetLongestFlightTime(), 0.0f);

  m_oManager.StopDistanceTracking();
  EXPECT_FALSE(m_oManager.IsTracking());
  EXPECT_EQ(m_oManager.GetHighScoreId(), -1);
  m_oManager.StartDistanceTracking(3);
  m_oManager.DestroyAllPools();
  EXPECT_FALSE(m_oManager.IsTracking());
  EXPECT_FALSE(m_oManager.IsNewRecord());
  EXPECT_EQ(oHud.m_aLines.back(), "hide");
}

}  // namespace
