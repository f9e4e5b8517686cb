// The animatable-object manager: the order of its objects, destroying
// subtrees and types, the queries over a parent's children, type files and
// libraries, the sound-breakpoint table and the render-time placement.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ALoadScreen.h"
#include "Game/Animation/AnimationTestSupport.h"
#include "Animation/AAnimController.h"
#include "Animation/AAnimControllerType.h"
#include "Animation/AAnimSoundBreakpoint.h"
#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Animation/AAnimatableObjectTypeBunch.h"
#include "Animation/AAnimationBreakpointSoundParticle.h"
#include "Assets/AModel.h"
#include "Assets/AModelInstance.h"
#include "FX/AParticleEffectManager.h"
#include "Fixtures/AnimationWriter.h"
#include "Fixtures/KVZWriter.h"
#include "Win32/Win32Layer.h"
#include "support/TGameServices.h"

using namespace Vorlen;
using namespace animtest;

// A controller that tells when its object goes.
class ATestFarewellController : public AAnimController
{
  TDECLARE_CLASS(ATestFarewellController, AAnimController)

public:
  // Writes the type name of the object into the log while the controller is being destroyed. The
  // object and its type are still read here, so both pointers are tested first. The log then holds
  // names in the order in which controllers go, which is how the tests see the order of
  // destruction.
  ~ATestFarewellController() override
  {
    if (ms_pLog && m_pAnimatableObject && m_pAnimatableObject->GetType()) ms_pLog->push_back(m_pAnimatableObject->GetType()->GetName().GetString());
  }
  // Shared by every controller of this class, because the tests never construct one themselves and
  // so cannot hand it a list. It points at the running fixture's m_aFarewells from SetUp to
  // TearDown and is null otherwise, which switches the logging off.
  static std::vector<std::string>* ms_pLog;
};

// Links the type descriptions to the controller above: CowDescription gives this class by name,
// and GetControllerClass answers with the farewell controller.
class ATestFarewellControllerType : public AAnimControllerType
{
  TDECLARE_CLASS(ATestFarewellControllerType, AAnimControllerType)

public:
  TClass* GetControllerClass() const override { return &TGetClass(ATestFarewellController); }
};

std::vector<std::string>* ATestFarewellController::ms_pLog = nullptr;
TDEFINE_CLASS(ATestFarewellController, AAnimController, 0, 1)
TDEFINE_CLASS(ATestFarewellControllerType, AAnimControllerType, 0, 1)

namespace {

// Describes the smallest type these tests need: the cow model plus the farewell controller. The
// block is returned by value, so a caller can add keys such as BunchCount without touching the
// other types.
PropertyBlock CowDescription()
{
  PropertyBlock oBlock;
  oBlock.Add("Model", PropertyValue::String("cow"));
  oBlock.Add("AnimControllerType", PropertyValue::Block(PropertyBlock().Add("Type", PropertyValue::String("ATestFarewellControllerType"))));
  return oBlock;
}

// World position of a bone, for tests of where an attachment ended up. In the cow skeleton used
// here "Spine" is bone 1 and "Hand" is bone 2, and the index must be a real bone, not the -1 that
// stands for no bone.
TVector4 BonePosition(AAnimatableObject* a_pObject, TINT32 a_iBone)
{
  TMatrix44 oMatrix;
  a_pObject->GetModelInstance()->GetBoneWorldMatrix(a_iBone, oMatrix);
  return oMatrix.GetTranslation();
}

// Translation of the instance's own matrix, so this is the place of the object as a whole,
// whatever its bones do.
TVector4 Origin(AAnimatableObject* a_pObject)
{
  TMatrix44 oMatrix;
  a_pObject->GetModelInstance()->GetLocalMatrix(oMatrix);
  return oMatrix.GetTranslation();
}

// Compares x, y and z within 0.0001 and leaves w out, so a point and a sum of a point and a
// direction can be compared without minding their w.
void ExpectNear(const TVector4& a_rActual, const TVector4& a_rExpected, const char* a_szWhat)
{
  EXPECT_NEAR(a_rActual.x, a_rExpected.x, 1e-4f) << a_szWhat;
  EXPECT_NEAR(a_rActual.y, a_rExpected.y, 1e-4f) << a_szWhat;
  EXPECT_NEAR(a_rActual.z, a_rExpected.z, 1e-4f) << a_szWhat;
}

class Manager : public ObjectTest
{
protected:
  void SetUp() override
  {
    ObjectTest::SetUp();
    // The log must be set before a test makes or destroys its first object, or early farewells
    // would be lost.
    ATestFarewellController::ms_pLog = &m_aFarewells;
    testsupport::TGameServices::Set();
  }
  void TearDown() override
  {
    testsupport::TGameServices::Clear();
    // The source installed by RecordLoadScreen carries a pointer to this fixture, so it has to be
    // taken out before the fixture goes.
    Win32Layer::SetPerformanceCounterSource(nullptr, 0, nullptr);
    g_oLoadScreen.SetLoadingState(TFALSE, TFALSE);
    // Cleared ahead of the base TearDown, so a controller destroyed from here on logs nothing.
    ATestFarewellController::ms_pLog = nullptr;
    ObjectTest::TearDown();
  }

  // Makes an object of the named type and creates the type from CowDescription only if the manager
  // does not know it yet. Three calls with "x" therefore give three objects of one type, which the
  // queries by type name rely on.
  AAnimatableObject* Make(const char* a_szType)
  {
    AAnimatableObjectType* pType = m_pObjects->FindAnimatableObjectType(TPString8(a_szType));
    if (!pType) pType = MakeType(a_szType, CowDescription());
    return MakeObject(pType);
  }
  // Attaches with no offset, no turn and scale 1. The child bone is -1, so the child hangs by its
  // origin; the parent bone defaults to 1, the spine.
  void Attach(AAnimatableObject* a_pChild, AAnimatableObject* a_pParent, TINT8 a_iParentBone = 1)
  {
    m_pObjects->AttachObject(a_pChild, a_pParent, -1, a_iParentBone, TVector4::VEC_ZERO, TQuaternion::IDENTITY, 1.0f);
  }
  // Type names of the objects from the front of the manager's list to its back. Tests give each
  // object a type of its own where they need to tell them apart.
  std::vector<std::string> Order()
  {
    std::vector<std::string> aNames;
    for (auto it = m_pObjects->GetObjects().Begin(); it != m_pObjects->GetObjects().End(); ++it) aNames.push_back(it->GetType()->GetName().GetString());
    return aNames;
  }
  // Names of the loaded types in list order; a name loaded twice shows up twice.
  std::vector<std::string> TypeNames()
  {
    std::vector<std::string> aNames;
    for (auto it = m_pObjects->GetTypes().Begin(); it != m_pObjects->GetTypes().End(); ++it) aNames.push_back(it->GetName().GetString());
    return aNames;
  }
  // Records the number of loaded types at every update of the load screen.
  void RecordLoadScreen()
  {
    // The state is set and the old records are dropped before the source goes in, so only counter
    // reads made after this call are recorded.
    g_oLoadScreen.SetLoadingState(TTRUE, TFALSE);
    m_aUpdates.clear();
    // The performance counter serves as a probe: each read of it calls the lambda, which notes how
    // many types are loaded at that moment. It returns 0 every time, so time stands still for the
    // code under test.
    Win32Layer::SetPerformanceCounterSource(
        [](void* a_pTest) -> LONGLONG {
          // The lambda captures nothing and gets the fixture through the void pointer that was
          // registered with it.
          Manager* pTest = static_cast<Manager*>(a_pTest);
          pTest->m_aUpdates.push_back(pTest->m_pObjects->GetTypes().Size());
          return 0;
        },
        1000, this);
  }

  std::vector<std::string> m_aFarewells;
  std::vector<TINT32> m_aUpdates;
};

}  // namespace

TEST_F(Manager, ParentsStayAheadOfTheirSubtrees)
{
  // Made with the child first, so the order expected below can only come from the attaching, not
  // from the order of creation.
  AAnimatableObject* pC = Make("c");
  AAnimatableObject* pB = Make("b");
  AAnimatableObject* pA = Make("a");
  Attach(pC, pB);
  // B already has C below it here. Moving B alone behind A would leave C ahead of its own parent,
  // so the whole subtree has to move.
  Attach(pB, pA);
  EXPECT_EQ(Order(), (std::vector<std::string>{"a", "b", "c"}));

  // Attached elsewhere, an object leaves its old parent first.
  Attach(pC, pA, 2);
  EXPECT_TRUE(pB->GetAttachedObjects().IsEmpty());
  EXPECT_EQ(pC->GetAttachedParent(), pA);
  EXPECT_EQ(m_pObjects->CountAttachedObjectsAtBoneIndex(pA, 2), 1);
  EXPECT_EQ(Order(), (std::vector<std::string>{"a", "b", "c"}));

  // Under its own subtree an object would make a loop: refused.
  Attach(pA, pC);
  Attach(pB, pB);
  EXPECT_EQ(pA->GetAttachedParent(), nullptr);
  EXPECT_EQ(pB->GetAttachedParent(), pA);
  EXPECT_TRUE(Asserts().Saw("the parent is not in the child's subtree"));
  // The refusals are dropped from the record, or the count of 0 expected after the detach would
  // fail.
  Asserts().Clear();

  // Detaching keeps the place and the bones.
  m_pObjects->DetachObject(pC, pA);
  EXPECT_EQ(pC->GetAttachedParent(), nullptr);
  EXPECT_EQ(m_pObjects->GetChildBone(pC), -1);
  // The old bone index stays behind after a detach, so only the parent pointer tells whether an
  // object is attached.
  EXPECT_EQ(pC->GetAttachmentInfo().iParentBone, 2);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
  // C has no parent by now, so naming A as its parent breaks the precondition of DetachObject and
  // raises the assert.
  m_pObjects->DetachObject(pC, pA);
  EXPECT_TRUE(Asserts().Saw("a_pObject->m_oAttachmentInfo.pParentObject == a_pParent"));
}

TEST_F(Manager, DestroyingAnObjectTakesItsSubtreeDeepestFirst)
{
  AAnimatableObject* pA = Make("a");
  AAnimatableObject* pB = Make("b");
  AAnimatableObject* pC = Make("c");
  AAnimatableObject* pD = Make("d");
  // The tree is A with the children B and D, and C below B.
  Attach(pC, pB);
  Attach(pB, pA);
  Attach(pD, pA);
  // C's farewell comes before B's, so no child outlives its parent. From here on pB and pC point
  // at destroyed objects and must not be used.
  m_pObjects->DestroyAnimatableObject(pB);
  EXPECT_EQ(m_aFarewells, (std::vector<std::string>{"c", "b"}));
  EXPECT_EQ(Order(), (std::vector<std::string>{"a", "d"}));
  // Stops the test if the list is empty, because the next line dereferences its first element.
  ASSERT_FALSE(pA->GetAttachedObjects().IsEmpty());
  EXPECT_EQ(&*pA->GetAttachedObjects().Begin(), pD) << "the parent keeps its other children";

  // Something the manager does not hold is left alone.
  AAnimatableObject oStranger;
  m_pObjects->DestroyAnimatableObject(&oStranger);
  m_pObjects->DestroyAnimatableObject(nullptr);
  EXPECT_EQ(Order(), (std::vector<std::string>{"a", "d"}));
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(Manager, DestroyingATypesObjectsSurvivesChildrenFollowingTheirParents)
{
  PropertyBlock oFlowers = CowDescription();
  // Each MakeObject of this type yields three objects in the manager, though only one pointer is
  // returned.
  oFlowers.Add("BunchCount", PropertyValue::Int(3));
  AAnimatableObjectType* pFlowers = MakeType("flowers", oFlowers, true);
  AAnimatableObject* pVase = Make("vase");
  MakeObject(pFlowers);
  AAnimatableObject* pHeld = MakeObject(pFlowers);
  // Ties the flowers to other types in both directions: one hangs on a vase that has to survive,
  // and another carries a bee that has to go with it.
  Attach(pHeld, pVase);
  AAnimatableObject* pSecond = MakeObject(pFlowers);
  Attach(Make("bee"), pSecond);
  // Three bunches of 3 make 9 flowers; the vase and the bee bring it to 11.
  ASSERT_EQ(m_pObjects->GetObjects().Size(), 11);

  // One step can remove several objects from the list, here a flower and its bee. A loop that kept
  // hold of the next element could be left with one that is already destroyed.
  m_pObjects->DestroyAnimatableObjectsOfType(pFlowers);
  EXPECT_EQ(Order(), (std::vector<std::string>{"vase"}));
  EXPECT_TRUE(pVase->GetAttachedObjects().IsEmpty());
  // Exact counts show that each object went once: none was skipped and none was destroyed a second
  // time as somebody's child.
  EXPECT_EQ(std::count(m_aFarewells.begin(), m_aFarewells.end(), "flowers"), 9);
  EXPECT_EQ(std::count(m_aFarewells.begin(), m_aFarewells.end(), "bee"), 1);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(Manager, QueriesOverAParentsChildren)
{
  AAnimatableObject* pParent = Make("parent");
  AAnimatableObject* pX = Make("x");
  AAnimatableObject* pY = Make("y");
  AAnimatableObject* pW = Make("w");
  AAnimatableObject* pLoose = Make("loose");
  // With no child bone named, the child bone index becomes -1. For y below, "hand" in lower case
  // still resolves to bone 2.
  m_pObjects->AttachObjectToBone(pX, pParent, TPString8(), TPString8("Spine"), TVector4::VEC_ZERO, TQuaternion::IDENTITY, 1.0f);
  m_pObjects->AttachObjectToBone(pY, pParent, TPString8("hand"), TPString8("Spine"), TVector4::VEC_ZERO, TQuaternion::IDENTITY, 2.0f);
  m_pObjects->AttachObjectToBone(pW, pParent, TPString8(), TPString8("Hand"), TVector4::VEC_ZERO, TQuaternion::IDENTITY, 1.0f);
  m_pObjects->AttachObjectToBone(pLoose, pParent, TPString8(), TPString8("Tail"), TVector4::VEC_ZERO, TQuaternion::IDENTITY, 1.0f);
  EXPECT_EQ(m_pObjects->GetChildBone(pY), 2);
  EXPECT_EQ(m_pObjects->GetChildBone(pX), -1);
  EXPECT_EQ(pLoose->GetAttachmentInfo().iParentBone, -1) << "a bone the skeleton lacks";
  // The scale of 2 passed when y was attached reaches x, while w stays 1.
  EXPECT_FLOAT_EQ(pY->GetModelInstance()->GetScale().x, 2.0f);
  EXPECT_FLOAT_EQ(pY->GetModelInstance()->GetScale().w, 1.0f);
  // A stack at bone 0 below x.
  AAnimatableObject* pX2 = Make("x");
  AAnimatableObject* pX3 = Make("x");
  Attach(pX2, pX, 0);
  Attach(pX3, pX2, 0);

  // Newest attachment first; a negative bone finds nothing.
  EXPECT_EQ(m_pObjects->GetAttachedObjectAtBoneIndex(pParent, 1, 0), pY);
  // The index counts from 0 among the children at that bone: y was attached after x, so y is 0, x
  // is 1 and 2 is past the end.
  EXPECT_EQ(m_pObjects->GetAttachedObjectAtBoneIndex(pParent, 1, 1), pX);
  EXPECT_EQ(m_pObjects->GetAttachedObjectAtBoneIndex(pParent, 1, 2), nullptr);
  // The loose object does sit at -1 after its bone was not found, yet -1 means no bone and is
  // never matched.
  EXPECT_EQ(m_pObjects->GetAttachedObjectAtBoneIndex(pParent, -1, 0), nullptr) << "even with a child at -1";
  EXPECT_EQ(m_pObjects->GetAttachedObjectAtBone(pParent, TPString8("Spine"), 1), pX);
  EXPECT_EQ(m_pObjects->FindAttachedObjectAtBone(pParent, TPString8("SPINE"), 0), pY);
  // Here the index counts only children of the given type, so x is number 0 although it is number
  // 1 at the bone.
  EXPECT_EQ(m_pObjects->GetAttachedObjectOfTypeAtBoneIndex(pParent, 1, TPString8("x"), 0), pX);
  EXPECT_EQ(m_pObjects->GetAttachedObjectOfTypeAtBone(pParent, TPString8("Spine"), TPString8("y"), 0), pY);
  EXPECT_EQ(m_pObjects->GetAttachedObjectOfTypeAtBone(pParent, TPString8("Spine"), TPString8("y"), 1), nullptr);
  EXPECT_EQ(m_pObjects->CountAttachedObjectsAtBoneIndex(pParent, 1), 2);
  EXPECT_EQ(m_pObjects->CountAttachedObjectsAtBoneIndex(pParent, -1), 0);
  EXPECT_EQ(m_pObjects->CountAttachedObjectsAtBone(pParent, TPString8("hand")), 1);
  // The stacked objects sit at bone 0 of their own parents, not at bone 1, and still count: the
  // bone asked for selects among the direct children only.
  EXPECT_EQ(m_pObjects->CountAttachedObjectsAtBoneIndexRecursive(pParent, 1), 4) << "y, then x with the two stacked on it";
  EXPECT_EQ(m_pObjects->CountAttachedObjectsAtBoneRecursive(pParent, TPString8("Hand")), 1);
  EXPECT_EQ(m_pObjects->CountAttachedObjectsAtBoneIndexRecursive(pParent, -1), 0);

  // The object's own finders.
  EXPECT_EQ(pParent->FindAttachedObjectByBoneIndex(1), pY);
  EXPECT_EQ(pParent->FindAttachedObjectByBoneName(TPString8("HAND")), pW);
  EXPECT_EQ(pParent->FindAttachedObjectByBoneName(TPString8("Han")), nullptr) << "whole names only";
  EXPECT_EQ(pParent->FindAttachedObjectByTypeName(TPString8("x")), pX);
  // Gives the whole tree a known visible state, so each object found hidden below was hidden by
  // the calls under test.
  pParent->SetVisible(TTRUE, TTRUE);
  pParent->SetAttachedVisibleByBoneName(TPString8("spine"), TFALSE, TFALSE);
  EXPECT_FALSE(pX->GetModelInstance()->IsVisible());
  EXPECT_FALSE(pY->GetModelInstance()->IsVisible()) << "every match";
  EXPECT_TRUE(pX2->GetModelInstance()->IsVisible()) << "not recursive";
  // Only the first x is a direct child of the parent. The last argument carries the change down,
  // so the third x, two levels further below, is hidden too.
  pParent->SetAttachedVisibleByTypeName(TPString8("x"), TFALSE, TTRUE);
  EXPECT_FALSE(pX3->GetModelInstance()->IsVisible());
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(Manager, TypeFilesAndTheirNames)
{
  // Both keys: a bunch.
  PropertyBlock oHorse;
  oHorse.Add("AnimatableObjectType", PropertyValue::Block(PropertyBlock().Add("Model", PropertyValue::String("cow"))));
  oHorse.Add("AnimatableObjectTypeBunch", PropertyValue::Block(PropertyBlock().Add("Model", PropertyValue::String("cow")).Add("BunchCount", PropertyValue::Int(2))));
  assettest::WriteProperties("data/modeltypes/horse.kvz", oHorse);
  // With a null property block the type is read from the file of that name under data/modeltypes,
  // which was written just above.
  EXPECT_TRUE(m_pObjects->LoadAnimatableObjectType("horse", nullptr, TTRUE));
  AAnimatableObjectType* pHorse = m_pObjects->FindAnimatableObjectType(TPString8("horse"));
  ASSERT_NE(pHorse, nullptr);
  MakeObject(pHorse);
  // One MakeObject gave two objects, so the bunch description was used; the plain one would have
  // given a single object.
  EXPECT_EQ(m_pObjects->GetObjects().Size(), 2) << "a bunch of two";

  // Without a file: the model of the name, one empty set.
  EXPECT_TRUE(m_pObjects->LoadAnimatableObjectType(TPString8("cow"), nullptr, TTRUE));
  AAnimatableObjectType* pFirst = m_pObjects->FindAnimatableObjectType(TPString8("cow"));
  ASSERT_NE(pFirst, nullptr);
  EXPECT_STREQ(pFirst->GetModel()->GetName().GetString(), "data\\models\\cow");
  EXPECT_EQ(pFirst->GetNumAnimationSets(), 1);

  // The same name twice: two types, found and unloaded first one first.
  m_pObjects->LoadAnimatableObjectType("cow", nullptr, TTRUE);
  EXPECT_EQ(TypeNames(), (std::vector<std::string>{"horse", "cow", "cow"}));
  AAnimatableObjectType* pSecond = &*m_pObjects->GetTypes().Back();
  EXPECT_EQ(m_pObjects->FindAnimatableObjectType(TPString8("cow")), pFirst);
  // Removes only the first match, which leaves pFirst dangling and makes the second type the one
  // that is found.
  m_pObjects->UnloadAnimatableObjectType("cow");
  EXPECT_EQ(m_pObjects->FindAnimatableObjectType(TPString8("cow")), pSecond);

  // The names of an array; other values are passed over.
  PropertyBlock oList;
  oList.Add("AnimObjTypes", PropertyValue::Array({PropertyValue::String("horse"), PropertyValue::Int(4), PropertyValue::String("cow")}));
  // The horses go first, so that no object is left behind whose type has been unloaded.
  m_pObjects->DestroyAnimatableObjectsOfType(pHorse);
  // One "cow" in the array is enough, since the other type of that name was unloaded above.
  m_pObjects->UnloadAnimatableObjectTypes(Load(oList)->GetProperty("AnimObjTypes"));
  EXPECT_TRUE(TypeNames().empty());
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(Manager, LibrariesLoadEveryTypeWithLoadScreenUpdates)
{
  PropertyBlock oType;
  oType.Add("AnimatableObjectType", PropertyValue::Block(PropertyBlock().Add("Model", PropertyValue::String("cow"))));
  PropertyBlock oLibrary;
  // Thirteen is two full steps of 6 and one over, so the last update is told apart from the
  // regular ones.
  for (int i = 0; i < 13; i++) oLibrary.Add("t" + std::to_string(i), PropertyValue::Block(oType));
  assettest::WriteProperties("data/modeltypes/libs/farm.kvz", oLibrary);
  RecordLoadScreen();
  m_pObjects->LoadTypeLibrary("farm");
  EXPECT_EQ(m_aUpdates, (std::vector<TINT32>{6, 12, 13})) << "every 6 types, and once at the end";
  EXPECT_EQ(TypeNames().size(), 13u);
  EXPECT_EQ(TypeNames().front(), "t0");
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();

  // A first name with '_' skips the whole library.
  PropertyBlock oSkipped;
  // The order of the keys matters: the name with '_' has to come first for "barn" to be skipped
  // along with it.
  oSkipped.Add("_disabled", PropertyValue::Block(oType)).Add("barn", PropertyValue::Block(oType));
  assettest::WriteProperties("data/modeltypes/libs/old.kvz", oSkipped);
  RecordLoadScreen();
  m_pObjects->LoadTypeLibrary("old");
  // The 13 types of the farm library are still loaded, so a single 13 means one closing update and
  // no type added.
  EXPECT_EQ(m_aUpdates, (std::vector<TINT32>{13}));
  EXPECT_EQ(m_pObjects->FindAnimatableObjectType(TPString8("barn")), nullptr);

  // A missing library is reported and still updates the screen once.
  RecordLoadScreen();
  m_pObjects->LoadTypeLibrary("nowhere");
  EXPECT_EQ(m_aUpdates, (std::vector<TINT32>{13}));
  EXPECT_TRUE(Asserts().Saw("eLoadRes == TKVZ::ERROR_OK"));
}

TEST_F(Manager, SoundBreakpointsAttachByModelFileNameIgnoringCase)
{
  EXPECT_EQ(m_pObjects->CountSoundBreakpoints(TPString8("cow"), nullptr), 0);
  fixtures::KVZWriter oWriter;
  auto& rSection = oWriter.AddSection();
  // Each entry has a cue number of its own, 3 to 6, so a cue found later tells which entry it came
  // from. The second entry shares its animation with the first but names another model.
  const fixtures::SoundBreakpointLayout oLayout = fixtures::AddSoundBreakpoints(
      rSection, {{"COW", "walk", 0.5f, 3, AAnimSoundBreakpoint::FLAG_DIRECTION_DOWN, "Hand", {"dust"}},
                 {"horse", "Walk", 0.25f, 4, 0, "", {}},
                 {"Cow", "Idle", 1.0f, 5, 0, "", {}},
                 {"", "", 0.0f, 6, 0, "", {}}});
  oWriter.AddSymbol("Main", rSection, oLayout.uiTable);
  assettest::WriteFile("Data/Sound/AnimSoundBP.kvz", oWriter);
  // The table goes in before the type, and nothing is called between loading the type and reading
  // its breakpoints: they are attached as part of the loading.
  EXPECT_TRUE(m_pObjects->LoadSoundBreakpointsInfo("Data/Sound/AnimSoundBP.kvz"));
  ASSERT_NE(m_pObjects->GetSoundBreakpoints(), nullptr);

  PropertyBlock oFarm;
  oFarm.Add("Name", PropertyValue::String("farm"));
  oFarm.Add("NamedAnimation", PropertyValue::Block(Anim("walk", "Walk")));
  oFarm.Add("NamedAnimation", PropertyValue::Block(Anim("idle", "Idle")));
  oFarm.Add("NamedAnimation", PropertyValue::Block(Anim("run", "Run")));
  PropertyBlock oRide;
  oRide.Add("Name", PropertyValue::String("ride"));
  // The name "trot" is not in the table, but it plays "Walk", so a breakpoint found on it proves
  // that the match goes by the animation file and not by the name within the set.
  oRide.Add("NamedAnimation", PropertyValue::Block(Anim("trot", "Walk")));
  PropertyBlock oCow;
  oCow.Add("Model", PropertyValue::String("cow"));
  oCow.Add("NamedAnimationSet", PropertyValue::Block(oFarm));
  oCow.Add("NamedAnimationSet", PropertyValue::Block(oRide));
  PropertyBlock oMain;
  oMain.Add("AnimatableObjectType", PropertyValue::Block(oCow));
  ASSERT_TRUE(m_pObjects->LoadAnimatableObjectType("cowtype", Load(oMain), TFALSE));
  AAnimatableObjectType* pType = m_pObjects->FindAnimatableObjectType(TPString8("cowtype"));
  ASSERT_NE(pType, nullptr);

  // Collects time and sound cue of the sound breakpoints of one named animation and passes over
  // breakpoints of other classes. An unknown animation name also gives an empty list, so an empty
  // result alone does not prove that the animation exists.
  auto Breakpoints = [](AAnimatableObjectType* a_pType, TINT32 a_iSet, const char* a_szName) {
    const ANamedAnimation* pAnimation = a_pType->GetAnimationSetAt(a_iSet)->GetNamedAnimation(TPString8(a_szName));
    std::vector<std::pair<float, int>> aFound;
    for (TINT32 i = 0; pAnimation && i < pAnimation->GetBreakpoints().Size(); i++)
    {
      AAnimationBreakpoint* pBreakpoint = pAnimation->GetBreakpoints()[i];
      if (pBreakpoint->IsA(&TGetClass(AAnimationBreakpointSoundParticle)))
        aFound.push_back({pBreakpoint->GetTime(), static_cast<AAnimationBreakpointSoundParticle*>(pBreakpoint)->GetSoundCue()});
    }
    return aFound;
  };
  EXPECT_EQ(Breakpoints(pType, 0, "walk"), (std::vector<std::pair<float, int>>{{0.5f, 3}}));
  EXPECT_EQ(Breakpoints(pType, 0, "idle"), (std::vector<std::pair<float, int>>{{1.0f, 5}}));
  EXPECT_TRUE(Breakpoints(pType, 0, "run").empty());
  EXPECT_EQ(Breakpoints(pType, 1, "trot"), (std::vector<std::pair<float, int>>{{0.5f, 3}})) << "every set of the type";
  const ANamedAnimation* pWalk = pType->GetAnimationSetAt(0)->GetNamedAnimation(TPString8("walk"));
  EXPECT_EQ(m_pObjects->CountSoundBreakpoints(TPString8("cow"), pWalk), 1);
  // The count goes by the model name handed in, not by the model the animation came from, so the
  // cow's walk matches the horse entry here.
  EXPECT_EQ(m_pObjects->CountSoundBreakpoints(TPString8("horse"), pWalk), 1);
  // A part of a model name does not match.
  EXPECT_EQ(m_pObjects->CountSoundBreakpoints(TPString8("hors"), pWalk), 0);

  // Asked to leave them out, a type gets none.
  ASSERT_TRUE(m_pObjects->LoadAnimatableObjectType("plain", Load(oMain), TTRUE));
  EXPECT_TRUE(Breakpoints(m_pObjects->FindAnimatableObjectType(TPString8("plain")), 0, "walk").empty());
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(Manager, MissingOrDamagedSoundBreakpointTablesLeaveNone)
{
  // The result is true even with no path or no file, so only GetSoundBreakpoints tells whether a
  // table is there.
  EXPECT_TRUE(m_pObjects->LoadSoundBreakpointsInfo(nullptr));
  EXPECT_TRUE(m_pObjects->LoadSoundBreakpointsInfo("Data/Sound/Missing.kvz"));
  EXPECT_EQ(m_pObjects->GetSoundBreakpoints(), nullptr);
  EXPECT_TRUE(Asserts().Saw("Unable to load info about sound breakpoints"));
  EXPECT_EQ(m_pObjects->CountSoundBreakpoints(TPString8("cow"), nullptr), 0);

  // Texts, entries and name arrays that lie outside the file.
  struct Damage
  {
    const char* szWhat;
    uint32_t uiField;  // offset in the entry; 24 for the table's entries
  };
  const std::vector<Damage> aDamages = {{"model name", 0}, {"animation name", 4}, {"names", 20}, {"entries", 24}};
  for (const Damage& rDamage : aDamages)
  {
    // Each case gets a manager that has loaded nothing yet. The old one is deleted first, and
    // m_pObjects is set again because the fixture goes on using it.
    AAnimatableObjectManager* pFresh = m_pObjects;
    delete pFresh;
    m_pObjects = new AAnimatableObjectManager;
    fixtures::KVZWriter oWriter;
    auto& rSection = oWriter.AddSection();
    const fixtures::SoundBreakpointLayout oLayout = fixtures::AddSoundBreakpoints(rSection, {{"cow", "Walk", 0.5f, 3, 0, "Hand", {"dust"}}});
    // The value 24 marks the damage to the table itself, whose reference to its entries lies 4
    // bytes into it; smaller values are offsets within the one entry. For "names" the place is the
    // entry's start plus 20.
    const uint32_t uiAt = rDamage.uiField == 24 ? oLayout.uiTable + 4 : oLayout.oEntries[0] + rDamage.uiField;
    // Replaces the reference by 0x100000, a megabyte into a file that holds a single small entry.
    rSection.Set<uint32_t>(uiAt, 0x100000);
    oWriter.AddSymbol("Main", rSection, oLayout.uiTable);
    assettest::WriteFile("Data/Sound/Damaged.kvz", oWriter);
    // Cleared in every round, so the count of 1 below belongs to this case alone.
    m_pLog->Clear();
    EXPECT_TRUE(m_pObjects->LoadSoundBreakpointsInfo("Data/Sound/Damaged.kvz"));
    EXPECT_EQ(m_pObjects->GetSoundBreakpoints(), nullptr) << rDamage.szWhat;
    EXPECT_EQ(m_pLog->Count("the sound-breakpoint table of \"Data/Sound/Damaged.kvz\" is missing or damaged"), 1) << rDamage.szWhat;
  }
}

TEST_F(Manager, RenderTimePlacementFollowsParentsOfTheSameFrame)
{
  AParticleEffectManager oParticles;
  testsupport::TGameServices oServices;
  // Again made with the children first; the manager has to put the parents ahead before one pass
  // can place all three.
  AAnimatableObject* pC = Make("c");
  AAnimatableObject* pB = Make("b");
  AAnimatableObject* pA = Make("a");
  // C's hand on B's spine; B's origin half a unit past A's hand.
  m_pObjects->AttachObject(pC, pB, 2, 1, TVector4::VEC_ZERO, TQuaternion::IDENTITY, 1.0f);
  m_pObjects->AttachObject(pB, pA, -1, 2, TVector4(0.0f, 0.0f, 0.5f, 1.0f), TQuaternion::IDENTITY, 1.0f);
  // Moves A away from the origin, so a child that has been placed can be told from one that has
  // not.
  pA->GetModelInstance()->SetPositionAndDirection(TVector4(5.0f, 0.0f, 0.0f, 1.0f), TVector4(1.0f, 0.0f, 0.0f, 1.0f));

  // Only while the task is active.
  m_pObjects->PreRenderUpdate(0.1f);
  EXPECT_EQ(oParticles.GetNumUpdates(), 0);
  // A already stands at x = 5, so B still being at zero shows that the inactive manager placed
  // nothing.
  ExpectNear(Origin(pB), TVector4::VEC_ZERO, "not placed yet");

  m_pObjects->Activate(TTRUE);
  m_pObjects->PreRenderUpdate(0.1f);
  EXPECT_EQ(oParticles.GetNumUpdates(), 1) << "the particles follow the objects";
  TMatrix44 oA;
  pA->GetModelInstance()->GetLocalMatrix(oA);
  TVector4 vOffset;
  // The offset is turned by A's matrix without its translation, since the position is already
  // contained in the bone position it is added to.
  TMatrix44::RotateVector(vOffset, oA, TVector4(0.0f, 0.0f, 0.5f, 0.0f));
  ExpectNear(Origin(pB), BonePosition(pA, 2) + vOffset, "the child's origin at the parent bone, offset");
  // C hangs by its hand and not by its origin, so its bone is compared and the origin lies
  // wherever that requires.
  ExpectNear(BonePosition(pC, 2), BonePosition(pB, 1), "the child bone on the parent bone");

  // One pass moves the whole tree along.
  pA->GetModelInstance()->SetPositionAndDirection(TVector4(-3.0f, 2.0f, 7.0f, 1.0f), TVector4(0.0f, 0.0f, -1.0f, 1.0f));
  // C is placed from B, and B from A. If C were handled before B it would use B's place from the
  // previous frame and trail behind, so a single update has to be enough here.
  m_pObjects->PreRenderUpdate(0.1f);
  // A has turned as well as moved, so its matrix is read again and the expected offset worked out
  // anew.
  pA->GetModelInstance()->GetLocalMatrix(oA);
  TMatrix44::RotateVector(vOffset, oA, TVector4(0.0f, 0.0f, 0.5f, 0.0f));
  ExpectNear(Origin(pB), BonePosition(pA, 2) + vOffset, "moved with the parent");
  ExpectNear(BonePosition(pC, 2), BonePosition(pB, 1), "moved with the grandparent");
  EXPECT_EQ(oParticles.GetNumUpdates(), 2);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}
