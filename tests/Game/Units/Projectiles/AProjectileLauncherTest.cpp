// Launchers and their ammunition: the amount's arithmetic, the "Shoot"
// and "ShootAlt" commands, what a launch consumes and how the projectile
// leaves; the milk squirt's out-of-milk reaction and its stream of
// projectiles carrying particles.
#include <gtest/gtest.h>

#include <set>

#include "Game/Units/Projectiles/ProjectileTestSupport.h"
#include "Helpers/AHintManager.h"
#include "Math/TMath.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerSet.h"
#include "Units/Projectiles/ALaunchAmmo.h"
#include "Units/Projectiles/ALaunchUnitAmmo.h"
#include "Units/Projectiles/AMilkProjectile.h"
#include "Units/Projectiles/AMilkSquirtProjectileLauncher.h"
#include "Units/Projectiles/AProjectileLauncher.h"

using namespace Vorlen;
using collisiontest::Point;

namespace {

TEST(LaunchAmmo, TheAmountStaysWithinZeroAndTheCapacityAndRoundsToShots)
{
  ALaunchAmmo oAmmo;
  oAmmo.SetMaxAmount(10);
  // The first value is what is set, the second what must remain: 12 is cut to the capacity of 10,
  // 4 passes unchanged and -3 is raised to 0.
  const struct
  {
    int iSet;
    float fAmount;
  } aSets[] = {{12, 10.0f}, {4, 4.0f}, {-3, 0.0f}};
  for (const auto& rSet : aSets)
  {
    oAmmo.SetAmount(rSet.iSet);
    EXPECT_EQ(oAmmo.GetAmount(), rSet.fAmount) << rSet.iSet;
  }
  oAmmo.SetAmount(9);
  // The default rate adds 0.5 a second, so 10 seconds would take 9 to 14; the capacity stops it at
  // 10.
  oAmmo.Recharge(10.0f);
  EXPECT_EQ(oAmmo.GetAmount(), 10.0f) << "never above the capacity";
  oAmmo.Increment();
  EXPECT_EQ(oAmmo.GetAmount(), 10.0f);
  // 0.5 less one is 0, not -0.5; halves round away from zero.
  oAmmo.SetAmount(0);
  // One second at 0.5 gives exactly 0.5, the smallest amount that still rounds to a shot.
  oAmmo.Recharge(1.0f);
  EXPECT_EQ(oAmmo.GetShots(), 1);
  oAmmo.Decrement();
  EXPECT_EQ(oAmmo.GetAmount(), 0.0f);
  oAmmo.Recharge(0.8f);
  EXPECT_FLOAT_EQ(oAmmo.GetAmount(), 0.4f);
  EXPECT_EQ(oAmmo.GetShots(), 0);
  // Thrown-unit ammunition never refills by itself.
  ALaunchUnitAmmo oUnits;
  oUnits.Recharge(100.0f);
  EXPECT_EQ(oUnits.GetAmount(), 0.0f);
}

// Fixture for a plain launcher whose owner stands at the origin. The launcher works on m_oAmmo
// through a pointer, so tests change the ammunition directly and the next launch sees it.
class LauncherTest : public projectiletest::ProjectileWorld
{
protected:
  void SetUp() override
  {
    ProjectileWorld::SetUp();
    // Launches draw from the pool of the ammunition's projectile type; without one Launch returns
    // null, so a failure here ends the setup.
    ASSERT_TRUE(m_pProjectiles->CreatePool(25, 0));
    m_pOwner = Body(Point(0, 0, 0));
    m_oAmmo.SetMaxAmount(10);
    m_oAmmo.SetAmount(2);
    // No refill, so tests can advance the fire timer with Update and still compare amounts
    // exactly.
    m_oAmmo.SetRechargeRate(0.0f);
    m_oLauncher.SetOwner(m_pOwner);
    m_oLauncher.SetAmmo(&m_oAmmo);
    m_oLauncher.SetLaunchSpeed(10.0f);
  }
  void TearDown() override
  {
    // The launcher is a member and outlives the unit world that the base TearDown takes down, so
    // it has to let go of its owner first.
    m_oLauncher.SetOwner(nullptr);
    ProjectileWorld::TearDown();
  }

  AUnit* m_pOwner = nullptr;
  // Declared before the launcher that points to it: members are destroyed in reverse order, so the
  // ammunition goes last.
  ALaunchAmmo m_oAmmo;
  AProjectileLauncher m_oLauncher;
};

TEST_F(LauncherTest, ShootFiresOnAPressWhenAllowedAndShootAltThrowsOnlyWhatTheHandHolds)
{
  const TInputInterface::InputEvent oPress(nullptr, 0, TInputInterface::EVENT_TYPE_DOWN);
  const TInputInterface::InputEvent oRelease(nullptr, 0, TInputInterface::EVENT_TYPE_UP);
  m_oLauncher.OnActivate();
  EXPECT_TRUE(m_oLauncher.CanFire()) << "ready at once";
  EXPECT_FALSE(m_oLauncher.ProcessCommand(AProjectileLauncher::COMMAND_SHOOT, &oPress, TFALSE, TTRUE));
  EXPECT_EQ(m_pProjectiles->CountLive(0), 0);
  EXPECT_TRUE(m_oLauncher.ProcessCommand(AProjectileLauncher::COMMAND_SHOOT, &oPress, TTRUE, TTRUE));
  EXPECT_EQ(m_pProjectiles->CountLive(0), 1);
  // Within the delay a press fires nothing; exactly at the delay it fires.
  EXPECT_TRUE(m_oLauncher.ProcessCommand(AProjectileLauncher::COMMAND_SHOOT, nullptr, TTRUE, TTRUE));
  // The command above returned true although no shot left. The result tells that the command was
  // taken, not that something was fired, which is why the live projectiles are counted as well.
  EXPECT_EQ(m_pProjectiles->CountLive(0), 1);
  m_oLauncher.Update(1.0f);
  m_oLauncher.ProcessCommand(AProjectileLauncher::COMMAND_SHOOT, &oPress, TTRUE, TTRUE);
  // SetUp loaded two shots, just enough for the two launches of this test.
  EXPECT_EQ(m_pProjectiles->CountLive(0), 2);
  EXPECT_FALSE(m_oLauncher.ProcessCommand(AProjectileLauncher::COMMAND_SHOOT, &oRelease, TTRUE, TTRUE));
  // Nothing in the hand, no unit ammunition: no throw.
  EXPECT_FALSE(m_oLauncher.ProcessCommand(AProjectileLauncher::COMMAND_SHOOT_ALT, &oPress, TTRUE, TTRUE));
  EXPECT_FALSE(m_oLauncher.CanFireUnit());
  EXPECT_FALSE(m_oLauncher.ProcessCommand(15, &oPress, TTRUE, TTRUE));
}

TEST_F(LauncherTest, LaunchAtTurnsTheOwnerAndFiresAlongTheArcOfTheAngle)
{
  // Nothing in the hand: no throw, nothing fired.
  EXPECT_FALSE(m_oLauncher.LaunchAt(Point(10, 0, 0), 0.25f * TMath::PI, TTRUE));
  EXPECT_EQ(m_pProjectiles->CountLive(0), 0);
  // The owner starts out facing +z, so a target on +x makes the turn visible in both the facing
  // and the velocity.
  ASSERT_TRUE(m_oLauncher.LaunchAt(Point(10, 0, 0), 0.25f * TMath::PI, TFALSE));
  ASSERT_EQ(m_pProjectiles->CountLive(0), 1);
  TVector4 vFacing;
  m_pOwner->GetSteer()->GetFacing(vFacing);
  EXPECT_NEAR(vFacing.x, 1.0f, 1e-5f) << "turned to the target";
  AProjectile* pShot = m_pProjectiles->GetProjectile(0, 0);
  ASSERT_NE(pShot, nullptr);
  // Only the direction is checked: x forward, no z, and y equal to -x for the angle of pi / 4. The
  // speed is left open.
  const TVector4 vVelocity = pShot->GetVelocity();
  EXPECT_GT(vVelocity.x, 0.0f);
  EXPECT_NEAR(vVelocity.z, 0.0f, 1e-5f);
  EXPECT_NEAR(vVelocity.y, -vVelocity.x, 1e-4f) << "45 degrees up (up is -y)";
  // The next plain launch is the launcher's own again.
  m_oLauncher.Update(1.0f);
  // The angle given to LaunchAt holds for that one shot, so this velocity has no vertical part.
  AProjectile* pPlain = m_oLauncher.Launch();
  ASSERT_NE(pPlain, nullptr);
  EXPECT_NEAR(pPlain->GetVelocity().y, 0.0f, 1e-5f);
}

TEST_F(LauncherTest, ALaunchConsumesOnlyAmmunitionThatRoundsToAShot)
{
  // The projectile leaves from the owner along its facing at the launch
  // speed, for 3 seconds; the shot costs one and restarts the timer.
  m_oLauncher.Update(0.5f);
  AProjectile* pShot = m_oLauncher.Launch();
  ASSERT_NE(pShot, nullptr);
  EXPECT_TRUE(pShot->GetVelocity() == TVector4(0, 0, 10, 1));
  EXPECT_TRUE(pShot->GetPosition() == Point(0, 0, 0));
  EXPECT_EQ(pShot->GetLifetime(), 3.0f);
  EXPECT_EQ(pShot->GetLauncher(), &m_oLauncher);
  EXPECT_EQ(m_oAmmo.GetAmount(), 1.0f);
  EXPECT_EQ(m_oLauncher.GetFireTimer(), 0.0f);

  // 0.4 rounds to nothing: the projectile still goes, nothing is consumed
  // and the timer keeps running.
  m_oAmmo.SetAmount(0);
  // The rate is raised just long enough to reach 0.8 x 0.5 = 0.4. Left on, the Update of 0.25 s
  // below would add 0.125, and 0.525 rounds to a shot that would be consumed.
  m_oAmmo.SetRechargeRate(0.5f);
  m_oAmmo.Recharge(0.8f);
  m_oAmmo.SetRechargeRate(0.0f);
  m_oLauncher.Update(0.25f);
  // Launch does not wait for the delay between shots: it goes with only 0.25 s on the timer. The
  // waiting belongs to the "Shoot" command.
  ASSERT_NE(m_oLauncher.Launch(), nullptr);
  EXPECT_FLOAT_EQ(m_oAmmo.GetAmount(), 0.4f);
  EXPECT_EQ(m_oLauncher.GetFireTimer(), 0.25f);

  // Infinite ammunition restarts the timer without consuming.
  m_oAmmo.SetAmount(3);
  m_oLauncher.SetInfiniteAmmo(TTRUE);
  m_oLauncher.Launch();
  EXPECT_EQ(m_oAmmo.GetAmount(), 3.0f);
  EXPECT_EQ(m_oLauncher.GetFireTimer(), 0.0f);

  // A horizontal scale of 2 doubles x and z of the base velocity only.
  m_oLauncher.SetVerticalAngle(0.0f);
  m_oLauncher.SetHorizontalScale(2.0f);
  // A direction of length 1, so speed 10 gives a base velocity of (6, 0, 8), which the scale turns
  // into (12, 0, 16).
  m_pOwner->GetSteer()->SetDirection(TVector4(0.6f, 0.0f, 0.8f, 1.0f));
  TVector4 vVelocity;
  m_oLauncher.GetLaunchVelocity(vVelocity);
  EXPECT_NEAR(vVelocity.x, 12.0f, 1e-4f);
  EXPECT_NEAR(vVelocity.z, 16.0f, 1e-4f);
  EXPECT_EQ(vVelocity.y, 0.0f);

  // Without ammunition nothing launches or recharges; without a pool of
  // its type neither.
  m_oLauncher.SetAmmo(nullptr);
  EXPECT_EQ(m_oLauncher.Launch(), nullptr);
  EXPECT_FALSE(m_oLauncher.Update(1.0f));
  m_oAmmo.SetProjectileType(7);
  // The ammunition is back, so the null below can only come from the missing pool of type 7.
  m_oLauncher.SetAmmo(&m_oAmmo);
  EXPECT_EQ(m_oLauncher.Launch(), nullptr);
}

// Adds a squirt launcher that brings its own milk ammunition, with the owner as the unit of player
// 0. The inherited m_oLauncher and m_oAmmo stay idle in these tests.
class MilkSquirtTest : public LauncherTest
{
protected:
  void SetUp() override
  {
    LauncherTest::SetUp();
    m_pPlayers = std::make_unique<APlayerManager>();
    m_pPlayers->GetCurrentPlayerSet()->AddHumanPlayer(nullptr, -1);
    m_pPlayers->GetCurrentPlayerSet()->SetPlayerUnit(m_pOwner, 0);
    m_pSquirt = std::make_unique<AMilkSquirtProjectileLauncher>();
    m_pSquirt->SetOwner(m_pOwner);
    m_pSquirt->OnActivate();
  }
  void TearDown() override
  {
    // Taken down in the reverse order of SetUp: the squirt goes while its owner and the players
    // still exist.
    m_pSquirt.reset();
    m_pPlayers.reset();
    LauncherTest::TearDown();
  }
  // A null event counts as a press.
  void Shoot() { m_pSquirt->ProcessCommand(AProjectileLauncher::COMMAND_SHOOT, nullptr, TTRUE, TFALSE); }
  // One frame at 60 frames a second: the projectiles fly, then the squirt.
  void Frame()
  {
    // The projectiles move first, so one that the squirt launches in this frame starts to fly and
    // age in the next.
    m_pProjectiles->OnUpdate(1.0f / 60.0f);
    m_pSquirt->Update(1.0f / 60.0f);
  }

  std::unique_ptr<APlayerManager> m_pPlayers;
  std::unique_ptr<AMilkSquirtProjectileLauncher> m_pSquirt;
};

TEST_F(MilkSquirtTest, WithoutMilkShootGivesTheOutOfMilkEffectSoundAndHint)
{
  // Never handed to the squirt, which reaches it by itself, so it must exist before the first
  // Shoot.
  AHintManager oHints;
  ALaunchAmmo* pMilk = m_pSquirt->GetAmmo();
  EXPECT_EQ(pMilk, m_pSquirt->GetMilkAmmo());
  EXPECT_EQ(pMilk->GetMaxAmount(), 20);
  EXPECT_EQ(pMilk->GetAmount(), 10.0f);
  pMilk->SetAmount(0);
  pMilk->Recharge(0.8f);
  const struct
  {
    int iGender;
    const char* szCue;
  } aCases[] = {{2, "at 638"}, {1, "at 679"}};
  for (const auto& rCase : aCases)
  {
    // Both recorders are emptied because each case expects exactly one effect and one line. No
    // time passes between the cases, so an empty press does not start a wait.
    m_pSound->m_aLines.clear();
    m_pEffects->m_aMade.clear();
    m_pSquirt->SetGender(rCase.iGender);
    Shoot();
    EXPECT_EQ(m_pProjectiles->CountLive(0), 0);
    // Asserted rather than expected, since the next line reads element 0.
    ASSERT_EQ(m_pEffects->m_aMade.size(), 1u);
    EXPECT_EQ(m_pEffects->m_aMade[0].iType, 2) << "outofmilksquirt";
    EXPECT_EQ(m_pSound->m_aLines, std::vector<std::string>{rCase.szCue});
    EXPECT_EQ(oHints.GetMessageTime(), 1.0f) << "the hint for player 0";
  }
  // Milk but waiting for the delay: nothing at all.
  pMilk->SetAmount(5);
  // This press starts a real squirt, and what it recorded is thrown away. The second press then
  // meets the delay with milk left, so its silence is not due to empty ammunition.
  Shoot();
  m_pEffects->m_aMade.clear();
  m_pSound->m_aLines.clear();
  Shoot();
  EXPECT_TRUE(m_pEffects->m_aMade.empty());
  EXPECT_TRUE(m_pSound->m_aLines.empty());
}

TEST_F(MilkSquirtTest, SquirtNumbersStartAgainAfterAResetOfTheSharedCounter)
{
  // Replaces the pool of 25 from SetUp: an exhausted pool hands out slot 0 again, which would cut
  // short a projectile of the stream.
  m_pProjectiles->CreatePool(60, 0);
  Shoot();
  ASSERT_TRUE(m_pSquirt->IsSquirting());
  // The counter is static and keeps its value from earlier tests in the same process, so only
  // "above 0" can be expected here.
  EXPECT_GT(AMilkSquirtProjectileLauncher::GetSquirtCounter(), 0);
  AProjectileLauncher::ResetShotCounter();
  EXPECT_EQ(AMilkSquirtProjectileLauncher::GetSquirtCounter(), 0);
  while (m_pSquirt->IsSquirting()) Frame();
  // One more second of frames, so that the next press is not held back by the delay.
  for (int i = 0; i < 60; i++) Frame();
  Shoot();
  ASSERT_TRUE(m_pSquirt->IsSquirting());
  EXPECT_EQ(AMilkSquirtProjectileLauncher::GetSquirtCounter(), 1);
  ASSERT_NE(m_pSquirt->GetStreamProjectile(), nullptr);
  EXPECT_EQ(m_pSquirt->GetStreamProjectile()->GetStreamId(), 1);
}

TEST_F(MilkSquirtTest, OneShootIsAThreeTenthSecondStreamOfProjectilesOfAtMostFortyParticles)
{
  m_pEffects->m_bMilkParticles = true;
  const struct
  {
    float fRate;
    bool bByAge;
  } aCases[] = {{60.0f, true}, {900.0f, false}};
  for (const auto& rCase : aCases)
  {
    m_pProjectiles->CreatePool(60, 0);
    // Makes the squirt ready again, as the second case starts right after the first one's stream.
    m_pSquirt->OnActivate();
    m_pEffects->m_oMilkData = {rCase.fRate, 0.1f, 0.2f, 0.2f};
    m_pEffects->m_iParticlesSpawned = 0;
    Shoot();
    ASSERT_TRUE(m_pSquirt->IsSquirting());
    // Read after Shoot, which advances the counter to the id of this squirt.
    const TINT32 iStream = AMilkSquirtProjectileLauncher::GetSquirtCounter();
    std::vector<int> aChanges;
    AMilkProjectile* pLast = m_pSquirt->GetStreamProjectile();
    int iFrames = 0;
    for (; m_pSquirt->IsSquirting(); iFrames++)
    {
      Frame();
      // Notes the frame, counted from 1, in which another projectile takes over the stream. The
      // change to null at the end of the squirt is not a new piece and is left out.
      if (m_pSquirt->GetStreamProjectile() != pLast && m_pSquirt->GetStreamProjectile()) aChanges.push_back(iFrames + 1);
      pLast = m_pSquirt->GetStreamProjectile();
    }
    // 0.3 s at 60 frames a second is 18 frames; one either way allows for rounding in the summed
    // frame times.
    EXPECT_NEAR(iFrames, 18, 1) << "0.3 s";
    EXPECT_EQ(m_pSquirt->GetStreamProjectile(), nullptr);
    // Every projectile of the squirt carries its id and at most 40.
    int iParticles = 0, iProjectiles = 0;
    for (TINT32 i = 0; i < m_pProjectiles->GetPoolSize(0); i++)
    {
      auto* pMilk = static_cast<AMilkProjectile*>(m_pProjectiles->GetProjectile(0, i));
      if (!pMilk->IsLive()) continue;
      iProjectiles++;
      EXPECT_EQ(pMilk->GetStreamId(), iStream);
      EXPECT_LE(pMilk->GetParticleCount(), AMilkProjectile::MAX_PARTICLES);
      iParticles += pMilk->GetParticleCount();
    }
    // Balances only while every projectile of the squirt is still live, because the loop above
    // skips those that went back to the pool.
    EXPECT_EQ(iParticles, m_pEffects->m_iParticlesSpawned);
    if (rCase.bByAge)
    {
      // A new piece about every 4th frame (once older than 0.05 s).
      ASSERT_GE(aChanges.size(), 4u);
      // 0.05 s is three frames, so a piece becomes older than that on the third or fourth,
      // depending on rounding. Gaps of 3 and 4 both lie within 3.5 plus or minus 0.5.
      for (size_t i = 1; i < aChanges.size(); i++) EXPECT_NEAR(aChanges[i] - aChanges[i - 1], 3.5, 0.5) << i;
      // The first projectile came with Shoot, before any frame ran, so it is not among the changes
      // and is added here.
      EXPECT_EQ(iProjectiles, int(aChanges.size()) + 1);
    }
    else
      EXPECT_GT(iProjectiles, 18) << "more than one piece a frame";
    // Clears the live projectiles, so the next case counts only its own.
    m_pProjectiles->DestroyAllPools();
  }
}

}  // namespace
