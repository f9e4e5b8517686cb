// The animation interface: base requests that wait for the running
// animation, crossfades through transitions, overlays, the events of an
// update, the breakpoint scans forward, around a loop and in reverse, and
// the limits of the entry pool and the event list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Animation/AnimationTestSupport.h"
#include "Animation/AAnimationBreakpoint.h"
#include "Render/TAnimation.h"
#include "Render/TSkeletonInstance.h"
#include "support/TGameServices.h"

using namespace Vorlen;
using namespace animtest;

namespace {

using Events = std::vector<std::string>;

// One-property block that callers join with others through operator+. Blocks without it, such as
// jump and backonce, play once.
PropertyBlock VorlenAnimationInterfaceLooping() { return PropertyBlock().Add("Loop", PropertyValue::Bool(true)); }

// Runs one interface against the skeleton instance that AnimationTest creates. A test normally
// goes through three steps: Use() loads a set and makes it current, Play() requests animations,
// and Frame() steps the skeleton and then updates the interface, returning the events as text. The
// interface is a plain member, so it is destroyed after TearDown has run; that is why TearDown
// must empty it by hand.
class AnimationInterface : public AnimationTest
{
protected:
  void SetUp() override
  {
    // Must come first: it creates the skeleton instance handed to the interface on the next line.
    AnimationTest::SetUp();
    m_oInterface.SetSkeletonInstance(m_pSkeletonInstance);
    testsupport::TGameServices::Set();
  }
  void TearDown() override
  {
    testsupport::TGameServices::Clear();
    // The entries and the set are let go while the skeleton instance and the sets still exist.
    // AnimationTest::TearDown frees both, and the interface member lives on past that point.
    m_oInterface.ClearLists();
    m_oInterface.SetAnimationSet(nullptr);
    AnimationTest::TearDown();
  }

  // Reads the set and makes it current.
  ANamedAnimationSet* Use(const PropertyBlock& a_rSetBlock)
  {
    // The fixture owns the set until TearDown, so a test may call Use a second time without the
    // first set going away under the interface. A block that fails to load gives null here, and
    // the interface is then left without a set.
    ANamedAnimationSet* pSet = LoadSet(a_rSetBlock);
    m_oInterface.SetAnimationSet(pSet);
    return pSet;
  }
  // The result is the entry if the animation runs right away, and null if the request has to wait
  // or plays nothing. The default weight of -1 stands for no explicit weight: walk played that way
  // reads back 1.0 in the first test.
  AVorlenAnimationRef* Play(const char* a_szName, TFLOAT a_fWeight = -1.0f, TBOOL a_bAdd = TFALSE)
  {
    return m_oInterface.PlayAnimation(TPString8(a_szName), a_fWeight, a_bAdd);
  }
  // Names in list order, so a comparison checks the order of the entries as well as their
  // presence.
  std::vector<std::string> Names(const AVorlenAnimationInterface::t_AnimationList& a_rList) const
  {
    std::vector<std::string> oNames;
    for (auto it = a_rList.Begin(); it != a_rList.End(); ++it) oNames.push_back(it->GetNamedAnimation()->GetName().GetString());
    return oNames;
  }

  AVorlenAnimationInterface m_oInterface;
};

// walk and run loop; jump plays once; walk ends at once (finish type 1).
PropertyBlock LocomotionSet(const PropertyBlock& a_rWalkExtras = PropertyBlock())
{
  // Builds the set most tests share. The extras go into walk's block after its Loop property,
  // which lets a test change how walk finishes without repeating the rest.
  PropertyBlock oSet;
  oSet.Add("Name", PropertyValue::String("default"));
  oSet.Add("NamedAnimation", PropertyValue::Block(Anim("walk", "Walk", VorlenAnimationInterfaceLooping() + a_rWalkExtras)));
  // The explicit 0.5 lets a test tell run's own blend-in from the 0.4 that a transition record
  // supplies.
  oSet.Add("NamedAnimation", PropertyValue::Block(Anim("run", "Run", VorlenAnimationInterfaceLooping() + PropertyBlock().Add("DefaultBlendInTime", PropertyValue::Float(0.5f)))));
  oSet.Add("NamedAnimation", PropertyValue::Block(Anim("jump", "Jump")));
  // Blink is the one sequence in TestSkeleton with a 1 in its second field, and the tests find
  // this animation in the overlay list instead of the base list.
  oSet.Add("NamedAnimation", PropertyValue::Block(Anim("blink", "Blink")));
  return oSet;
}

}  // namespace

TEST_F(AnimationInterface, ABaseRequestWaitsForTheRunningAnimationToBlendOut)
{
  Use(LocomotionSet());
  AVorlenAnimationRef* pWalk = Play("walk");
  ASSERT_NE(pWalk, nullptr);
  // The started event comes from the first update after Play, not from Play itself.
  EXPECT_EQ(Frame(m_oInterface, 0.1f), (Events{"started walk"}));

  // Playing what runs gives its entry and changes nothing.
  EXPECT_EQ(Play("walk", 0.2f), pWalk);
  EXPECT_EQ(pWalk->GetWeight(), 1.0f);

  // Null because the request waits for walk. Its weight of 0.7 is kept with it and turns up on the
  // run entry once that starts.
  EXPECT_EQ(Play("run", 0.7f), nullptr);
  EXPECT_EQ(Names(m_oInterface.GetBaseAnimations()), (std::vector<std::string>{"walk"}));
  TAnimation* pWalkAnimation = m_oInterface.GetEngineAnimation(pWalk);
  ASSERT_NE(pWalkAnimation, nullptr);
  EXPECT_EQ(pWalkAnimation->GetState(), TAnimation::STATE_BlendingOut) << "finish type 1: blends out at once";
  EXPECT_FLOAT_EQ(pWalkAnimation->GetBlendOutTime(), 0.3f) << "walk's default blend-out";

  // walk has blended for 0.1 s of its 0.3 s here, yet it has already ended for the interface: the
  // entry leaves the list when the blend-out begins to run, not when it is complete.
  EXPECT_EQ(Frame(m_oInterface, 0.1f), (Events{"ended walk", "started run"}));
  ASSERT_EQ(m_oInterface.GetBaseAnimations().Size(), 1);
  AVorlenAnimationRef* pRun = m_oInterface.FindRunningAnimation(TPString8("run"));
  ASSERT_NE(pRun, nullptr);
  EXPECT_EQ(pRun->GetWeight(), 0.7f);
  TAnimation* pRunAnimation = m_oInterface.GetEngineAnimation(pRun);
  ASSERT_NE(pRunAnimation, nullptr);
  EXPECT_EQ(pRunAnimation->GetDestWeight(), 0.7f);
  EXPECT_FLOAT_EQ(pRunAnimation->GetBlendInTime(), 0.5f) << "run's default blend-in";
  // Frame steps the skeleton before the interface update that starts run, so that step can't have
  // moved it. The 0.1 comes from the interface advancing the new animation itself.
  EXPECT_FLOAT_EQ(pRunAnimation->GetSequenceTime(), 0.1f) << "advanced at once by the frame";
  // The change of base animation happened within this update, so the clock stands at zero again
  // instead of at the frame's 0.1.
  EXPECT_EQ(m_oInterface.GetTimeSinceChange(), 0.0f);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(AnimationInterface, AtTheEndOfTheCycleTheLastRequestWins)
{
  // Replaces the finish at once seen in the test above: walk now has to complete its cycle of 1.0
  // s before a successor comes in.
  Use(LocomotionSet(PropertyBlock().Add("DefaultFinishType", PropertyValue::String("EndOfAnim"))));
  Play("walk");
  // Takes the started event out of the way, and puts walk at 0.25.
  Frame(m_oInterface, 0.25f);

  // Three requests while walk runs. There is no queue: a later one replaces the one before, be it
  // the same animation with another weight or a different one.
  EXPECT_EQ(Play("run", 0.4f), nullptr);
  EXPECT_EQ(Play("run", 0.6f), nullptr);
  EXPECT_EQ(Play("jump", 0.9f), nullptr);
  // walk goes to 0.5 and then 0.75. At 0.75 the remaining 0.25 s is already shorter than the
  // default blend-out of 0.3 s, and still nothing ends early.
  EXPECT_EQ(Frame(m_oInterface, 0.25f), Events{});
  EXPECT_EQ(Frame(m_oInterface, 0.25f), Events{});
  // The cycle ends: walk blends out while jump comes in.
  EXPECT_EQ(Frame(m_oInterface, 0.3f), (Events{"ended walk", "started jump"}));
  EXPECT_EQ(Names(m_oInterface.GetBaseAnimations()), (std::vector<std::string>{"jump"}));
  // The weight belongs to the winning request; neither 0.4 nor 0.6 from the replaced ones may leak
  // into it.
  EXPECT_EQ(m_oInterface.GetBaseAnimations().Head()->GetWeight(), 0.9f);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(AnimationInterface, AddingPlaysBesideAndOverlaysStandApart)
{
  Use(LocomotionSet());
  Play("walk");
  // With the add flag the entry comes back at once and walk is not asked to finish, in contrast to
  // the waiting request of the first test.
  AVorlenAnimationRef* pRun = Play("run", 0.5f, TTRUE);
  ASSERT_NE(pRun, nullptr);
  EXPECT_EQ(Names(m_oInterface.GetBaseAnimations()), (std::vector<std::string>{"walk", "run"}));
  EXPECT_EQ(Frame(m_oInterface, 0.1f), (Events{"started walk", "started run"}));

  // An overlay never finishes the base animation, and goes at once when
  // removed.
  AVorlenAnimationRef* pBlink = Play("blink");
  ASSERT_NE(pBlink, nullptr);
  EXPECT_EQ(Names(m_oInterface.GetOverlayAnimations()), (std::vector<std::string>{"blink"}));
  EXPECT_NE(m_oInterface.GetEngineAnimation(m_oInterface.FindRunningAnimation(TPString8("walk")))->GetState(), TAnimation::STATE_BlendingOut);
  EXPECT_TRUE(m_oInterface.RemoveAnimation(TPString8("blink")));
  EXPECT_TRUE(m_oInterface.GetOverlayAnimations().IsEmpty());
  // Removal has to reach the skeleton instance too, not just the interface's own list.
  EXPECT_EQ(m_pSkeletonInstance->GetOverlayAnimationCount(), 0);
  EXPECT_FALSE(m_oInterface.RemoveAnimation(TPString8("blink")));
  // blink was played and removed between two updates, so it leaves no started event either.
  EXPECT_EQ(Frame(m_oInterface, 0.1f), Events{}) << "no ended event for a removed entry";
}

TEST_F(AnimationInterface, TransitionsOfTheDataLeadTheWay)
{
  PropertyBlock oSet = LocomotionSet();
  // walk -> run at the end of the cycle, crosswise blend times; jump goes on
  // to walk by itself; walk -> null ends without successor.
  oSet.Add("ATransition", PropertyValue::Block(Link({"walk"}, "run",
                                                    PropertyBlock()
                                                        .Add("BlendInTime", PropertyValue::Float(0.2f))
                                                        .Add("BlendOutTime", PropertyValue::Float(0.4f))
                                                        .Add("FinishType", PropertyValue::String("EndOfAnim")))));
  // No finish type or blend times are given, so this record tests the automatic follow-up alone.
  oSet.Add("ATransition", PropertyValue::Block(Link({"jump"}, "walk", PropertyBlock().Add("AutoTransition", PropertyValue::Bool(true)))));
  Use(oSet);

  Play("walk");
  // Puts walk in the middle of its 1.0 s cycle, so that the wait for the end can be observed.
  Frame(m_oInterface, 0.5f);
  EXPECT_EQ(Play("run", 0.8f), nullptr);
  AVorlenAnimationRef* pWalk = m_oInterface.FindRunningAnimation(TPString8("walk"));
  TAnimation* pWalkAnimation = m_oInterface.GetEngineAnimation(pWalk);
  EXPECT_FLOAT_EQ(pWalkAnimation->GetBlendOutTime(), 0.2f) << "the running one blends out over the record's blend-in time";
  EXPECT_EQ(pWalkAnimation->GetState(), TAnimation::STATE_Playing) << "end of animation: the cycle completes first";
  TPString8 strNext;
  m_oInterface.GetNextAnimationName(strNext, pWalk);
  EXPECT_STREQ(strNext.GetString(), "run");
  // 0.5 + 0.6 = 1.1 passes the end of the cycle, which releases the waiting run.
  EXPECT_EQ(Frame(m_oInterface, 0.6f), (Events{"ended walk", "started run"}));
  // The record's blend-out time of 0.4 overrides run's own default blend-in of 0.5.
  EXPECT_FLOAT_EQ(m_oInterface.GetEngineAnimation(m_oInterface.FindRunningAnimation(TPString8("run")))->GetBlendInTime(), 0.4f);

  // A play-once animation with an auto transition is followed by its target.
  m_oInterface.StopAllAnimations();
  Play("jump");
  // Just jump's start is reported: the run stopped above leaves no ended event behind.
  EXPECT_EQ(Frame(m_oInterface, 0.5f), (Events{"started jump"}));
  // 0.5 + 0.6 = 1.1 passes jump's length of 1.0. walk starts although no Play asked for it.
  EXPECT_EQ(Frame(m_oInterface, 0.6f), (Events{"ended jump", "started walk"}));

  // The null animation: requesting it ends the running one without a
  // successor; on an empty list it plays nothing.
  EXPECT_EQ(Play("null"), nullptr);
  // walk is still short of its cycle end, yet ends in this frame. The end-of-animation wait
  // belongs to the link from walk to run and does not apply to the null request.
  EXPECT_EQ(Frame(m_oInterface, 0.1f), (Events{"ended walk"}));
  EXPECT_TRUE(m_oInterface.GetBaseAnimations().IsEmpty());
  EXPECT_EQ(Play("null"), nullptr);
  EXPECT_TRUE(m_oInterface.GetBaseAnimations().IsEmpty());
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(AnimationInterface, ForwardScansReportInTimeOrderWithTheirLateness)
{
  // Given out of order; two at the same time keep their data order.
  PropertyBlock oWalk = VorlenAnimationInterfaceLooping();
  for (float fTime : {0.6f, 0.2f, 0.45f, 0.2f}) oWalk.Add("Breakpoint", PropertyValue::Block(Breakpoint("Debug", fTime)));
  PropertyBlock oSet;
  oSet.Add("NamedAnimation", PropertyValue::Block(Anim("walk", "Walk", oWalk)));
  ANamedAnimationSet* pSet = Use(oSet);
  const auto& rBreakpoints = pSet->GetNamedAnimation(TPString8("walk"))->GetBreakpoints();
  ASSERT_EQ(rBreakpoints.Size(), 4);
  AAnimationBreakpoint* pFirstAt02 = nullptr;
  for (TINT32 i = 0; i < rBreakpoints.Size() && !pFirstAt02; i++) pFirstAt02 = rBreakpoints[i]->GetTime() == 0.2f ? rBreakpoints[i] : nullptr;

  Play("walk");
  EXPECT_EQ(Frame(m_oInterface, 0.1f), (Events{"started walk"}));
  // The time goes from 0.1 to 0.5. Lateness is the new time minus the breakpoint's: 0.5 - 0.2 =
  // 0.30 for the pair and 0.5 - 0.45 = 0.05 for the last.
  EXPECT_EQ(Frame(m_oInterface, 0.4f), (Events{"bp walk 0.20 late 0.30", "bp walk 0.20 late 0.30", "bp walk 0.45 late 0.05"}));
  // An index into the sorted list 0.2, 0.2, 0.45, 0.6: three are behind, so the next one is 0.6.
  EXPECT_EQ(m_oInterface.GetBaseAnimations().Head()->GetNextBreakpoint(), 3);
  // 0.55 is still short of 0.6, so the scan finds nothing and keeps its index.
  EXPECT_EQ(Frame(m_oInterface, 0.05f), Events{});
  // The time wraps from 0.55 to 0.25: those after the old time, then those
  // before the new one.
  EXPECT_EQ(Frame(m_oInterface, 0.7f), (Events{"bp walk 0.60 late 0.65", "bp walk 0.20 late 0.05", "bp walk 0.20 late 0.05"}));
  // After the wrap the index starts over: the pair at 0.2 is behind again and 0.45 is next.
  EXPECT_EQ(m_oInterface.GetBaseAnimations().Head()->GetNextBreakpoint(), 2);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(AnimationInterface, ReverseAndStillPlayScans)
{
  PropertyBlock oBreakpoints;
  // The same three breakpoints go into all three animations, so differences in the events come
  // from the way each one plays.
  for (float fTime : {0.2f, 0.5f, 0.8f}) oBreakpoints.Add("B", PropertyValue::Block(Breakpoint("Debug", fTime)));
  PropertyBlock oSet;
  oSet.Add("NamedAnimation", PropertyValue::Block(Anim("back", "Walk", VorlenAnimationInterfaceLooping() + oBreakpoints + PropertyBlock().Add("Reverse", PropertyValue::Bool(true)))));
  oSet.Add("NamedAnimation", PropertyValue::Block(Anim("backonce", "Run", oBreakpoints + PropertyBlock().Add("Reverse", PropertyValue::Bool(true)))));
  oSet.Add("NamedAnimation", PropertyValue::Block(Anim("still", "Wave", VorlenAnimationInterfaceLooping() + oBreakpoints)));
  Use(oSet);

  // Reverse play: the time jumps to the end on the first step, then runs
  // down; every breakpoint passed, in descending order.
  AVorlenAnimationRef* pBack = Play("back");
  ASSERT_NE(pBack, nullptr);
  // Reverse play shows as a negative speed.
  EXPECT_LT(m_oInterface.GetAnimationSpeed(pBack), 0.0f);
  EXPECT_TRUE(m_oInterface.IsAnimationReversed(pBack));
  EXPECT_EQ(Frame(m_oInterface, 0.1f), (Events{"started back"}));
  // From 1.0 down by 0.75 to 0.25. In reverse, lateness is the breakpoint's time minus the current
  // one: 0.8 - 0.25 = 0.55 and 0.5 - 0.25 = 0.25.
  EXPECT_EQ(Frame(m_oInterface, 0.75f), (Events{"bp back 0.80 late 0.55", "bp back 0.50 late 0.25"}));
  // Down to 0.15, which passes 0.2 by 0.05.
  EXPECT_EQ(Frame(m_oInterface, 0.1f), (Events{"bp back 0.20 late 0.05"}));

  // A reversed animation that plays once reports none; speed 0 reports none
  // and keeps its place.
  m_oInterface.StopAllAnimations();
  Play("backonce");
  EXPECT_EQ(Frame(m_oInterface, 0.1f), (Events{"started backonce"}));
  EXPECT_EQ(Frame(m_oInterface, 0.5f), Events{});
  m_oInterface.StopAllAnimations();
  AVorlenAnimationRef* pStill = Play("still");
  // Passes the breakpoint at 0.2; its event is dropped here, and the index moves on to 0.5.
  Frame(m_oInterface, 0.3f);
  EXPECT_EQ(pStill->GetNextBreakpoint(), 1);
  EXPECT_TRUE(m_oInterface.SetAnimationSpeed(pStill, 0.0f));
  EXPECT_EQ(Frame(m_oInterface, 0.3f), Events{});
  EXPECT_EQ(pStill->GetNextBreakpoint(), 1);
  // Still 0.3 and not 0.6: the second frame did not move the time at speed 0.
  EXPECT_FLOAT_EQ(pStill->GetLastTime(), 0.3f);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(AnimationInterface, QueriesOfAnEntryWithoutEngineAnimationAreNeutral)
{
  Use(LocomotionSet());
  AVorlenAnimationRef* pWalk = Play("walk");
  ASSERT_NE(pWalk, nullptr);
  EXPECT_FLOAT_EQ(m_oInterface.GetAnimationDuration(pWalk), 1.0f);
  EXPECT_TRUE(m_oInterface.IsAnimationLooping(pWalk));
  EXPECT_TRUE(m_oInterface.SetAnimationProgress(pWalk, 0.5f));
  EXPECT_FLOAT_EQ(m_oInterface.GetAnimationTime(pWalk), 0.5f);
  EXPECT_FLOAT_EQ(m_oInterface.GetAnimationProgress(pWalk), 0.5f);
  // The end itself counts: 0.5 + 0.5 reaches the cycle's 1.0, whereas 0.5 + 0.4 stops short of it.
  EXPECT_TRUE(m_oInterface.WillCycleEnd(pWalk, 0.5f));
  EXPECT_FALSE(m_oInterface.WillCycleEnd(pWalk, 0.4f));
  EXPECT_TRUE(m_oInterface.IsAnimationPlaying(TPString8("walk"), TTRUE));
  EXPECT_FALSE(m_oInterface.IsAnimationPlaying(TPString8("run"), TFALSE));

  // The skeleton instance lets go of the animation behind the entry's back.
  m_pSkeletonInstance->RemoveAllAnimations();
  // The entry outlives its engine animation, so the queries below have to cope with a null one.
  // They answer as for something finished: weight 0, progress 1 and a duration of -1 for none.
  EXPECT_EQ(m_oInterface.GetEngineAnimation(pWalk), nullptr);
  EXPECT_EQ(m_oInterface.GetAnimationWeight(pWalk), 0.0f);
  EXPECT_EQ(m_oInterface.GetAnimationTime(pWalk), 0.0f);
  EXPECT_EQ(m_oInterface.GetAnimationSpeed(pWalk), 1.0f);
  EXPECT_EQ(m_oInterface.GetAnimationProgress(pWalk), 1.0f);
  EXPECT_EQ(m_oInterface.GetAnimationDuration(pWalk), -1.0f);
  EXPECT_FALSE(m_oInterface.IsAnimationLooping(pWalk));
  EXPECT_TRUE(m_oInterface.WillAnimationEnd(pWalk, 0.0f));
  // Setting the time or finishing needs the engine animation and reports failure without it. The
  // weight is also stored in the entry, which is why setting that still succeeds.
  EXPECT_FALSE(m_oInterface.SetAnimationTime(pWalk, 0.2f));
  EXPECT_FALSE(m_oInterface.FinishAnimation(pWalk));
  EXPECT_TRUE(m_oInterface.SetAnimationWeight(pWalk, 0.3f));
  EXPECT_EQ(pWalk->GetWeight(), 0.3f);
  // It ends in the next update, which is its first.
  EXPECT_EQ(Frame(m_oInterface, 0.1f), (Events{"started walk", "ended walk"}));
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(AnimationInterface, AllStaticFlagFollowsTheRunningAnimations)
{
  PropertyBlock oSet;
  const PropertyBlock oStatic = VorlenAnimationInterfaceLooping() + PropertyBlock().Add("Static", PropertyValue::Bool(true));
  oSet.Add("NamedAnimation", PropertyValue::Block(Anim("a", "Walk", oStatic)));
  oSet.Add("NamedAnimation", PropertyValue::Block(Anim("b", "Run", oStatic)));
  oSet.Add("NamedAnimation", PropertyValue::Block(Anim("c", "Idle", oStatic)));
  oSet.Add("NamedAnimation", PropertyValue::Block(Anim("moving", "Wave", VorlenAnimationInterfaceLooping())));
  Use(oSet);
  // Played with the add flag; otherwise b and c would wait for a instead of running beside it.
  Play("a", 1.0f, TTRUE);
  Play("b", 1.0f, TTRUE);
  Play("c", 1.0f, TTRUE);
  // Play leaves the flags alone; the update is what works them out.
  EXPECT_EQ(m_oInterface.GetFlags(), 0);
  Frame(m_oInterface, 0.1f);
  EXPECT_EQ(m_oInterface.GetFlags(), AVorlenAnimationInterface::FLAG_ALL_STATIC);
  Play("moving", 1.0f, TTRUE);
  Frame(m_oInterface, 0.1f);
  // One animation that is not static is enough to take the flag away, though the three static ones
  // still run.
  EXPECT_EQ(m_oInterface.GetFlags(), 0);
}

TEST_F(AnimationInterface, ExhaustedPoolFullEventListAndMissingNames)
{
  Use(LocomotionSet());

  // A name the set lacks plays nothing.
  EXPECT_EQ(Play("fly"), nullptr);
  EXPECT_TRUE(Asserts().Saw("TDebug_IsValidAddress( pNamedAnimation )"));
  // The record of asserts is emptied so that the checks further down can't be met by this one.
  Asserts().Clear();

  // Other interfaces hold every entry of the pool: nothing more plays.
  std::vector<void*> aSlots;
  while (void* pSlot = g_oAnimationRefPool.TryMalloc(sizeof(AVorlenAnimationRef))) aSlots.push_back(pSlot);
  // The full capacity of 100 is available, which also shows that the failed request above kept no
  // slot.
  EXPECT_EQ(aSlots.size(), 100u);
  EXPECT_EQ(Play("walk"), nullptr);
  EXPECT_TRUE(m_oInterface.GetBaseAnimations().IsEmpty());
  EXPECT_TRUE(Asserts().Saw("CanAllocate"));
  // The pool is global. Slots left taken would starve the rest of this test and the tests after
  // it.
  for (void* pSlot : aSlots) g_oAnimationRefPool.Free(pSlot);
  Asserts().Clear();

  // More than 20 events in one update: the rest of that update's go.
  PropertyBlock oMany = VorlenAnimationInterfaceLooping();
  // Breakpoints from 0.00 to 0.24. The one step of 0.5 below runs past them all, and Idle lasts
  // 2.0 s, so no wrap adds to the count.
  for (int i = 0; i < 25; i++) oMany.Add("B", PropertyValue::Block(Breakpoint("Debug", 0.01f * float(i))));
  PropertyBlock oSet;
  oSet.Add("NamedAnimation", PropertyValue::Block(Anim("busy", "Idle", oMany)));
  Use(oSet);
  Play("busy");
  // Done by hand instead of through Frame, because the event list itself is examined and Frame
  // returns just its text.
  StepSkeleton(0.5f);
  AVorlenAnimationInterface::AnimEventList oEvents;
  m_oInterface.Update(0.5f, oEvents);
  EXPECT_TRUE(oEvents.IsFull());
  EXPECT_EQ(oEvents.GetNumEvents(), 20);
  EXPECT_TRUE(Asserts().Saw("IsFull() == TFALSE"));
  oEvents.Clear();
  EXPECT_EQ(oEvents.GetNumEvents(), 0);
}
