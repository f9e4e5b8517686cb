// Actors in scripted sequences: the sequence's start and end, animation
// events counted in loops, commands, and attachment to the actor's bones.
#include <string>
#include <vector>

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Assets/AModelInstance.h"
#include "FSM/ASSeq.h"
#include "FSM/ASSeqController.h"
#include "FSM/ASSeqEvent.h"
#include "Game/Units/UnitModelsTestSupport.h"
#include "Render/TAnimation.h"
#include "Render/TSceneObject.h"
#include "Render/TSkeletonInstance.h"
#include "Units/ASSeqActorData.h"
#include "Units/AUnitActor.h"
#include "Units/AUnitManager.h"
#include "Units/AUnitType.h"
#include "Vorlen/TSystemManager.h"
#include "support/TGameServices.h"

using namespace unitmodels;

namespace {

// The fixture spawns one performer and feeds events to it directly, so a test decides when a
// sequence is active and how much time passes. The understudy's type is made here, but only the
// attachment test spawns a unit of it.
class UnitActors : public UnitModelTest
{
protected:
  void SetUp() override
  {
    UnitModelTest::SetUp();
    // The classes the types name, and so linked into the program.
    ASSERT_NE(TClass::Find(TGetClass(AUnitActor).GetName(), TNULL), nullptr);
    ASSERT_NE(TClass::Find(TGetClass(ASSeqActorData).GetName(), TNULL), nullptr);
    // Both types share one model, so sequence and bone names such as "Wave" and "Hand" hold for
    // either actor. Only the type names tell them apart.
    m_pType = MakeUnitType("performer", "AUnitActor", {"cowtype"}, {{"ASSeqActorData", PropertyBlock()}});
    m_pOtherType = MakeUnitType("understudy", "AUnitActor", {"cowtype"}, {{"ASSeqActorData", PropertyBlock()}});
    // A fatal failure in SetUp() keeps the test body from running, so no test goes on with an
    // actor that was never spawned.
    ASSERT_TRUE(m_pType && m_pOtherType);
    m_pActor = static_cast<AUnitActor*>(Spawn(m_pType));
    testsupport::TGameServices::Set();
  }

  // a_iLoops multiplies the length of the sequence: 2 loops of a 1-second sequence last 2 s. With
  // 0 the event completes at its first update while the animation goes on.
  static ASSeqEvent Animation(const char* a_szName, TINT32 a_iLoops)
  {
    ASSeqEvent oEvent;
    oEvent.m_strFirst = a_szName;
    oEvent.m_iLoopCount = a_iLoops;
    return oEvent;
  }

  // Commands such as "Hide" take no arguments. "attachToParentNode" reads the actor or type from
  // the first and the bone from the second.
  static ASSeqEvent Command(const char* a_szCommand, const char* a_szFirst = "", const char* a_szSecond = "")
  {
    ASSeqEvent oEvent;
    oEvent.m_strCommand = a_szCommand;
    oEvent.m_strFirst = a_szFirst;
    oEvent.m_strSecond = a_szSecond;
    return oEvent;
  }

  TSkeletonInstance* Skeleton(AUnitActor* a_pActor) { return a_pActor->GetModelInstance()->GetSkeletonInstance(); }
  TBOOL IsExternal(AUnitActor* a_pActor)
  {
    return (a_pActor->GetAnimatableObject()->GetAnimationInterface().GetFlags() & AVorlenAnimationInterface::FLAG_EXTERNAL_SKELETON) != 0;
  }

  // A new frame of the skeleton's clocks.
  void Advance(TFLOAT a_fDeltaTime)
  {
    g_oSystemManager.m_pSystemTimer->m_uiFrameCount++;
    Skeleton(m_pActor)->UpdateTime(a_fDeltaTime);
  }

  // The skeleton's clocks, then the actor's update of the event.
  TBOOL Step(ASSeqEvent& a_rEvent, TFLOAT a_fDeltaTime)
  {
    // The clocks have to move first: UpdateEvent() judges the end by the animation's time, which
    // would otherwise lag one step behind.
    Advance(a_fDeltaTime);
    return m_pActor->UpdateEvent(ASSeqEvent::TYPE_ANIMATION, &a_rEvent, a_fDeltaTime);
  }

  AUnitType* m_pType = nullptr;
  AUnitType* m_pOtherType = nullptr;
  AUnitActor* m_pActor = nullptr;
  ASSeq m_oSequence;
};

TEST_F(UnitActors, AnAnimationCountedInLoopsEndsAfterItsLoopsLessTheEpsilon)
{
  EXPECT_EQ(m_pActor->GetFlags() & 0x0Cu, 0x0Cu);
  EXPECT_FALSE(m_pActor->GetModelInstance()->GetSceneObject()->GetFlags() & TSceneObject::Flags_DistanceCulling);
  m_pActor->OnSequenceActive(TTRUE, &m_oSequence, 0);
  EXPECT_EQ(m_pActor->GetCurrentSequence(), &m_oSequence);
  EXPECT_TRUE(m_pActor->IsActorActive());
  // Holds from the start of the sequence until the first animation is accepted, as the check after
  // "Wave" shows.
  EXPECT_TRUE(m_pActor->IsRestoringControllers());

  ASSeqEvent oWave = Animation("Wave", 2);
  EXPECT_TRUE(m_pActor->ProcessEvent(ASSeqEvent::TYPE_ANIMATION, &oWave));
  EXPECT_EQ(m_pActor->GetActorState(), ASSeqActorInterface::STATE_PLAYING);
  ASSERT_NE(m_pActor->GetSequenceAnimation(), nullptr);
  EXPECT_TRUE(IsExternal(m_pActor));
  EXPECT_FALSE(m_pActor->IsRestoringControllers());
  // A second animation while one plays is refused.
  ASSeqEvent oJump = Animation("Jump", 1);
  EXPECT_FALSE(m_pActor->ProcessEvent(ASSeqEvent::TYPE_ANIMATION, &oJump));
  // The refused "Jump" must not have replaced the animation that is playing.
  EXPECT_EQ(m_pActor->GetSequenceAnimation()->GetSequenceIndex(), Skeleton(m_pActor)->GetSkeleton()->GetSequenceID("Wave", 0));

  // The 1-second sequence twice: complete once its time passes 2 s less 2^-23.
  std::vector<bool> aDone;
  // Three steps of 0.5 s reach 1.5 s of the 2 s, so none of them completes the event.
  for (int i = 0; i < 3; i++) aDone.push_back(Step(oWave, 0.5f));
  EXPECT_EQ(aDone, (std::vector<bool>{false, false, false}));
  // 1.5 s plus this step is 2 s less 2^-23, the limit itself. The comparison is strict, so the
  // event is still running; the clocks and the update are called apart here to attach the message.
  Advance(0.49999988f);
  EXPECT_FALSE(m_pActor->UpdateEvent(ASSeqEvent::TYPE_ANIMATION, &oWave, 0.49999988f)) << "exactly at the end is not past it";
  // Half a microsecond more is enough to pass the limit. Completing also stops the animation and
  // returns the skeleton from external control.
  EXPECT_TRUE(Step(oWave, 0.0000005f));
  EXPECT_EQ(m_pActor->GetActorState(), ASSeqActorInterface::STATE_IDLE);
  EXPECT_EQ(m_pActor->GetSequenceAnimation(), nullptr);
  EXPECT_FALSE(IsExternal(m_pActor));
  EXPECT_FALSE(Skeleton(m_pActor)->IsAnyAnimationPlaying());

  // A loop count of 0 completes at once and leaves the animation playing.
  ASSeqEvent oForever = Animation("Idle", 0);
  m_pActor->ProcessEvent(ASSeqEvent::TYPE_ANIMATION, &oForever);
  // A completed event does not always mean an idle actor: here the state stays at playing until
  // StopEvent() or the end of the sequence.
  EXPECT_TRUE(Step(oForever, 0.1f));
  EXPECT_EQ(m_pActor->GetActorState(), ASSeqActorInterface::STATE_PLAYING);
  EXPECT_TRUE(Skeleton(m_pActor)->IsAnyAnimationPlaying());
  m_pActor->StopEvent();
  EXPECT_EQ(m_pActor->GetActorState(), ASSeqActorInterface::STATE_IDLE);
  EXPECT_FALSE(Skeleton(m_pActor)->IsAnyAnimationPlaying());
  EXPECT_FALSE(IsExternal(m_pActor));

  // The sequence's end stops everything.
  m_pActor->ProcessEvent(ASSeqEvent::TYPE_ANIMATION, &oForever);
  // Does what StopEvent() did above and also makes the actor inactive, without a separate stop
  // before it.
  m_pActor->OnSequenceActive(TFALSE, &m_oSequence, 0);
  EXPECT_EQ(m_pActor->GetActorState(), ASSeqActorInterface::STATE_IDLE);
  EXPECT_FALSE(m_pActor->IsActorActive());
  EXPECT_FALSE(Skeleton(m_pActor)->IsAnyAnimationPlaying());
  EXPECT_EQ(m_pActor->GetCurrentSequence(), &m_oSequence) << "kept after the end";
}

TEST_F(UnitActors, OutsideASequenceAnAnimationIsCompleteAtOnceAndUnknownOnesToo)
{
  ASSeqEvent oWave = Animation("Wave", 3);
  m_pActor->ProcessEvent(ASSeqEvent::TYPE_ANIMATION, &oWave);
  // Three loops were asked for and only 0.1 s has passed, but without OnSequenceActive() the first
  // update completes the event and stops the animation.
  EXPECT_TRUE(Step(oWave, 0.1f));
  EXPECT_EQ(m_pActor->GetActorState(), ASSeqActorInterface::STATE_IDLE);
  EXPECT_FALSE(Skeleton(m_pActor)->IsAnyAnimationPlaying());

  m_pActor->OnSequenceActive(TTRUE, &m_oSequence, 0);
  ASSeqEvent oNone = Animation("Somersault", 2);
  m_pActor->ProcessEvent(ASSeqEvent::TYPE_ANIMATION, &oNone);
  // The model has no sequence of this name, so the actor holds no animation and the loop count of
  // 2 has no effect.
  EXPECT_EQ(m_pActor->GetSequenceAnimation(), nullptr);
  EXPECT_TRUE(Step(oNone, 0.1f)) << "nothing to time";
  EXPECT_EQ(m_pActor->GetActorState(), ASSeqActorInterface::STATE_IDLE);
  // Other event types are taken and do nothing.
  EXPECT_TRUE(m_pActor->ProcessEvent(7, &oNone));
  EXPECT_TRUE(m_pActor->UpdateEvent(7, &oNone, 0.1f));
}

TEST_F(UnitActors, CommandNamesAreCaseSensitive)
{
  AModelInstance* pInstance = m_pActor->GetModelInstance();
  struct Case
  {
    const char* m_szCommand;
    bool m_bVisibleAfter;
  };
  // Each case starts from the visibility the one before it left, so the order matters. "hide"
  // leaves the actor visible, "Hide" hides it, "Show" leaves it hidden and "show" brings it back:
  // only the second and fourth are known names.
  const Case aCases[] = {{"hide", true}, {"Hide", false}, {"Show", false}, {"show", true}};
  for (const Case& rCase : aCases)
  {
    ASSeqEvent oEvent = Command(rCase.m_szCommand);
    // An unknown command is accepted as well, so the return value does not tell whether anything
    // was done; only the visibility does.
    EXPECT_TRUE(m_pActor->ProcessEvent(ASSeqEvent::TYPE_COMMAND, &oEvent));
    EXPECT_EQ(pInstance->IsVisible() != 0, rCase.m_bVisibleAfter) << rCase.m_szCommand;
  }

  // Forced updates: the skeleton is driven and updated even when culled.
  ASSeqEvent oForce = Command("forceAllwaysUpdate");
  m_pActor->ProcessEvent(ASSeqEvent::TYPE_COMMAND, &oForce);
  EXPECT_TRUE(m_pActor->IsForceAlwaysUpdate());
  // Spawned actors have distance culling off. It is switched on here so that the check below
  // proves that UpdateMovement() clears it.
  pInstance->GetSceneObject()->EnableDistanceCulling();
  m_pActor->UpdateMovement(0.1f);
  EXPECT_TRUE(IsExternal(m_pActor));
  EXPECT_TRUE(Skeleton(m_pActor)->GetFlags() & 0x01);
  EXPECT_FALSE(pInstance->GetSceneObject()->GetFlags() & TSceneObject::Flags_DistanceCulling);

  // The sequence controller's attachment list loses the actor.
  m_pSequences->AddAttachedActor(m_pActor);
  ASSeqEvent oDetach = Command("detachFromParentNode");
  m_pActor->ProcessEvent(ASSeqEvent::TYPE_COMMAND, &oDetach);
  EXPECT_FALSE(m_pSequences->IsActorAttached(m_pActor));

  // While an animation plays, commands are refused.
  ASSeqEvent oWave = Animation("Wave", 1);
  m_pActor->ProcessEvent(ASSeqEvent::TYPE_ANIMATION, &oWave);
  ASSeqEvent oHide = Command("Hide");
  // No update runs between the animation and this command. With no sequence active, an update
  // would complete "Wave" at once and the command would be accepted.
  EXPECT_FALSE(m_pActor->ProcessEvent(ASSeqEvent::TYPE_COMMAND, &oHide));
  EXPECT_TRUE(pInstance->IsVisible());
}

TEST_F(UnitActors, AttachToParentNodeMovesAnotherActorOrMakesAnObjectOfTheType)
{
  // The understudy is actor 0 by name; it hangs on a stranger first.
  AUnitActor* pOther = static_cast<AUnitActor*>(Spawn(m_pOtherType));
  static_cast<ASSeqActorData*>(m_pOtherType->GetStaticData(&TGetClass(ASSeqActorData)))->SetActorId(0);
  // The command goes from the name to its index and from there to the actor with that id, so the
  // index must equal the 0 set on the type above.
  ASSERT_EQ(m_pSequences->AddActorName(TPString8("understudy")), 0);
  AAnimatableObject* pStranger = m_pObjects->CreateAnimatableObject(m_pHatType, nullptr, 0);
  m_pObjects->AttachObjectToBone(pOther->GetAnimatableObject(), pStranger, TPString8(), TPString8(), TVector4(0, 0, 0, 0), TQuaternion::IDENTITY,
                                 1.0f);

  // Unlike the names of commands, the arguments match in any case: they are lower-cased in the
  // event itself, so the event has to be writable.
  ASSeqEvent oAttach = Command("attachToParentNode", "UnderStudy", "HAND");
  m_pActor->ProcessEvent(ASSeqEvent::TYPE_COMMAND, &oAttach);
  EXPECT_STREQ(oAttach.m_strFirst.GetString(), "understudy") << "lower-cased in place";
  EXPECT_STREQ(oAttach.m_strSecond.GetString(), "hand");
  AAnimatableObject* pOtherObject = pOther->GetAnimatableObject();
  EXPECT_EQ(pOtherObject->GetAttachedParent(), m_pActor->GetAnimatableObject());
  // The bone is compared by id with a lookup of "Hand", which shows that the lower-cased name
  // still finds it.
  EXPECT_EQ(pOtherObject->GetAttachmentInfo().iParentBone, m_pActor->GetModelInstance()->GetBoneID(TPString8("Hand")));
  EXPECT_TRUE(pStranger->GetAttachedObjects().IsEmpty());

  // A type's name: a new object of the actor, shown, at the bone.
  ASSeqEvent oHat = Command("attachToParentNode", "hat", "Spine");
  m_pActor->ProcessEvent(ASSeqEvent::TYPE_COMMAND, &oHat);
  AAnimatableObject* pHat = m_pObjects->FindAttachedObjectAtBone(m_pActor->GetAnimatableObject(), TPString8("Spine"), 0);
  ASSERT_NE(pHat, nullptr);
  EXPECT_EQ(pHat->GetType(), m_pHatType);
  EXPECT_EQ(pHat->GetUnit(), m_pActor);
  EXPECT_TRUE(pHat->GetModelInstance()->IsVisible());

  // Neither an actor nor a type: nothing.
  const TINT32 iObjects = m_pObjects->GetObjects().Size();
  // The name is tried as an actor and as a type. With neither found, the count of objects must not
  // change, so no half-made object is left behind.
  ASSeqEvent oNothing = Command("attachToParentNode", "nobody", "Spine");
  m_pActor->ProcessEvent(ASSeqEvent::TYPE_COMMAND, &oNothing);
  EXPECT_EQ(m_pObjects->GetObjects().Size(), iObjects);
  // The stranger was created without a unit, so the test that made it also destroys it.
  m_pObjects->DestroyAnimatableObject(pStranger);
}

}  // namespace
