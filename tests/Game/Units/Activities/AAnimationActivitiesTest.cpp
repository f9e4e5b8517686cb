// The animation activity on animated units with the test model's
// animatable-object type "cowtype": queued animations, the wait for a unit
// action of a breakpoint or the animation's end, and the random dance.
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ARandom.h"
#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimationBreakpointUnitAction.h"
#include "Game/Units/UnitModelsTestSupport.h"
#include "Game/Units/UnitTestSupport.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Requirements/AAnimatableRequirement.h"
#include "Units/Activities/AAnimationActivity.h"
#include "Units/Activities/AAttachActivity.h"
#include "Units/Requirements/AAttachedUnitRequirement.h"
#include "Units/Interaction/AInteractionUnitList.h"
#include "Units/Interaction/AInteractionSequence.h"
#include "Units/Core/AUnitActionReceiver.h"

using namespace unitmodels;
using unittest::BlockBuilder;

namespace {

// The tests call Start() and Update() of an activity themselves, on a sequence that no manager
// runs. Results therefore change only with these calls, with announced actions and with what is
// done to the units.
class AAnimationActivitiesTest : public UnitModelTest
{
protected:
  void SetUp() override
  {
    UnitModelTest::SetUp();
    m_pCalf = MakeUnitType("calf", "AMovableUnit", {"cowtype"}, {{"AInteractionComponentData", PropertyBlock()}});
    ASSERT_NE(m_pCalf, nullptr);
    // The generator is made and owned here only if none exists yet. Otherwise m_pRandom stays null
    // and TearDown() leaves the existing one alone.
    if (!ARandom::GetSingleton()) m_pRandom = std::make_unique<ARandom>();
    // The last dance is remembered outside the activities, so without this reset a test would
    // depend on the picks made before it.
    AAnimationActivity::ResetDances();
  }
  void TearDown() override
  {
    // The sequence is a member and outlives the base TearDown(), so it lets go of its units before
    // the base fixture takes its objects down.
    m_oSequence.ReleaseParticipants(TFALSE);
    m_pRandom.reset();
    UnitModelTest::TearDown();
  }
  // Parses an activity or a requirement from a block. The expectation is not a fatal one because
  // GoogleTest allows those only in functions returning void, so after a failed parse the object
  // is still returned.
  template <class T = AAnimationActivity>
  std::unique_ptr<T> Read(const BlockBuilder& a_rBlock)
  {
    unittest::TreePtr pTree(a_rBlock.Build());
    std::unique_ptr<T> pKind(new T);
    EXPECT_TRUE(pKind->Parse(pTree.get()));
    return pKind;
  }
  // Whether each unit may take the requirement's role.
  template <class T>
  std::vector<bool> Passes(T& a_rRequirement, const std::vector<AUnit*>& a_rUnits)
  {
    // Units enter the list in the order given, so bit i of the mask answers for a_rUnits[i]. The
    // mask is returned by reference, and its bits are copied out before the requirement can be
    // evaluated again.
    AInteractionUnitList oList;
    for (AUnit* pUnit : a_rUnits) oList.Add(pUnit);
    const AInteractionUnitMask& rMask = a_rRequirement.EvaluateForList(oList);
    std::vector<bool> aPasses;
    for (size_t i = 0; i < a_rUnits.size(); i++) aPasses.push_back(rMask.IsSet(0, TINT32(i)));
    return aPasses;
  }
  // The cast is unchecked, so the unit must be an AAnimatedUnit. A unit of such a class without
  // models has no object to return.
  static AAnimatableObject* ObjectOf(AUnit* a_pUnit) { return static_cast<AAnimatedUnit*>(a_pUnit)->GetAnimatableObject(); }
  AUnit* Calf()
  {
    AUnit* pCalf = Spawn(m_pCalf);
    // The unit joins the sequence inside this expectation, and only if the spawn succeeded. The
    // order of calls sets the roles: the first calf is the primary participant and the second the
    // secondary.
    EXPECT_TRUE(pCalf && m_oSequence.AddParticipant(pCalf));
    return pCalf;
  }
  // Every receiver hears the unit action.
  static void Announce(AAnimationBreakpointUnitAction::Action a_eAction)
  {
    AAnimationBreakpointUnitAction::Event oEvent(a_eAction, nullptr);
    AAnimationBreakpointUnitAction::Listeners& rListeners = AUnitActionReceiver::GetReceiverList();
    // The event goes to whoever is registered, so choosing the right action is up to each
    // callback. The breakpoint test relies on this when it announces an action that must be
    // ignored.
    for (TINT32 i = 0; i < rListeners.Size(); i++) rListeners.Get(i).m_fnCallback(rListeners.Get(i).m_pUserData, &oEvent);
  }

  AUnitType* m_pCalf = nullptr;
  std::unique_ptr<ARandom> m_pRandom;
  AInteractionSequence m_oSequence;
};

TEST_F(AAnimationActivitiesTest, TheRandomDanceNeverRepeatsAndNeverStartsWithTheFirst)
{
  std::set<std::string> oSeen;
  // After ResetDances() this dance counts as the last one picked, so even the first pick has to
  // differ from it.
  std::string oLast = "dancemove1";
  // With six dances and fairly even picks, 200 rounds make it practically certain that each turns
  // up, as the count after the loop requires.
  for (int i = 0; i < 200; i++)
  {
    const std::string oDance = AAnimationActivity::PickDance();
    EXPECT_NE(oDance, oLast) << i;
    // "dancemove" has nine characters, which leaves a single digit for the number.
    EXPECT_EQ(oDance.size(), 10u);
    oSeen.insert(oDance);
    oLast = oDance;
  }
  EXPECT_EQ(oSeen.size(), 6u);
  EXPECT_EQ(oSeen.count("dancemove6"), 1u);
  // Through the activity: the name asked for is the pick.
  Calf();
  auto pDance = Read(BlockBuilder().String("animation", "rand_dance"));
  EXPECT_EQ(pDance->Start(&m_oSequence), AInteractionActivity::RESULT_FINISHED);
  EXPECT_EQ(strncmp(pDance->GetCurrentAnimationName().GetCString(), "dancemove", 9), 0);
  // The activity draws from the same memory as PickDance(), so its pick must differ from the last
  // one of the loop.
  EXPECT_NE(pDance->GetCurrentAnimationName(), TPString8(oLast.c_str()));
}

TEST_F(AAnimationActivitiesTest, ABreakpointWaitEndsAtItsUnitActionOrWhenTheAnimationStops)
{
  AUnit* pCalf = Calf();
  AAnimatableObject* pObject = static_cast<AAnimatedUnit*>(pCalf)->GetAnimatableObject();
  ASSERT_NE(pObject, nullptr);
  auto pWave = Read(BlockBuilder().String("animation", "wave").String("breakpoint", "attach_bp"));
  EXPECT_EQ(pWave->Start(&m_oSequence), AInteractionActivity::RESULT_RUNNING);
  EXPECT_FALSE(pObject->IsAnimationStopped(TPString8("wave")));
  EXPECT_TRUE(pWave->IsWaitingForAction());
  // "attach_bp" stands for action 6, as the next announcement shows; action 5 reaches the activity
  // too but must not end its wait.
  Announce(AAnimationBreakpointUnitAction::Action(5));
  EXPECT_EQ(pWave->Update(&m_oSequence), AInteractionActivity::RESULT_RUNNING);
  Announce(AAnimationBreakpointUnitAction::Action(6));
  // The announcement only notes that the action came. The activity reports the end at its next
  // update and stops waiting.
  EXPECT_EQ(pWave->Update(&m_oSequence), AInteractionActivity::RESULT_FINISHED);
  EXPECT_FALSE(pWave->IsWaitingForAction());

  // Again, and this time the animation ends first.
  EXPECT_EQ(pWave->Start(&m_oSequence), AInteractionActivity::RESULT_RUNNING);
  // Still running, so the second start has forgotten the action that ended the first.
  EXPECT_EQ(pWave->Update(&m_oSequence), AInteractionActivity::RESULT_RUNNING);
  // No action is announced this time: the wait must also end when the animation is gone, or a
  // breakpoint that never comes would hold up the sequence.
  pObject->KillAllAnimations();
  EXPECT_EQ(pWave->Update(&m_oSequence), AInteractionActivity::RESULT_FINISHED);
  EXPECT_FALSE(pWave->IsWaitingForAction());
}

TEST_F(AAnimationActivitiesTest, BlockingRunFalseAndUnknownBreakpoints)
{
  Calf();
  // Not run, nothing playing: the first update finishes.
  auto pWaitOnly = Read(BlockBuilder().String("animation", "wave").Bool("run", false));
  // With "run" false the activity starts nothing and only waits for an animation already playing.
  // This case has to come first, because the next one starts "wave" on the same calf.
  EXPECT_EQ(pWaitOnly->Start(&m_oSequence), AInteractionActivity::RESULT_RUNNING);
  EXPECT_EQ(pWaitOnly->Update(&m_oSequence), AInteractionActivity::RESULT_FINISHED);
  // A breakpoint name outside the table is none: no wait for an action.
  auto pOther = Read(BlockBuilder().String("animation", "wave").String("breakpoint", "no_bp"));
  // The known breakpoint made Start() return running. Here it finishes at once, like an animation
  // without a breakpoint.
  EXPECT_EQ(pOther->Start(&m_oSequence), AInteractionActivity::RESULT_FINISHED);
  EXPECT_FALSE(pOther->IsWaitingForAction());
  // Blocking waits while the animation plays.
  auto pBlock = Read(BlockBuilder().String("animation", "wave").Bool("block", true));
  EXPECT_EQ(pBlock->Start(&m_oSequence), AInteractionActivity::RESULT_RUNNING);
  // Nothing in this test moves the animation's time on, so "wave" cannot have ended and the
  // activity has to keep waiting.
  EXPECT_EQ(pBlock->Update(&m_oSequence), AInteractionActivity::RESULT_RUNNING);
}

TEST_F(AAnimationActivitiesTest, TheAnimatableRequirementAsksTheCurrentSetForTheAnimation)
{
  AUnit* pCalf = Spawn(m_pCalf);
  // A unit of the class without models has no object to ask.
  AUnit* pBare = Spawn(MakeUnitType("bare", "AMovableUnit", {}));
  auto pWave = Read<AAnimatableRequirement>(BlockBuilder().String("animation", "wave"));
  auto pMoo = Read<AAnimatableRequirement>(BlockBuilder().String("animation", "moo"));
  EXPECT_EQ(Passes(*pWave, {pCalf, pBare}), (std::vector<bool>{true, false}));
  // The calf has an object, but its set has no "moo", so a missing animation fails just as a
  // missing object does.
  EXPECT_EQ(Passes(*pMoo, {pCalf, pBare}), (std::vector<bool>{false, false}));
}

TEST_F(AAnimationActivitiesTest, CharactersAttachAtABoneAndTheRequirementFindsThemByType)
{
  AUnit* pCow = Calf();
  AUnit* pRider = Calf();
  // "category" picks the unit that gets attached and "attachmodel" the one that carries it: the
  // second calf ends up on the hand of the first.
  auto pAttach = Read<AAttachActivity>(BlockBuilder().String("mode", "attachcharacter").String("parentbonename", "Hand").String("category", "secondary").String("attachmodel", "primary"));
  EXPECT_EQ(pAttach->Update(&m_oSequence), AInteractionActivity::RESULT_FINISHED);
  EXPECT_EQ(static_cast<AAnimatedUnit*>(pCow)->GetAttachedUnit(TPString8("Hand"), 0), pRider);
  EXPECT_TRUE(pRider->GetFlags() & AUnit::STATE_HIDDEN);

  // The type's name is compared ignoring case; no keys look for "none" at "c_l_clavicle".
  auto pCarries = Read<AAttachedUnitRequirement>(BlockBuilder().String("parentbonename", "Hand").String("unittype", "CALF"));
  auto pOther = Read<AAttachedUnitRequirement>(BlockBuilder().String("parentbonename", "Hand").String("unittype", "hat"));
  auto pDefault = Read<AAttachedUnitRequirement>(BlockBuilder());
  // Only the carrier passes. The rider has the right type but nothing attached to its own hand.
  EXPECT_EQ(Passes(*pCarries, {pCow, pRider}), (std::vector<bool>{true, false}));
  EXPECT_EQ(Passes(*pOther, {pCow, pRider}), (std::vector<bool>{false, false}));
  EXPECT_EQ(Passes(*pDefault, {pCow, pRider}), (std::vector<bool>{false, false}));

  // No bone is named here; the category alone leads to the rider, which is then taken off its
  // carrier.
  auto pDetach = Read<AAttachActivity>(BlockBuilder().String("mode", "detachcharacter").String("category", "secondary"));
  EXPECT_EQ(pDetach->Update(&m_oSequence), AInteractionActivity::RESULT_FINISHED);
  EXPECT_EQ(static_cast<AAnimatedUnit*>(pCow)->GetAttachedUnit(TPString8("Hand"), 0), nullptr);
  EXPECT_EQ(ObjectOf(pRider)->GetAttachedParent(), nullptr);
  EXPECT_FALSE(pRider->GetFlags() & AUnit::STATE_HIDDEN);
  EXPECT_TRUE(pRider->GetFlags() & AUnit::STATE_HASHED);
  EXPECT_TRUE(pRider->GetFlags() & AUnit::STATE_MOVEMENT);
  // The same requirement that passed before must now fail, so its answer comes from the current
  // attachments and not from the first evaluation.
  EXPECT_EQ(Passes(*pCarries, {pCow, pRider}), (std::vector<bool>{false, false}));
}

TEST_F(AAnimationActivitiesTest, ModelsAreCreatedSwappedAndDetachedByBoneOrType)
{
  AUnit* pCow = Calf();
  AUnit* pCalf = Calf();
  const TPString8 oHat("hat");
  auto pCreate = Read<AAttachActivity>(BlockBuilder().String("mode", "create").String("model", "hat").String("parentbonename", "Hand"));
  EXPECT_EQ(pCreate->Update(&m_oSequence), AInteractionActivity::RESULT_FINISHED);
  AAnimatableObject* pHat = ObjectOf(pCow)->FindAttachedObjectByTypeName(oHat);
  ASSERT_NE(pHat, nullptr) << "on the first participant";
  EXPECT_EQ(ObjectOf(pCow)->FindAttachedObjectByBoneName(TPString8("Hand")), pHat);
  // An unknown model creates nothing: the count of 1 below is the hat that is already there.
  auto pNoType = Read<AAttachActivity>(BlockBuilder().String("mode", "create").String("model", "nosuchmodel"));
  pNoType->Update(&m_oSequence);
  EXPECT_EQ(ObjectOf(pCow)->GetAttachedObjects().Size(), 1);

  // The swap from the secondary's view takes the hat from the primary.
  auto pSwap = Read<AAttachActivity>(BlockBuilder().String("mode", "swap").String("model", "hat").String("parentbonename", "Spine").String("category", "secondary"));
  pSwap->Update(&m_oSequence);
  EXPECT_EQ(ObjectOf(pCow)->FindAttachedObjectByTypeName(oHat), nullptr);
  // The same pointer as before, so the swap moves the existing hat and does not create a second
  // one. The bone comes from the swap's own key, "Spine", not from the "Hand" it hung on.
  EXPECT_EQ(ObjectOf(pCalf)->FindAttachedObjectByTypeName(oHat), pHat);
  EXPECT_EQ(ObjectOf(pCalf)->FindAttachedObjectByBoneName(TPString8("Spine")), pHat);

  // Detached by type when no object sits at the bone; the unit stays.
  auto pDetach = Read<AAttachActivity>(BlockBuilder().String("mode", "detach").String("model", "hat").String("parentbonename", "Root").String("category", "secondary"));
  // The hat hangs at "Spine" and the key names "Root", so the search by bone finds nothing and the
  // model's name has to find it.
  pDetach->Update(&m_oSequence);
  EXPECT_EQ(ObjectOf(pCalf)->FindAttachedObjectByTypeName(oHat), nullptr);
  EXPECT_FALSE(pCalf->IsMarkedForDeletion());
}

TEST_F(AAnimationActivitiesTest, DetachAndDestroyTakesTheAttachedObjectsUnitWithIt)
{
  AUnit* pCow = Calf();
  AUnit* pRider = Calf();
  // The activity is a temporary that lives to the end of this statement, long enough for its
  // update; the attachment remains after it is gone.
  Read<AAttachActivity>(BlockBuilder().String("mode", "attachcharacter").String("parentbonename", "Hand").String("category", "secondary").String("attachmodel", "primary"))
      ->Update(&m_oSequence);
  ASSERT_EQ(static_cast<AAnimatedUnit*>(pCow)->GetAttachedUnit(TPString8("Hand"), 0), pRider);
  // No category is given, so this acts on the first participant, the carrier, and takes whatever
  // hangs at its hand.
  auto pDestroy = Read<AAttachActivity>(BlockBuilder().String("mode", "detachndestory").String("parentbonename", "Hand"));
  EXPECT_EQ(pDestroy->Update(&m_oSequence), AInteractionActivity::RESULT_FINISHED);
  // The unit is only marked at this point, so its pointer can still be read. The attachment itself
  // is already gone after the same update.
  EXPECT_TRUE(pRider->IsMarkedForDeletion());
  EXPECT_FALSE(pCow->IsMarkedForDeletion());
  EXPECT_EQ(ObjectOf(pCow)->FindAttachedObjectByBoneName(TPString8("Hand")), nullptr);
}

}  // namespace
