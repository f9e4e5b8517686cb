// Milk projectiles hitting things: units before the ground, a splash on a
// floor and effects on anything steeper, the screen splashed once a flight,
// the main game's reactions to a squirt (statistics, the hit event, who
// squirts back), and a thrown unit's flight and what becomes of it.
#include <gtest/gtest.h>

#include "Game/Units/Projectiles/ProjectileTestSupport.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSimProfile.h"
#include "UnitMovement/Steering/AThrowItemSteer.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitNameManager.h"
#include "Units/Projectiles/AMilkProjectile.h"
#include "Units/Projectiles/AProjectileLauncher.h"
#include "Units/Projectiles/AProjectileWithUnit.h"
#include "Units/Projectiles/ASimMilkProjectile.h"
#include "support/TRecordingCameras.h"

using namespace Vorlen;
using collisiontest::Point;

namespace {

// Runs projectiles of a small pool through single path segments or whole flights and checks what
// the recording effects, sound, camera and profile objects were told. The segment tests place a
// projectile with a start and an end point and call Update, which finds the hit and triggers the
// effects. The squirt test skips the flight and calls the hit handling directly, and the reaction
// table tests a plain function with no world at all. The effect lists keep growing between hits,
// so tests either clear them or count on from the earlier total.
class AMilkProjectileTest : public projectiletest::ProjectileWorld
{
};

// A launcher's hit events, as the units they name.
struct HitEvents
{
  // Passes this as the caller pointer, which the static OnHit casts back. The object must
  // therefore stay where it is while the listener is connected.
  explicit HitEvents(AProjectileLauncher& a_rLauncher) { m_oListener.Connect(a_rLauncher.GetHitEmitter(), this, &HitEvents::OnHit, 0); }
  static TBOOL OnHit(void* a_pCaller, void*, void* a_pData)
  {
    AUnitProxy* pProxy = static_cast<TRef<AUnitProxy>*>(a_pData)->Get();
    // An event whose proxy is null is stored as a null unit, so it still counts as an event and an
    // empty list means that none was sent.
    static_cast<HitEvents*>(a_pCaller)->m_apUnits.push_back(pProxy ? pProxy->GetUnit() : nullptr);
    return TTRUE;
  }
  TGenericListener m_oListener;
  std::vector<AUnit*> m_apUnits;
};

// The main game's milk, told which unit it hit.
class SquirtingSimMilk : public ASimMilkProjectile
{
public:
  // The unit must not be null. The launcher is not set here, so callers set it before the hit.
  void HitUnit(AUnit* a_pUnit)
  {
    a_pUnit->GetProxyRef(m_oHitUnit);
    OnHit();
  }
};

// The path falls from y 1 to y 3 over z 0 to 10, so halfway, at z 5, it is at y 2: on the floor
// and within the unit's reach at the same spot. Only the order of the checks decides which is
// reported.
TEST_F(AMilkProjectileTest, AUnitAndTheGroundInOneFrameReportTheUnitFirst)
{
  AddFloor(2.0f);
  ASSERT_TRUE(m_pProjectiles->CreatePool(4, 1));
  Body(Point(0, 1.6f, 5));
  // Through the unit and into the floor in one segment: the unit's splat
  // and splash where the projectile is, no floor splash.
  AProjectile* pShot = Segment(1, Point(0, 1.0f, 0), Point(0, 3.0f, 10));
  pShot->Update(1.0f / 60.0f);
  EXPECT_FALSE(pShot->IsLive());
  ASSERT_EQ(m_pEffects->m_aMade.size(), 2u);
  EXPECT_EQ(m_pEffects->m_aMade[0].iType, 0);
  EXPECT_EQ(m_pEffects->m_aMade[1].iType, 1);
  // The segment's end is at z 10 while the unit stands at z 5, so the effects are placed at the
  // projectile and not at the point of contact.
  EXPECT_FLOAT_EQ(m_pEffects->m_aMade[0].vPosition.z, 10.0f);
  EXPECT_TRUE(m_pEffects->m_aSplashes.empty());
  EXPECT_EQ(m_pSound->m_aLines, std::vector<std::string>{"at 619"});

  // The floor alone: the projectile stops on it and splashes.
  pShot = Segment(1, Point(0, 1.0f, 20), Point(0, 3.0f, 21));
  pShot->Update(1.0f / 60.0f);
  ASSERT_EQ(m_pEffects->m_aSplashes.size(), 1u);
  EXPECT_NEAR(m_pEffects->m_aSplashes[0].y, 2.0f, 1e-3f);
  // Still the two effects from the unit hit, as the list was not cleared: a floor splash adds
  // none.
  EXPECT_EQ(m_pEffects->m_aMade.size(), 2u);
}

TEST_F(AMilkProjectileTest, AFloorFacingUpMoreSteeplyThanTheLimitSplashesAnythingElseGetsEffects)
{
  const struct
  {
    float fSlope;
    bool bSplash;
  } aCases[] = {{0.0f, true}, {1.0f, true} /* normal y -0.7071 */, {1.05f, false} /* -0.6897 */, {3.0f, false}};
  for (const auto& rCase : aCases)
  {
    // Removes the ramp of the previous case, which would otherwise still lie in the path.
    ClearTerrain();
    AddRamp(rCase.fSlope);
    ASSERT_TRUE(m_pProjectiles->CreatePool(1, 1));
    m_pEffects->m_aMade.clear();
    m_pEffects->m_aSplashes.clear();
    // Straight down, since +y points down, and long enough to cross the ramp at z 1 for every
    // slope in the table.
    AProjectile* pShot = Segment(1, Point(0, -8.0f, 1), Point(0, 8.0f, 1));
    pShot->Update(1.0f / 60.0f);
    EXPECT_EQ(m_pEffects->m_aSplashes.size(), rCase.bSplash ? 1u : 0u) << rCase.fSlope;
    ASSERT_EQ(m_pEffects->m_aMade.size(), rCase.bSplash ? 0u : 2u) << rCase.fSlope;
    // Effects stand 0.1 back along the flight (mirrored upward).
    if (!rCase.bSplash)
    {
      // At z 1 the ramp's surface is at y 2 - slope, and 0.1 less is 0.1 higher. For slope 3 that
      // is 2 - 3 - 0.1 = -1.1.
      EXPECT_NEAR(m_pEffects->m_aMade[0].vPosition.y, 2.0f - rCase.fSlope - 0.1f, 1e-2f) << rCase.fSlope;
    }
  }
}

TEST_F(AMilkProjectileTest, MilkComingAtTheCameraSplashesTheScreenOnceAFlight)
{
  testsupport::TRecordingCameras oCameras;
  oCameras.Place(Point(0, 0, 0), Point(0, 0, 10));
  ASSERT_TRUE(m_pProjectiles->CreatePool(2, 1));
  AProjectile* pAway = Segment(1, Point(0, 0, 1.5f), Point(0, 0, 1.6f));
  AProjectile* pComing = Segment(1, Point(1, 0, 1.6f), Point(1, 0, 1.5f));
  // A zero time step repeats the same situation three times. One fade in total shows both that the
  // projectile moving away makes none and that the other makes no second one.
  for (int i = 0; i < 3; i++)
  {
    pAway->Update(0.0f);
    pComing->Update(0.0f);
  }
  ASSERT_EQ(m_pEffects->m_aFades.size(), 1u);
  EXPECT_EQ(m_pEffects->m_aFades[0].uiFrom, 0x7FFFFFFFu);
  EXPECT_EQ(m_pEffects->m_aFades[0].uiTo, 0x00FFFFFFu);
  EXPECT_FLOAT_EQ(m_pEffects->m_aFades[0].fSeconds, 0.25f);
  // The next flight of the same projectile splashes again.
  m_pProjectiles->ReleaseProjectile(pComing);
  AProjectile* pAgain = Segment(1, Point(1, 0, 1.6f), Point(1, 0, 1.5f));
  // The other projectile of the pool of two is still live, so the released one is handed out
  // again. A second fade then shows that a new launch resets the once-a-flight limit, not that a
  // new object was used.
  EXPECT_EQ(pAgain, pComing);
  pAgain->Update(0.0f);
  EXPECT_EQ(m_pEffects->m_aFades.size(), 2u);
}

TEST_F(AMilkProjectileTest, ASquirtOnItsOwnerCountsNothingAndOthersAreRecordedAndAnnounced)
{
  APlayerProfileManager oProfiles;
  AUnitNameManager oNames;
  AUnit* pOwner = Body(Point(0, 0, 0));
  AUnit* pCow = Body(Point(5, 0, 0));
  // Squirted units are looked up by name in the profile. The owner gets a name too, so its count
  // of 0 below cannot be due to a missing one.
  oNames.SetUnitName(TPString8("daisy"), pCow->GetId());
  oNames.SetUnitName(TPString8("me"), pOwner->GetId());
  AProjectileLauncher oLauncher;
  oLauncher.SetOwner(pOwner);
  HitEvents oEvents(oLauncher);
  SquirtingSimMilk oMilk;
  oMilk.SetLauncher(&oLauncher);

  oMilk.HitUnit(pOwner);
  EXPECT_EQ(oProfiles.GetMainProfile()->GetNumSquirtedUnits(), 0);
  EXPECT_TRUE(oEvents.m_apUnits.empty());
  EXPECT_EQ(m_pEffects->m_aMade.size(), 2u) << "the splat all the same";

  // Set again so that the second hit does not depend on what the first one left in the projectile.
  oMilk.SetLauncher(&oLauncher);
  oMilk.HitUnit(pCow);
  EXPECT_TRUE(oProfiles.GetMainProfile()->HasSquirtedUnit(TPString8("daisy")));
  EXPECT_EQ(oEvents.m_apUnits, std::vector<AUnit*>{pCow});
}

// ChooseReaction depends only on the facts handed to it. The facing limit lies between -0.71,
// which still squirts back, and -0.707, which does not. The rows lacking animation or a player use
// a facing of -1, well past that limit, so the missing fact alone must stop the reaction.
TEST(SimMilkReaction, OnlyTheSquirtingCharactersFacingAPlayerSquirtBackAndNeverOnSleepyCows)
{
  using R = ASimMilkProjectile;
  const struct
  {
    const char* szType;
    bool bSleepy, bBike, bAnimated, bPlayer;
    float fFacing;
    R::Reaction eReaction;
  } aCases[] = {
      {"rennick", false, false, true, true, -0.8f, R::REACTION_SQUIRT_BACK},
      {"brodie", false, true, true, true, -0.71f, R::REACTION_SQUIRT_BACK},
      {"tobyn", false, false, true, true, -0.9f, R::REACTION_SQUIRT_BACK},
      {"rennick", false, false, true, true, -0.707f, R::REACTION_NONE},
      {"rennick", false, false, true, true, 0.5f, R::REACTION_NONE},
      {"rennick", false, false, false, true, -1.0f, R::REACTION_NONE},
      {"rennick", false, false, true, false, -1.0f, R::REACTION_NONE},
      {"rennick", true, false, true, true, -1.0f, R::REACTION_TRIGGER},
      {"rennick", true, true, true, true, -1.0f, R::REACTION_NONE},
      {"cow", false, false, true, true, -1.0f, R::REACTION_TRIGGER},
      {"cow", false, true, false, false, 0.0f, R::REACTION_TRIGGER},
      {"cow", true, true, false, false, 0.0f, R::REACTION_NONE},
  };
  for (const auto& rCase : aCases)
  {
    // The facts are filled in by position, so this order must follow the field order of
    // ReactionFacts.
    const R::ReactionFacts oFacts = {rCase.szType, rCase.bSleepy, rCase.bBike, rCase.bAnimated, rCase.bPlayer, rCase.fFacing};
    EXPECT_EQ(R::ChooseReaction(oFacts), rCase.eReaction) << rCase.szType << " " << rCase.bSleepy << rCase.bBike << " " << rCase.fFacing;
  }
}

TEST_F(AMilkProjectileTest, AThrownUnitFliesOnAThrowSteerAndWithoutTraitsWaitsFadesAndGoes)
{
  AddFloor(2.0f);
  ASSERT_TRUE(m_pProjectiles->CreatePool(2, 2));
  AUnit* pOwner = Body(Point(0, 0, -10));
  AUnit* pCrate = Body(Point(0, 1.0f, 0));
  AProjectileLauncher oLauncher;
  oLauncher.SetOwner(pOwner);

  const struct
  {
    int iRoom;
    bool bWaits;
  } aCases[] = {{250, true}, {0, false}};
  for (const auto& rCase : aCases)
  {
    m_pEffects->m_iAniRoom = rCase.iRoom;
    m_pEffects->m_aRemovals.clear();
    // The second case needs a unit of its own, because the crate was already thrown and given up
    // for removal in the first.
    AUnit* pThrown = rCase.bWaits ? pCrate : Body(Point(3, 1.0f, 0));
    AProjectile* pProjectile = m_pProjectiles->AcquireProjectile(2);
    oLauncher.LaunchUnitProjectile(pProjectile, pThrown);
    ASSERT_TRUE(pThrown->GetSteer()->IsA(&TGetClass(AThrowItemSteer)));
    EXPECT_EQ(pProjectile->GetLifetime(), 10.0f);
    // It falls onto the floor and comes to rest; its own steer comes back.
    for (int i = 0; i < 600 && pProjectile->IsLive(); i++)
    {
      // The steer moves the unit first, so the projectile update that follows sees its new
      // position. The steer is fetched anew each pass because the flight's end replaces it.
      pThrown->GetSteer()->OnUpdate(1.0f / 60.0f);
      m_pProjectiles->OnUpdate(1.0f / 60.0f);
    }
    EXPECT_FALSE(pProjectile->IsLive());
    ASteer* pSteer = pThrown->GetSteer();
    // A unit that had no steer before the throw gets none back, so null is accepted as well.
    EXPECT_TRUE(!pSteer || !pSteer->IsA(&TGetClass(AThrowItemSteer)));
    if (rCase.bWaits)
    {
      ASSERT_EQ(m_pEffects->m_aRemovals.size(), 1u);
      EXPECT_EQ(m_pEffects->m_aRemovals[0].pUnit, pThrown);
      EXPECT_GE(m_pEffects->m_aRemovals[0].fWait, 15.0f);
      EXPECT_LE(m_pEffects->m_aRemovals[0].fWait, 20.0f);
      EXPECT_EQ(m_pEffects->m_aRemovals[0].fFade, 0.5f);
      // The unit must still exist while it waits for its fade; here only the request for its
      // removal has been recorded.
      EXPECT_FALSE(pThrown->IsMarkedForDeletion());
    }
    else
    {
      EXPECT_TRUE(m_pEffects->m_aRemovals.empty());
      EXPECT_TRUE(pThrown->IsMarkedForDeletion()) << "destroyed at once";
    }
  }
}

}  // namespace
