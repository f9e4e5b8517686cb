// The precision squirt's target item: a hit knocks it away from the
// shooter and it tumbles out of sight in one second, scored once; a reset
// brings it home to fade in; it never stays sunk in the ground.
#include <cmath>

#include "Game/Physics/CollisionTestSupport.h"
#include "Game/Units/InteractionServicesSupport.h"
#include "Game/Units/UnitModelsTestSupport.h"
#include "Physics/ACollisionManager.h"
#include "UnitMovement/Steering/ASteer.h"
#include "UnitMovement/Steering/AThrowItemSteer.h"
#include "Units/MiniGameUnits/APrecisionTargetItem.h"

using namespace unitmodels;

namespace {

class APrecisionTargetItemTest : public UnitModelTest
{
protected:
  void SetUp() override
  {
    UnitModelTest::SetUp();
    m_pItemType = MakeUnitType("sharp_can", "APrecisionTargetItem", {"hat"});
    ASSERT_NE(m_pItemType, nullptr);
  }
  APrecisionTargetItem* Item(const TVector4& a_rHome)
  {
    auto* pItem = static_cast<APrecisionTargetItem*>(Spawn(m_pItemType, a_rHome));
    if (!pItem) return nullptr;
    pItem->SetSteerType(&TGetClass(AThrowItemSteer));
    pItem->SetHome(a_rHome);
    return pItem;
  }
  AUnit* Shooter(const TVector4& a_rAt) { return Spawn(m_pItemType, a_rAt); }
  static TVector4 Velocity(AUnit* a_pUnit)
  {
    TVector4 vVelocity;
    a_pUnit->GetSteer()->GetVelocity(vVelocity);
    return vVelocity;
  }

  interactiontest::SoundRequests m_oSound;
  AUnitType* m_pItemType = nullptr;
};

TEST_F(APrecisionTargetItemTest, AHitFliesAwayFromTheShooterRisingAtFiveCarryingTheSquirtIdAndScoresOnce)
{
  const struct
  {
    const char* szCase;
    bool bShooter;
    TVector4 vShooter;
    float fX, fZ;  // expected direction in x and z before the rise
  } aCases[] = {
      {"shooter behind in -x", true, TVector4(-4.0f, 0.0f, 5.0f, 1.0f), 1.0f, 0.0f},
      {"shooter at 3, 4 off", true, TVector4(-3.0f, -7.0f, 1.0f, 1.0f), 0.6f, 0.8f},
      {"shooter straight above", true, TVector4(0.0f, -9.0f, 5.0f, 1.0f), 0.0f, 1.0f},
      {"no shooter", false, TVector4(), 0.0f, 1.0f},
  };
  for (const auto& rCase : aCases)
  {
    SCOPED_TRACE(rCase.szCase);
    APrecisionTargetItem* pItem = Item(TVector4(0.0f, 0.0f, 5.0f, 1.0f));
    ASSERT_NE(pItem, nullptr);
    if (rCase.bShooter) pItem->SetShooter(Shooter(rCase.vShooter));
    pItem->SetHit(TFALSE, -1);
    EXPECT_FALSE(pItem->ConsumeHit()) << "nothing to score before a hit";
    m_oSound.m_aLines.clear();
    pItem->SetHit(TTRUE, 12);
    const float fNorm = std::sqrt(1.0f + 4.0f);
    const TVector4 vVelocity = Velocity(pItem);
    EXPECT_NEAR(vVelocity.x, 5.0f * rCase.fX / fNorm, 1e-5f);
    EXPECT_NEAR(vVelocity.y, 5.0f * -2.0f / fNorm, 1e-5f);
    EXPECT_NEAR(vVelocity.z, 5.0f * rCase.fZ / fNorm, 1e-5f);
    EXPECT_EQ(pItem->GetSquirtId(), 12);
    EXPECT_EQ(m_oSound.m_aLines, std::vector<std::string>{"at 485"});
    EXPECT_EQ(pItem->GetFlags() & AUnit::STATE_MINIGAME_MARK, 0u);

    // A second squirt does nothing; the game scores the hit once.
    pItem->SetHit(TTRUE, 13);
    EXPECT_EQ(pItem->GetSquirtId(), 12);
    EXPECT_EQ(m_oSound.m_aLines.size(), 1u);
    EXPECT_TRUE(pItem->ConsumeHit());
    EXPECT_FALSE(pItem->ConsumeHit());
  }
}

TEST_F(APrecisionTargetItemTest, AHitItemTumblesOutOfSightInOneSecondAndAResetFadesItInAtHome)
{
  const TVector4 vHome(2.0f, 0.0f, 3.0f, 1.0f);
  APrecisionTargetItem* pItem = Item(vHome);
  ASSERT_NE(pItem, nullptr);
  pItem->SetHit(TFALSE, -1);
  pItem->SetHit(TTRUE, 1);
  // Steps of a quarter second: shown with the fade for four frames, hidden
  // on the fifth.
  const float afShown[] = {1.0f, 0.75f, 0.5f, 0.25f};
  for (float fExpected : afShown)
  {
    pItem->UpdateComponents(0.25f);
    ASSERT_TRUE(pItem->IsVisible());
    EXPECT_FLOAT_EQ(pItem->GetModelInstance()->GetOpacity(), fExpected);
  }
  pItem->UpdateComponents(0.25f);
  EXPECT_FALSE(pItem->IsVisible());

  // The reset: home, still, transparent, shown, no id; it fades in over a
  // second and stays opaque.
  pItem->GetSteer()->SetPosition(TVector4(9.0f, 0.0f, 9.0f, 1.0f));
  pItem->SetHit(TFALSE, -1);
  EXPECT_TRUE(pItem->GetSteer()->GetPositionRef() == vHome);
  EXPECT_EQ(Velocity(pItem).MagnitudeSq(), 0.0f);
  EXPECT_EQ(pItem->GetSquirtId(), -1);
  EXPECT_FALSE(pItem->IsHit());
  EXPECT_TRUE(pItem->IsVisible());
  EXPECT_NE(pItem->GetFlags() & AUnit::STATE_MINIGAME_MARK, 0u);
  EXPECT_EQ(pItem->GetModelInstance()->GetOpacity(), 0.0f);
  for (float fExpected : {0.0f, 0.5f, 1.0f, 1.0f})
  {
    pItem->UpdateComponents(0.5f);
    EXPECT_FLOAT_EQ(pItem->GetModelInstance()->GetOpacity(), fExpected);
  }

  // Inactive it does not update; parked it is home and hidden.
  pItem->SetActive(TFALSE);
  EXPECT_EQ(pItem->GetModelInstance()->GetOpacity(), 0.0f);
  pItem->UpdateComponents(0.5f);
  EXPECT_EQ(pItem->GetModelInstance()->GetOpacity(), 0.0f);
  pItem->Park(TTRUE);
  EXPECT_TRUE(pItem->IsVisible());
  pItem->Park(TFALSE);
  EXPECT_FALSE(pItem->IsVisible());
  EXPECT_EQ(pItem->GetFlags() & AUnit::STATE_MINIGAME_MARK, 0u);
}

TEST_F(APrecisionTargetItemTest, AnItemBelowTheGroundComesBackOneAboveIt)
{
  ACollisionManager oCollisions;
  oCollisions.OnCreate();
  ACollisionManager::CreateObjectHash(0);
  collisiontest::TestTerrain oTerrain;
  collisiontest::MeshDesc oFloor;
  collisiontest::AddFloor(oFloor, 2.0f, 50.0f);
  oTerrain.AddMesh(oFloor);
  APrecisionTargetItem* pItem = Item(TVector4(0.0f, 0.0f, 0.0f, 1.0f));
  ASSERT_NE(pItem, nullptr);
  pItem->SetHit(TFALSE, -1);
  // y points down: 3 lies below the floor at 2, 0.5 above it.
  pItem->GetSteer()->SetPosition(TVector4(1.0f, 3.0f, 1.0f, 1.0f));
  pItem->UpdateComponents(0.1f);
  EXPECT_NEAR(pItem->GetSteer()->GetPositionRef().y, 1.0f, 1e-3f);
  pItem->GetSteer()->SetPosition(TVector4(1.0f, 0.5f, 1.0f, 1.0f));
  pItem->UpdateComponents(0.1f);
  EXPECT_FLOAT_EQ(pItem->GetSteer()->GetPositionRef().y, 0.5f);
  ACollisionManager::DestroyObjectHash();
  oCollisions.OnDestroy();
}

}  // namespace
