// Animatable-object types read from their descriptions: the model, the
// named-animation sets, the controller types made by class name, the
// texture swaps and the bunches; and the controllers their objects get.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ARandom.h"
#include "Game/Animation/AnimationTestSupport.h"
#include "Animation/AAlienAnimControllerType.h"
#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Animation/AAnimatableObjectTypeBunch.h"
#include "Animation/AAttachedAnimController.h"
#include "Animation/AAttachedAnimControllerType.h"
#include "Animation/ABasicAnimControllerType.h"
#include "Animation/ABikeAnimControllerType.h"
#include "Animation/ACharacterAnimController.h"
#include "Animation/ACharacterAnimControllerType.h"
#include "Assets/AModel.h"
#include "Assets/AModelRepos.h"
#include "Math/TMath.h"
#include "Render/TModelInstance.h"
#include "Render/TSceneObject.h"

using namespace Vorlen;
using namespace animtest;

// A controller that counts its updates and may refuse requests.
class ATestGateController : public AAnimController
{
  TDECLARE_CLASS(ATestGateController, AAnimController)

public:
  void OnUpdate(TFLOAT a_fDeltaTime) override { m_iUpdates++; }
  TBOOL OnAnimationRequested(ANamedAnimation* a_pNamedAnimation) override
  {
    m_iRequests++;
    return !ms_bRefuse;
  }

  TINT32 m_iUpdates = 0;
  TINT32 m_iRequests = 0;
  // Static, so one switch makes all controllers of this class refuse together, while the counters
  // belong to each controller. The value also outlives a test, so a test that sets it must put it
  // back to TFALSE.
  static TBOOL ms_bRefuse;
};

class ATestGateControllerType : public AAnimControllerType
{
  TDECLARE_CLASS(ATestGateControllerType, AAnimControllerType)

public:
  TClass* GetControllerClass() const override { return &TGetClass(ATestGateController); }
};

TBOOL ATestGateController::ms_bRefuse = TFALSE;
TDEFINE_CLASS(ATestGateController, AAnimController, 0, 1)
TDEFINE_CLASS(ATestGateControllerType, AAnimControllerType, 0, 1)

namespace {

// A null name leaves "Name" out altogether, which makes an unnamed set. The animations are added
// under one repeated key, in the order given.
PropertyBlock NamedSet(const char* a_szName, const std::vector<PropertyBlock>& a_rAnimations)
{
  PropertyBlock oSet;
  if (a_szName) oSet.Add("Name", PropertyValue::String(a_szName));
  for (const PropertyBlock& rAnimation : a_rAnimations) oSet.Add("NamedAnimation", PropertyValue::Block(rAnimation));
  return oSet;
}

// The class name comes as text, so that tests can also ask for classes that do not exist or do not
// fit. The extras are added to the same block.
PropertyBlock ControllerType(const char* a_szClass, const PropertyBlock& a_rExtras = PropertyBlock())
{
  PropertyBlock oBlock;
  oBlock.Add("Type", PropertyValue::String(a_szClass));
  return oBlock + a_rExtras;
}

PropertyBlock AnimatableObjectTypeCow() { return PropertyBlock().Add("Model", PropertyValue::String("cow")); }

std::vector<std::string> ClassNames(T2DList<AAnimControllerType>& a_rTypes)
{
  std::vector<std::string> oNames;
  for (auto it = a_rTypes.Begin(); it != a_rTypes.End(); ++it) oNames.push_back(it->GetClass()->GetName());
  return oNames;
}

using ObjectTypes = ObjectTest;

}  // namespace

TEST_F(ObjectTypes, ModelWinsOverName)
{
  // Both keys are given and differ: the "cow" model is loaded, and the type's own name is
  // "cowtype", the one MakeType got, not "calf".
  AAnimatableObjectType* pType =
      MakeType("cowtype", PropertyBlock().Add("Name", PropertyValue::String("calf")).Add("Model", PropertyValue::String("cow")));
  ASSERT_NE(pType, nullptr);
  EXPECT_STREQ(pType->GetName().GetString(), "cowtype");
  ASSERT_NE(pType->GetModel(), nullptr);
  EXPECT_STREQ(pType->GetModel()->GetName().GetString(), "data\\models\\cow");
  EXPECT_NE(pType->GetModel()->GetSkeleton(), nullptr);
  // One empty set, without even "null".
  ASSERT_EQ(pType->GetNumAnimationSets(), 1);
  EXPECT_EQ(pType->GetFirstAnimationSet()->GetAnimations().GetNumElements(), 0u);
  EXPECT_TRUE(m_pObjects->IsModelUsedByType(pType->GetModel()));

  // The comparison below is of pointers: the two types share one loaded model, and the unload
  // further down relies on this sharing.
  AAnimatableObjectType* pByName = MakeType("calftype", PropertyBlock().Add("Name", PropertyValue::String("cow")));
  EXPECT_EQ(pByName->GetModel(), pType->GetModel()) << "\"Name\" names the model without \"Model\"";
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();

  // Unloading a type hands its model back; the other keeps it.
  m_pObjects->UnloadAnimatableObjectType("cowtype");
  EXPECT_EQ(m_pObjects->FindAnimatableObjectType(TPString8("cowtype")), nullptr);
  EXPECT_EQ(m_pObjects->FindAnimatableObjectType(TPString8("calftype")), pByName);
  // Still found after one of its two users is gone, because calftype goes on using it.
  EXPECT_EQ(m_pRepos->GetModel(TPString8("data\\models\\cow")), pByName->GetModel());
}

TEST_F(ObjectTypes, SetBlocksOfOneNameMergeAndLookupsFallBack)
{
  // Five blocks make three sets: farm with walk and idle, bike with ride, and one unnamed set with
  // jump and wave. Blocks of one name need not follow each other, and the two without a name count
  // as having the same one.
  PropertyBlock oDescription = AnimatableObjectTypeCow();
  oDescription.Add("NamedAnimationSet", PropertyValue::Block(NamedSet("farm", {Anim("walk", "Walk")})));
  oDescription.Add("NamedAnimationSet", PropertyValue::Block(NamedSet("bike", {Anim("ride", "Run")})));
  oDescription.Add("NamedAnimationSet", PropertyValue::Block(NamedSet("farm", {Anim("idle", "Idle")})));
  oDescription.Add("NamedAnimationSet", PropertyValue::Block(NamedSet(nullptr, {Anim("jump", "Jump")})));
  oDescription.Add("NamedAnimationSet", PropertyValue::Block(NamedSet(nullptr, {Anim("wave", "Wave")})));
  AAnimatableObjectType* pType = MakeType("cowtype", oDescription);
  ASSERT_EQ(pType->GetNumAnimationSets(), 3);

  ANamedAnimationSet* pFarm = pType->FindAnimationSet(TPString8("farm")).Get();
  // A set keeps the place of its first block, so farm stays first although its "idle" came after
  // the bike block. This matters because the first set is the fallback.
  ASSERT_EQ(pFarm, pType->GetFirstAnimationSet().Get());
  EXPECT_NE(pFarm->GetNamedAnimation(TPString8("walk")), nullptr);
  EXPECT_NE(pFarm->GetNamedAnimation(TPString8("idle")), nullptr);
  ANamedAnimationSet* pUnnamed = pType->FindAnimationSet(TPString8()).Get();
  ASSERT_NE(pUnnamed, nullptr);
  EXPECT_NE(pUnnamed->GetNamedAnimation(TPString8("jump")), nullptr);
  EXPECT_NE(pUnnamed->GetNamedAnimation(TPString8("wave")), nullptr);

  // The two lookups differ for a missing name: FindAnimationSet gives null, GetAnimationSet gives
  // the first set. Code that has to know whether a set exists needs the former.
  EXPECT_EQ(pType->FindAnimationSet(TPString8("city")).Get(), nullptr);
  EXPECT_EQ(pType->GetAnimationSet(TPString8("city")).Get(), pFarm);
  EXPECT_EQ(pType->GetAnimationSet(TPString8("bike")).Get(), pType->GetAnimationSetAt(1).Get());
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();

  // A seventh set is refused.
  PropertyBlock oMany = AnimatableObjectTypeCow();
  for (int i = 0; i < 7; i++) oMany.Add("NamedAnimationSet", PropertyValue::Block(NamedSet(("s" + std::to_string(i)).c_str(), {})));
  AAnimatableObjectType* pMany = MakeType("many", oMany);
  // Seven names, s0 to s6, go in; the first six stay and s6 is dropped with an assert, which is
  // why the check for no asserts stands before this part.
  EXPECT_EQ(pMany->GetNumAnimationSets(), AAnimatableObjectType::MAX_ANIMATION_SETS);
  EXPECT_TRUE(Asserts().Saw("m_iNumElements < CAPACITY"));
  EXPECT_EQ(pMany->FindAnimationSet(TPString8("s6")).Get(), nullptr);
}

TEST_F(ObjectTypes, TextureSwapTables)
{
  // One "Tex" array and what should come of it. aTextures and aLights run in step, one entry of
  // each for every swap.
  struct Case
  {
    std::vector<PropertyValue> aTex;
    TINT32 iSwaps;
    std::vector<std::string> aTextures;
    std::vector<std::string> aLights;
  };
  auto S = [](const char* a_szText) { return PropertyValue::String(a_szText); };
  // The first entry names the material; the rest is split evenly into textures and then lights, so
  // n entries give (n - 1) / 2 swaps, rounded down. Five give 2, with the lights from index 3.
  // Four give 1, with the light at index 2 and the last entry unused. Two give 0.
  const std::vector<Case> aCases = {
      {{S("hide"), S("a.tga"), S("la"), S("ignored")}, 1, {"a.tga"}, {"la"}},
      {{S("hide"), S("a.tga"), S("b.tga"), S("la"), S("lb")}, 2, {"a.tga", "b.tga"}, {"la", "lb"}},
      {{S("hide"), S("a.tga")}, 0, {}, {}},
      {{S("hide"), PropertyValue::Int(3), S("la")}, 1, {""}, {"la"}},
  };
  for (size_t c = 0; c < aCases.size(); c++)
  {
    const Case& rCase = aCases[c];
    PropertyBlock oDescription = AnimatableObjectTypeCow();
    oDescription.Add("Skins", PropertyValue::Block(PropertyBlock().Add("Tex", PropertyValue::Array(rCase.aTex))));
    AAnimatableObjectType* pType = MakeType(("skins" + std::to_string(c)).c_str(), oDescription);
    ASSERT_EQ(pType->GetNumTextureSwaps(), rCase.iSwaps) << "case " << c;
    // Without a full pair the material is dropped too, although "hide" was given, so a null
    // material goes with having no swaps.
    if (rCase.iSwaps == 0)
    {
      EXPECT_EQ(pType->GetTextureSwapMaterial(), nullptr);
      continue;
    }
    EXPECT_STREQ(pType->GetTextureSwapMaterial(), "hide");
    for (TINT32 i = 0; i < rCase.iSwaps; i++)
    {
      // The number in the last case leaves a null texture but keeps its swap and its light. Null
      // is turned into "" first, as a std::string cannot be built from it.
      const char* szTexture = pType->GetTextureSwapTexture(i);
      EXPECT_EQ(std::string(szTexture ? szTexture : ""), rCase.aTextures[size_t(i)]) << "case " << c;
      EXPECT_STREQ(pType->GetTextureSwapLight(i), rCase.aLights[size_t(i)].c_str()) << "case " << c;
    }
    EXPECT_EQ(pType->GetTextureSwapTexture(rCase.iSwaps), nullptr);
    EXPECT_EQ(pType->GetTextureSwapLight(-1), nullptr);
  }
  EXPECT_EQ(m_pLog->Count("\"Tex\" is not a String"), 1);

  // A second "Skins" block takes the place of the first; one without "Tex"
  // or with a "Tex" that is no Array makes nothing.
  PropertyBlock oTwice = AnimatableObjectTypeCow();
  // Gives one swap on "hide", of which nothing may be left at the end: the block for "horn"
  // replaces it whole, and its five entries make (5 - 1) / 2 = 2 swaps.
  oTwice.Add("Skins", PropertyValue::Block(PropertyBlock().Add("Tex", PropertyValue::Strings({"hide", "a.tga", "la"}))));
  oTwice.Add("Skins", PropertyValue::Block(PropertyBlock().Add("Tex", PropertyValue::Strings({"horn", "b.tga", "c.tga", "lb", "lc"}))));
  oTwice.Add("Skins", PropertyValue::Block(PropertyBlock().Add("Tex", PropertyValue::String("horn"))));
  oTwice.Add("Skins", PropertyValue::Block(PropertyBlock()));
  oTwice.Add("Skins", PropertyValue::String("fur"));
  // Wrong kind of value for this key: it is logged and skipped, and since no other set block is
  // given, the type ends up with its one empty set.
  oTwice.Add("NamedAnimationSet", PropertyValue::Strings({"farm"}));
  AAnimatableObjectType* pTwice = MakeType("twice", oTwice);
  EXPECT_EQ(m_pLog->Count("\"Skins\" is not a block"), 1);
  EXPECT_EQ(m_pLog->Count("\"NamedAnimationSet\" is not a block"), 1);
  EXPECT_EQ(pTwice->GetNumAnimationSets(), 1) << "no set block: one empty set";
  EXPECT_EQ(pTwice->GetNumTextureSwaps(), 2);
  EXPECT_STREQ(pTwice->GetTextureSwapMaterial(), "horn");
  EXPECT_STREQ(pTwice->GetTextureSwapTexture(1), "c.tga");
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(ObjectTypes, ControllerTypesAreMadeByClassNameInDataOrder)
{
  // Seven entries, of which four make a controller type. The two failures in the middle must not
  // disturb the order or stop the entries after them.
  PropertyBlock oDescription = AnimatableObjectTypeCow();
  oDescription.Add("AnimControllerType",
                   PropertyValue::Block(ControllerType("ACharacterAnimControllerType", PropertyBlock().Add("UserRender", PropertyValue::Bool(true)))));
  oDescription.Add("AnimControllerType",
                   PropertyValue::Block(ControllerType("ABasicAnimControllerType", PropertyBlock().Add("UserRender", PropertyValue::String("yes")))));
  oDescription.Add("AnimControllerType", PropertyValue::Block(ControllerType("AHoverAnimControllerType")));
  oDescription.Add("AnimControllerType", PropertyValue::Block(ControllerType("AAnimatableObject")));
  oDescription.Add("AnimControllerType", PropertyValue::Block(ControllerType("ABikeAnimControllerType")));
  oDescription.Add("AnimControllerType", PropertyValue::Block(ControllerType("AAttachedAnimControllerType")));
  // The key ends in an s here and is a different one, so no alien type appears in the list below.
  oDescription.Add("AnimControllerTypes", PropertyValue::Block(ControllerType("AAlienAnimControllerType")));
  AAnimatableObjectType* pType = MakeType("cowtype", oDescription);
  EXPECT_TRUE(Asserts().Saw("TNULL != pTypeClass"));
  EXPECT_EQ(m_pLog->Count("unknown controller type 'AHoverAnimControllerType'"), 1);
  EXPECT_EQ(m_pLog->Count("unknown controller type 'AAnimatableObject'"), 1) << "only descendants of the controller type";
  // A "UserRender" of the wrong kind costs only the setting: it is logged, the type is still made
  // and its flag stays false.
  EXPECT_EQ(m_pLog->Count("\"UserRender\" is not a Bool"), 1);

  T2DList<AAnimControllerType>& rTypes = pType->GetAnimControllerTypes();
  ASSERT_EQ(ClassNames(rTypes), (std::vector<std::string>{"ACharacterAnimControllerType", "ABasicAnimControllerType", "ABikeAnimControllerType",
                                                          "AAttachedAnimControllerType"}));
  auto it = rTypes.Begin();
  // Static casts follow the C++ classes. IsA would not do for the second entry, as it says below
  // that a basic type is no character type.
  EXPECT_TRUE(static_cast<ACharacterAnimControllerType&>(*it).IsUserRender());
  ++it;
  EXPECT_FALSE(static_cast<ACharacterAnimControllerType&>(*it).IsUserRender());

  // The registered parents, not the C++ bases, decide IsA.
  ABasicAnimControllerType oBasic;
  AAlienAnimControllerType oAlien;
  AAttachedAnimController oAttached;
  EXPECT_FALSE(oBasic.IsA(&TGetClass(ACharacterAnimControllerType)));
  EXPECT_TRUE(oBasic.IsA(&TGetClass(AAnimControllerType)));
  EXPECT_TRUE(oAlien.IsA(&TGetClass(ACharacterAnimControllerType)));
  EXPECT_FALSE(oAttached.IsA(&TGetClass(ACharacterAnimController)));
  // The base class is registered but cannot be made by itself: CreateObject gives null and records
  // an assert.
  EXPECT_EQ(TGetClass(AAnimController).CreateObject(), nullptr);
  EXPECT_TRUE(Asserts().Saw("This class cannot be created at runtime!"));
}

TEST_F(ObjectTypes, ObjectsGetOneControllerPerTypeAndAskThemAboutRequests)
{
  // Two controllers to count with and a character controller last, which the lookup by class below
  // has to find at the back of the list.
  PropertyBlock oDescription = AnimatableObjectTypeCow();
  oDescription.Add("NamedAnimationSet", PropertyValue::Block(NamedSet("farm", {Anim("walk", "Walk"), Anim("run", "Run")})));
  oDescription.Add("AnimControllerType", PropertyValue::Block(ControllerType("ATestGateControllerType")));
  oDescription.Add("AnimControllerType", PropertyValue::Block(ControllerType("ATestGateControllerType")));
  oDescription.Add("AnimControllerType",
                   PropertyValue::Block(ControllerType("ACharacterAnimControllerType", PropertyBlock().Add("UserRender", PropertyValue::Bool(true)))));
  AAnimatableObjectType* pType = MakeType("cowtype", oDescription);
  AAnimatableObject* pObject = MakeObject(pType);
  ASSERT_TRUE(pObject->GetFlags() & AAnimatableObject::FLAG_CREATED);
  T2DList<AAnimController>& rControllers = pObject->GetAnimControllers();
  ASSERT_EQ(rControllers.Size(), 3);
  auto it = rControllers.Begin();
  ATestGateController* pFirst = static_cast<ATestGateController*>(&*it);
  ++it;
  ATestGateController* pSecond = static_cast<ATestGateController*>(&*it);
  EXPECT_EQ(pFirst->GetAnimatableObject(), pObject);
  EXPECT_EQ(&pFirst->GetAnimationInterface(), &pObject->GetAnimationInterface());
  EXPECT_EQ(pObject->FindAnimController(&TGetClass(ACharacterAnimController)), &*rControllers.Back());
  // UserRender: the instance draws through the controller's callback.
  TModelInstance* pEngineInstance = pObject->GetModelInstance()->GetSceneObject()->GetInstance();
  EXPECT_EQ(pEngineInstance->GetPreRenderCallback(), &ACharacterAnimController::UserRenderCallback);
  // Cleared first, so that the skeleton found in the context afterwards can only have been put
  // there by the callback.
  m_pContext->SetSkeletonInstance(nullptr);
  ACharacterAnimController::UserRenderCallback(pEngineInstance);
  EXPECT_EQ(m_pContext->GetSkeletonInstance(), pEngineInstance->GetSkeletonInstance()) << "drawn with its own skeleton";

  // A refusal queues the request; every enabled controller is asked.
  ATestGateController::ms_bRefuse = TTRUE;
  EXPECT_FALSE(pObject->QueueAnimation(TPString8("walk")));
  // The flag is shared, so the first controller refused as well; a sum of 2 shows that a refusal
  // does not end the round.
  EXPECT_EQ(pFirst->m_iRequests + pSecond->m_iRequests, 2);
  EXPECT_EQ(pObject->GetQueuedAnims().Size(), 1);
  EXPECT_TRUE(pObject->QueueAnimation(TPString8("fly"))) << "a name the set lacks is dropped unasked";
  EXPECT_EQ(pFirst->m_iRequests, 1);

  pObject->Update(0.1f);
  EXPECT_EQ(pFirst->m_iUpdates, 1);
  EXPECT_EQ(pObject->GetQueuedAnims().Size(), 1);
  ATestGateController::ms_bRefuse = TFALSE;
  // With the first controller disabled only the second is updated and has a say; it accepts now,
  // and the walk leaves the queue and plays.
  pFirst->SetDisabled(TTRUE);
  pObject->Update(0.1f);
  EXPECT_EQ(pFirst->m_iUpdates, 1) << "a disabled controller is not updated";
  EXPECT_EQ(pSecond->m_iUpdates, 2);
  EXPECT_TRUE(pObject->GetQueuedAnims().IsEmpty());
  EXPECT_TRUE(pObject->GetAnimationInterface().IsAnimationPlaying(TPString8("walk"), TFALSE));

  // Disabled controllers are not asked: their refusal does not count.
  ATestGateController::ms_bRefuse = TTRUE;
  // The flag is set again, so an accepted run shows that disabled controllers have no say. It goes
  // back to TFALSE right after, as the static would carry over into later tests.
  pObject->SetAnimControllersDisabled(TTRUE);
  EXPECT_TRUE(pObject->QueueAnimation(TPString8("run")));
  ATestGateController::ms_bRefuse = TFALSE;

  // The attached controller ignores "UserRender".
  PropertyBlock oAttached = AnimatableObjectTypeCow();
  oAttached.Add("AnimControllerType",
                PropertyValue::Block(ControllerType("AAttachedAnimControllerType", PropertyBlock().Add("UserRender", PropertyValue::Bool(true)))));
  AAnimatableObject* pWorn = MakeObject(MakeType("worn", oAttached));
  EXPECT_EQ(pWorn->GetAnimControllers().Size(), 1);
  // No callback, although the description asks for one and the character controller above got one
  // from the same key.
  EXPECT_EQ(pWorn->GetModelInstance()->GetSceneObject()->GetInstance()->GetPreRenderCallback(), nullptr);

  // Without controllers on request.
  AAnimatableObject* pBare = MakeObject(pType, AAnimatableObject::CREATEFLAG_NO_CONTROLLERS);
  // The type still lists three controller types; the creation flag alone keeps them from being
  // made.
  EXPECT_TRUE(pBare->GetAnimControllers().IsEmpty());
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(ObjectTypes, BunchesAttachCopiesTurnedByTheRandomSource)
{
  // The count includes the first object: 3 means one object with two copies attached.
  PropertyBlock oDescription = AnimatableObjectTypeCow();
  oDescription.Add("BunchCount", PropertyValue::Int(3));
  oDescription.Add("Type", PropertyValue::String("Bunch"));
  oDescription.Add("range", PropertyValue::Float(0.25f));
  AAnimatableObjectType* pType = MakeType("flowers", oDescription, true);
  // The cast is unchecked and needs a bunch type. The posy further down has no "Type" and is cast
  // as well; what both share is the last argument to MakeType.
  AAnimatableObjectTypeBunch* pBunch = static_cast<AAnimatableObjectTypeBunch*>(pType);
  EXPECT_EQ(pBunch->GetBunchCount(), 3);
  EXPECT_FLOAT_EQ(pBunch->GetRange(), 0.25f);

  // The rotations the copies should get, drawn from a copy of the source.
  TRandom oExpected = m_pRandom->m_oRandom;
  std::vector<TQuaternion> aRotations;
  // One round for each copy. Drawing from a copy of the source leaves the real one untouched, so
  // MakeObject later draws the same numbers.
  for (int i = 0; i < 2; i++)
  {
    // Each copy takes three numbers in this order: two tilts within the range and one turn of up
    // to half a circle either way. Both the draws and the combined rotation depend on the order,
    // so changing it changes the expected values.
    TQuaternion oRotation = TQuaternion::IDENTITY;
    oRotation.RotateAroundAxis(TVector3(-1.0f, 0.0f, 0.0f), oExpected.GetFloatMinMax(-0.25f, 0.25f));
    oRotation.RotateAroundAxis(TVector3(0.0f, -1.0f, 0.0f), oExpected.GetFloatMinMax(-0.25f, 0.25f));
    oRotation.RotateAroundAxis(TVector3(0.0f, 0.0f, -1.0f), oExpected.GetFloatMinMax(-TMath::PI, TMath::PI));
    aRotations.push_back(oRotation);
  }

  AAnimatableObject* pFirst = MakeObject(pType);
  ASSERT_EQ(m_pObjects->GetObjects().Size(), 3);
  std::vector<AAnimatableObject*> aCopies;
  for (auto it = pFirst->GetAttachedObjects().Begin(); it != pFirst->GetAttachedObjects().End(); ++it) aCopies.push_back(&*it);
  ASSERT_EQ(aCopies.size(), 2u);
  // Newest attachment first.
  for (int i = 0; i < 2; i++)
  {
    // The copy made first stands last: for i = 0 the rotation drawn first belongs to aCopies[1].
    const AAnimatableObject::AttachmentInfo& rInfo = aCopies[size_t(1 - i)]->GetAttachmentInfo();
    EXPECT_EQ(rInfo.pParentObject, pFirst);
    EXPECT_EQ(rInfo.iChildBone, 0);
    EXPECT_EQ(rInfo.iParentBone, 0);
    EXPECT_FLOAT_EQ(rInfo.oRotation.x, aRotations[size_t(i)].x) << "copy " << i;
    EXPECT_FLOAT_EQ(rInfo.oRotation.y, aRotations[size_t(i)].y) << "copy " << i;
    EXPECT_FLOAT_EQ(rInfo.oRotation.z, aRotations[size_t(i)].z) << "copy " << i;
    EXPECT_FLOAT_EQ(rInfo.oRotation.w, aRotations[size_t(i)].w) << "copy " << i;
    EXPECT_TRUE(aCopies[size_t(i)]->GetAttachedObjects().IsEmpty()) << "copies make no copies";
  }
  // The count belongs to the type and later objects need it, so making the copies must not leave
  // it changed.
  EXPECT_EQ(pBunch->GetBunchCount(), 3);
  EXPECT_EQ(&*m_pObjects->GetObjects().Begin(), pFirst) << "the parent stays ahead of its copies";

  // With bone names the copies sit on those bones; a missing range is 0.
  PropertyBlock oOnBones = AnimatableObjectTypeCow();
  // Two in the bunch means a single copy, so the first attached object is the one to look at.
  oOnBones.Add("BunchCount", PropertyValue::Int(2));
  oOnBones.Add("ChildBone", PropertyValue::String("hand"));
  oOnBones.Add("ParentBone", PropertyValue::String("Spine"));
  AAnimatableObjectType* pOnBones = MakeType("posy", oOnBones, true);
  EXPECT_EQ(static_cast<AAnimatableObjectTypeBunch*>(pOnBones)->GetRange(), 0.0f);
  AAnimatableObject* pPosy = MakeObject(pOnBones);
  ASSERT_FALSE(pPosy->GetAttachedObjects().IsEmpty());
  const AAnimatableObject::AttachmentInfo& rInfo = pPosy->GetAttachedObjects().Begin()->GetAttachmentInfo();
  EXPECT_EQ(rInfo.iChildBone, 2);
  EXPECT_EQ(rInfo.iParentBone, 1);

  // Destroying the first object takes its copies along.
  const TINT32 iBefore = m_pObjects->GetObjects().Size();
  m_pObjects->DestroyAnimatableObject(pFirst);
  // Five objects stand before this, three of the flowers and two of the posy, and 5 - 3 = 2
  // remain.
  EXPECT_EQ(m_pObjects->GetObjects().Size(), iBefore - 3);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}
