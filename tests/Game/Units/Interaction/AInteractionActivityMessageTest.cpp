// Activity messages in their pools (attach, find, the 61st, release on
// finish), the boolean activity's branches, and the obstruction and
// world-position messages.
#include <cmath>

#include "Game/Units/InteractionSteerSupport.h"
#include "Game/Units/InteractionTestSupport.h"
#include "Plugins/PPropertyParser/PBProperties.h"
#include "UnitMovement/Steering/AKinematicsObstructionInteraction.h"
#include "UnitMovement/Steering/AKinematicsObstructionManager.h"
#include "Units/Activities/AInteractionActivityBoolean.h"
#include "Units/Activities/APlaceholderActivity.h"
#include "Units/Activities/AWalkActivity.h"
#include "Units/Core/AUnit.h"
#include "Units/Interaction/AInteraction.h"
#include "Units/Interaction/AInteractionActivityMessageRegistry.h"
#include "Units/Interaction/AInteractionComponent.h"
#include "Units/Interaction/AInteractionSequence.h"
#include "Units/Interaction/AKinematicsObstructionActivityMessage.h"
#include "Units/Interaction/AWorldPositionActivityMessage.h"

using namespace Vorlen;
using namespace interactiontest;

// A boolean activity whose data says the branch ("decide").
class ATestBranchActivity : public AInteractionActivityBoolean
{
  TDECLARE_CLASS(ATestBranchActivity, AInteractionActivityBoolean)

public:
  // Reads "decide" before passing the same block to the base class, which fills the lists of true
  // and false activities. A null block or a missing key leaves m_bDecide at its default, and the
  // base class is still called.
  TBOOL Parse(const PBProperties* a_pBlock) override
  {
    if (const PBPropertyValue* pValue = a_pBlock ? a_pBlock->GetProperty("decide") : TNULL) m_bDecide = pValue->GetPayload() != 0;
    return AInteractionActivityBoolean::Parse(a_pBlock);
  }
  // Runs the chosen branch within this one call and reports itself finished at once. The sequence
  // therefore moves on to its next activity even when the branch has stopped at a step that is
  // still running.
  TINT32 Update(AInteractionSequence* a_pSequence) override
  {
    if (m_bDecide)
      RunTrueBranch(a_pSequence);
    else
      RunFalseBranch(a_pSequence);
    return RESULT_FINISHED;
  }

  // True unless the data says otherwise: the scratch block test below gives no "decide" and counts
  // on its true branch being run.
  TBOOL m_bDecide = TTRUE;
};

TDEFINE_CLASS(ATestBranchActivity, AInteractionActivityBoolean, 0, 1)

namespace {

class AInteractionActivityMessageTest : public InteractionTest
{
protected:
  Entries ExtraUnitTypes() const override { return WalkUnitTypes(); }

  // A sequence of the units playing the interaction of the trigger.
  AInteractionSequence* Play(std::vector<const AUnit*> a_aUnits, const char* a_szTrigger = "go")
  {
    // The trigger picks the interaction: "go" by default, "no" and "one" in the tests that write a
    // second one. The pair check is skipped, so the units need not be suitable partners for each
    // other.
    return m_pManager->AssignInteractionToUnits(a_aUnits.data(), TINT32(a_aUnits.size()), TPString8(a_szTrigger),
                                                AInteractionManager::ASSIGN_FORCED | AInteractionManager::ASSIGN_SKIP_PAIR_CHECK | 1);
  }
};

const TClass* const kObstructionClass = &TGetClass(AKinematicsObstructionActivityMessage);
const TClass* const kPositionClass = &TGetClass(AWorldPositionActivityMessage);

TEST_F(AInteractionActivityMessageTest, AttachFindsByNameMovesToTheEndAndPoolsSixtyPerClass)
{
  WriteData({{"teststep", Step(1000)}}, {{"i1", Interaction({{"trigger", PropertyNode::String("go")}, {"numunits", PropertyNode::Int(1)}}, {0})}});
  ASSERT_NE(CreateManager(), nullptr);
  AInteractionActivityMessageRegistry* pRegistry = m_pManager->GetMessageRegistry();
  ASSERT_NE(pRegistry->FindGroup(kObstructionClass), nullptr);
  ASSERT_NE(pRegistry->FindGroup(kPositionClass), nullptr);
  EXPECT_EQ(pRegistry->FindGroup(&TGetClass(AInteractionActivityMessage)), nullptr);

  AInteractionSequence* pSequence = Play({Spawn("cow")});
  ASSERT_NE(pSequence, nullptr);
  AInteractionActivityMessage* pFirst = pSequence->AttachMessage(kPositionClass, TPString8("spot"));
  // Attached without a name, a message takes the name of its class, and a search without a name
  // looks for that same class name. The obstruction test below finds its messages this way.
  AInteractionActivityMessage* pOther = pSequence->AttachMessage(kObstructionClass, TPString8());
  ASSERT_NE(pFirst, nullptr);
  ASSERT_NE(pOther, nullptr);
  EXPECT_EQ(pOther->m_Name, TPString8("AKinematicsObstructionActivityMessage"));
  EXPECT_EQ(pSequence->FindMessage(kObstructionClass, TPString8()), pOther);
  // The name decides, not the class.
  EXPECT_EQ(pSequence->FindMessage(kObstructionClass, TPString8("spot")), pFirst);
  // Attaching a name the sequence already holds hands back the same message instead of taking
  // another from the pool. The count stays at 2 and the order turns from spot, obstruction to
  // obstruction, spot.
  EXPECT_EQ(pSequence->AttachMessage(kPositionClass, TPString8("spot")), pFirst);
  EXPECT_EQ(pSequence->GetMessages().Count(), 2);
  EXPECT_EQ(pSequence->GetMessages().Tail(), pFirst);
  EXPECT_EQ(pFirst->m_pSequence, pSequence);

  // 59 more of the class fill its pool; the 61st is refused until the
  // sequence finishes and gives its messages back.
  AInteractionSequence* pSecond = Play({Spawn("chicken")});
  ASSERT_NE(pSecond, nullptr);
  // With "spot" still held by the first sequence, m0 to m58 make 1 + 59 = 60. The sequences share
  // the pool, so the next request fails although this sequence holds only 59 of the class.
  for (int i = 0; i < 59; i++) ASSERT_NE(pSecond->AttachMessage(kPositionClass, TPString8(("m" + std::to_string(i)).c_str())), nullptr) << i;
  EXPECT_EQ(pSecond->AttachMessage(kPositionClass, TPString8("m59")), nullptr);
  EXPECT_NE(pSecond->AttachMessage(kObstructionClass, TPString8()), nullptr);
  // Finishing clears the name and sequence pointer of pFirst and returns it to its pool. It can
  // still be read because messages are reused, and the one place it frees is enough for m59.
  m_pManager->FinishSequence(pSequence, TFALSE);
  EXPECT_TRUE(pFirst->m_Name.IsEmpty());
  EXPECT_EQ(pFirst->m_pSequence, nullptr);
  EXPECT_NE(pSecond->AttachMessage(kPositionClass, TPString8("m59")), nullptr);
}

TEST_F(AInteractionActivityMessageTest, ABranchStopsAtARunningActivityAndStillAppliesItsPostconditions)
{
  // Builds the data of one branch activity. The true branch has four steps: one that ends at once,
  // one that keeps running, one of an unknown kind and one that must not be reached. The false
  // branch is optional and holds only a postcondition.
  auto fnBranch = [](bool a_bDecide, bool a_bWithFalse) {
    Entries aKeys = {{"decide", PropertyNode::Bool(a_bDecide)},
                     {"true", PropertyNode::Block({{"postconditions", PropertyNode::Strings({"fed", "not_start"})},
                                                   {"activities", PropertyNode::Block({{"teststep", Step(0)},
                                                                                       {"teststep", Step(5)},
                                                                                       {"nosuchkind", Step(0)},
                                                                                       {"teststep", Step(0)}})}})}};
    if (a_bWithFalse) aKeys.emplace_back("false", PropertyNode::Block({{"postconditions", PropertyNode::Strings({"hungry"})}}));
    return PropertyNode::Block(aKeys);
  };
  // Indices follow the order of this list: 0 decides true, 1 decides false without a "false"
  // block, 2 is the long step. i1 plays 0 then 2, and i2 plays 1 then 2.
  WriteData({{"testbranch", fnBranch(true, true)}, {"testbranch", fnBranch(false, false)}, {"teststep", Step(1000)}},
            {{"i1", Interaction({{"trigger", PropertyNode::String("go")}, {"numunits", PropertyNode::Int(1)}}, {0, 2})},
             {"i2", Interaction({{"trigger", PropertyNode::String("no")}, {"numunits", PropertyNode::Int(1)}}, {1, 2})}});
  ASSERT_NE(CreateManager(), nullptr);
  auto* pBranch = static_cast<AInteractionActivityBoolean*>(m_pManager->GetActivityByIndex(0));
  // The kind of none stands in its place.
  ASSERT_EQ(pBranch->GetTrueActivities().Size(), 4);
  EXPECT_TRUE(pBranch->GetTrueActivities()[2]->IsA(&TGetClass(APlaceholderActivity)));
  EXPECT_EQ(pBranch->GetFalseActivities().Size(), 0);

  ActivityEvents oEvents;
  AInteractionSequence* pSequence = Play({Spawn("cow")});
  ASSERT_NE(pSequence, nullptr);
  Frame();
  // The branch: the first step started and finished, the second started;
  // then the branch activity itself finished and the long step started.
  EXPECT_EQ(oEvents.m_aKinds, (std::vector<int>{1, 2, 1, 1, 2, 1}));
  // Conditions are parsed here only to learn the latch index behind a name; the latch values
  // belong to each sequence.
  AInteractionCondition oFed, oHungry;
  m_pManager->ParseCondition(oFed, TPString8("fed"));
  m_pManager->ParseCondition(oHungry, TPString8("hungry"));
  EXPECT_TRUE(pSequence->GetLatch(oFed.m_iLatch));
  // The "not_" prefix turns a postcondition round: "not_start" leaves the start latch cleared.
  EXPECT_FALSE(pSequence->GetLatch(m_pManager->GetStartLatch()));

  // Deciding false without a "false" branch runs and sets nothing.
  oEvents.m_aKinds.clear();
  AInteractionSequence* pOther = Play({Spawn("chicken")}, "no");
  ASSERT_NE(pOther, nullptr);
  Frame();
  // These are the branch activity's start and finish and the long step's start, the same three
  // that close the list of the first play. That list therefore shows the branch's steps reported
  // ahead of the branch activity's own start.
  EXPECT_EQ(oEvents.m_aKinds, (std::vector<int>{1, 2, 1}));
  EXPECT_FALSE(pOther->GetLatch(oFed.m_iLatch));
  EXPECT_FALSE(pOther->GetLatch(oHungry.m_iLatch));
}

TEST_F(AInteractionActivityMessageTest, BranchActivitiesGetTheirScratchBlockToo)
{
  // The walk lives only in a branch: the sequences' scratch block still
  // fits its record.
  WriteData({{"testbranch", PropertyNode::Block({{"true", PropertyNode::Block({{"activities", PropertyNode::Block({{"walk", PropertyNode::Block({})}})}})}})}},
            {{"i1", Interaction({{"trigger", PropertyNode::String("go")}, {"numunits", PropertyNode::Int(1)}}, {0})}});
  ASSERT_NE(CreateManager(), nullptr);
  AUnit* pRam = Spawn("ram");
  AInteractionSequence* pSequence = Play({pRam});
  ASSERT_NE(pSequence, nullptr);
  // The size must count activities nested in a branch as well as those the interaction lists
  // itself. Otherwise the block could be too small for the walk's RunData.
  EXPECT_GE(pSequence->GetActivityDataSize(), TINT32(sizeof(AWalkActivity::RunData)));
  Frame();
  EXPECT_EQ(WalkSteer(pRam)->m_iStops, 1);
}

TEST_F(AInteractionActivityMessageTest, TheObstructionCoversTheGroupAndGoesWithItsMessage)
{
  WriteData({{"kinematicsobstruction", PropertyNode::Block({})}, {"teststep", Step(1000)}},
            {{"i1", Interaction({{"trigger", PropertyNode::String("go")}, {"numunits", PropertyNode::Int(3)}}, {0, 1})},
             {"i2", Interaction({{"trigger", PropertyNode::String("one")}, {"numunits", PropertyNode::Int(1)}}, {0, 1})}});
  ASSERT_NE(CreateManager(), nullptr);
  const AKinematicsObstructionList& rSet = m_pObstructions->GetObstructionList();
  const TINT32 iBefore = rSet.Size();

  // Centre of the three: x = (0 + 3 + 0) / 3 = 1 and z = (0 + 0 + 6) / 3 = 2. If the fourth
  // participant counted, dividing by 4 would give 0.75 and 1.5.
  AInteractionSequence* pGroup = Play({Spawn("ram", unitstest::Point(0, 0, 0)), Spawn("ewe", unitstest::Point(3, 0, 0)), Spawn("bull", unitstest::Point(0, 0, 6))});
  ASSERT_NE(pGroup, nullptr);
  // A fourth participant whose unit has gone counts for neither the centre
  // nor the radius.
  AInteractionComponent oGone;
  pGroup->GetParticipants().PushBack(&oGone);
  ASSERT_EQ(pGroup->GetNumParticipants(), 4);
  Frame();
  // oGone is a local object put into the list by hand, so it has to leave the list before it goes
  // out of scope.
  pGroup->RemoveParticipant(&oGone);
  auto* pMessage = static_cast<AKinematicsObstructionActivityMessage*>(pGroup->FindMessage(kObstructionClass, TPString8()));
  ASSERT_NE(pMessage, nullptr);
  AKinematicsObstructionInteraction* pObstruction = pMessage->GetObstruction();
  ASSERT_NE(pObstruction, nullptr);
  EXPECT_FLOAT_EQ(pObstruction->GetRadius(), 0.9f);
  EXPECT_FLOAT_EQ(pObstruction->GetPosition().x, 1.0f);
  EXPECT_FLOAT_EQ(pObstruction->GetPosition().z, 2.0f);
  EXPECT_EQ(rSet.Size(), iBefore + 1);

  // A second creation replaces the first instead of leaving it registered.
  ASSERT_TRUE(pMessage->CreateObstruction());
  // The count is unchanged because one was removed as one was added. pObstruction pointed to the
  // replaced one, so it is not used from here on.
  EXPECT_EQ(rSet.Size(), iBefore + 1);
  pMessage->Reset();
  EXPECT_EQ(pMessage->GetObstruction(), nullptr);
  EXPECT_EQ(rSet.Size(), iBefore);
  pMessage->Reset();

  // One participant: centred on it with its own radius; finishing the
  // sequence unregisters it.
  AInteractionSequence* pOne = Play({Spawn("ram", unitstest::Point(5, 0, 5))}, "one");
  ASSERT_NE(pOne, nullptr);
  Frame();
  pMessage = static_cast<AKinematicsObstructionActivityMessage*>(pOne->FindMessage(kObstructionClass, TPString8()));
  ASSERT_TRUE(pMessage && pMessage->GetObstruction());
  EXPECT_FLOAT_EQ(pMessage->GetObstruction()->GetRadius(), 0.4f);
  EXPECT_FLOAT_EQ(pMessage->GetObstruction()->GetPosition().x, 5.0f);
  // The group's message was reset above, so although that sequence was never finished, only this
  // obstruction has to go for the count to return to iBefore.
  m_pManager->FinishSequence(pOne, TFALSE);
  EXPECT_EQ(rSet.Size(), iBefore);
}

TEST_F(AInteractionActivityMessageTest, AReusedPositionMessageKeepsItsLastVectors)
{
  WriteData({{"teststep", Step(1000)}}, {{"i1", Interaction({{"trigger", PropertyNode::String("go")}, {"numunits", PropertyNode::Int(1)}}, {0})}});
  ASSERT_NE(CreateManager(), nullptr);
  AInteractionSequence* pSequence = Play({Spawn("cow")});
  ASSERT_NE(pSequence, nullptr);
  auto* pMessage = static_cast<AWorldPositionActivityMessage*>(pSequence->AttachMessage(kPositionClass, TPString8("manualpoint")));
  ASSERT_NE(pMessage, nullptr);
  pMessage->SetPosition(TVector3(1.0f, 2.0f, 3.0f));
  m_pManager->FinishSequence(pSequence, TFALSE);

  // The pool hands messages out from its front and takes them back at its
  // end: drain it to reach the one given back.
  AInteractionSequence* pNext = Play({Spawn("chicken")});
  ASSERT_NE(pNext, nullptr);
  AWorldPositionActivityMessage* pLast = nullptr;
  // Each name is different because a repeated one would return the message already attached. The
  // 59 messages not used before come first, and the sixtieth is the one given back.
  for (int i = 0; i < 60; i++) pLast = static_cast<AWorldPositionActivityMessage*>(pNext->AttachMessage(kPositionClass, TPString8(("p" + std::to_string(i)).c_str())));
  ASSERT_EQ(pLast, pMessage);
  // Going back to the pool clears the name and sequence pointer but not the position. Whoever
  // attaches such a message must set its vectors before reading them, as they may be left over
  // from another sequence.
  EXPECT_FLOAT_EQ(pLast->GetPosition().z, 3.0f);
}

}  // namespace
