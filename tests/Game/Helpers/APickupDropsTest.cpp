// The pickup drops: the room for their effects, the thrown units, their
// removal chain and spin, and the throw direction.
#include "Game/Quests/QuestTestSupport.h"

#include <cmath>

#include "FX/AAniEffectManager.h"
#include "FX/ADieAniEffect.h"
#include "FX/AFadeAniEffect.h"
#include "FX/ARotateAniEffect.h"
#include "FX/AWaitAniEffect.h"
#include "Helpers/APickupDrops.h"
#include "UnitMovement/Steering/ABallSteer2.h"

using namespace Vorlen;

namespace {

class APickupDropsTest : public questtest::QuestTest
{
protected:
  void SetUp() override
  {
    QuestTest::SetUp();
    m_pWorld->MakeType(unittest::TypeBlock("buck_1", "ABallSteer2"));
    m_pWorld->MakeType(unittest::TypeBlock("acorn", "ABallSteer2"));
  }
  int Count(const char* a_szType)
  {
    AUnitType* pType = m_pWorld->Units().FindUnitType(a_szType);
    int iCount = 0;
    AUnitManager::UnitList& rList = m_pWorld->Units().GetUnitList();
    for (AUnit* pUnit = rList.Begin(); pUnit != rList.End(); pUnit = pUnit->Next()) iCount += pUnit->GetUnitType() == pType;
    return iCount;
  }

  AAniEffectManager m_oEffects;
};

TEST_F(APickupDropsTest, FewerThanFourFreeEffectsSpawnNothing)
{
  while (m_oEffects.GetNumEffects() < AAniEffectManager::MAX_EFFECTS - 3) m_oEffects.CreateEffect<AWaitAniEffect>();
  SpawnCoins(3, TVector4(0.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(Count("buck_1"), 0);
  EXPECT_EQ(m_oEffects.GetNumEffects(), AAniEffectManager::MAX_EFFECTS - 3);
}

TEST_F(APickupDropsTest, CoinsFlyUpAndCarryTheirRemovalChain)
{
  const TVector4 vPoint(4.0f, 2.0f, -3.0f, 1.0f);
  SpawnCoins(2, vPoint);
  EXPECT_EQ(Count("buck_1"), 2);
  ASSERT_EQ(m_oEffects.GetNumEffects(), 8);
  for (TINT32 i = 0; i < 8; i += 4)
  {
    auto* pWait = static_cast<AWaitAniEffect*>(m_oEffects.GetEffect(i));
    auto* pFade = static_cast<AFadeAniEffect*>(m_oEffects.GetEffect(i + 1));
    auto* pDie = static_cast<ADieAniEffect*>(m_oEffects.GetEffect(i + 2));
    auto* pRotate = static_cast<ARotateAniEffect*>(m_oEffects.GetEffect(i + 3));
    ASSERT_TRUE(pWait->IsA(&TGetClass(AWaitAniEffect)) && pFade->IsA(&TGetClass(AFadeAniEffect)) && pDie->IsA(&TGetClass(ADieAniEffect)) &&
                pRotate->IsA(&TGetClass(ARotateAniEffect)));
    AUnit* pCoin = pDie->GetUnit();
    ASSERT_NE(pCoin, nullptr);
    EXPECT_EQ(pFade->GetUnit(), pCoin);
    EXPECT_EQ(pRotate->GetUnit(), pCoin);
    EXPECT_EQ(pWait->GetNext(), pFade);
    EXPECT_EQ(pFade->GetNext(), pDie);
    EXPECT_FLOAT_EQ(pFade->GetDuration(), 0.5f);
    EXPECT_GE(pWait->GetDuration(), 30.0f);
    EXPECT_LT(pWait->GetDuration(), 45.0f);
    EXPECT_TRUE(pRotate->IsActive());
    EXPECT_GE(pRotate->GetAngularVelocity().y, 2.0f);
    EXPECT_LT(pRotate->GetAngularVelocity().y, 2.5f);
    ABallSteer2* pBall = static_cast<ABallSteer2*>(pCoin->GetSteer());
    EXPECT_EQ(pBall->GetCollisionMask(), 0x884u);
    EXPECT_LE(pBall->GetCentreShift().y, -0.15f);
    EXPECT_GE(pBall->GetCentreShift().y, -0.2f);
    TVector4 vPosition;
    pBall->GetPosition(vPosition);
    EXPECT_NEAR(vPosition.x, 4.0f, 0.1001f);
    EXPECT_FLOAT_EQ(vPosition.y, 2.0f - 0.35f);
    EXPECT_NEAR(vPosition.z, -3.0f, 0.1001f);
  }
}

TEST_F(APickupDropsTest, ANameThatIsNoUnitTypeSpawnsNothing)
{
  EXPECT_EQ(SpawnPickup(TPString8("no_such_pickup"), TVector4(0.0f, 0.0f, 0.0f, 1.0f)), nullptr);
  EXPECT_EQ(m_oEffects.GetNumEffects(), 0);
  EXPECT_NE(SpawnPickup(TPString8("acorn"), TVector4(0.0f, 0.0f, 0.0f, 1.0f)), nullptr);
  EXPECT_EQ(Count("acorn"), 1);
}

TEST_F(APickupDropsTest, TheThrowIsSteeplyUpAndLeansTowardThePlayersFacing)
{
  MakePlayer();
  float fSumZ = 0.0f;
  for (int i = 0; i < 200; i++)
  {
    TVector4 vDirection;
    GetPickupThrowDirection(vDirection);
    EXPECT_NEAR(vDirection.Magnitude(), 1.0f, 1e-5f);
    EXPECT_LT(vDirection.y, -0.6f);
    fSumZ += vDirection.z;
    const TFLOAT fRandom = RandomFloat(2.0f);
    EXPECT_TRUE(fRandom >= 0.0f && fRandom < 2.0f);
  }
  TVector4 vFacing;
  m_pPlayers->GetPlayerUnit(0)->GetSteer()->GetFacing(vFacing);
  EXPECT_GT(fSumZ * vFacing.z, 0.0f) << "leans toward the facing";
}

}  // namespace
