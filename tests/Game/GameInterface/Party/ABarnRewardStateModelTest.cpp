// The reward screen's model: made from the unit type's first model, turned
// about its own centre as the item is held, and destroyed with the screen.
#include <gtest/gtest.h>

#include "Game/Animation/AnimationTestSupport.h"
#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Assets/AModelInstance.h"
#include "GameInterface/Party/ABarnRewardState.h"
#include "Units/Core/AUnitFactory.h"
#include "Render/TModel.h"
#include "support/TGameServices.h"

using namespace animtest;

namespace {

// Builds unit types from property blocks, makes a reward screen for one of them by name and
// inspects the model it shows. The screens are local objects outside any state stack, so the tests
// call OnInsertion and OnUpdate themselves, in that order. Placement is measured through
// PlacedCentre, which follows the centre of the model's bounding sphere through its current
// matrix. The object manager's count shows that the model lives no longer than its screen.
class RewardModel : public UnitTest
{
protected:
  void SetUp() override
  {
    UnitTest::SetUp();
    testsupport::TGameServices::Set();
    // The object type that the reward units name as their model; it is not a unit type itself.
    MakeType("rewardbody", PropertyBlock().Add("Model", PropertyValue::String("cow")));
  }

  // A unit type whose first model is a_szModel, held at a_fScale and
  // shifted by 1 along z.
  AUnitType* MakeRewardType(const char* a_szName, const char* a_szModel, float a_fScale)
  {
    PropertyBlock oUnit;
    oUnit.Add("Name", PropertyValue::String(a_szName)).Add("TClass", PropertyValue::String("ATestAnimatedUnit"));
    PropertyBlock oType;
    oType.Add("Unit", PropertyValue::Block(oUnit));
    // The entry names an object type such as "rewardbody", so a name that was never registered
    // leaves the unit without a model.
    oType.Add("AUnitModelStaticData", PropertyValue::Block(PropertyBlock().Add("Models", PropertyValue::Strings({a_szModel}))));
    oType.Add("AObjectTraits", PropertyValue::Block(PropertyBlock()
                                                        .Add("ItemScale", PropertyValue::Float(a_fScale))
                                                        .Add("ItemOffset", PropertyValue::Floats({0.0f, 0.0f, 1.0f}))));
    return m_pUnits->GetUnitFactory()->AddUnitType(a_szName, Load(oType));
  }

  // Where the model's transform takes the centre of its bounding sphere.
  static TVector4 PlacedCentre(AAnimatableObject* a_pModel, TMatrix44& a_rMatrix)
  {
    AModelInstance* pInstance = a_pModel->GetModelInstance().Get();
    pInstance->GetLocalMatrix(a_rMatrix);
    const TVector3& rCentre = pInstance->GetLoadedModel()->GetLOD(0).m_BoundingSphere.GetOrigin();
    TVector4 vOut;
    // The fourth component is 1, so the matrix applies its translation as well as its turn and
    // scale.
    TMatrix44::TransformVector(vOut, a_rMatrix, TVector4(rCentre.x, rCentre.y, rCentre.z, 1.0f));
    return vOut;
  }
};

}  // namespace

TEST_F(RewardModel, TurnsAboutItsOwnCentreAtTheItemsScale)
{
  MakeRewardType("pail", "rewardbody", 2.0f);
  // Counted after the type is made and before the screen, so the one extra object later is the
  // reward's model.
  const TINT32 iObjects = m_pObjects->GetObjects().Size();
  {
    ABarnRewardState oReward(0, TPString8("pail"), -1);
    oReward.OnInsertion();
    AAnimatableObject* pModel = oReward.GetModel();
    ASSERT_NE(pModel, nullptr);
    EXPECT_EQ(oReward.GetModelView().FindModel(pModel), 0);
    ASSERT_GT(pModel->GetModelInstance()->GetLoadedModel()->GetNumLODs(), 0);

    TMatrix44 oFirst, oLater;
    // A step of zero places the model without turning it on, which gives the starting pose to
    // compare with.
    oReward.OnUpdate(0.0f);
    const TVector4 vFirst = PlacedCentre(pModel, oFirst);
    oReward.OnUpdate(0.5f);
    oReward.OnUpdate(0.5f);
    const TVector4 vLater = PlacedCentre(pModel, oLater);
    // The centre stays where the scaled, turned offset puts it.
    EXPECT_NEAR(vFirst.Magnitude(), 2.0f, 1e-4f);
    EXPECT_NEAR(vLater.Magnitude(), 2.0f, 1e-4f);
    // The length of a basis vector is the scale, which the turn must leave at 2.
    EXPECT_NEAR(oLater.AsBasisVector4(0).Magnitude(), 2.0f, 1e-4f);
    // Adds up how far the first axis moved in x and y over the second of updates, so a turn either
    // way counts.
    EXPECT_GT(std::abs(oLater.AsBasisVector4(0).x - oFirst.AsBasisVector4(0).x) + std::abs(oLater.AsBasisVector4(0).y - oFirst.AsBasisVector4(0).y), 0.1f)
        << "it has turned";
    EXPECT_EQ(m_pObjects->GetObjects().Size(), iObjects + 1);
  }
  EXPECT_EQ(m_pObjects->GetObjects().Size(), iObjects) << "destroyed with the screen";
}

TEST_F(RewardModel, NoModelWithoutModelDataOrAnObjectType)
{
  MakeRewardType("ghost", "nosuchbody", 1.0f);
  // Two different failures with the same outcome: "ghost" is a unit type whose model name leads
  // nowhere, and "nosuchtype" is no unit type at all. Insertion and update must both get by
  // without a model.
  for (const char* szType : {"ghost", "nosuchtype"})
  {
    ABarnRewardState oReward(0, TPString8(szType), -1);
    oReward.OnInsertion();
    oReward.OnUpdate(0.1f);
    EXPECT_EQ(oReward.GetModel(), nullptr) << szType;
    EXPECT_EQ(oReward.GetModelView().GetNumModels(), 0) << szType;
    EXPECT_EQ(oReward.GetNameTextBox().GetParent(), nullptr) << szType << ": no name without a model";
  }
}
