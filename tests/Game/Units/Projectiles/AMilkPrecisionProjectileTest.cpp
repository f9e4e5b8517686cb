// The precision squirt's milk: items it hits learn the squirt's id (two
// items hit by one squirt carry the same one), and every hit makes one more
// "milksplash" than plain milk does.
#include <gtest/gtest.h>

#include "Game/Units/Projectiles/ProjectileTestSupport.h"
#include "UnitMovement/Steering/AThrowItemSteer.h"
#include "Units/MiniGameUnits/APrecisionCoyote.h"
#include "Units/MiniGameUnits/APrecisionDunmorCow.h"
#include "Units/MiniGameUnits/APrecisionRacoon.h"
#include "Units/MiniGameUnits/APrecisionScarecrow.h"
#include "Units/Projectiles/AProjectileLauncher.h"
#include "Units/MiniGameUnits/APrecisionTargetItem.h"
#include "Units/Projectiles/AMilkPrecisionProjectile.h"

using namespace Vorlen;
using collisiontest::Point;

namespace {

// Feeds hits straight into the milk's hit handling, with no flight or collision pass, and checks
// what the struck units and the recorded effects show afterwards. Each test spawns its targets,
// wraps the milk in Squirting and calls HitUnit, which sets up the projectile and then runs OnHit.
// The launcher passed along decides whose milk it is: with none the targets are squirted, while
// with a cow as the launcher's owner they are left alone and only a hit player is noted on that
// cow.
class AMilkPrecisionProjectileTest : public projectiletest::ProjectileWorld
{
protected:
  // The unit type is made on the first call and kept in m_pItemType, so further items in a test
  // share it. The result can be null if the spawn fails, so callers assert it before use.
  APrecisionTargetItem* Item(const TVector4& a_rAt)
  {
    if (!m_pItemType) m_pItemType = m_pUnits->MakeType(unittest::TypeBlock("sharp_can", "AThrowItemSteer", "APrecisionTargetItem"));
    auto* pItem = static_cast<APrecisionTargetItem*>(m_pUnits->Spawn(m_pItemType, a_rAt));
    // Starts the item as not hit with id -1, so an id of 4 seen later can only have come from the
    // milk.
    if (pItem) pItem->SetHit(TFALSE, -1);
    return pItem;
  }
  size_t Splashes() const
  {
    size_t uiCount = 0;
    // The comparison adds 1 for an effect of type 1 and 0 for other types, so the splat that comes
    // with a unit hit is left out of the count.
    for (const auto& rMade : m_pEffects->m_aMade) uiCount += rMade.iType == 1;
    return uiCount;
  }
  AUnitType* m_pItemType = nullptr;
};

// Milk told which unit it hit.
template <class Milk>
class Squirting : public Milk
{
public:
  // Everything OnHit may read is set first, and OnHit comes last. The this-> prefix is needed
  // because the base class depends on the template parameter, so plain names would not be looked
  // up in it.
  void HitUnit(AUnit* a_pUnit, AProjectileLauncher* a_pLauncher = nullptr)
  {
    this->SetLauncher(a_pLauncher);
    // With a null unit the reference stays as constructed, which is how the "on nothing" case is
    // made.
    if (a_pUnit) a_pUnit->GetProxyRef(this->m_oHitUnit);
    this->SetPosition(Point(0, 0, 1));
    this->SetVelocity(Point(0, 1, 4));
    this->OnHit();
  }
};

TEST_F(AMilkPrecisionProjectileTest, ItemsHitByOneSquirtCarryItsIdAndEachHitSplashesOnceMore)
{
  APrecisionTargetItem* pFirst = Item(Point(0, 0, 5));
  APrecisionTargetItem* pSecond = Item(Point(2, 0, 5));
  ASSERT_NE(pFirst, nullptr);
  ASSERT_NE(pSecond, nullptr);
  EXPECT_EQ(AMilkPrecisionProjectile().GetRadius(), 0.75f);
  EXPECT_EQ(AMilkPrecisionProjectile().GetProjectileType(), 7);

  // Two pieces of squirt 4 hit one item each.
  for (APrecisionTargetItem* pItem : {pFirst, pSecond})
  {
    // A new projectile for each item, so the shared id must come from SetStreamId and not from
    // reusing one object. The id has to be set before the hit, since OnHit passes it on.
    Squirting<AMilkPrecisionProjectile> oMilk;
    oMilk.SetStreamId(4);
    oMilk.HitUnit(pItem);
  }
  EXPECT_TRUE(pFirst->IsHit());
  EXPECT_EQ(pFirst->GetSquirtId(), 4);
  EXPECT_EQ(pSecond->GetSquirtId(), 4);

  // Plain milk on a unit: one splash; precision milk: two, on a unit or not.
  const struct
  {
    const char* szCase;
    bool bPrecision;
    bool bUnit;
    size_t uiSplashes;
  } aCases[] = {
      {"plain milk on a unit", false, true, 1},
      {"precision milk on a unit", true, true, 2},
      {"precision milk on nothing", true, false, 2},
  };
  for (const auto& rCase : aCases)
  {
    SCOPED_TRACE(rCase.szCase);
    // The effect list outlives a case, so without clearing it the second case would count 1 + 2 =
    // 3 splashes instead of 2.
    m_pEffects->m_aMade.clear();
    AUnit* pTarget = rCase.bUnit ? Body(Point(0, 0, 20)) : nullptr;
    if (rCase.bPrecision)
      Squirting<AMilkPrecisionProjectile>().HitUnit(pTarget);
    else
      Squirting<AMilkProjectile>().HitUnit(pTarget);
    EXPECT_EQ(Splashes(), rCase.uiSplashes);
  }
}

// The hit is made without a launcher, so the scarecrow's reaction must not depend on who squirted.
TEST_F(AMilkPrecisionProjectileTest, AScarecrowItHitsIsSquirted)
{
  AUnitType* pType = m_pUnits->MakeType(unittest::TypeBlock("precision_scarecrow", "AThrowItemSteer", "APrecisionScarecrow"));
  auto* pScarecrow = static_cast<APrecisionScarecrow*>(m_pUnits->Spawn(pType, Point(0, 0, 5)));
  ASSERT_NE(pScarecrow, nullptr);
  pScarecrow->SetBrokenUnit(Body(Point(0, 0, 9)));
  Squirting<AMilkPrecisionProjectile>().HitUnit(pScarecrow);
  EXPECT_TRUE(pScarecrow->IsSquirted());
}

TEST_F(AMilkPrecisionProjectileTest, CoyoteRaccoonAndCowAreSquirtedButACowsMilkOnlyMarksAHitPlayer)
{
  AUnitType* pCoyoteType = m_pUnits->MakeType(unittest::TypeBlock("sharp_coyote", "AInteriorSteer", "APrecisionCoyote"));
  AUnitType* pRacoonType = m_pUnits->MakeType(unittest::TypeBlock("sharp_racoon", "AInteriorSteer", "APrecisionRacoon"));
  AUnitType* pCowType = m_pUnits->MakeType(unittest::TypeBlock("sharp_dunmor", "AInteriorSteer", "APrecisionDunmorCow"));
  AUnitType* pPlayerType = m_pUnits->MakeType(unittest::TypeBlock("player", "AInteriorSteer", "AUnitPlayer"));
  auto* pCoyote = static_cast<APrecisionCoyote*>(m_pUnits->Spawn(pCoyoteType, Point(0, 0, 5)));
  auto* pRacoon = static_cast<APrecisionRacoon*>(m_pUnits->Spawn(pRacoonType, Point(2, 0, 5)));
  auto* pCow = static_cast<APrecisionDunmorCow*>(m_pUnits->Spawn(pCowType, Point(4, 0, 5)));
  auto* pOtherCow = static_cast<APrecisionDunmorCow*>(m_pUnits->Spawn(pCowType, Point(6, 0, 5)));
  AUnit* pPlayer = m_pUnits->Spawn(pPlayerType, Point(8, 0, 5));
  ASSERT_TRUE(pCoyote && pRacoon && pCow && pOtherCow && pPlayer);

  // The cow's own milk: no target is squirted, a player marks the cow.
  AProjectileLauncher oCowLauncher;
  // The owner is what makes this the cow's milk; the projectile class is the same as in the later
  // hits.
  oCowLauncher.SetOwner(pCow);
  APrecisionTargetItem* pItem = Item(Point(0, 0, 9));
  ASSERT_NE(pItem, nullptr);
  // A braced list needs one element type, hence the casts to the common base.
  for (AUnit* pTarget : {static_cast<AUnit*>(pItem), static_cast<AUnit*>(pCoyote), static_cast<AUnit*>(pOtherCow)})
    Squirting<AMilkPrecisionProjectile>().HitUnit(pTarget, &oCowLauncher);
  EXPECT_FALSE(pItem->IsHit());
  EXPECT_FALSE(pCoyote->IsSquirted());
  EXPECT_FALSE(pOtherCow->IsSquirted());
  // Checked before the player is hit, so the flag seen afterwards can only come from that one hit.
  EXPECT_FALSE(pCow->HasHitPlayer()) << "another cow is no player to hit";
  Squirting<AMilkPrecisionProjectile>().HitUnit(pPlayer, &oCowLauncher);
  EXPECT_TRUE(pCow->HasHitPlayer());

  // The player's milk squirts each of them.
  for (AUnit* pTarget : {static_cast<AUnit*>(pCoyote), static_cast<AUnit*>(pRacoon), static_cast<AUnit*>(pOtherCow)})
    Squirting<AMilkPrecisionProjectile>().HitUnit(pTarget);
  // The coyote and the other cow ignored the same milk above, so their change here shows that the
  // launcher's owner made the difference.
  EXPECT_TRUE(pCoyote->IsSquirted());
  EXPECT_TRUE(pRacoon->IsSquirted());
  EXPECT_TRUE(pOtherCow->IsSquirted());
  EXPECT_EQ(pOtherCow->GetState(), APrecisionDunmorCow::STATE_SICK);
}

}  // namespace
