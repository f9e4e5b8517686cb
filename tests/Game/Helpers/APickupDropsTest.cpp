// The pickup drops: the room for their effects, the thrown units, their
// removal chain and spin, the throw direction, a smashed crate's contents
// and its ripe bonus, and a pickup lifted out of the ground.
#include "Game/Quests/QuestTestSupport.h"

#include <cmath>
#include <filesystem>

#include "File/TKVZ.h"
#include "Fixtures/RegrowthWriter.h"
#include "Fixtures/TerrainWriter.h"
#include "Game/Physics/CollisionWorldSupport.h"
#include "Helpers/ARegrowthManager.h"
#include "Terrain/ATerrainLocatorList.h"

#include "FX/AAniEffectManager.h"
#include "FX/AParticleEffectManager.h"
#include "support/TGameServices.h"
#include "FX/ADieAniEffect.h"
#include "FX/AFadeAniEffect.h"
#include "FX/ARotateAniEffect.h"
#include "FX/AWaitAniEffect.h"
#include "Helpers/APickupDrops.h"
#include "UnitMovement/Steering/ABallSteer2.h"

using namespace Vorlen;

namespace {

// Fixture for the drops: a quest world with the two thrown unit types, plus the effect managers
// that hold each thrown unit's effects.
class APickupDropsTest : public questtest::QuestTest
{
protected:
  void SetUp() override
  {
    // The base set-up has to run first, since the types below are made in m_pWorld.
    QuestTest::SetUp();
    m_pWorld->MakeType(unittest::TypeBlock("buck_1", "ABallSteer2"));
    m_pWorld->MakeType(unittest::TypeBlock("acorn", "ABallSteer2"));
  }
  // Counts the living units of a type by walking the whole unit list. Units are compared by type
  // pointer, and each match adds 1.
  int Count(const char* a_szType)
  {
    AUnitType* pType = m_pWorld->Units().FindUnitType(a_szType);
    int iCount = 0;
    AUnitManager::UnitList& rList = m_pWorld->Units().GetUnitList();
    for (AUnit* pUnit = rList.Begin(); pUnit != rList.End(); pUnit = pUnit->Next()) iCount += pUnit->GetUnitType() == pType;
    return iCount;
  }

  // Both managers are declared before m_oServices, so they are constructed ahead of the services
  // and destroyed after them.
  AAniEffectManager m_oEffects;
  // The world reaches the animated effects through the effects service.
  AParticleEffectManager m_oParticles;
  testsupport::TGameServices m_oServices;
};

TEST_F(APickupDropsTest, FewerThanFourFreeEffectsSpawnNothing)
{
  while (m_oEffects.GetNumEffects() < AAniEffectManager::MAX_EFFECTS - 3) m_oEffects.CreateEffect<AWaitAniEffect>();
  // The loop leaves three free effects, while a coin takes four: wait, fade, die and rotate. The
  // whole call is then refused, and no coin is thrown without its removal chain.
  SpawnCoins(3, TVector4(0.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(Count("buck_1"), 0);
  EXPECT_EQ(m_oEffects.GetNumEffects(), AAniEffectManager::MAX_EFFECTS - 3);
}

TEST_F(APickupDropsTest, CoinsFlyUpAndCarryTheirRemovalChain)
{
  const TVector4 vPoint(4.0f, 2.0f, -3.0f, 1.0f);
  SpawnCoins(2, vPoint);
  EXPECT_EQ(Count("buck_1"), 2);
  // Two coins with four effects each.
  ASSERT_EQ(m_oEffects.GetNumEffects(), 8);
  // The effects of one coin lie next to each other in creation order, so coin 0 has indices 0 to 3
  // and coin 1 has 4 to 7.
  for (TINT32 i = 0; i < 8; i += 4)
  {
    auto* pWait = static_cast<AWaitAniEffect*>(m_oEffects.GetEffect(i));
    auto* pFade = static_cast<AFadeAniEffect*>(m_oEffects.GetEffect(i + 1));
    auto* pDie = static_cast<ADieAniEffect*>(m_oEffects.GetEffect(i + 2));
    auto* pRotate = static_cast<ARotateAniEffect*>(m_oEffects.GetEffect(i + 3));
    // The static casts above check nothing, so the classes are confirmed here before any member of
    // a derived effect is read.
    ASSERT_TRUE(pWait->IsA(&TGetClass(AWaitAniEffect)) && pFade->IsA(&TGetClass(AFadeAniEffect)) && pDie->IsA(&TGetClass(ADieAniEffect)) &&
                pRotate->IsA(&TGetClass(ARotateAniEffect)));
    AUnit* pCoin = pDie->GetUnit();
    ASSERT_NE(pCoin, nullptr);
    EXPECT_EQ(pFade->GetUnit(), pCoin);
    EXPECT_EQ(pRotate->GetUnit(), pCoin);
    // Wait leads to fade and fade to die, which is how the coin is removed in the end. The
    // rotation stands outside this chain and is active from the start.
    EXPECT_EQ(pWait->GetNext(), pFade);
    EXPECT_EQ(pFade->GetNext(), pDie);
    EXPECT_FLOAT_EQ(pFade->GetDuration(), 0.5f);
    // The wait is drawn from 30 up to but not including 45, so coins thrown together need not
    // vanish together.
    EXPECT_GE(pWait->GetDuration(), 30.0f);
    EXPECT_LT(pWait->GetDuration(), 45.0f);
    EXPECT_TRUE(pRotate->IsActive());
    EXPECT_GE(pRotate->GetAngularVelocity().y, 2.0f);
    EXPECT_LT(pRotate->GetAngularVelocity().y, 2.5f);
    ABallSteer2* pBall = static_cast<ABallSteer2*>(pCoin->GetSteer());
    EXPECT_EQ(pBall->GetCollisionMask(), 0x884u);
    // The shift is negative because up is -y here; its size varies between 0.15 and 0.2.
    EXPECT_LE(pBall->GetCentreShift().y, -0.15f);
    EXPECT_GE(pBall->GetCentreShift().y, -0.2f);
    TVector4 vPosition;
    pBall->GetPosition(vPosition);
    // x and z are scattered by up to 0.1 to either side of the point; the extra 0.0001 allows for
    // float rounding.
    EXPECT_NEAR(vPosition.x, 4.0f, 0.1001f);
    // The height is not scattered: the coin starts 0.35 above the point, at y = 1.65 for a point
    // at y = 2.
    EXPECT_FLOAT_EQ(vPosition.y, 2.0f - 0.35f);
    EXPECT_NEAR(vPosition.z, -3.0f, 0.1001f);
  }
}

TEST_F(APickupDropsTest, ANameThatIsNoUnitTypeSpawnsNothing)
{
  // An unknown name gives null and must not use up any effects either. The same call with "acorn"
  // then shows that the name alone made the difference.
  EXPECT_EQ(SpawnPickup(TPString8("no_such_pickup"), TVector4(0.0f, 0.0f, 0.0f, 1.0f)), nullptr);
  EXPECT_EQ(m_oEffects.GetNumEffects(), 0);
  EXPECT_NE(SpawnPickup(TPString8("acorn"), TVector4(0.0f, 0.0f, 0.0f, 1.0f)), nullptr);
  EXPECT_EQ(Count("acorn"), 1);
}

// A smashed crate throws its item's pickups ("Coin" in any case as coins),
// and five coins more when exactly one ripe crate of its type is left.
TEST_F(APickupDropsTest, ACrateThrowsItsContentsAndCoinsWhenOneRipeCrateIsLeft)
{
  // One crate drop: the item in the schema, the ripe crates before the smash, and the coins and
  // acorns it must add.
  struct Case
  {
    const char* szItem;
    int iCrates;
    int iCoins, iAcorns;
  };
  // Each crate holds 3 of its item. With 2 crates one is left, so 5 bonus coins are added: 3 + 5
  // for "Coin", or 5 beside the 3 acorns. With 3 crates two are left and with 1 none, so neither
  // gets the bonus.
  const Case aCases[] = {{"Coin", 2, 3 + 5, 0}, {"cOIN", 3, 3, 0}, {"acorn", 1, 0, 3}, {"acorn", 2, 5, 3}};
  std::filesystem::create_directories("Data/treeregrowth");
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(std::string(rCase.szItem) + " of " + std::to_string(rCase.iCrates));
    fixtures::RegrowthFile oFile;
    fixtures::RegrowthType& rCrate = oFile.oTypes.emplace_back();
    rCrate.oName = "crate";
    rCrate.oBonePrefix = "crate";
    rCrate.uiTypeFlags = 2 | 32;
    // A weight of 1 makes every draw yield the item; a smaller sum could leave the crate empty.
    oFile.oSchemas = {{"drop", {{rCase.szItem, 3, 1.0f}}}};
    WriteBytes("Data/treeregrowth/treeregrowth.kvz", fixtures::WriteRegrowth(oFile));
    ARegrowthManager oRegrowth;
    oRegrowth.ResetGrowthObject(TFALSE);
    oRegrowth.Activate(TFALSE);
    fixtures::LocatorFile oLocators;
    // The name joins the type's prefix "crate" and the schema "drop", which ties each crate to the
    // contents above.
    for (int i = 0; i < rCase.iCrates; i++) oLocators.oLocators.push_back(fixtures::TerrainLocator{"crate_drop", {0, 0, 0, 1}, {float(i), 0.0f, 0.0f}, 5, 0});
    oLocators.oGroups = std::vector<fixtures::TerrainLocatorGroup>{{"undefined", 0, uint32_t(rCase.iCrates)}};
    fixtures::KVZWriter oWriter;
    fixtures::AddLocators(oWriter, oWriter.AddSection(), oLocators);
    WriteBytes("Data/crates.kvz", oWriter.Write());
    TKVZ* pLocators = new TKVZ;
    ASSERT_EQ(pLocators->Load("Data/crates.kvz", 0), TKVZ::LOAD_OK);
    ATerrainLocatorList oList;
    oList.Create(pLocators);
    // Crates with these flags start empty, and the new day makes them ripe. Without it the growing
    // list used below would have no first element.
    oRegrowth.NewDay(TTRUE, TFALSE);
    ARegrowthManager::TypeLists* pCrates = oRegrowth.GetTypeLists(0);
    ASSERT_EQ(oRegrowth.CountTypeObjectsAtStage(10000, 0), rCase.iCrates);
    // Units thrown in earlier cases are still in the world, so each case measures the increase and
    // not the total.
    const int iCoins = Count("buck_1"), iAcorns = Count("acorn");
    // The smash takes the crate from the growing list before the bonus is decided, so "one left"
    // does not include the crate itself.
    SpawnCrateContents(&*pCrates->m_oGrowing.Begin(), 0);
    EXPECT_EQ(oRegrowth.CountTypeObjectsAtStage(10000, 0), rCase.iCrates - 1) << "the crate is taken";
    EXPECT_EQ(Count("buck_1") - iCoins, rCase.iCoins);
    EXPECT_EQ(Count("acorn") - iAcorns, rCase.iAcorns);
    oRegrowth.Deactivate();
  }
}

TEST_F(APickupDropsTest, TheThrowIsSteeplyUpAndLeansTowardThePlayersFacing)
{
  MakePlayer();
  float fSumZ = 0.0f;
  // A single random throw may point elsewhere, so the lean is judged on the sum of 200, while
  // length and steepness are checked for each throw.
  for (int i = 0; i < 200; i++)
  {
    TVector4 vDirection;
    GetPickupThrowDirection(vDirection);
    EXPECT_NEAR(vDirection.Magnitude(), 1.0f, 1e-5f);
    // Up is -y, so a unit vector with y below -0.6 rises steeply.
    EXPECT_LT(vDirection.y, -0.6f);
    fSumZ += vDirection.z;
    // The upper bound is excluded: the result lies in [0, 2).
    const TFLOAT fRandom = RandomFloat(2.0f);
    EXPECT_TRUE(fRandom >= 0.0f && fRandom < 2.0f);
  }
  TVector4 vFacing;
  m_pPlayers->GetPlayerUnit(0)->GetSteer()->GetFacing(vFacing);
  // The product is positive when both z values have the same sign, so the check works whichever
  // way the player faces along z. A facing with z = 0 would fail it.
  EXPECT_GT(fSumZ * vFacing.z, 0.0f) << "leans toward the facing";
}

}  // namespace

namespace collisiontest {

namespace {

// A coin whose collision sphere (radius 0.3, centre 0.15 above its
// position) starts a_fAbove over the floor.
ABallSteer2* PickupOverFloor(unittest::UnitWorld& a_rUnits, AUnitType* a_pType, float a_fAbove)
{
  AUnit* pUnit = a_rUnits.Spawn(a_pType, Point(1.0f, kGround - a_fAbove - 0.15f, 2.0f));
  // The null goes back to the caller, which asserts on it before using the ball.
  if (!pUnit) return nullptr;
  ACollisionObjectUnit* pBody = new ACollisionObjectUnit;
  EXPECT_TRUE(pBody->Create(pUnit, TNULL, TFALSE));
  pUnit->SetCollisionObject(pBody);
  ABallSteer2* pBall = static_cast<ABallSteer2*>(pUnit->GetSteer());
  // Set by hand, because this coin is spawned directly and does not pass through the drop code
  // that gives thrown pickups their shift and mask.
  pBall->SetCentreShift(TVector4(0.0f, -0.15f, 0.0f, 0.0f));
  pBall->SetCollisionMask(0x884);
  return pBall;
}

}  // namespace

// Sunk 0.1 into the floor, a pickup is pushed up by exactly that; one that
// touches nothing stays.
TEST_F(CollisionWorld, APickupInTheGroundIsPushedOutByItsDepth)
{
  unittest::UnitWorld oUnits;
  AUnitType* pType = oUnits.MakeType(unittest::TypeBlock("buck_1", "ABallSteer2")
                                         .Block("AUnitCollisionComponentData", unittest::BlockBuilder().Float("CollisionRadius", 0.3f).Float("Height", 0.0f).Int("CollideFlags", -1)));
  // With the radius of 0.3, a height of 0.2 is 0.1 too low, while 1.0 is well clear of the floor.
  for (const float fAbove : {0.2f, 1.0f})
  {
    ABallSteer2* pBall = PickupOverFloor(oUnits, pType, fAbove);
    ASSERT_NE(pBall, nullptr);
    // Copied by value, so that it keeps the old position when the lift moves the unit.
    const TVector4 vBefore = pBall->GetPositionRef();
    LiftPickupOutOfGround(pBall->GetUnit());
    const TVector4 vAfter = pBall->GetPositionRef();
    EXPECT_FLOAT_EQ(vAfter.x, vBefore.x);
    EXPECT_FLOAT_EQ(vAfter.z, vBefore.z);
    // For 0.2 the coin starts at kGround - 0.35 and ends at kGround - 0.45, a rise of exactly 0.1.
    // For 1.0 its height must not change.
    EXPECT_NEAR(vAfter.y, fAbove < 0.3f ? kGround - 0.3f - 0.15f : vBefore.y, 1e-4f) << fAbove;
  }
}

}  // namespace collisiontest
