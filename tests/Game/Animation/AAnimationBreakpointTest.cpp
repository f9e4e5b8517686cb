// Breakpoints: every kind read from its block, and fired on animatable
// objects: requested animations on the object, a child or the parent,
// attached objects made, destroyed, detached, hidden and moved, callbacks
// and unit actions told, sounds played, and the order in which an object's
// update fires what its animations passed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Animation/AnimationTestSupport.h"
#include "Animation/AAnimSoundBreakpoint.h"
#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Animation/AAnimationBreakpointAnimation.h"
#include "Animation/AAnimationBreakpointAttachment.h"
#include "Animation/AAnimationBreakpointCallback.h"
#include "Animation/AAnimationBreakpointInventory.h"
#include "Animation/AAnimationBreakpointSoundParticle.h"
#include "Animation/AAnimationBreakpointUnitAction.h"
#include "Math/TMath.h"
#include "Physics/ACollisionData.h"
#include "Physics/ACollisionModel.h"
#include "Physics/ACollisionModelRayHitList.h"
#include "Physics/ACollisionModelSet.h"
#include "Platform/DX8/TModelHAL.h"
#include "Render/TModelCollision.h"
#include "Render/TSceneObject.h"
#include "Render/TSkeletonInstance.h"
#include "support/TRecordingSound.h"
#include "Sound/AVoiceOverStreamer.h"
#include "Terrain/ATerrainInterface.h"
#include "Units/Core/AUnit.h"
#include "Vorlen/TGenericListener.h"
#include "Vorlen/TSystemManager.h"
#include "support/TGameServices.h"

using namespace Vorlen;
using namespace animtest;

namespace {

// Fixture shared by the tests below: a visible cow to fire breakpoints on, a hat type for things
// hung on it, and helpers that build a breakpoint from a property block and keep it alive. Most
// tests call Fire directly, so the outcome doesn't depend on animation time; Step is for the one
// that goes through an object's own update.
class Breakpoints : public ObjectTest
{
protected:
  void SetUp() override
  {
    ObjectTest::SetUp();
    // Both animations go in under the same key, so the block has to keep repeated keys side by
    // side. The walk loops, the wave plays without the Loop key.
    PropertyBlock oSet;
    oSet.Add("Name", PropertyValue::String("farm"));
    oSet.Add("NamedAnimation", PropertyValue::Block(Anim("walk", "Walk", PropertyBlock().Add("Loop", PropertyValue::Bool(true)))));
    oSet.Add("NamedAnimation", PropertyValue::Block(Anim("wave", "Wave")));
    PropertyBlock oCow;
    oCow.Add("Model", PropertyValue::String("cow")).Add("NamedAnimationSet", PropertyValue::Block(oSet));
    m_pCowType = MakeType("cowtype", oCow);
    // The hat is built from the cow's own block, so it has the same model, bones and animations.
    // That is why "wave" can play on a hat and why a hat can carry another one on its "Spine".
    m_pHatType = MakeType("hat", oCow);
    m_pCow = MakeObject(m_pCowType);
    m_pCow->SetVisible(TTRUE, TFALSE);
    testsupport::TGameServices::Set();
  }

  // A breakpoint read from its block.
  template <class T>
  T* Read(const PropertyBlock& a_rBlock, TBOOL a_bTimed = TTRUE)
  {
    // Ownership is taken before the kind is checked, so a breakpoint of an unexpected kind is
    // still deleted with the fixture. A null result may go in as well, since Owned tests for it.
    AAnimationBreakpoint* pBreakpoint = ANamedAnimation::CreateBreakpoint(Load(a_rBlock), a_bTimed);
    m_aBreakpoints.emplace_back(pBreakpoint);
    if (!pBreakpoint || !pBreakpoint->IsA(&TGetClass(T))) return nullptr;
    return static_cast<T*>(pBreakpoint);
  }
  PropertyBlock Kind(const char* a_szType, const char* a_szMode = nullptr)
  {
    // Without a mode the key is left out altogether, which lets the tests see the default a kind
    // starts from.
    PropertyBlock oBlock;
    oBlock.Add("Type", PropertyValue::String(a_szType));
    if (a_szMode) oBlock.Add("Mode", PropertyValue::String(a_szMode));
    return oBlock;
  }
  // Hangs a new hat on the named bone of the parent. The object manager makes the link, so the hat
  // shows up among the parent's attached objects just as one made by a breakpoint would.
  AAnimatableObject* AttachHat(AAnimatableObject* a_pParent, const char* a_szBone)
  {
    AAnimatableObject* pHat = MakeObject(m_pHatType);
    m_pObjects->AttachObjectToBone(pHat, a_pParent, TPString8(), TPString8(a_szBone), TVector4::VEC_ZERO, TQuaternion::IDENTITY, 1.0f);
    return pHat;
  }
  // The object's skeleton moves on, then the object.
  void Step(AAnimatableObject* a_pObject, TFLOAT a_fDeltaTime)
  {
    // The frame count goes up first, so the skeleton and the object both see a new frame. Both
    // then get the same time, and the object comes second because its update is what fires the
    // breakpoints passed.
    g_oSystemManager.m_pSystemTimer->m_uiFrameCount++;
    a_pObject->GetModelInstance()->GetSkeletonInstance()->UpdateTime(a_fDeltaTime);
    a_pObject->Update(a_fDeltaTime);
  }
  static TBOOL Plays(AAnimatableObject* a_pObject, const char* a_szName)
  {
    return a_pObject->GetAnimationInterface().IsAnimationPlaying(TPString8(a_szName), TFALSE);
  }

  // Owns one breakpoint and releases it through its Delete method, not through a delete
  // expression. Declaring the move constructor removes the copy, so two owners can't end up with
  // the same breakpoint.
  struct Owned
  {
    explicit Owned(AAnimationBreakpoint* a_pBreakpoint) : pBreakpoint(a_pBreakpoint) {}
    // The source is emptied, so when the vector grows and moves its elements, the old ones have
    // nothing left to delete.
    Owned(Owned&& a_rOther) : pBreakpoint(a_rOther.pBreakpoint) { a_rOther.pBreakpoint = nullptr; }
    ~Owned()
    {
      if (pBreakpoint) pBreakpoint->Delete();
    }
    AAnimationBreakpoint* pBreakpoint;
  };

  AAnimatableObjectType* m_pCowType = nullptr;
  AAnimatableObjectType* m_pHatType = nullptr;
  AAnimatableObject* m_pCow = nullptr;
  // Lives as long as the fixture, so a pointer returned by Read stays valid through the whole test
  // body, even after more breakpoints are read and the vector has moved its owners.
  std::vector<Owned> m_aBreakpoints;
};

}  // namespace

TEST_F(Breakpoints, KindsReadTheKeysOfTheirMode)
{
  // The time is given as an integer on purpose: a whole number in the block must be taken as 2.0f,
  // not refused for its type.
  auto* pTimed = Read<AAnimationBreakpointAnimation>(Kind("Animation") + PropertyBlock().Add("Time", PropertyValue::Int(2)));
  ASSERT_NE(pTimed, nullptr);
  EXPECT_EQ(pTimed->GetTime(), 2.0f);
  // With timing off, the 0.5 in the block is passed over and the time stays at -1. SetTime leaves
  // that mark alone too.
  auto* pUntimed = Read<AAnimationBreakpointAnimation>(Kind("Animation") + PropertyBlock().Add("Time", PropertyValue::Float(0.5f)), TFALSE);
  EXPECT_EQ(pUntimed->GetTime(), -1.0f);
  pUntimed->SetTime(0.3f);
  EXPECT_EQ(pUntimed->GetTime(), -1.0f) << "an untimed breakpoint keeps its mark";

  // One block with all three names serves both modes, so a name that comes back empty was skipped
  // by the mode and not missing from the data.
  const PropertyBlock oNames = PropertyBlock()
                                   .Add("ModelName", PropertyValue::String("hat"))
                                   .Add("BoneName", PropertyValue::String("Hand"))
                                   .Add("Animation", PropertyValue::String("wave"));
  auto* pSelf = Read<AAnimationBreakpointAnimation>(Kind("Animation", "Dance") + oNames);
  EXPECT_EQ(pSelf->GetMode(), AAnimationBreakpointAnimation::MODE_PLAY_ANIMATION) << "an unknown mode keeps mode 0";
  EXPECT_TRUE(pSelf->GetModelName().IsEmpty()) << "the names are read in the child mode only";
  EXPECT_STREQ(pSelf->GetAnimation().GetString(), "wave");
  auto* pChild = Read<AAnimationBreakpointAnimation>(Kind("Animation", "PlayChildAnimation") + oNames);
  EXPECT_STREQ(pChild->GetModelName().GetString(), "hat");
  EXPECT_STREQ(pChild->GetBoneName().GetString(), "Hand");

  // Attachments: per mode its own keys.
  const PropertyBlock oAll = PropertyBlock()
                                 .Add("ModelName", PropertyValue::String("hat"))
                                 .Add("BoneName", PropertyValue::String("Spine"))
                                 .Add("ChildBoneName", PropertyValue::String("Root"))
                                 .Add("ParentBoneName", PropertyValue::String("Hand"))
                                 .Add("Translate", PropertyValue::Floats({1.0f, 2.0f, 3.0f}))
                                 .Add("Rotation", PropertyValue::Floats({0.0f, 0.0f, 1.0f, 0.0f}));
  // The same six keys go to three modes. CreateChild needs a bone on either side, so it takes the
  // child and parent bone names and leaves the plain BoneName empty.
  auto* pCreate = Read<AAnimationBreakpointAttachment>(Kind("Attachment", "CreateChild") + oAll);
  EXPECT_EQ(pCreate->GetMode(), AAnimationBreakpointAttachment::MODE_CREATE_CHILD);
  EXPECT_STREQ(pCreate->GetChildBoneName().GetString(), "Root");
  EXPECT_STREQ(pCreate->GetParentBoneName().GetString(), "Hand");
  EXPECT_TRUE(pCreate->GetBoneName().IsEmpty());
  // This mode uses BoneName to find the child. The translation stays at its initial zeros, w
  // included, although the block holds one.
  auto* pChildMove = Read<AAnimationBreakpointAttachment>(Kind("Attachment", "SetChildTransform") + oAll);
  EXPECT_STREQ(pChildMove->GetBoneName().GetString(), "Spine");
  EXPECT_TRUE(pChildMove->GetTranslate().IsEqual(TVector4(0.0f, 0.0f, 0.0f, 0.0f))) << "never reads a transform";
  auto* pParentMove = Read<AAnimationBreakpointAttachment>(Kind("Attachment", "SetParentTransform") + oAll);
  // Three floats become a point with w = 1. This sets a translation that was read apart from the
  // untouched one, whose w is 0.
  EXPECT_TRUE(pParentMove->GetTranslate().IsEqual(TVector4(1.0f, 2.0f, 3.0f, 1.0f)));
  EXPECT_EQ(pParentMove->GetRotation().z, 1.0f);
  // No model name is kept, because this mode moves the object it is fired on and has no child to
  // look for.
  EXPECT_TRUE(pParentMove->GetModelName().IsEmpty());

  // An axis and an angle in degrees replace the rotation; arrays of the
  // wrong size or kind change nothing.
  auto* pAxis = Read<AAnimationBreakpointAttachment>(Kind("Attachment", "Wobble") + PropertyBlock()
                                                                                       .Add("Translate", PropertyValue::Floats({1.0f, 2.0f}))
                                                                                       .Add("Rotation", PropertyValue::Strings({"a", "b", "c", "d"}))
                                                                                       .Add("RotationAxis", PropertyValue::Floats({0.0f, 0.0f, 2.0f}))
                                                                                       .Add("RotationAngle", PropertyValue::Int(90)));
  // An unknown mode gives MODE_NONE, yet the transform keys are still examined, so one block can
  // test them all. The axis has length 2 and must be normalised: 90 degrees gives half an angle of
  // 45, so z and w are both about 0.707. Left at its length, the axis would give z about 1.414.
  EXPECT_EQ(pAxis->GetMode(), AAnimationBreakpointAttachment::MODE_NONE);
  EXPECT_TRUE(pAxis->GetTranslate().IsEqual(TVector4(0.0f, 0.0f, 0.0f, 0.0f)));
  EXPECT_NEAR(pAxis->GetRotation().z, std::sin(TMath::PI / 4.0f), 1e-6f);
  EXPECT_NEAR(pAxis->GetRotation().w, std::cos(TMath::PI / 4.0f), 1e-6f);
  // The two arrays fail for different reasons: the translation has two entries, while the rotation
  // has the right four but holds strings. One message is expected for each.
  EXPECT_EQ(m_pLog->Count("\"Translate\" is not an Array of the right size"), 1);
  EXPECT_EQ(m_pLog->Count("\"Rotation\" is not an Array of Floats"), 1);

  // Unit action modes are compared with case: a capital first letter is enough to end up with no
  // action. Bone names, in the next test, are not.
  EXPECT_EQ(Read<AAnimationBreakpointUnitAction>(Kind("UnitAction", "attach_bp"))->GetAction(), AAnimationBreakpointUnitAction::ACTION_ATTACH);
  EXPECT_EQ(Read<AAnimationBreakpointUnitAction>(Kind("UnitAction", "Attach_bp"))->GetAction(), AAnimationBreakpointUnitAction::ACTION_NONE);
  EXPECT_EQ(Read<AAnimationBreakpointInventory>(Kind("Inventory", "InventoryToHand"))->GetMode(),
            AAnimationBreakpointInventory::MODE_INVENTORY_TO_HAND);
  EXPECT_EQ(Read<AAnimationBreakpointInventory>(Kind("Inventory"))->GetMode(), AAnimationBreakpointInventory::MODE_NONE);
  EXPECT_EQ(ANamedAnimation::CreateBreakpoint(Load(Kind("")), TTRUE), nullptr);
  EXPECT_EQ(AAnimationBreakpoint::CreateByType(TPString8(""), TTRUE), nullptr) << "the base kind is never made";
  // Unknown modes, ill-formed arrays and refused kinds are ordinary input here: they lead to
  // defaults, log messages or null, but must not raise an assert.
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(Breakpoints, AnimationRequestsGoToTheObjectAChildOrTheParent)
{
  AAnimatableObject* pHat = AttachHat(m_pCow, "Hand");
  const PropertyBlock oWave = PropertyBlock().Add("Animation", PropertyValue::String("wave"));

  // No mode is given, so mode 0 applies and the request goes to the object the breakpoint is fired
  // on. The hat on its hand must not pick it up.
  Read<AAnimationBreakpointAnimation>(Kind("Animation") + oWave)->Fire(m_pCow, 0.0f);
  EXPECT_TRUE(Plays(m_pCow, "wave"));
  EXPECT_FALSE(Plays(pHat, "wave"));

  Read<AAnimationBreakpointAnimation>(Kind("Animation", "PlayChildAnimation") + oWave +
                                      PropertyBlock().Add("BoneName", PropertyValue::String("hAND")))
      ->Fire(m_pCow, 0.0f);
  EXPECT_TRUE(Plays(pHat, "wave")) << "bone names compare without case";
  // The hat has to be still again, or the next check would pass on the wave started through the
  // bone name and prove nothing about the model name.
  pHat->GetAnimationInterface().StopAllAnimations();
  Read<AAnimationBreakpointAnimation>(Kind("Animation", "PlayChildAnimation") + oWave +
                                      PropertyBlock().Add("ModelName", PropertyValue::String("hat")))
      ->Fire(m_pCow, 0.0f);
  EXPECT_TRUE(Plays(pHat, "wave"));
  // Neither name: no child.
  auto* pNobody = Read<AAnimationBreakpointAnimation>(Kind("Animation", "PlayChildAnimation") +
                                                      PropertyBlock().Add("Animation", PropertyValue::String("walk")));
  pNobody->Fire(m_pCow, 0.0f);
  EXPECT_FALSE(Plays(pHat, "walk"));

  auto* pParent = Read<AAnimationBreakpointAnimation>(Kind("Animation", "PlayParentAnimation") +
                                                      PropertyBlock().Add("Animation", PropertyValue::String("walk")));
  // The parent plays wave: walk waits for it.
  pParent->Fire(pHat, 0.0f);
  TPString8 strNext;
  m_pCow->GetAnimationInterface().GetNextAnimationName(strNext, m_pCow->GetAnimationInterface().GetBaseAnimations().Head());
  EXPECT_STREQ(strNext.GetString(), "walk");
  // The cow hangs on nothing, so there is no parent to ask. Firing must simply do nothing, which
  // the assert count confirms.
  pParent->Fire(m_pCow, 0.0f);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

// One long scenario: the two hats made at the start are the ones later hidden, shown, moved,
// detached, attached again and destroyed. Steps depend on the state left by those before them, so
// they can't be reordered or removed on their own.
TEST_F(Breakpoints, AttachmentsAreMadeDestroyedDetachedHiddenAndMoved)
{
  // Made on the bones named, visible and marked in view.
  auto* pCreate = Read<AAnimationBreakpointAttachment>(Kind("Attachment", "CreateChild") + PropertyBlock()
                                                                                               .Add("ModelName", PropertyValue::String("hat"))
                                                                                               .Add("ChildBoneName", PropertyValue::String("Spine"))
                                                                                               .Add("ParentBoneName", PropertyValue::String("Hand")));
  EXPECT_TRUE(pCreate->IsEnabled());
  pCreate->SetEnabled(TFALSE);
  pCreate->Fire(m_pCow, 0.0f);
  EXPECT_TRUE(m_pCow->GetAttachedObjects().IsEmpty()) << "a disabled attachment does nothing";
  pCreate->SetEnabled(TTRUE);
  pCreate->Fire(m_pCow, 0.0f);
  // A second firing makes a second hat on the same bone: an existing child of that type doesn't
  // stop it. The later steps need both.
  pCreate->Fire(m_pCow, 0.0f);
  ASSERT_EQ(m_pCow->GetAttachedObjects().Size(), 2);
  AAnimatableObject* pHat = &*m_pCow->GetAttachedObjects().Begin();
  EXPECT_EQ(pHat->GetType(), m_pHatType);
  // The bone names were resolved to indices: "Spine" is 1 and "Hand" is 2. The 2 is used again
  // below when the hats are attached by index.
  EXPECT_EQ(pHat->GetAttachmentInfo().iChildBone, 1);
  EXPECT_EQ(pHat->GetAttachmentInfo().iParentBone, 2);
  EXPECT_TRUE(pHat->GetModelInstance()->IsVisible());
  EXPECT_TRUE(pHat->GetModelInstance()->GetFlagBit1());
  Read<AAnimationBreakpointAttachment>(Kind("Attachment", "CreateChild") + PropertyBlock().Add("ModelName", PropertyValue::String("crown")))
      ->Fire(m_pCow, 0.0f);
  EXPECT_EQ(m_pCow->GetAttachedObjects().Size(), 2) << "no type of that name";

  // Hidden and shown by type, recursively.
  AAnimatableObject* pFeather = AttachHat(pHat, "Spine");
  pFeather->SetVisible(TTRUE, TFALSE);
  Read<AAnimationBreakpointAttachment>(Kind("Attachment", "HideChild") + PropertyBlock().Add("ModelName", PropertyValue::String("hat")))
      ->Fire(m_pCow, 0.0f);
  EXPECT_FALSE(pHat->GetModelInstance()->IsVisible());
  EXPECT_FALSE(pFeather->GetModelInstance()->IsVisible());
  // Children can be picked by the bone they hang on instead of by type, and again the case of the
  // name doesn't matter.
  Read<AAnimationBreakpointAttachment>(Kind("Attachment", "ShowChild") + PropertyBlock().Add("BoneName", PropertyValue::String("hand")))
      ->Fire(m_pCow, 0.0f);
  EXPECT_TRUE(pHat->GetModelInstance()->IsVisible());

  // Moved: the child to zero and identity, the object on its parent.
  pHat->SetAttachmentOffset(TVector4(5.0f, 5.0f, 5.0f, 1.0f), TQuaternion(0.0f, 1.0f, 0.0f, 0.0f));
  Read<AAnimationBreakpointAttachment>(Kind("Attachment", "SetChildTransform") + PropertyBlock().Add("ModelName", PropertyValue::String("hat")))
      ->Fire(m_pCow, 0.0f);
  EXPECT_TRUE(pHat->GetAttachmentInfo().oOffset.IsEqual(TVector4(0.0f, 0.0f, 0.0f, 0.0f)));
  EXPECT_EQ(pHat->GetAttachmentInfo().oRotation.w, 1.0f);
  auto* pParentMove = Read<AAnimationBreakpointAttachment>(Kind("Attachment", "SetParentTransform") +
                                                           PropertyBlock().Add("Translate", PropertyValue::Floats({0.0f, 1.0f, 0.0f})));
  // Fired on the feather itself, since this mode changes the fired object's own place on its
  // parent. On the cow the same breakpoint must leave the offset alone.
  pParentMove->Fire(pFeather, 0.0f);
  EXPECT_TRUE(pFeather->GetAttachmentInfo().oOffset.IsEqual(TVector4(0.0f, 1.0f, 0.0f, 1.0f)));
  pParentMove->Fire(m_pCow, 0.0f);
  EXPECT_TRUE(m_pCow->GetAttachmentInfo().oOffset.IsEqual(TVector4::VEC_ZERO)) << "the cow has no parent";

  // Detached children stay alive, hidden; destroyed ones all go.
  AAnimatableObject* pOther = &*(++m_pCow->GetAttachedObjects().Begin());
  // Both hats hang on "Hand", so one firing detaches the two of them. The manager still holds them
  // afterwards, which lets the test attach them again.
  Read<AAnimationBreakpointAttachment>(Kind("Attachment", "DetachChild") + PropertyBlock().Add("BoneName", PropertyValue::String("Hand")))
      ->Fire(m_pCow, 0.0f);
  EXPECT_TRUE(m_pCow->GetAttachedObjects().IsEmpty());
  EXPECT_EQ(pHat->GetAttachedParent(), nullptr);
  EXPECT_FALSE(pHat->GetModelInstance()->IsVisible());
  EXPECT_TRUE(m_pObjects->GetObjects().Find(pOther));
  m_pObjects->AttachObject(pHat, m_pCow, -1, 2, TVector4::VEC_ZERO, TQuaternion::IDENTITY, 1.0f);
  m_pObjects->AttachObject(pOther, m_pCow, -1, 2, TVector4::VEC_ZERO, TQuaternion::IDENTITY, 1.0f);
  // Counted after the hats are back on the cow, so the difference below comes from DestroyChild
  // alone.
  const TINT32 iObjects = m_pObjects->GetObjects().Size();
  Read<AAnimationBreakpointAttachment>(Kind("Attachment", "DestroyChild") + PropertyBlock().Add("ModelName", PropertyValue::String("hat")))
      ->Fire(m_pCow, 0.0f);
  EXPECT_TRUE(m_pCow->GetAttachedObjects().IsEmpty());
  // Detaching the hat from the cow left the feather on the hat, so it goes with it: two hats and
  // one feather make three. The pointers to them must not be used from here on.
  EXPECT_EQ(m_pObjects->GetObjects().Size(), iObjects - 3) << "both hats and the feather on one of them";
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(Breakpoints, AnObjectFiresWhatItsAnimationPassedAfterItsControllers)
{
  // A callback and a unit action on the walk, found by name through the
  // object; both fired by the object's update, in time order.
  PropertyBlock oWalk;
  oWalk.Add("Loop", PropertyValue::Bool(true));
  // The blocks are out of time order, 0.3 before 0.2, so hearing the callback first shows that
  // time decides and not the order in the data. B3 has no mode and must stay silent.
  oWalk.Add("B1", PropertyValue::Block(Breakpoint("UnitAction", 0.3f, PropertyBlock().Add("Mode", PropertyValue::String("pickup_bp")))));
  oWalk.Add("B2", PropertyValue::Block(Breakpoint("Callback", 0.2f, PropertyBlock().Add("Name", PropertyValue::String("step")))));
  oWalk.Add("B3", PropertyValue::Block(Breakpoint("UnitAction", 0.4f)));
  PropertyBlock oSet;
  oSet.Add("NamedAnimation", PropertyValue::Block(Anim("walk", "Walk", oWalk)));
  PropertyBlock oType;
  oType.Add("Model", PropertyValue::String("cow")).Add("NamedAnimationSet", PropertyValue::Block(oSet));
  // A type of its own is needed, as the fixture's walk has no breakpoints.
  AAnimatableObject* pWalker = MakeObject(MakeType("walker", oType));
  pWalker->SetVisible(TTRUE, TFALSE);

  std::vector<std::string> aHeard;
  // Carries what the callback has to check. The handler takes plain void pointers, so it can't
  // capture anything, and all it needs must come through this one struct.
  struct Listener
  {
    std::vector<std::string>* pHeard;
    AAnimatableObject* pExpected;
    AAnimationBreakpointCallback* pBreakpoint;
  };
  // The breakpoint is found by its "Name" value through the object, before the walk has been
  // queued. An unknown name gives null.
  AAnimationBreakpointCallback* pCallback = pWalker->FindBreakpoint(TPString8("step"));
  ASSERT_NE(pCallback, nullptr);
  EXPECT_EQ(pWalker->FindBreakpoint(TPString8("stomp")), nullptr);
  // The connection keeps the bare address of this local, so it has to stay in place for as long as
  // callbacks may arrive.
  Listener oListener{&aHeard, pWalker, pCallback};
  TGenericListener oCallbackListener;
  oCallbackListener.Connect(
      pCallback->GetEmitter(), &oListener,
      [](void* a_pCaller, void* a_pOwner, void* a_pData) -> TBOOL {
        Listener* pListener = static_cast<Listener*>(a_pCaller);
        auto* pEvent = static_cast<AAnimationBreakpointCallback::Event*>(a_pData);
        // The owner passed along is the breakpoint that fired. The object it fired on comes in the
        // event, which is how a listener tells objects apart.
        EXPECT_EQ(a_pOwner, pListener->pBreakpoint);
        EXPECT_EQ(pEvent->m_pObject, pListener->pExpected);
        pListener->pHeard->push_back(std::string("callback ") + pEvent->m_strName.GetString());
        return TTRUE;
      },
      0);
  auto fnAction = [](void* a_pUserData, AAnimationBreakpointUnitAction::Event* a_pEvent) {
    EXPECT_EQ(a_pEvent->GetProxy(), nullptr) << "no unit";
    static_cast<std::vector<std::string>*>(a_pUserData)->push_back("action " + std::to_string(a_pEvent->GetAction()));
  };
  // Unlike the callback, which has its own emitter, unit actions report to a list shared by the
  // whole class. This listener would hear the actions of any object.
  AAnimationBreakpointUnitAction::GetEventListeners().Add(fnAction, &aHeard);

  EXPECT_TRUE(pWalker->QueueAnimation(TPString8("walk")));
  // The first step ends at 0.1, before any breakpoint. The second ends at 0.45 and passes 0.2, 0.3
  // and 0.4 in a single update, so their order within one update is tested too.
  Step(pWalker, 0.1f);
  EXPECT_TRUE(aHeard.empty());
  Step(pWalker, 0.35f);
  EXPECT_EQ(aHeard, (std::vector<std::string>{"callback step", "action 0"})) << "the action without mode fires nothing";
  // Removal takes the same function and data pointer as Add. The list outlives the test, and an
  // entry left in it would point at a local vector that is gone.
  AAnimationBreakpointUnitAction::GetEventListeners().Remove(fnAction, &aHeard);
  EXPECT_EQ(AAnimationBreakpointUnitAction::GetEventListeners().Size(), 0);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(Breakpoints, SoundsPlayOnVisibleObjectsAndNeedASurfaceWhenTheyDependOnIt)
{
  // These are never handed to a breakpoint, yet firing reaches them, so the sound object must
  // exist before the first Fire.
  testsupport::TRecordingSound* pSound = new testsupport::TRecordingSound;
  AVoiceOverStreamer* pVoiceOver = new AVoiceOverStreamer;
  ATerrainInterface* pTerrain = new ATerrainInterface(4, 5242880, 7340032, 0);
  static const TPtr32<const char> s_aNames[AAnimSoundBreakpoint::NUM_NAMES] = {"Hand", "dust"};
  // One table entry is altered and used for three breakpoints. They must copy the cue and flags
  // when created: oPlain still plays cue 12 below, although the entry has held 40 since.
  AAnimSoundBreakpoint oEntry;
  oEntry.m_szModelName = "cow";
  oEntry.m_szAnimationName = "Walk";
  oEntry.m_fTime = 0.5f;
  oEntry.m_iSoundCue = 12;
  oEntry.m_uiFlags = 0;
  oEntry.m_pNames = s_aNames;

  AAnimationBreakpointSoundParticle oPlain;
  oPlain.CreateFromSoundTable(&oEntry);
  oEntry.m_uiFlags = AAnimSoundBreakpoint::FLAG_SURFACE_DEPENDENT;
  AAnimationBreakpointSoundParticle oSurface;
  oSurface.CreateFromSoundTable(&oEntry);
  oEntry.m_uiFlags = AAnimSoundBreakpoint::FLAG_VOICE_OVER;
  oEntry.m_iSoundCue = 40;
  AAnimationBreakpointSoundParticle oVoice;
  oVoice.CreateFromSoundTable(&oEntry);

  // The hidden case comes first, while the count is still 0. The same breakpoint then plays once
  // the cow is visible, so visibility is the one thing that changed.
  m_pCow->SetVisible(TFALSE, TFALSE);
  oPlain.Fire(m_pCow, 0.0f);
  EXPECT_EQ(pSound->GetNumCuesRequested(), 0) << "hidden";
  m_pCow->SetVisible(TTRUE, TFALSE);
  oPlain.Fire(m_pCow, 0.0f);
  EXPECT_EQ(pSound->GetNumCuesRequested(), 1);
  EXPECT_EQ(pSound->GetLastCueRequested(), 12);
  oSurface.Fire(m_pCow, 0.0f);
  EXPECT_EQ(pSound->GetNumCuesRequested(), 1) << "no surface under the bone: nothing at all";
  // A voice-over goes its own way: the count of ordinary cues stays at 1 and cue 40 turns up as
  // the last voice-over.
  oVoice.Fire(m_pCow, 0.0f);
  EXPECT_EQ(pSound->GetNumCuesRequested(), 1);
  EXPECT_EQ(pSound->GetLastVoiceOverCue(), 40);

  // Surface ids to classes.
  const std::vector<std::pair<TINT32, TINT32>> aClasses = {{3, 0}, {7, 1}, {5, 2}, {8, 3}, {18, 3}, {6, 4},
                                                           {4, 5}, {9, 6}, {10, 7}, {11, 8}, {0, -1}, {12, -1}};
  for (const auto& rPair : aClasses) EXPECT_EQ(AAnimationBreakpointSoundParticle::GetSurfaceClass(rPair.first), rPair.second) << rPair.first;

  // Without a unit the hand holds nothing to put away.
  Read<AAnimationBreakpointInventory>(Kind("Inventory", "HandToInventory"))->Fire(m_pCow, 0.0f);
  // Taken down in the reverse order of creation.
  delete pTerrain;
  delete pVoiceOver;
  delete pSound;
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

namespace {

// A model of one collision mesh: a level square (two faces, both ways up) at
// a height, its faces of one surface type.
class AGroundModel : public TModelHAL
{
public:
  // Builds the mesh in memory. The collision mesh keeps pointers into the two vectors, so these
  // must be filled before their addresses are taken and must not grow afterwards.
  AGroundModel(TFLOAT a_fHeight, TINT32 a_iSurface)
  {
    const TVector3 aCorners[4] = {{-5.0f, a_fHeight, -5.0f}, {5.0f, a_fHeight, -5.0f}, {5.0f, a_fHeight, 5.0f}, {-5.0f, a_fHeight, 5.0f}};
    for (const TVector3& rCorner : aCorners) m_aVertices.push_back(rCorner);
    // The last two triangles repeat the first two with the corners reversed, so a ray meets a
    // front face from above and from below, even with culling. Twelve indices make the four faces
    // set for the group.
    m_aIndices = {0, 1, 2, 0, 2, 3, 2, 1, 0, 3, 2, 0};
    m_iNumCollisionMeshes = 1;
    m_pCollisionMeshes = new TModelCollisionData[1];
    TModelCollisionData& rMesh = m_pCollisionMeshes[0];
    rMesh.m_iBone = -1;
    rMesh.m_pVertices = m_aVertices.data();
    rMesh.m_uiNumVertices = TUINT32(m_aVertices.size());
    rMesh.m_pIndices = m_aIndices.data();
    rMesh.m_uiNumIndices = TUINT32(m_aIndices.size());
    rMesh.m_Groups.Resize(1);
    rMesh.m_Groups[0].m_uiNumFaces = 4;
    // The surface id is stored as the group's collision kind, from which the breakpoint gets its
    // sound class.
    rMesh.m_Groups[0].m_iCollisionKind = a_iSurface;
  }
  // Unload runs in the destructor body, while the vectors that the mesh points into still exist.
  ~AGroundModel() override { Unload(); }

private:
  std::vector<TVector3> m_aVertices;
  std::vector<TUINT16> m_aIndices;
};

// Casts its surface rays at a collision of its own.
class AGroundedBreakpoint : public AAnimationBreakpointSoundParticle
{
public:
  ACollisionData* m_pGround = nullptr;

protected:
  TBOOL CastSurfaceRay(const TVector4& a_rOrigin, const TVector4& a_rDirection, TFLOAT& a_rfLength, ACollisionModelRayHitList* a_pHits,
                       TBOOL a_bCull) override
  {
    // Without a ground the cast reports no hit. Otherwise the caller's length and hit list are
    // passed straight on to the collision.
    return m_pGround && m_pGround->CollideRayHits(a_rOrigin, a_rDirection, a_rfLength, a_pHits, 0, a_bCull);
  }
};

}  // namespace

TEST_F(Breakpoints, SurfaceSoundsNeedACollisionSurfaceUnderTheBone)
{
  testsupport::TRecordingSound oSound;
  // The cache has to be there before the first collision model set is created in the loop, and it
  // goes after the last one has been destroyed.
  ACollisionModel::CreateCache();
  static const TPtr32<const char> s_aNames[AAnimSoundBreakpoint::NUM_NAMES] = {"Hand"};
  // Cleared by the braces, since the time isn't set here: the breakpoint is fired by hand, so its
  // time plays no part.
  AAnimSoundBreakpoint oEntry{};
  oEntry.m_szModelName = "cow";
  oEntry.m_szAnimationName = "Walk";
  oEntry.m_iSoundCue = 21;
  oEntry.m_uiFlags = AAnimSoundBreakpoint::FLAG_SURFACE_DEPENDENT;
  oEntry.m_pNames = s_aNames;
  AGroundedBreakpoint oBreakpoint;
  oBreakpoint.CreateFromSoundTable(&oEntry);
  // The cow's hand is at (0, 1, 1); +Y points down.
  struct Case
  {
    const char* szWhat;
    TFLOAT fHeight;
    TINT32 iSurface;
    bool bPlays;
    TINT32 iClass;
    TFLOAT fY;
  };
  // Heights are compared with the hand at y = 1: 1.5 lies 0.5 below it, 0.75 lies 0.25 above it
  // and is still found, and 30 is out of reach. Up is negative, so raising by 0.1 gives 1.5 - 0.1
  // = 1.4 and 0.75 - 0.1 = 0.65. Grass, class 0, stays at 1.5. Id 12 is hit but has class -1, so
  // it is silent.
  const std::vector<Case> aCases = {
      {"no collision within reach", 30.0f, 8, false, 0, 0.0f},
      {"grass below", 1.5f, 3, true, 0, 1.5f},
      {"surface id 8 below: raised by 0.1", 1.5f, 8, true, 3, 1.4f},
      {"surface id 18 above: raised by 0.1", 0.75f, 18, true, 3, 0.65f},
      {"a surface id without sound", 1.5f, 12, false, 0, 0.0f},
  };
  for (const Case& rCase : aCases)
  {
    // These objects are built on one another by address, so their order matters: at the end of the
    // pass they go in reverse, users before what they use.
    AGroundModel oModel(rCase.fHeight, rCase.iSurface);
    ACollisionModelSet oSet;
    oSet.Create(&oModel);
    TSceneObject oPlace;
    ACollisionData oGround;
    oGround.Setup(&oSet, &oPlace);
    oBreakpoint.m_pGround = &oGround;
    // The sound object counts over all cases, so a case is judged by the change and not by the
    // total.
    const TINT32 iBefore = oSound.GetNumCuesRequested();
    oBreakpoint.Fire(m_pCow, 0.0f);
    ASSERT_EQ(oSound.GetNumCuesRequested(), iBefore + (rCase.bPlays ? 1 : 0)) << rCase.szWhat;
    // A silent case leaves the class and position of an earlier cue behind, so there is nothing of
    // its own to compare.
    if (!rCase.bPlays) continue;
    EXPECT_EQ(oSound.GetLastCueSurface(), rCase.iClass) << rCase.szWhat;
    // The height comes from the surface hit and not from the bone, while z is still that of the
    // hand.
    EXPECT_NEAR(oSound.GetLastCuePosition().y, rCase.fY, 1e-5f) << rCase.szWhat;
    EXPECT_NEAR(oSound.GetLastCuePosition().z, 1.0f, 1e-5f) << rCase.szWhat;
  }
  // The last ground ended with the loop, so the pointer to it must not be kept.
  oBreakpoint.m_pGround = nullptr;
  ACollisionModel::DestroyCache();
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}
