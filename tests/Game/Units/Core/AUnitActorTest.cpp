// Actors in scripted sequences: the sequence's start and end, animation
// commands counted in loops, named commands, and attachment to the actor's
// bones.
#include <string>
#include <vector>

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Assets/AModelInstance.h"
#include "Presentation/Sequences/ASSeq.h"
#include "Presentation/Sequences/ASSeqController.h"
#include "FSM/ASSeqCommand.h"
#include "Game/Units/UnitModelsTestSupport.h"
#include "Render/TAnimation.h"
#include "Render/TSceneObject.h"
#include "Render/TSkeletonInstance.h"
#include "Units/Core/ASSeqActorData.h"
#include "Units/Core/AUnitActor.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitType.h"
#include "Vorlen/TSystemManager.h"
#include "support/TGameServices.h"
#include "support/TSSeqCommand.h"

using namespace unitmodels;

namespace {

// Drives a spawned actor through scripted-sequence commands and reads back its state, its skeleton
// and its attachments. The fixture makes two unit types and spawns the first as m_pActor; tests
// open a sequence with SetSequence, hand commands to StartCommand and poll UpdateCommand until it
// returns true. Skeleton time is moved by hand, through Advance or Step, because completion is
// judged from the animation's own time. Some tests leave the sequence out on purpose, to see how
// commands behave without one.
class UnitActors : public UnitModelTest
{
protected:
  void SetUp() override
  {
    UnitModelTest::SetUp();
    // The classes the types name, and so linked into the program.
    ASSERT_NE(TClass::Find(TGetClass(AUnitActor).GetName(), TNULL), nullptr);
    ASSERT_NE(TClass::Find(TGetClass(ASSeqActorData).GetName(), TNULL), nullptr);
    // Each type carries its own ASSeqActorData, so a test can give the second type an actor kind
    // without changing the first.
    m_pType = MakeUnitType("performer", "AUnitActor", {"cowtype"}, {{"ASSeqActorData", PropertyBlock()}});
    m_pOtherType = MakeUnitType("understudy", "AUnitActor", {"cowtype"}, {{"ASSeqActorData", PropertyBlock()}});
    ASSERT_TRUE(m_pType && m_pOtherType);
    m_pActor = static_cast<AUnitActor*>(Spawn(m_pType));
    testsupport::TGameServices::Set();
  }

  typedef testsupport::TSSeqCommand Command;
  static Command Animation(const char* a_szName, TINT32 a_iLoops) { return Command::Animation(a_szName, a_iLoops); }
  static Command Named(const char* a_szCommand, const char* a_szFirst = "", const char* a_szSecond = "")
  {
    return Command::Named(a_szCommand, a_szFirst, a_szSecond);
  }

  TSkeletonInstance* Skeleton(AUnitActor* a_pActor) { return a_pActor->GetModelInstance()->GetSkeletonInstance(); }
  TBOOL IsExternal(AUnitActor* a_pActor)
  {
    return (a_pActor->GetAnimatableObject()->GetAnimationInterface().GetFlags() & AVorlenAnimationInterface::FLAG_EXTERNAL_SKELETON) != 0;
  }

  // A new frame of the skeleton's clocks.
  void Advance(TFLOAT a_fDeltaTime)
  {
    // The test raises the frame count itself before UpdateTime, so that each call counts as a
    // separate frame.
    g_oSystemManager.m_pSystemTimer->m_uiFrameCount++;
    Skeleton(m_pActor)->UpdateTime(a_fDeltaTime);
  }

  // The skeleton's clocks, then the actor's update of the command.
  TBOOL Step(const Command& a_rCommand, TFLOAT a_fDeltaTime)
  {
    // Time has to move first: the update compares the animation's time with its end, so in the
    // reverse order it would see each step one call late.
    Advance(a_fDeltaTime);
    return m_pActor->UpdateCommand(SSEQCMD_ANIMATION, a_rCommand.Get(), a_fDeltaTime);
  }

  AUnitType* m_pType = nullptr;
  AUnitType* m_pOtherType = nullptr;
  AUnitActor* m_pActor = nullptr;
  ASSeq m_oSequence;
};

TEST_F(UnitActors, AnAnimationCountedInLoopsEndsAfterItsLoopsLessTheEpsilon)
{
  // Comparing with the whole mask demands both bits; a plain non-zero test would pass with one of
  // them.
  EXPECT_EQ(m_pActor->GetFlags() & 0x0Cu, 0x0Cu);
  EXPECT_FALSE(m_pActor->GetModelInstance()->GetSceneObject()->GetFlags() & TSceneObject::Flags_DistanceCulling);
  m_pActor->SetSequence(TTRUE, &m_oSequence, 0);
  EXPECT_EQ(m_pActor->GetCurrentSequence(), &m_oSequence);
  EXPECT_TRUE(m_pActor->IsAttached());
  // True only between the start of the sequence and the first animation: the same query is false
  // once Wave plays.
  EXPECT_TRUE(m_pActor->IsRestoringControllers());

  Command oWave = Animation("Wave", 2);
  EXPECT_TRUE(m_pActor->StartCommand(SSEQCMD_ANIMATION, oWave.Get()));
  EXPECT_EQ(m_pActor->GetActorState(), ASSeqActorInterface::STATE_ANIMATING);
  ASSERT_NE(m_pActor->GetSequenceAnimation(), nullptr);
  EXPECT_TRUE(IsExternal(m_pActor));
  EXPECT_FALSE(m_pActor->IsRestoringControllers());
  // A second animation while one plays is refused.
  Command oJump = Animation("Jump", 1);
  EXPECT_FALSE(m_pActor->StartCommand(SSEQCMD_ANIMATION, oJump.Get()));
  // The refused Jump must leave the running animation alone, so the sequence index is still that
  // of Wave.
  EXPECT_EQ(m_pActor->GetSequenceAnimation()->GetSequenceIndex(), Skeleton(m_pActor)->GetSkeleton()->GetSequenceID("Wave", 0));

  // The 1-second sequence twice: complete once its time passes 2 s less 2^-23.
  std::vector<bool> aDone;
  // Three steps of 0.5 s bring the time to 1.5 s of the 2 s that two loops last.
  for (int i = 0; i < 3; i++) aDone.push_back(Step(oWave, 0.5f));
  EXPECT_EQ(aDone, (std::vector<bool>{false, false, false}));
  // 1.5 + 0.49999988 gives 1.99999988, which is 2 less 2^-23, the limit itself. The comparison is
  // strict, so the command is not complete yet.
  Advance(0.49999988f);
  EXPECT_FALSE(m_pActor->UpdateCommand(SSEQCMD_ANIMATION, oWave.Get(), 0.49999988f)) << "exactly at the end is not past it";
  // Another 0.0000005 s makes about 2.0000004 s, past the limit. This update returns true and also
  // does the cleaning up: idle state, no sequence animation, and the skeleton no longer driven
  // from outside.
  EXPECT_TRUE(Step(oWave, 0.0000005f));
  EXPECT_EQ(m_pActor->GetActorState(), ASSeqActorInterface::STATE_IDLE);
  EXPECT_EQ(m_pActor->GetSequenceAnimation(), nullptr);
  EXPECT_FALSE(IsExternal(m_pActor));
  EXPECT_FALSE(Skeleton(m_pActor)->IsAnyAnimationPlaying());

  // A loop count of 0 completes at once and leaves the animation playing.
  Command oForever = Animation("Idle", 0);
  m_pActor->StartCommand(SSEQCMD_ANIMATION, oForever.Get());
  EXPECT_TRUE(Step(oForever, 0.1f));
  EXPECT_EQ(m_pActor->GetActorState(), ASSeqActorInterface::STATE_ANIMATING);
  EXPECT_TRUE(Skeleton(m_pActor)->IsAnyAnimationPlaying());
  // Completion did not stop the looping animation, so it takes StopCommand, or the end of the
  // sequence as below, to bring the actor back to idle.
  m_pActor->StopCommand();
  EXPECT_EQ(m_pActor->GetActorState(), ASSeqActorInterface::STATE_IDLE);
  EXPECT_FALSE(Skeleton(m_pActor)->IsAnyAnimationPlaying());
  EXPECT_FALSE(IsExternal(m_pActor));

  // The sequence's end stops everything.
  m_pActor->StartCommand(SSEQCMD_ANIMATION, oForever.Get());
  // The first argument tells start from end. Ending with Idle still looping shows that no
  // StopCommand is needed beforehand.
  m_pActor->SetSequence(TFALSE, &m_oSequence, 0);
  EXPECT_EQ(m_pActor->GetActorState(), ASSeqActorInterface::STATE_IDLE);
  EXPECT_FALSE(m_pActor->IsAttached());
  EXPECT_FALSE(Skeleton(m_pActor)->IsAnyAnimationPlaying());
  EXPECT_EQ(m_pActor->GetCurrentSequence(), &m_oSequence) << "kept after the end";
}

TEST_F(UnitActors, OutsideASequenceAnAnimationIsCompleteAtOnceAndUnknownOnesToo)
{
  // SetSequence has not been called here. Three loops would last 3 s, yet the first update after
  // 0.1 s completes the command and stops the animation.
  Command oWave = Animation("Wave", 3);
  m_pActor->StartCommand(SSEQCMD_ANIMATION, oWave.Get());
  EXPECT_TRUE(Step(oWave, 0.1f));
  EXPECT_EQ(m_pActor->GetActorState(), ASSeqActorInterface::STATE_IDLE);
  EXPECT_FALSE(Skeleton(m_pActor)->IsAnyAnimationPlaying());

  // Now inside a sequence, so the early completion below comes from the unknown animation name and
  // not from the lack of a sequence.
  m_pActor->SetSequence(TTRUE, &m_oSequence, 0);
  Command oNone = Animation("Somersault", 2);
  m_pActor->StartCommand(SSEQCMD_ANIMATION, oNone.Get());
  EXPECT_EQ(m_pActor->GetSequenceAnimation(), nullptr);
  EXPECT_TRUE(Step(oNone, 0.1f)) << "nothing to time";
  EXPECT_EQ(m_pActor->GetActorState(), ASSeqActorInterface::STATE_IDLE);
  // Other event types are taken and do nothing.
  EXPECT_TRUE(m_pActor->StartCommand(7, oNone.Get()));
  EXPECT_TRUE(m_pActor->UpdateCommand(7, oNone.Get(), 0.1f));
}

TEST_F(UnitActors, CommandNamesAreCaseSensitive)
{
  AModelInstance* pInstance = m_pActor->GetModelInstance();
  struct Case
  {
    const char* m_szCommand;
    bool m_bVisibleAfter;
  };
  // The order matters, as each row starts from the visibility the last one left. "hide" does not
  // match and the model stays visible, "Hide" hides it, "Show" does not match and it stays hidden,
  // "show" brings it back.
  const Case aCases[] = {{"hide", true}, {"Hide", false}, {"Show", false}, {"show", true}};
  for (const Case& rCase : aCases)
  {
    Command oEvent = Named(rCase.m_szCommand);
    // An unknown name is accepted as well: the return value tells whether the actor was free to
    // take a command, not whether the name meant anything.
    EXPECT_TRUE(m_pActor->StartCommand(SSEQCMD_NAMED, oEvent.Get()));
    EXPECT_EQ(pInstance->IsVisible() != 0, rCase.m_bVisibleAfter) << rCase.m_szCommand;
  }

  // Forced updates: the skeleton is driven and updated even when culled.
  Command oForce = Named("forceAllwaysUpdate");
  // The name is matched exactly, so the double l is part of it.
  m_pActor->StartCommand(SSEQCMD_NAMED, oForce.Get());
  EXPECT_TRUE(m_pActor->IsForceAlwaysUpdate());
  // Culling is switched on by hand so that the check below can see UpdateMovement switch it off
  // again.
  pInstance->GetSceneObject()->EnableDistanceCulling();
  m_pActor->UpdateMovement(0.1f);
  EXPECT_TRUE(IsExternal(m_pActor));
  EXPECT_TRUE(Skeleton(m_pActor)->GetFlags() & 0x01);
  EXPECT_FALSE(pInstance->GetSceneObject()->GetFlags() & TSceneObject::Flags_DistanceCulling);

  // The parent-node actor's attachments lose the actor.
  ASSeqAttachmentManager& rParentNode = m_pSequences->GetAttachmentManager();
  rParentNode.Attach(m_pActor, 2);
  Command oDetach = Named("detachFromParentNode");
  m_pActor->StartCommand(SSEQCMD_NAMED, oDetach.Get());
  EXPECT_EQ(rParentNode.GetNumAttachments(), 0);

  // While an animation plays, commands are refused.
  Command oWave = Animation("Wave", 1);
  // No sequence is running, so the next update would complete this animation. None is made before
  // Hide is sent, and the actor still counts as busy.
  m_pActor->StartCommand(SSEQCMD_ANIMATION, oWave.Get());
  Command oHide = Named("Hide");
  EXPECT_FALSE(m_pActor->StartCommand(SSEQCMD_NAMED, oHide.Get()));
  EXPECT_TRUE(pInstance->IsVisible());
}

TEST_F(UnitActors, AttachToParentNodeMovesAnotherActorOrMakesAnObjectOfTheType)
{
  // The understudy plays kind 8 ("ss_marek"); it hangs on a stranger first.
  AUnitActor* pOther = static_cast<AUnitActor*>(Spawn(m_pOtherType));
  // The kind sits in the static data of the type, so it holds for every unit of that type, not
  // just this one.
  static_cast<ASSeqActorData*>(m_pOtherType->GetStaticData(&TGetClass(ASSeqActorData)))->SetActorKind(8);
  AAnimatableObject* pStranger = m_pObjects->CreateAnimatableObject(m_pHatType, nullptr, 0);
  // The first object is the one that hangs, the second its parent: pOther becomes a child of the
  // stranger.
  m_pObjects->AttachObjectToBone(pOther->GetAnimatableObject(), pStranger, TPString8(), TPString8(), TVector4(0, 0, 0, 0), TQuaternion::IDENTITY,
                                 1.0f);

  // Neither argument depends on case: "SS_Marek" finds the actor of kind 8 and "HAND" the bone
  // "Hand".
  Command oAttach = Named("attachToParentNode", "SS_Marek", "HAND");
  m_pActor->StartCommand(SSEQCMD_NAMED, oAttach.Get());
  AAnimatableObject* pOtherObject = pOther->GetAnimatableObject();
  EXPECT_EQ(pOtherObject->GetAttachedParent(), m_pActor->GetAnimatableObject());
  EXPECT_EQ(pOtherObject->GetAttachmentInfo().iParentBone, m_pActor->GetModelInstance()->GetBoneID(TPString8("Hand")));
  // An object has one parent at a time, so attaching it to the performer must also take it off the
  // stranger's list.
  EXPECT_TRUE(pStranger->GetAttachedObjects().IsEmpty());

  // A type's name: a new object of the actor, shown, at the bone.
  Command oHat = Named("attachToParentNode", "hat", "Spine");
  m_pActor->StartCommand(SSEQCMD_NAMED, oHat.Get());
  AAnimatableObject* pHat = m_pObjects->FindAttachedObjectAtBone(m_pActor->GetAnimatableObject(), TPString8("Spine"), 0);
  ASSERT_NE(pHat, nullptr);
  EXPECT_EQ(pHat->GetType(), m_pHatType);
  // The new object belongs to the actor that received the command, though its type comes from the
  // command's argument.
  EXPECT_EQ(pHat->GetUnit(), m_pActor);
  EXPECT_TRUE(pHat->GetModelInstance()->IsVisible());

  // Neither an actor nor a type: nothing.
  const TINT32 iObjects = m_pObjects->GetObjects().Size();
  Command oNothing = Named("attachToParentNode", "nobody", "Spine");
  m_pActor->StartCommand(SSEQCMD_NAMED, oNothing.Get());
  EXPECT_EQ(m_pObjects->GetObjects().Size(), iObjects);
  // The test made this object itself, so it also destroys it.
  m_pObjects->DestroyAnimatableObject(pStranger);
}

}  // namespace
