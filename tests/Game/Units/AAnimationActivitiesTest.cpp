// The animation activity on animated units with the test model's
// animatable-object type "cowtype": queued animations, the wait for a unit
// action of a breakpoint or the animation's end, and the random dance.
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "ARandom.h"
#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimationBreakpointUnitAction.h"
#include "Game/Units/UnitModelsTestSupport.h"
#include "Game/Units/UnitTestSupport.h"
#include "Units/AAnimatedUnit.h"
#include "Units/AAnimationActivity.h"
#include "Units/AInteractionSequence.h"
#include "Units/AUnitActionReceiver.h"

using namespace unitmodels;
using unittest::BlockBuilder;

namespace {

// Spawned calves join one interaction sequence, and activities parsed from small property blocks
// are started and updated against it by hand, so each test decides when time passes.
class AAnimationActivitiesTest : public UnitModelTest
{
protected:
  void SetUp() override
  {
    UnitModelTest::SetUp();
    m_pCalf = MakeUnitType("calf", "AMovableUnit", {"cowtype"}, {{"AInteractionComponentData", PropertyBlock()}});
    ASSERT_NE(m_pCalf, nullptr);
    // Made just when no singleton exists yet, so that the dance pick has a random source without a
    // second one being created.
    if (!ARandom::GetSingleton()) m_pRandom = std::make_unique<ARandom>();
    // The dance state is static and would otherwise carry over from the test before.
    AAnimationActivity::ResetDances();
  }
  void TearDown() override
  {
    // The sequence is a member and outlives this call, so it gives up its units before the base
    // class takes their world down.
    m_oSequence.ReleaseParticipants(TFALSE);
    m_pRandom.reset();
    UnitModelTest::TearDown();
  }
  // The parsed tree is freed on return, while the activity lives on with the caller.
  std::unique_ptr<AAnimationActivity> Read(const BlockBuilder& a_rBlock)
  {
    unittest::TreePtr pTree(a_rBlock.Build());
    std::unique_ptr<AAnimationActivity> pActivity(new AAnimationActivity);
    EXPECT_TRUE(pActivity->Parse(pTree.get()));
    return pActivity;
  }
  // Each call spawns another calf and adds it to the sequence, so calling it twice gives two
  // participants.
  AUnit* Calf()
  {
    AUnit* pCalf = Spawn(m_pCalf);
    EXPECT_TRUE(pCalf && m_oSequence.AddParticipant(pCalf));
    return pCalf;
  }
  // Every receiver hears the unit action.
  static void Announce(AAnimationBreakpointUnitAction::Action a_eAction)
  {
    // Calls the listeners directly, in list order, in place of an animation reaching its
    // breakpoint.
    AAnimationBreakpointUnitAction::Event oEvent(a_eAction, nullptr);
    AAnimationBreakpointUnitAction::Listeners& rListeners = AUnitActionReceiver::GetReceiverList();
    for (TINT32 i = 0; i < rListeners.Size(); i++) rListeners.Get(i).m_fnCallback(rListeners.Get(i).m_pUserData, &oEvent);
  }

  AUnitType* m_pCalf = nullptr;
  std::unique_ptr<ARandom> m_pRandom;
  AInteractionSequence m_oSequence;
};

TEST_F(AAnimationActivitiesTest, TheRandomDanceNeverRepeatsAndNeverStartsWithTheFirst)
{
  std::set<std::string> oSeen;
  // Starting from dancemove1 makes the first pass of the loop check that the first pick is not
  // that name.
  std::string oLast = "dancemove1";
  for (int i = 0; i < 200; i++)
  {
    const std::string oDance = AAnimationActivity::PickDance();
    EXPECT_NE(oDance, oLast) << i;
    // Nine letters and one digit, so the number stays below ten.
    EXPECT_EQ(oDance.size(), 10u);
    oSeen.insert(oDance);
    oLast = oDance;
  }
  // Six different names over 200 picks: each one turns up, dancemove1 included, once the first
  // pick is past.
  EXPECT_EQ(oSeen.size(), 6u);
  EXPECT_EQ(oSeen.count("dancemove6"), 1u);
  // Through the activity: the name asked for is the pick.
  Calf();
  auto pDance = Read(BlockBuilder().String("animation", "rand_dance"));
  EXPECT_EQ(pDance->Start(&m_oSequence), AInteractionActivity::RESULT_FINISHED);
  EXPECT_EQ(strncmp(pDance->GetCurrentAnimationName().GetCString(), "dancemove", 9), 0);
  // The activity draws from the same static state as PickDance, so its pick differs from the last
  // one of the loop.
  EXPECT_NE(pDance->GetCurrentAnimationName(), TPString8(oLast.c_str()));
}

TEST_F(AAnimationActivitiesTest, ABreakpointWaitEndsAtItsUnitActionOrWhenTheAnimationStops)
{
  AUnit* pCalf = Calf();
  AAnimatableObject* pObject = static_cast<AAnimatedUnit*>(pCalf)->GetAnimatableObject();
  ASSERT_NE(pObject, nullptr);
  auto pWave = Read(BlockBuilder().String("animation", "wave").String("breakpoint", "attach_bp"));
  // The breakpoint makes Start answer running. The same animation with neither a known breakpoint
  // nor blocking finishes at once, as the next test shows.
  EXPECT_EQ(pWave->Start(&m_oSequence), AInteractionActivity::RESULT_RUNNING);
  EXPECT_FALSE(pObject->IsAnimationStopped(TPString8("wave")));
  EXPECT_TRUE(pWave->IsWaitingForAction());
  // Action 5 is not the one attach_bp waits for, so the activity keeps running. Action 6 is, and
  // the following update finishes although the animation has not been stopped.
  Announce(AAnimationBreakpointUnitAction::Action(5));
  EXPECT_EQ(pWave->Update(&m_oSequence), AInteractionActivity::RESULT_RUNNING);
  Announce(AAnimationBreakpointUnitAction::Action(6));
  EXPECT_EQ(pWave->Update(&m_oSequence), AInteractionActivity::RESULT_FINISHED);
  EXPECT_FALSE(pWave->IsWaitingForAction());

  // Again, and this time the animation ends first.
  EXPECT_EQ(pWave->Start(&m_oSequence), AInteractionActivity::RESULT_RUNNING);
  EXPECT_EQ(pWave->Update(&m_oSequence), AInteractionActivity::RESULT_RUNNING);
  // No action is announced this time. The stopped animation alone has to end the wait, or the
  // sequence would hang on a breakpoint that cannot come any more.
  pObject->KillAllAnimations();
  EXPECT_EQ(pWave->Update(&m_oSequence), AInteractionActivity::RESULT_FINISHED);
  EXPECT_FALSE(pWave->IsWaitingForAction());
}

TEST_F(AAnimationActivitiesTest, BlockingRunFalseAndUnknownBreakpoints)
{
  Calf();
  // Not run, nothing playing: the first update finishes.
  auto pWaitOnly = Read(BlockBuilder().String("animation", "wave").Bool("run", false));
  // Start does not look at whether something is playing; that is left to the first update.
  EXPECT_EQ(pWaitOnly->Start(&m_oSequence), AInteractionActivity::RESULT_RUNNING);
  EXPECT_EQ(pWaitOnly->Update(&m_oSequence), AInteractionActivity::RESULT_FINISHED);
  // A breakpoint name outside the table is none: no wait for an action.
  auto pOther = Read(BlockBuilder().String("animation", "wave").String("breakpoint", "no_bp"));
  // Had the unknown name been taken as a breakpoint, the activity would wait for an action that
  // nothing sends.
  EXPECT_EQ(pOther->Start(&m_oSequence), AInteractionActivity::RESULT_FINISHED);
  EXPECT_FALSE(pOther->IsWaitingForAction());
  // Blocking waits while the animation plays.
  auto pBlock = Read(BlockBuilder().String("animation", "wave").Bool("block", true));
  EXPECT_EQ(pBlock->Start(&m_oSequence), AInteractionActivity::RESULT_RUNNING);
  EXPECT_EQ(pBlock->Update(&m_oSequence), AInteractionActivity::RESULT_RUNNING);
}

}  // namespace
