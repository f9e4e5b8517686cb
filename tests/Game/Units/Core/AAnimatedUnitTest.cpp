// Static units with model instances, animated units with animatable
// objects, and the attachment of units to the bones of others.
#include <cmath>
#include <string>
#include <vector>

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Animation/AAnimatableObjectType.h"
#include "Assets/AModel.h"
#include "Assets/AModelInstance.h"
#include "FX/AAniEffectManager.h"
#include "FX/AWaitAniEffect.h"
#include "Game/Units/UnitModelsTestSupport.h"
#include "Math/TMatrix44.h"
#include "Render/AShadowManager.h"
#include "Render/TModel.h"
#include "Render/TSceneObject.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AMovableUnit.h"
#include "Units/Core/AStaticUnit.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AVisibleUnit.h"
#include "support/TGameServices.h"

using namespace unitmodels;

namespace {

// Spawned units are checked here together with the model instance, scene object or animatable
// object that draws them. Each test starts from the unit types made in the fixture's set-up,
// spawns units of them, or of types of its own, and compares what the unit reports with what its
// model holds. The model index given to Spawn picks the model name, and so decides whether an
// animated unit gets an object. Attaching is asked of units but recorded between their animatable
// objects; detaching writes the result back to the child's steer and flags.
class AnimatedUnits : public UnitModelTest
{
protected:
  // A failed ASSERT leaves this function at once, and googletest then skips the test body, so the
  // tests can use both types without checking them again.
  void SetUp() override
  {
    UnitModelTest::SetUp();
    // The classes the types name, and so linked into the program.
    ASSERT_NE(TClass::Find(TGetClass(AMovableUnit).GetName(), TNULL), nullptr);
    ASSERT_NE(TClass::Find(TGetClass(AStaticUnit).GetName(), TNULL), nullptr);
    // The order of the names matters, because tests choose by index: 0 is "cowtype", 1 is "hat",
    // and 2 is "nosuch", which matches no type and leaves the unit without an object.
    m_pCalf = MakeUnitType("calf", "AMovableUnit", {"cowtype", "hat", "nosuch"});
    m_pStatue = MakeUnitType("statue", "AStaticUnit", {"cow"});
    ASSERT_TRUE(m_pCalf && m_pStatue);
    testsupport::TGameServices::Set();
  }

  // The cast is unchecked, so the unit must be an AAnimatedUnit. The result is null for a unit
  // that has no object or has been despawned.
  static AAnimatableObject* Object(AUnit* a_pUnit) { return static_cast<AAnimatedUnit*>(a_pUnit)->GetAnimatableObject(); }

  AUnitType* m_pCalf = nullptr;
  AUnitType* m_pStatue = nullptr;
};

TEST_F(AnimatedUnits, AStaticUnitPlacesItsModelAtItsSteerAndGivesItBack)
{
  AStaticUnit* pStatue = static_cast<AStaticUnit*>(Spawn(m_pStatue, TVector4(4.0f, 1.0f, -2.0f, 1.0f), 0));
  AModelInstance* pInstance = pStatue->GetModelInstance();
  ASSERT_NE(pInstance, nullptr);
  EXPECT_STREQ(pInstance->GetModelName().GetString(), "data\\models\\cow");
  EXPECT_TRUE(pStatue->IsVisible());
  // The opacity flag is set on a static unit's scene object from the start; an animated unit
  // starts with it clear.
  EXPECT_TRUE(pInstance->GetSceneObject()->GetFlags() & TSceneObject::Flags_Opacity);
  EXPECT_EQ(pInstance->GetSceneObject()->GetFadeParams().y, 1.0f);
  EXPECT_TRUE(pStatue->IsModelEventListenerConnected());

  // The offset is added to the steer's height when the late update places the model: 1.0 + 0.5 =
  // 1.5. No manager update runs in this test, so that step is called by hand before the position
  // is read.
  pStatue->SetHeightOffset(0.5f);
  pStatue->LateUpdateComponents(0.1f);
  TVector4 vPosition;
  pInstance->GetPosition(vPosition);
  EXPECT_EQ(vPosition.x, 4.0f);
  EXPECT_EQ(vPosition.y, 1.5f);
  EXPECT_EQ(vPosition.z, -2.0f);
  pStatue->UpdateBounds();
  // Read before the scale is changed, so the radius is compared with the model's render distance
  // at scale 1.
  EXPECT_EQ(pStatue->GetBounds().GetRadius(), pInstance->GetLoadedModel()->GetRenderDistance());
  pStatue->SetScale(2.0f);
  EXPECT_EQ(pInstance->GetScale().y, 2.0f);
  pStatue->SetOpacity(0.25f);
  EXPECT_EQ(pInstance->GetSceneObject()->GetFadeParams().y, 0.25f);
  pStatue->SetVisible(TFALSE);
  EXPECT_FALSE(pInstance->IsVisible());

  // The model has to be fetched before the despawn, because afterwards the unit has no instance to
  // reach it through. Its instance count then shows that the instance was really given back: 1
  // before, 0 after.
  AModel* pModel = pInstance->GetModel();
  EXPECT_EQ(pModel->GetNumInstances(), 1);
  m_pUnits->DestroyUnit(pStatue);
  EXPECT_EQ(pStatue->GetModelInstance(), nullptr);
  EXPECT_EQ(pModel->GetNumInstances(), 0);
}

TEST_F(AnimatedUnits, AnAnimatedUnitIsDrawnWithAnObjectOfItsModelNamesType)
{
  AAnimatedUnit* pCalf = static_cast<AAnimatedUnit*>(Spawn(m_pCalf));
  AAnimatableObject* pObject = pCalf->GetAnimatableObject();
  ASSERT_NE(pObject, nullptr);
  EXPECT_EQ(pObject->GetType(), m_pCowType) << "a negative index takes the first name";
  EXPECT_EQ(pObject->GetUnit(), pCalf);
  EXPECT_TRUE(pCalf->IsVisible());
  TSceneObject* pSceneObject = pCalf->GetModelInstance()->GetSceneObject();
  EXPECT_FALSE(pSceneObject->GetFlags() & TSceneObject::Flags_Opacity);
  // The fade runs between 50 and 50.1, and the x parameter equals the reciprocal of that span in
  // float arithmetic. 50.1f is really about 50.0999985, so the span is 0.0999985 and the
  // reciprocal 10.00015 instead of 10. Computing it another way could round differently and fail
  // the exact comparison.
  EXPECT_EQ(pSceneObject->GetFadeDistances().x, 50.0f);
  EXPECT_EQ(pSceneObject->GetFadeDistances().y, 50.1f);
  EXPECT_EQ(pSceneObject->GetFadeParams().x, 10.000152587890625f);
  EXPECT_TRUE(pCalf->GetFlags() & AUnit::STATE_LATE_UPDATE);
  EXPECT_TRUE(pCalf->IsModelEventListenerConnected());
  EXPECT_EQ(pCalf->GetAnimatableObjectType(), m_pCowType);

  TPString8 oName;
  EXPECT_STREQ(pCalf->GetModelName(oName, -3).GetString(), "cowtype");
  EXPECT_STREQ(pCalf->GetModelName(oName, 7).GetString(), "hat") << "7 modulo 3 names";
  EXPECT_FALSE(pCalf->ApplyTextureSwap(0, TFALSE)) << "the type has no texture swaps";

  pCalf->SetOpacity(0.5f);
  EXPECT_EQ(pSceneObject->GetFadeParams().y, 0.5f);
  pCalf->SetVisible(TFALSE);
  EXPECT_FALSE(pCalf->IsVisible());

  // A model name of no type gives a unit without an object.
  AAnimatedUnit* pBare = static_cast<AAnimatedUnit*>(Spawn(m_pCalf, TVector4(0.0f, 0.0f, 0.0f, 1.0f), 2));
  EXPECT_EQ(pBare->GetAnimatableObject(), nullptr);
  EXPECT_FALSE(pBare->IsVisible());
  // Created with a null unit, so no unit's despawn will take it away. The bare unit refuses it,
  // which leaves the test to destroy it.
  AAnimatableObject* pSpare = m_pObjects->CreateAnimatableObject(m_pHatType, nullptr, 0);
  pBare->ReplaceAnimatableObject(pSpare);
  EXPECT_EQ(pBare->GetAnimatableObject(), nullptr) << "a unit without an object takes none";
  m_pObjects->DestroyAnimatableObject(pSpare);

  // Despawning destroys the object.
  const TINT32 iObjects = m_pObjects->GetObjects().Size();
  m_pUnits->DestroyUnit(pCalf);
  EXPECT_EQ(pCalf->GetAnimatableObject(), nullptr);
  // One object fewer, the calf's own: the bare unit had none, and the spare was destroyed before
  // the count was taken.
  EXPECT_EQ(m_pObjects->GetObjects().Size(), iObjects - 1);
  // The unit pointer serves as the key here. An entry left behind would keep naming a unit that
  // has been despawned.
  EXPECT_EQ(m_pShadows->FindEntry(pCalf), nullptr);
}

TEST_F(AnimatedUnits, UnitsAttachToBonesAndUnitlessObjectsAreSkipped)
{
  AAnimatedUnit* pParent = static_cast<AAnimatedUnit*>(Spawn(m_pCalf));
  AAnimatedUnit* pChild = static_cast<AAnimatedUnit*>(Spawn(m_pCalf));
  // Hidden beforehand, so that the visibility found after attaching can come from nothing but the
  // attachment.
  pChild->SetVisible(TFALSE);
  AWaitAniEffect* pChildWait = m_pEffects->CreateEffect<AWaitAniEffect>();
  pChildWait->SetUnit(pChild);
  const TPString8 oHand("Hand");
  pParent->AttachUnit(pChild, oHand);
  EXPECT_EQ(Object(pChild)->GetAttachedParent(), Object(pParent));
  EXPECT_TRUE(pChild->IsVisible()) << "shown when attached";
  EXPECT_TRUE(pChild->IsAttachedToParent(pParent));
  EXPECT_FALSE(pParent->IsAttachedToParent(pChild));
  EXPECT_TRUE(pChildWait->IsReleased()) << "the child's effects end";
  // IsVisible went from false to true while this flag reads 0, so a hidden model and STATE_HIDDEN
  // are separate things and one can't be inferred from the other.
  EXPECT_EQ(pChild->GetFlags() & AUnit::STATE_HIDDEN, 0u) << "attaching changes no flag";

  // An object of no unit at the same bone, attached after (so first).
  AAnimatableObject* pDecoration = m_pObjects->CreateAnimatableObject(m_pHatType, nullptr, 0);
  m_pObjects->AttachObjectToBone(pDecoration, Object(pParent), TPString8(), oHand, TVector4(0, 0, 0, 0), TQuaternion::IDENTITY, 1.0f);
  // An index of 0 or more counts every object at the bone, newest first, with or without a unit.
  // The decoration is at 0 and gives null, the child is at 1. A caller that takes null for the end
  // of the list would miss the child; -1 skips the unitless ones.
  EXPECT_EQ(pParent->GetAttachedUnit(oHand, 0), nullptr);
  EXPECT_EQ(pParent->GetAttachedUnit(oHand, 1), pChild);
  EXPECT_EQ(pParent->GetAttachedUnit(oHand, -1), pChild) << "the first object that has a unit";
  const TINT32 iHand = pParent->GetModelInstance()->GetBoneID(oHand);
  EXPECT_EQ(pParent->GetAttachedUnitAtBoneIndex(iHand, -1), pChild);
  EXPECT_EQ(pParent->GetAttachedUnit(TPString8("Spine"), -1), nullptr);

  // Everything at the bone goes and is hidden.
  pParent->DetachAllAtBone(oHand);
  EXPECT_EQ(Object(pChild)->GetAttachedParent(), nullptr);
  // Detaching does not destroy: the decoration can still be read and stays alive until it is
  // destroyed at the end of the test.
  EXPECT_EQ(pDecoration->GetAttachedParent(), nullptr);
  EXPECT_FALSE(pChild->IsVisible());
  EXPECT_FALSE(pDecoration->GetModelInstance()->IsVisible());

  // From script: the child asks to be attached, and leaves again.
  pChild->AddUnitToParent(pParent, TPString8("Spine"));
  EXPECT_TRUE(pChild->IsAttachedToParent(pParent));
  // AddUnitToParent takes one bone name, the parent's, so the child's side of the link is recorded
  // as -1.
  EXPECT_EQ(Object(pChild)->GetAttachmentInfo().iChildBone, -1);
  pChild->RemoveFromParent();
  EXPECT_FALSE(pChild->IsAttachedToParent(pParent));
  m_pObjects->DestroyAnimatableObject(pDecoration);
}

TEST_F(AnimatedUnits, ADetachedUnitStandsWhereItsRootBoneWasAndIsReactivatedOnRequest)
{
  AAnimatedUnit* pParent = static_cast<AAnimatedUnit*>(Spawn(m_pCalf));
  AAnimatedUnit* pChild = static_cast<AAnimatedUnit*>(Spawn(m_pCalf));
  ASteer* pSteer = pChild->GetSteer();
  const TPString8 oSpine("Spine");

  // The parent leans forward: the child's facing leans too, unless upright.
  TMatrix44 oLean = TMatrix44::IDENTITY;
  // Turning about X by 0.5 radians tilts the forward axis, giving it a height of about 0.48 in
  // size and a level part of about 0.88. Without the tilt, the upright and the plain detach would
  // give the same facing.
  oLean.RotateX(0.5f);
  oLean.SetTranslation(TVector4(2.0f, 0.0f, 3.0f, 1.0f));
  pParent->GetModelInstance()->SetTransform(oLean);
  pParent->AttachUnit(pChild, oSpine);
  // These three calls put the child's flags in the opposite state from the one expected after the
  // detach, so reactivation has something to restore.
  pChild->SetMovement(TFALSE);
  pChild->SetStateBit2(TFALSE);
  pChild->SetStateBit5(TTRUE);
  pParent->DetachUnit(pChild, TTRUE, TTRUE);
  EXPECT_EQ(Object(pChild)->GetAttachedParent(), nullptr);
  TVector4 vFacing;
  pSteer->GetFacing(vFacing);
  EXPECT_EQ(vFacing.y, 0.0f);
  // Dropping the height from a tilted unit vector leaves it shorter than 1, about 0.88 for this
  // lean alone. A length of 1 shows that the facing is normalised again after it is flattened.
  EXPECT_NEAR(std::sqrt(vFacing.x * vFacing.x + vFacing.z * vFacing.z), 1.0f, 1e-5f);
  TMatrix44 oBone;
  // Bone 0 is the child's root. Its world position is compared with the steer's in x and z, and
  // the height is left out.
  pChild->GetModelInstance()->GetBoneWorldMatrix(0, oBone);
  EXPECT_EQ(pSteer->GetPositionRef().x, oBone.AsBasisVector4(3).x);
  EXPECT_EQ(pSteer->GetPositionRef().z, oBone.AsBasisVector4(3).z);
  // The mask 0x6C covers bits 2, 3, 5 and 6. The expected 0x4C is the same set without bit 5
  // (0x20), so three bits must be on and that one off.
  EXPECT_EQ(pChild->GetFlags() & 0x6Cu, 0x4Cu) << "moving, updated and hashed again, hidden no more";
  EXPECT_TRUE(pChild->IsVisible());

  // Without upright the facing keeps its height; without reactivation the
  // flags stay.
  pParent->AttachUnit(pChild, oSpine);
  // Switched off again because the detach before this one had reactivated the child; the flag must
  // still be off after a detach without reactivation.
  pChild->SetMovement(TFALSE);
  pParent->DetachUnit(pChild, TFALSE, TFALSE);
  pSteer->GetFacing(vFacing);
  EXPECT_NE(vFacing.y, 0.0f);
  EXPECT_FALSE(pChild->GetFlags() & AUnit::STATE_MOVEMENT);

  // A bone pointing straight along the vertical leaves the facing alone.
  TMatrix44 oUpright = TMatrix44::IDENTITY;
  // A quarter turn about X: the up axis becomes +Z and the forward axis (0, -1, 0). The forward
  // axis then has no level part from which a facing could be made.
  oUpright.AsBasisVector4(1) = TVector4(0.0f, 0.0f, 1.0f, 0.0f);
  oUpright.AsBasisVector4(2) = TVector4(0.0f, -1.0f, 0.0f, 0.0f);
  pParent->GetModelInstance()->SetTransform(oUpright);
  pParent->AttachUnit(pChild, oSpine);
  // Set after attaching and before detaching, so this known facing is the one the detach has to
  // leave as it is.
  pSteer->SetDirection(TVector4(1.0f, 0.0f, 0.0f, 1.0f));
  pParent->DetachUnit(pChild, TFALSE, TFALSE);
  pSteer->GetFacing(vFacing);
  EXPECT_EQ(vFacing.x, 1.0f);
  EXPECT_EQ(vFacing.z, 0.0f);
}

}  // namespace

// A visible unit's body is the unit's one member: read through a plain unit
// it is the one the type's collision data made, replaced through either and
// gone with the despawn.
TEST_F(AnimatedUnits, AVisibleUnitsBodyIsTheOneAPlainUnitReads)
{
  const PropertyBlock oBody = PropertyBlock().Add("CollisionRadius", PropertyValue::Float(0.4f));
  AUnitType* pCalf = MakeUnitType("bodycalf", "AMovableUnit", {"cowtype"}, {{"AUnitCollisionComponentData", oBody}});
  AUnitType* pStatue = MakeUnitType("bodystatue", "AStaticUnit", {"cow"}, {{"AUnitCollisionComponentData", oBody}});
  ASSERT_TRUE(pCalf && pStatue);
  for (AUnitType* pType : {pCalf, pStatue})
  {
    AUnit* pUnit = Spawn(pType);
    ASSERT_NE(pUnit, nullptr);
    ASSERT_TRUE(pUnit->IsA(&TGetClass(AVisibleUnit)));
    // Both reads must give the same pointer. If the derived class kept a body member of its own,
    // the plain unit would show null or a different object.
    ACollisionObject* pMade = pUnit->GetCollisionObject();
    EXPECT_NE(pMade, nullptr) << "read through the plain unit";
    EXPECT_EQ(static_cast<AVisibleUnit*>(pUnit)->GetCollisionObject(), pMade);
    m_pUnits->DestroyUnit(pUnit);
    // DestroyUnit despawns the unit, and deleting it is a second step. Doing both inside the loop
    // finishes one type before the next is spawned, and the assert count below covers the deletion
    // too.
    m_pUnits->DeleteMarkedUnits();
  }
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}
