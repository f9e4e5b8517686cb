// The parent-node actor: its model configured by name, its animation timed
// in repeats, the attachment table, and actors placed at their bones.
#include "Assets/AModelInstance.h"
#include "Game/Units/UnitModelsTestSupport.h"
#include "Presentation/Sequences/ASSeq.h"
#include "Presentation/Sequences/ASSeqAttachmentManager.h"
#include "Presentation/Sequences/ASSeqController.h"
#include "Render/TSkeletonInstance.h"
#include "Units/Core/ASSeqActorData.h"
#include "Units/Core/AUnitActor.h"
#include "Vorlen/TSystemManager.h"
#include "support/TSSeqCommand.h"

using namespace unitmodels;

namespace {

// An actor that records where it is placed.
class SSeqRecordingActor : public ASSeqActorInterface
{
public:
  void Update(TFLOAT) override {}
  // TTRUE tells the caller that the command is finished, so the recorder never holds a sequence
  // up.
  TBOOL StartCommand(TINT32, const ASSeqCommand*) override { return TTRUE; }
  TBOOL SetSequence(TBOOL, ASSeq*, TINT32) override { return TTRUE; }
  TBOOL UpdateCommand(TINT32, const ASSeqCommand*, TFLOAT) override { return TTRUE; }
  void SetParentTransform(const TMatrix44& a_rMatrix) override
  {
    m_iPlaced++;
    m_mLast = a_rMatrix;
  }
  void StopCommand() override {}

  // Tells an actor that was never placed from one placed once, which a matrix alone could not
  // show.
  int m_iPlaced = 0;
  TMatrix44 m_mLast;
};

// Works on the sequence controller's own attachment manager, not on a separate one, so a model or
// an attachment left behind outlives the test body. That is why the tests end with Clear.
class ParentNode : public UnitModelTest
{
protected:
  ASSeqAttachmentManager& Node() { return m_pSequences->GetAttachmentManager(); }
  // A new frame of the animation's clock, then the node's update of the command.
  TBOOL Step(const testsupport::TSSeqCommand& a_rCommand, TFLOAT a_fDeltaTime)
  {
    // The order matters: the frame count moves on first, then the skeleton's time, and the node is
    // asked last, so its answer already includes this step. TTRUE means the animation has
    // completed.
    g_oSystemManager.m_pSystemTimer->m_uiFrameCount++;
    Node().GetModelInstance()->GetSkeletonInstance()->UpdateTime(a_fDeltaTime);
    return Node().UpdateCommand(SSEQCMD_ANIMATION, a_rCommand.Get(), a_fDeltaTime);
  }

  // Holds no tracks; it only gives SetSequence something to point at.
  ASSeq m_oSequence;
};

TEST_F(ParentNode, ARepeatedAnimationCompletesAfterItsRepeats)
{
  Node().SetSequence(TTRUE, &m_oSequence, 1);
  // The name contains path separators, so it is refused and no model is made.
  const testsupport::TSSeqCommand oOutside = testsupport::TSSeqCommand::Named("parentNode_Config", "..\\models\\cow");
  Node().StartCommand(SSEQCMD_NAMED, oOutside.Get());
  EXPECT_EQ(Node().GetModelInstance(), nullptr) << "a model name is one path component";
  // Upper case here and lower case in the other tests: the model is found either way.
  const testsupport::TSSeqCommand oConfig = testsupport::TSSeqCommand::Named("parentNode_Config", "COW");
  EXPECT_TRUE(Node().StartCommand(SSEQCMD_NAMED, oConfig.Get()));
  ASSERT_NE(Node().GetModelInstance(), nullptr);
  AModelInstance* pInstance = Node().GetModelInstance();
  Node().StartCommand(SSEQCMD_NAMED, oConfig.Get());
  EXPECT_EQ(Node().GetModelInstance(), pInstance) << "the same model keeps its instance";

  // "Idle" lasts 2 s: three repeats end after 6 s; a count of 0 counts as 1.
  const testsupport::TSSeqCommand oIdle = testsupport::TSSeqCommand::Animation("Idle", 3);
  // TFALSE because the animation still has to run, whereas the config command above was complete
  // on return.
  EXPECT_FALSE(Node().StartCommand(SSEQCMD_ANIMATION, oIdle.Get()));
  EXPECT_EQ(Node().GetActorState(), ASSeqActorInterface::STATE_ANIMATING);
  // Counts the steps that answer "not yet". Floats between 4 and 8 lie 2^-21 apart, so 6 less
  // 2^-23 rounds back to 6, and 6 is not past 6. Steps 1 to 12 therefore go on, and the 13th, at
  // 6.5 s, completes.
  int iFrames = 0;
  while (!Step(oIdle, 0.5f) && iFrames < 100) iFrames++;
  EXPECT_EQ(iFrames, 12) << "6 s is not past 6 s less 2^-23 in single precision: done at 6.5 s";
  EXPECT_EQ(Node().GetActorState(), ASSeqActorInterface::STATE_IDLE);
  const testsupport::TSSeqCommand oOnce = testsupport::TSSeqCommand::Animation("Idle", 0);
  Node().StartCommand(SSEQCMD_ANIMATION, oOnce.Get());
  // Just below 2 the floats lie 2^-23 apart, so here the subtraction does take effect and 2 is
  // past the limit. The 4th step completes, after 3 that did not.
  iFrames = 0;
  while (!Step(oOnce, 0.5f) && iFrames < 100) iFrames++;
  EXPECT_EQ(iFrames, 3) << "done at 2 s, past 2 s less 2^-23";

  // Stopped before its first step: the actor must go idle and the skeleton must stop playing too,
  // not just the node's own state.
  Node().StartCommand(SSEQCMD_ANIMATION, oIdle.Get());
  Node().StopCommand();
  EXPECT_EQ(Node().GetActorState(), ASSeqActorInterface::STATE_IDLE);
  EXPECT_FALSE(Node().GetModelInstance()->GetSkeletonInstance()->IsAnyAnimationPlaying());
  Node().SetSequence(TFALSE, &m_oSequence, 1);
  Node().Clear();
  EXPECT_EQ(Node().GetModelInstance(), nullptr);
}

TEST_F(ParentNode, TheAttachmentTableKeepsOneEntryPerActorInOrder)
{
  // Two more than the table holds, so that the loop below overfills it.
  SSeqRecordingActor aActors[27];
  Node().Attach(&aActors[0], 1);
  // Attaching an actor again moves its entry from bone 1 to bone 2 and adds none.
  Node().Attach(&aActors[0], 2);
  EXPECT_EQ(Node().GetNumAttachments(), 1);
  EXPECT_EQ(Node().GetAttachment(0).m_iBone, 2);
  Node().Attach(&aActors[1], 0);
  Node().Attach(&aActors[2], 1);
  // Removing the first entry moves the later ones down by one and keeps their order.
  Node().Detach(&aActors[0]);
  ASSERT_EQ(Node().GetNumAttachments(), 2);
  EXPECT_EQ(Node().GetAttachment(0).m_pActor, &aActors[1]);
  EXPECT_EQ(Node().GetAttachment(1).m_pActor, &aActors[2]);
  // Actors 1 and 2 are already in the table and keep a single entry each, so the 27 calls offer 27
  // different actors for 25 places.
  for (SSeqRecordingActor& rActor : aActors) Node().Attach(&rActor, 1);
  EXPECT_EQ(Node().GetNumAttachments(), ASSeqAttachmentManager::MAX_ATTACHMENTS) << "a 26th is ignored";

  // Placed at their bones; an attachment at a bone the model lacks is not moved.
  Node().Clear();
  const testsupport::TSSeqCommand oConfig = testsupport::TSSeqCommand::Named("parentNode_Config", "cow");
  Node().StartCommand(SSEQCMD_NAMED, oConfig.Get());
  // The bone's number comes from the model, so the model has to be configured before this line.
  Node().Attach(&aActors[0], Node().GetModelInstance()->GetBoneID(TPString8("Hand")));
  Node().Attach(&aActors[1], -1);
  Node().PlaceAttachments();
  EXPECT_EQ(aActors[0].m_iPlaced, 1);
  EXPECT_EQ(aActors[1].m_iPlaced, 0);
  // The recorders are locals of this test, so the table must let go of them before they are
  // destroyed.
  Node().Clear();
}

TEST_F(ParentNode, AttachToParentNodeTakesTheUnitOfTheKind)
{
  AUnitType* pType = MakeUnitType("farmer", "AUnitActor", {"cowtype"}, {{"ASSeqActorData", PropertyBlock()}});
  ASSERT_NE(pType, nullptr);
  // The kind belongs to the unit type's static data, and it is set before the unit is spawned.
  static_cast<ASSeqActorData*>(pType->GetStaticData(&TGetClass(ASSeqActorData)))->SetActorKind(16);
  AUnitActor* pFarmer = static_cast<AUnitActor*>(Spawn(pType));
  const testsupport::TSSeqCommand oConfig = testsupport::TSSeqCommand::Named("parentNode_Config", "cow");
  Node().StartCommand(SSEQCMD_NAMED, oConfig.Get());
  const testsupport::TSSeqCommand oNobody = testsupport::TSSeqCommand::Named("attachToParentNode", "ss_pig", "Hand");
  // With no unit of that kind in the world the command still counts as complete, so a sequence
  // does not wait for it; the table just stays empty.
  EXPECT_TRUE(Node().StartCommand(SSEQCMD_NAMED, oNobody.Get()));
  EXPECT_EQ(Node().GetNumAttachments(), 0);
  // The actor's and the bone's names are matched without regard to case.
  const testsupport::TSSeqCommand oAttach = testsupport::TSSeqCommand::Named("attachToParentNode", "SS_Farmer", "HAND");
  Node().StartCommand(SSEQCMD_NAMED, oAttach.Get());
  ASSERT_EQ(Node().GetNumAttachments(), 1);
  // Compared as the interface pointer, because a base part of an object may lie at another address
  // than the object itself.
  EXPECT_EQ(Node().GetAttachment(0).m_pActor, static_cast<ASSeqActorInterface*>(pFarmer));
  EXPECT_EQ(Node().GetAttachment(0).m_iBone, Node().GetModelInstance()->GetBoneID(TPString8("Hand")));
  Node().Clear();
}

}  // namespace
