/*
 * Lets a sequence drive an animated unit one command at a time. SetSequence attaches or detaches
 * the actor, StartCommand takes a command only while the actor is idle, UpdateCommand reports when
 * it is done, and StopCommand cuts a running animation short. Named commands are carried out at
 * once; an animation command puts m_eState to STATE_ANIMATING and is timed through
 * m_pSequenceAnimation, which RemoveAllAnimations clears with the skeleton's animations.
 */
#include "Units/Core/AUnitActor.h"

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Assets/AModelInstance.h"
#include "FSM/ASSeqCommand.h"
#include "Render/TAnimation.h"
#include "Render/TSceneObject.h"
#include "Render/TSkeleton.h"
#include "Render/TSkeletonInstance.h"
#include "Units/Core/ASSeqActorData.h"
#include "Units/Core/AUnitManager.h"
#include "Vorlen/T2String8.h"

using namespace Vorlen;

TDEFINE_CLASS(AUnitActor, AAnimatedUnit, 1, 1)

AUnitActor::AUnitActor() : m_pCurrentSequence(TNULL), m_pSequenceAnimation(TNULL), m_bForceAlwaysUpdate(TFALSE), m_bRestoreControllers(TFALSE)
{
}

TSkeletonInstance* AUnitActor::GetSkeletonInstance()
{
  AModelInstance* pInstance = GetModelInstance();
  return pInstance ? pInstance->GetSkeletonInstance() : TNULL;
}

void AUnitActor::RemoveAllAnimations()
{
  if (TSkeletonInstance* pSkeleton = GetSkeletonInstance()) pSkeleton->RemoveAllAnimations();
  // The removed animation is never read again.
  m_pSequenceAnimation = TNULL;
}

void AUnitActor::SetExternalSkeleton(TBOOL a_bOn)
{
  if (!m_pAnimatableObject) return;
  AVorlenAnimationInterface& rInterface = m_pAnimatableObject->GetAnimationInterface();
  const TUINT8 uiFlags = rInterface.GetFlags();
  rInterface.SetFlags(a_bOn ? TUINT8(uiFlags | AVorlenAnimationInterface::FLAG_EXTERNAL_SKELETON)
                            : TUINT8(uiFlags & ~AVorlenAnimationInterface::FLAG_EXTERNAL_SKELETON));
}

void AUnitActor::DisableDistanceCulling()
{
  AModelInstance* pInstance = GetModelInstance();
  if (TSceneObject* pSceneObject = pInstance ? pInstance->GetSceneObject() : TNULL) pSceneObject->DisableDistanceCulling();
}

TBOOL AUnitActor::OnSpawn(const AUnitSpawnParams& a_rParams)
{
  if (!AAnimatedUnit::OnSpawn(a_rParams)) return TFALSE;
  SetStateFlag(STATE_UPDATE_COMPONENTS, TTRUE);
  SetStateFlag(STATE_MOVEMENT, TTRUE);
  DisableDistanceCulling();
  return TTRUE;
}

TBOOL AUnitActor::UpdateMovement(TFLOAT a_fElapsed)
{
  if (m_bForceAlwaysUpdate)
  {
    // Applied on every update, because the end of an animation and StopCommand both clear the
    // external-skeleton flag.
    SetExternalSkeleton(TTRUE);
    if (TSkeletonInstance* pSkeleton = GetSkeletonInstance()) pSkeleton->SetFlags(pSkeleton->GetFlags() | 0x01);
  }
  DisableDistanceCulling();
  // The call names AVisibleUnit, so it passes over any UpdateMovement that AAnimatedUnit may have.
  return AVisibleUnit::UpdateMovement(a_fElapsed);
}

TBOOL AUnitActor::SetSequence(TBOOL a_bAttach, ASSeq* a_pSequence, TINT32)
{
  m_eState = STATE_IDLE;
  m_pSequence = a_pSequence;
  if (a_bAttach)
  {
    m_pCurrentSequence = a_pSequence;
    m_bAttached = TTRUE;
    if (m_pAnimatableObject && m_pAnimatableObject->GetModelInstance().Get()) m_pAnimatableObject->SetVisible(TTRUE, TTRUE);
    // The controllers are not switched on here; the next PlayAnimation does it and clears this
    // flag.
    m_bRestoreControllers = TTRUE;
    return TTRUE;
  }
  m_bAttached = TFALSE;
  RemoveAllAnimations();
  // A detached actor keeps its controllers disabled: with the restore flag cleared below,
  // PlayAnimation does not switch them on again until the actor has been attached anew.
  if (m_pAnimatableObject) m_pAnimatableObject->SetAnimControllersDisabled(TTRUE);
  m_bRestoreControllers = TFALSE;
  return TTRUE;
}

TBOOL AUnitActor::StartCommand(TINT32 a_eType, const ASSeqCommand* a_pCommand)
{
  // False means the command was not taken because another is still running. True covers commands
  // with nothing to do as well, such as a null one.
  if (!IsIdle()) return TFALSE;
  if (!a_pCommand) return TTRUE;
  if (a_eType == SSEQCMD_ANIMATION)
  {
    PlayAnimation(a_pCommand->GetString(4));
    return TTRUE;
  }
  if (a_eType != SSEQCMD_NAMED) return TTRUE;

  const char* szCommand = a_pCommand->GetString(3);
  // The text must match the sequence data letter for letter, double l included; correcting the
  // spelling would stop the command from being recognised.
  if (T2String8::Compare(szCommand, "forceAllwaysUpdate") == 0)
    m_bForceAlwaysUpdate = TTRUE;
  else if (T2String8::Compare(szCommand, "detachFromParentNode") == 0)
  {
    RequestDetachFromParentNode();
  }
  else if (T2String8::Compare(szCommand, "Hide") == 0)
  {
    if (m_pAnimatableObject && m_pAnimatableObject->GetModelInstance().Get()) m_pAnimatableObject->SetVisible(TFALSE, TTRUE);
  }
  else if (T2String8::Compare(szCommand, "show") == 0)
  {
    if (m_pAnimatableObject && m_pAnimatableObject->GetModelInstance().Get()) m_pAnimatableObject->SetVisible(TTRUE, TTRUE);
  }
  else if (T2String8::Compare(szCommand, "attachToParentNode") == 0)
    AttachToParentNode(a_pCommand->GetString(4), a_pCommand->GetString(5));
  // An unknown name ends up here too and counts as started, so it does not hold up the sequence.
  return TTRUE;
}

void AUnitActor::AttachToParentNode(const char* a_szName, const char* a_szBone)
{
  // Null texts become empty ones, and both names are lowered before the lookups.
  TString8 oNameText(a_szName ? a_szName : "");
  TString8 oBoneText(a_szBone ? a_szBone : "");
  oNameText.MakeLower();
  oBoneText.MakeLower();
  const TPString8 oName(oNameText.GetString());
  const TPString8 oBone(oBoneText.GetString());
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  if (!pObjects || !m_pAnimatableObject) return;

  AUnitManager* pUnits = AUnitManager::GetSingleton();
  const TINT32 iKind = ASSeqActorData::GetActorKind(oName.GetCString());
  // The name is tried as an actor first and as an object type only when no such actor is found. In
  // both cases the named object is hung on a bone of this actor, not the other way round.
  AUnit* pUnit = pUnits && iKind >= 0 ? pUnits->FindActorByKind(iKind) : TNULL;
  if (pUnit)
  {
    // An actor never carries itself.
    AAnimatableObject* pObject = pUnit != this && pUnit->IsA(&TGetClass(AAnimatedUnit)) ? static_cast<AAnimatedUnit*>(pUnit)->GetAnimatableObject() : TNULL;
    // A unit was found but cannot be carried: the search ends here and the name is not tried as an
    // object type.
    if (!pObject) return;
    // An actor carried by something else is taken off that parent before it is attached here.
    if (AAnimatableObject* pParent = pObject->GetAttachedParent()) pObjects->DetachObject(pObject, pParent);
    pObject->DeleteAnimControllers();
    pObjects->AttachObjectToBone(pObject, m_pAnimatableObject, TPString8(), oBone, TVector4(0.0f, 0.0f, 0.0f, 0.0f), TQuaternion::IDENTITY, 1.0f);
    return;
  }
  if (oName.IsEmpty()) return;
  // A name of neither an actor nor a type: nothing to attach.
  AAnimatableObjectType* pType = pObjects->FindAnimatableObjectType(oName);
  AAnimatableObject* pObject = pType ? pObjects->CreateAnimatableObject(pType, this, 0) : TNULL;
  if (!pObject) return;
  if (pObject->GetModelInstance().Get()) pObject->SetVisible(TTRUE, TTRUE);
  pObjects->AttachObjectToBone(pObject, m_pAnimatableObject, TPString8(), oBone, TVector4(0.0f, 0.0f, 0.0f, 0.0f), TQuaternion::IDENTITY, 1.0f);
}

void AUnitActor::PlayAnimation(const char* a_szName)
{
  // The first animation after attaching: the controllers come back on and whatever the skeleton
  // was playing goes. This also clears m_pSequenceAnimation, so the next block is skipped.
  if (m_bRestoreControllers)
  {
    if (m_pAnimatableObject) m_pAnimatableObject->SetAnimControllersDisabled(TFALSE);
    RemoveAllAnimations();
    m_bRestoreControllers = TFALSE;
  }
  if (m_pSequenceAnimation)
  {
    RemoveAllAnimations();
    SetExternalSkeleton(TFALSE);
  }
  TSkeletonInstance* pInstance = GetSkeletonInstance();
  TSkeleton* pSkeleton = pInstance ? pInstance->GetSkeleton() : TNULL;
  // A missing skeleton or name gives -1, and then no animation is added.
  const TINT32 iSequence = pSkeleton && a_szName ? pSkeleton->GetSequenceID(a_szName, 0) : -1;
  if (iSequence >= 0)
  {
    m_pSequenceAnimation = pInstance->AddAnimation(TUINT16(iSequence), 1.0f, 0.0f);
    if (m_pSequenceAnimation) m_pSequenceAnimation->SetSpeed(1.0f);
  }
  SetExternalSkeleton(TTRUE);
  // Set even when no animation was started; UpdateAnimation then finds no sequence to time and
  // reports the command complete.
  m_eState = STATE_ANIMATING;
}

TBOOL AUnitActor::UpdateCommand(TINT32, const ASSeqCommand* a_pCommand, TFLOAT a_fDeltaTime)
{
  // Only animations take time; after a named command the state is still idle and the command is
  // done on its first update.
  if (m_eState != STATE_ANIMATING) return TTRUE;
  return UpdateAnimation(a_pCommand ? a_pCommand->GetInt(5) : 0, a_fDeltaTime);
}

TBOOL AUnitActor::UpdateAnimation(TINT32 a_iLoops, TFLOAT a_fDeltaTime)
{
  // While no current sequence is set the result starts out true, so even an animation in mid-play
  // is reported complete, and ended if it has a loop count.
  TBOOL bResult = m_pCurrentSequence == TNULL;
  const TINT32 iLoops = a_iLoops;
  TAnimation* pAnimation = m_pSequenceAnimation;
  const TSkeletonSequence* pSequence = pAnimation ? pAnimation->GetSequence() : TNULL;
  if ((pAnimation && ASSeqActorInterface::WillAnimationEnd(pAnimation, a_fDeltaTime)) || iLoops < 1)
    bResult = TTRUE;
  else if (!pSequence)
    // An animation that never started has nothing to time: complete.
    bResult = TTRUE;
  else
  {
    // The command ends after all its loops: a sequence of 2 seconds played 3 times ends once its
    // time passes 6 less the epsilon. Until then the update returns false and leaves the animation
    // and the state alone.
    const TFLOAT fEnd = pSequence->GetDuration() * TFLOAT(iLoops) - LOOP_END_EPSILON;
    if (pAnimation->GetSeqTime() <= fEnd)
    {
      if (!bResult) return TFALSE;
    }
    else
    {
      RemoveAllAnimations();
      SetExternalSkeleton(TFALSE);
      bResult = TTRUE;
    }
  }
  // With a loop count the actor becomes idle and free for the next command. Without one the
  // command was reported complete at once, but the animation plays on and the state stays until
  // StopCommand or SetSequence.
  if (iLoops > 0)
  {
    m_eState = STATE_IDLE;
    RemoveAllAnimations();
  }
  return bResult;
}

void AUnitActor::SetParentTransform(const TMatrix44& a_rMatrix)
{
  if (AModelInstance* pInstance = GetModelInstance()) pInstance->SetTransform(a_rMatrix);
}

void AUnitActor::StopCommand()
{
  // An idle actor is left untouched, so stopping twice does no harm to its animations or flags.
  if (m_eState != STATE_ANIMATING) return;
  SetExternalSkeleton(TFALSE);
  RemoveAllAnimations();
  m_eState = STATE_IDLE;
}
