// The veggie thief's slingshot model: made hidden at the spawn, drawn in
// the thief's hand with the tomato in its pouch, hidden after the shot and
// let go of when the perched thief is knocked off; gone with the thief.
#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Game/Units/UnitModelsTestSupport.h"
#include "Units/MiniGameUnits/AVeggiePatchThief.h"

using namespace unitmodels;

namespace {

class AVeggiePatchThiefSlingshotTest : public UnitModelTest
{
protected:
  void SetUp() override
  {
    UnitModelTest::SetUp();
    ASSERT_NE(MakeType(AVeggiePatchThief::SLINGSHOT_TYPE, PropertyBlock().Add("Model", PropertyValue::String("cow"))), nullptr);
    ASSERT_NE(MakeUnitType("tomato", "ACoinPickupCoinItem", {"hat"}), nullptr);
    m_pThiefType = MakeUnitType("veggie_raccoon", "AVeggiePatchThief", {"cowtype"});
    ASSERT_NE(m_pThiefType, nullptr);
  }
  size_t CountSlingshots()
  {
    AAnimatableObjectType* pType = m_pObjects->FindAnimatableObjectType(TPString8(AVeggiePatchThief::SLINGSHOT_TYPE));
    size_t uiCount = 0;
    for (auto it = m_pObjects->GetObjects().Begin(); it != m_pObjects->GetObjects().End(); ++it) uiCount += it->GetType() == pType;
    return uiCount;
  }

  AUnitType* m_pThiefType = nullptr;
};

TEST_F(AVeggiePatchThiefSlingshotTest, APerchedThiefDrawsItsSlingshotHidesItAfterTheShotAndLetsGoWhenKnockedOff)
{
  auto* pThief = static_cast<AVeggiePatchThief*>(Spawn(m_pThiefType, TVector4(2.0f, 0.0f, 2.0f, 1.0f)));
  ASSERT_NE(pThief, nullptr);
  AAnimatableObject* pSlingshot = pThief->GetSlingshot();
  ASSERT_NE(pSlingshot, nullptr);
  EXPECT_EQ(CountSlingshots(), 1u);
  EXPECT_FALSE(pThief->IsSlingshotShown());
  EXPECT_EQ(pSlingshot->GetAttachedParent(), nullptr);

  ASSERT_TRUE(pThief->SetState(AVeggiePatchThief::STATE_GET_ON));
  pThief->Update(0.02f);
  ASSERT_EQ(pThief->GetState(), AVeggiePatchThief::STATE_SLINGSHOT_DRAW);
  EXPECT_TRUE(pThief->IsSlingshotShown());
  EXPECT_EQ(pSlingshot->GetAttachedParent(), pThief->GetAnimatableObject()) << "in the thief's hand";
  ASSERT_TRUE(pThief->SetState(AVeggiePatchThief::STATE_SLINGSHOT_FIRE));
  pThief->Update(0.02f);  // the shot is over: hidden, and drawn again
  EXPECT_EQ(pThief->GetState(), AVeggiePatchThief::STATE_SLINGSHOT_DRAW);
  EXPECT_TRUE(pThief->IsSlingshotShown());
  EXPECT_EQ(pSlingshot->GetAttachedParent(), pThief->GetAnimatableObject());

  ASSERT_TRUE(pThief->SetState(AVeggiePatchThief::STATE_KNOCKED_OUT));
  EXPECT_FALSE(pThief->IsSlingshotShown());
  EXPECT_EQ(pSlingshot->GetAttachedParent(), nullptr);

  m_pUnits->DestroyUnit(pThief);
  EXPECT_EQ(CountSlingshots(), 0u);
}

}  // namespace
