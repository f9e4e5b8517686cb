// The model attach and model swap components: their data, their models,
// attaching and detaching accessories, and swapping whole-body models.
#include <string>
#include <vector>

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Assets/AModelInstance.h"
#include "Game/Units/UnitModelsTestSupport.h"
#include "Units/Components/AModelAttachComponent.h"
#include "Units/Components/AModelAttachComponentData.h"
#include "Units/Components/AModelSwapComponent.h"
#include "Units/Components/AModelSwapComponentData.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AMovableUnit.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitType.h"
#include "support/TGameServices.h"

using namespace unitmodels;

namespace {

// Checks the accessory and the body-swap components on units of two types, dresser and shifter,
// whose model lists both contain a name of no type. ModelComponents makes the types; each test
// spawns a unit, takes its component and compares what the component reports with the attachment,
// visibility or position of the models. A list entry without a model keeps its index, so indices
// follow the data. Accessories are addressed by name and swapped models by index.
PropertyBlock Models(const std::vector<std::string>& a_rNames)
{
  return PropertyBlock().Add("Models", PropertyValue::Strings(a_rNames));
}

class ModelComponents : public UnitModelTest
{
protected:
  // The component data classes must be found by name before the types are made, since the types
  // name them as strings.
  void SetUp() override
  {
    UnitModelTest::SetUp();
    // The classes the types name, and so linked into the program.
    for (const TClass* pClass : {&TGetClass(AMovableUnit), &TGetClass(AModelAttachComponentData), &TGetClass(AModelSwapComponentData)})
      ASSERT_NE(TClass::Find(pClass->GetName(), TNULL), nullptr);
    // Hat is listed twice, so a lookup by name has two candidates, at 0 and 2, with the unknown
    // name between them.
    m_pDresser = MakeUnitType("dresser", "AMovableUnit", {"cowtype"}, {{"AModelAttachComponentData", Models({"hat", "nosuch", "hat"})}});
    // Index 0 is a body, 1 has no model and 2 is the hat. The swap tests use these numbers
    // directly.
    m_pShifter = MakeUnitType("shifter", "AMovableUnit", {"cowtype"}, {{"AModelSwapComponentData", Models({"cowtype", "nosuch", "hat"})}});
    ASSERT_TRUE(m_pDresser && m_pShifter);
    testsupport::TGameServices::Set();
  }

  // Asks the model instance and not the component, so the tests see the real effect. The object
  // must not be null.
  static TBOOL IsShown(AAnimatableObject* a_pObject) { return a_pObject->GetModelInstance()->IsVisible(); }

  AUnitType* m_pDresser = nullptr;
  AUnitType* m_pShifter = nullptr;
};

TEST_F(ModelComponents, TheDataReadsItsModelNamesAndAnEmptyListFails)
{
  // The unknown name is counted too: the data keeps names, and whether a model exists shows later
  // in the component.
  EXPECT_EQ(static_cast<AModelAttachComponentData*>(m_pDresser->GetStaticData(&TGetClass(AModelAttachComponentData)))->GetModelNames().GetCount(), 3);
  AUnitType* pEmpty = MakeUnitType("bare", "AMovableUnit", {"cowtype"}, {{"AModelSwapComponentData", Models({})}});
  EXPECT_EQ(pEmpty->GetStaticData(&TGetClass(AModelSwapComponentData)), nullptr) << "an empty list fails the record";
  // Here the key is missing altogether, which the attach data accepts: the record exists with no
  // names, and the unit still gets a component, with no models.
  AUnitType* pNone = MakeUnitType("plain", "AMovableUnit", {"cowtype"}, {{"AModelAttachComponentData", PropertyBlock()}});
  const AModelAttachComponentData* pData = static_cast<const AModelAttachComponentData*>(pNone->GetStaticData(&TGetClass(AModelAttachComponentData)));
  ASSERT_NE(pData, nullptr);
  EXPECT_EQ(pData->GetModelNames().GetCount(), 0);
  AModelAttachComponent* pComponent = Spawn(pNone)->GetComponent<AModelAttachComponent>();
  ASSERT_NE(pComponent, nullptr);
  EXPECT_EQ(pComponent->GetNumModels(), 0);
}

TEST_F(ModelComponents, AccessoriesAttachByTypeNameAndTheFirstOfTwoIsMeant)
{
  AAnimatedUnit* pUnit = static_cast<AAnimatedUnit*>(Spawn(m_pDresser));
  AModelAttachComponent* pAttach = pUnit->GetComponent<AModelAttachComponent>();
  ASSERT_NE(pAttach, nullptr);
  ASSERT_EQ(pAttach->GetNumModels(), 3);
  EXPECT_EQ(pAttach->GetModel(1), nullptr) << "a name of no type";
  AAnimatableObject* pHat = pAttach->GetModel(0);
  ASSERT_NE(pHat, nullptr);
  EXPECT_EQ(pHat->GetUnit(), pUnit);
  // The search gives the first match, so the hat at index 2 cannot be reached by name.
  EXPECT_EQ(pAttach->FindModel(TPString8("hat")), 0);
  // The name is in the list, but its entry has no model, so the search reports -1 and not index 1.
  EXPECT_EQ(pAttach->FindModel(TPString8("nosuch")), -1);

  pAttach->AttachModel(TPString8("hat"), TPString8("Hand"), TPString8());
  EXPECT_EQ(pHat->GetAttachedParent(), pUnit->GetAnimatableObject());
  // The parent bone is stored as the id that the unit's own model gives for the name, so the
  // expected value is looked up there.
  EXPECT_EQ(pHat->GetAttachmentInfo().iParentBone, pUnit->GetModelInstance()->GetBoneID(TPString8("Hand")));
  EXPECT_TRUE(IsShown(pHat));
  EXPECT_EQ(pAttach->GetModel(2)->GetAttachedParent(), nullptr) << "the second hat stays";

  // Attached again: detached first, then at the new bones.
  pAttach->AttachModel(TPString8("hat"), TPString8("Spine"), TPString8("Root"));
  EXPECT_EQ(pHat->GetAttachmentInfo().iParentBone, pUnit->GetModelInstance()->GetBoneID(TPString8("Spine")));
  EXPECT_EQ(pHat->GetAttachmentInfo().iChildBone, 0);
  // A single entry shows that attaching again did not leave the first attachment behind in the
  // parent's list.
  EXPECT_EQ(pUnit->GetAnimatableObject()->GetAttachedObjects().Size(), 1);

  // Detaching also hides the model; otherwise it would remain visible without a parent.
  pAttach->DetachModel(TPString8("hat"));
  EXPECT_EQ(pHat->GetAttachedParent(), nullptr);
  EXPECT_FALSE(IsShown(pHat));
  // A model that is not attached is left as it is, visibility included.
  pHat->SetVisible(TTRUE, TTRUE);
  pAttach->DetachModel(TPString8("hat"));
  EXPECT_TRUE(IsShown(pHat));

  pAttach->AttachModel(TPString8("nosuch"), TPString8("Hand"), TPString8());
  // An unknown name is reported once in the log and otherwise ignored.
  EXPECT_EQ(m_pLog->Count("AModelAttachComponent::AttachModel: the unit has no model 'nosuch'"), 1);

  // The models go with the unit, an attached one too.
  pAttach->AttachModel(TPString8("hat"), TPString8("Hand"), TPString8());
  // Counted with one hat attached and the other loose. Destroying the unit removes its own object
  // and both hats, which makes three; the unknown name had none.
  const TINT32 iObjects = m_pObjects->GetObjects().Size();
  m_pUnits->DestroyUnit(pUnit);
  EXPECT_EQ(m_pObjects->GetObjects().Size(), iObjects - 3);
}

TEST_F(ModelComponents, ASwappedModelWaitsForItsAnimationOrStaysWithItsTexture)
{
  AAnimatedUnit* pUnit = static_cast<AAnimatedUnit*>(Spawn(m_pShifter));
  AModelSwapComponent* pSwap = pUnit->GetComponent<AModelSwapComponent>();
  ASSERT_NE(pSwap, nullptr);
  AAnimatableObject* pBody = pSwap->GetModel(0);
  AAnimatableObject* pHat = pSwap->GetModel(2);
  // Both are used without further checks below, so the test ends here if either is missing.
  ASSERT_TRUE(pBody && pHat);

  // With an animation and no texture: shown while the animation plays.
  pUnit->SetVisible(TFALSE);
  const TPString8 oWave("wave");
  pSwap->SwapModel(0, 0, &oWave, TFALSE);
  EXPECT_EQ(pSwap->GetSwappedObject(), pBody);
  EXPECT_EQ(pSwap->GetFlags(), AModelSwapComponent::FLAG_WAIT_FOR_ANIMATION);
  EXPECT_TRUE(IsShown(pBody));
  EXPECT_TRUE(pBody->IsAnimationPlaying(oWave, 0.0f));
  // The animation is still playing, so this update must not end the swap.
  pSwap->Update(0.1f);
  EXPECT_EQ(pSwap->GetSwappedObject(), pBody);
  // The animation over, the next update puts the model away and shows the unit.
  pBody->KillAllAnimations();
  pSwap->Update(0.1f);
  EXPECT_EQ(pSwap->GetSwappedObject(), nullptr);
  EXPECT_EQ(pSwap->GetFlags(), 0);
  EXPECT_FALSE(IsShown(pBody));
  // The unit was hidden by the test itself before the swap, so it is the update that made it
  // visible again.
  EXPECT_TRUE(pUnit->IsVisible());

  // With the texture swap it stays until the next swap, which hides it
  // first even for the same index.
  pSwap->SwapModel(2, 0, nullptr, TTRUE);
  EXPECT_EQ(pSwap->GetSwappedObject(), pHat);
  // No animation is being waited for, so an update does not take the hat away.
  pSwap->Update(0.1f);
  EXPECT_TRUE(IsShown(pHat));
  // With neither an animation nor a texture nothing holds the model, so the swap ends with no
  // model shown and an empty animation name.
  pSwap->SwapModel(2, 0, nullptr, TFALSE);
  EXPECT_EQ(pSwap->GetSwappedObject(), nullptr);
  EXPECT_FALSE(IsShown(pHat));
  EXPECT_TRUE(pSwap->GetAnimationName().IsEmpty());

  // An index of no model changes nothing.
  pSwap->SwapModel(2, 0, nullptr, TTRUE);
  // Index 1 is inside the list but has no model, 3 is one past the end and -1 is below it. The
  // index has to be judged before the current model is hidden, or the hat would vanish.
  for (TINT32 iIndex : {1, 3, -1})
  {
    pSwap->SwapModel(iIndex, 0, &oWave, TTRUE);
    EXPECT_EQ(pSwap->GetSwappedObject(), pHat) << iIndex;
    EXPECT_TRUE(IsShown(pHat)) << iIndex;
  }
}

// A model shown in the unit's place stands where the unit's own model
// stands, at the swap and after every update.
TEST_F(ModelComponents, TheShownModelFollowsTheUnit)
{
  AAnimatedUnit* pUnit = static_cast<AAnimatedUnit*>(Spawn(m_pShifter));
  AModelSwapComponent* pSwap = pUnit->GetComponent<AModelSwapComponent>();
  ASSERT_NE(pSwap, nullptr);
  AAnimatableObject* pHat = pSwap->GetModel(2);
  ASSERT_NE(pHat, nullptr);
  // Writes the transform straight into the unit's model instance, so the test needs no movement or
  // unit update.
  auto fnPlace = [pUnit](float a_fX, float a_fZ) {
    TMatrix44 oMatrix = TMatrix44::IDENTITY;
    oMatrix.SetTranslation(TVector4(a_fX, 0.0f, a_fZ, 1.0f));
    pUnit->GetModelInstance()->SetTransform(oMatrix);
  };
  // Reads the hat's own matrix, whose row 3 is the translation.
  auto fnHatAt = [pHat]() {
    TMatrix44 oMatrix;
    pHat->GetModelInstance()->GetLocalMatrix(oMatrix);
    return oMatrix.AsBasisVector4(3);
  };
  fnPlace(5.0f, 3.0f);
  // The position is right as soon as the swap returns; without that the hat would stand in the
  // wrong place until the next update.
  pSwap->SwapModel(2, 0, nullptr, TTRUE);
  EXPECT_FLOAT_EQ(fnHatAt().x, 5.0f);
  EXPECT_FLOAT_EQ(fnHatAt().z, 3.0f);
  // The unit moves while the hat is shown, and the component's update then brings the hat along
  // from (5, 3) to (7, -1).
  fnPlace(7.0f, -1.0f);
  pSwap->Update(0.1f);
  EXPECT_FLOAT_EQ(fnHatAt().x, 7.0f);
  EXPECT_FLOAT_EQ(fnHatAt().z, -1.0f);
}

}  // namespace
