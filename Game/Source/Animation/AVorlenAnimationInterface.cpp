/*
 * Turns requests by name into running animations on a skeleton instance and reports their progress
 * as events. A name is resolved in the current set; it then becomes a pooled entry with an engine
 * animation at once, or is stored as a transition on a running base entry and starts when an
 * update finds that entry ended. Entries and engine animations are joined by sequence number
 * alone, and an entry whose engine animation is gone counts as ended. The update reads engine time
 * and state and does not advance them, except for a successor's first step.
 */
#include "Animation/AVorlenAnimationInterface.h"

#include "Animation/AAnimationBreakpoint.h"
#include "Math/TMath.h"
#include "Render/TAnimation.h"
#include "Render/TSkeleton.h"
#include "Render/TSkeletonInstance.h"

using namespace Vorlen;

// Whoever unlinks an entry must also hand it back with DeleteObject, or its slot is lost to every
// interface.
AVorlenAnimationRefPool g_oAnimationRefPool;

namespace {

// The engine animation plays once and then blends out.
TBOOL IsFinishing(const TAnimation* a_pAnimation) { return (a_pAnimation->GetFlags() & TAnimation::FLAG_PlayOnce) != 0; }

// A missing sequence counts as 0 seconds long, so a progress set on it lands at time 0.
TFLOAT SequenceDuration(const TAnimation* a_pAnimation)
{
  const TSkeletonSequence* pSequence = a_pAnimation->GetSequence();
  return pSequence ? pSequence->GetDuration() : 0.0f;
}

}  // namespace

// Events

AVorlenAnimationInterface::AnimEvent* AVorlenAnimationInterface::AnimEventList::Push()
{
  // A full list drops the event.
  if (!TVERIFY(IsFull() == TFALSE)) return TNULL;
  // The slot is counted before the caller fills it, so the caller has to write every field, as
  // PushEvent does.
  return &m_aEvents[m_iNumEvents++];
}

void AVorlenAnimationInterface::AnimEventList::Clear()
{
  // Slots past the count are still in their default state, so resetting the counted ones is
  // enough.
  for (TINT32 i = 0; i < m_iNumEvents; i++) m_aEvents[i] = AnimEvent();
  m_iNumEvents = 0;
}

void AVorlenAnimationInterface::PushEvent(AnimEventList& a_rEvents, AnimEventType a_eType, const ANamedAnimation* a_pNamedAnimation,
                                          AAnimationBreakpoint* a_pBreakpoint, TFLOAT a_fLateness)
{
  // An event dropped by a full list is not tried again: the breakpoint scans move on and the start
  // mark is set all the same. The event carries the name, not the entry, because an ended entry
  // goes back to the pool before the owner reads the list.
  AnimEvent* pEvent = a_rEvents.Push();
  if (!pEvent) return;
  pEvent->m_eType = a_eType;
  pEvent->m_bOverlay = a_pNamedAnimation->IsOverlay();
  pEvent->m_strName = a_pNamedAnimation->GetName();
  pEvent->m_pBreakpoint = a_pBreakpoint;
  pEvent->m_fLateness = a_fLateness;
}

// Set-up

AVorlenAnimationInterface::AVorlenAnimationInterface() : m_pSkeletonInstance(TNULL), m_fTimeSinceChange(0.0f), m_uiFlags(0) {}

AVorlenAnimationInterface::~AVorlenAnimationInterface()
{
  ClearLists();
}

void AVorlenAnimationInterface::FreeList(t_AnimationList& a_rList)
{
  // The list links live in the entry itself, so it is unlinked before the pool takes it back; that
  // also moves the head on and ends the loop. No events are sent and the engine animations are not
  // touched.
  while (AVorlenAnimationRef* pEntry = a_rList.Head())
  {
    pEntry->Remove();
    g_oAnimationRefPool.DeleteObject(pEntry);
  }
}

void AVorlenAnimationInterface::ClearLists()
{
  FreeList(m_BaseAnimations);
  FreeList(m_OverlayAnimations);
}

// Starting

void AVorlenAnimationInterface::StartEntry(ANamedAnimation* a_pNamedAnimation, TFLOAT a_fWeight, const ANamedAnimation::Transition* a_pTransition,
                                           AVorlenAnimationRef* a_pEntry)
{
  TASSERT(TDebug_IsValidAddress( a_pNamedAnimation ));
  // Zero marks a change: the next Update sees it and works out FLAG_ALL_STATIC again.
  m_fTimeSinceChange = 0.0f;

  // The times of a transition are named crosswise to their use here. m_fBlendOutTime is how long
  // the started animation blends in, and m_fBlendInTime is how long the one being left blends out.
  // With 0.2 in m_fBlendInTime and 0.5 in m_fBlendOutTime, the old animation fades over 0.2 and
  // the new one rises over 0.5.
  const TFLOAT fBlendInTime = a_pTransition ? a_pTransition->m_fBlendOutTime : a_pNamedAnimation->GetDefaultBlendInTime();
  const ANamedAnimation::Transition* pAuto = a_pNamedAnimation->GetAutoTransition();
  const TFLOAT fBlendOutTime = pAuto ? pAuto->m_fBlendInTime : a_pNamedAnimation->GetDefaultBlendOutTime();

  TAnimation* pAnimation = TNULL;
  // A negative sequence has to be stopped before the cast, which would turn -1 into 65535.
  if (m_pSkeletonInstance && a_pNamedAnimation->GetSequence() >= 0)
    pAnimation = m_pSkeletonInstance->AddAnimation(TUINT16(a_pNamedAnimation->GetSequence()), a_fWeight, fBlendInTime);
  // Without an engine animation the entry is still filled in. The next visit by UpdateList then
  // reports it as started and ended, and follows its transition.
  if (TVERIFY(TDebug_IsValidAddress( pAnimation )))
  {
    pAnimation->SetBlendOutTime(fBlendOutTime);
    const TFLOAT fSpeed = a_pNamedAnimation->GetDefaultSpeed();
    // A negative speed is what later sends the entry to the backward breakpoint scan.
    pAnimation->SetSpeed(a_pNamedAnimation->IsReversed() ? -fSpeed : fSpeed);
    if (!a_pNamedAnimation->IsLooping()) pAnimation->SetPlayOnce(fBlendOutTime);
  }

  a_pEntry->m_pNamedAnimation = a_pNamedAnimation;
  // With no transition of its own, the entry follows the animation's auto transition until
  // SetEntryTransition gives it another.
  a_pEntry->m_pTransition = TNULL;
  a_pEntry->m_bStartSent = TFALSE;
  a_pEntry->m_iNextBreakpoint = 0;
  a_pEntry->m_fWeight = a_fWeight;
}

AVorlenAnimationRef* AVorlenAnimationInterface::AddEntry(t_AnimationList& a_rList, ANamedAnimation* a_pNamedAnimation, TFLOAT a_fWeight,
                                                         const ANamedAnimation::Transition* a_pTransition)
{
  // Engine animations are found by sequence, so a second entry for the same animation would share
  // the first one's. A name already running in either list is therefore refused with null, not
  // with the running entry.
  if (FindRunningAnimation(a_pNamedAnimation->GetName()) || a_pNamedAnimation->IsNullAnimation()) return TNULL;
  // An exhausted pool plays nothing.
  AVorlenAnimationRef* pEntry = g_oAnimationRefPool.NewObject();
  if (!pEntry) return TNULL;
  StartEntry(a_pNamedAnimation, a_fWeight, a_pTransition, pEntry);
  a_rList.PushBack(pEntry);
  return pEntry;
}

AVorlenAnimationRef* AVorlenAnimationInterface::AddOverlayEntry(ANamedAnimation* a_pNamedAnimation, TFLOAT a_fWeight)
{
  // The transition only lends its blend time to the overlay; the base entry that owns it runs on
  // unchanged. Without one the overlay uses its default blend-in time.
  const ANamedAnimation::Transition* pTransition = TNULL;
  FindTransitionTo(a_pNamedAnimation->GetName(), pTransition);
  return AddEntry(m_OverlayAnimations, a_pNamedAnimation, a_fWeight, pTransition);
}

AVorlenAnimationRef* AVorlenAnimationInterface::FindTransitionTo(const TPString8& a_rName, const ANamedAnimation::Transition*& a_rpTransition) const
{
  // Cleared first, because AddOverlayEntry ignores the returned entry and relies on null here when
  // nothing matches.
  a_rpTransition = TNULL;
  for (auto it = m_BaseAnimations.Begin(); it != m_BaseAnimations.End(); ++it)
  {
    if (!it->m_pNamedAnimation) continue;
    if (const ANamedAnimation::Transition* pTransition = it->m_pNamedAnimation->FindTransition(a_rName))
    {
      a_rpTransition = pTransition;
      return &*it;
    }
  }
  return TNULL;
}

TBOOL AVorlenAnimationInterface::SetEntryTransition(AVorlenAnimationRef* a_pEntry, const ANamedAnimation::Transition* a_pTransition)
{
  // The pointer is kept, not a copy, so the transition has to live as long as the entry uses it.
  // The engine's blend-out time is set along with it because FinishAnimation reads the time back
  // from there; call this first.
  a_pEntry->m_pTransition = a_pTransition;
  if (TAnimation* pAnimation = GetEngineAnimation(a_pEntry)) pAnimation->SetBlendOutTime(a_pTransition ? a_pTransition->m_fBlendInTime : 0.0f);
  return TTRUE;
}

AVorlenAnimationRef* AVorlenAnimationInterface::PlayAnimation(const TPString8& a_rName, TFLOAT a_fWeight, TBOOL a_bAdd)
{
  // A name that the current set lacks plays nothing.
  ANamedAnimation* pNamedAnimation = m_pAnimationSet ? m_pAnimationSet->GetNamedAnimation(a_rName) : TNULL;
  if (!TVERIFY(TDebug_IsValidAddress( pNamedAnimation ))) return TNULL;

  AVorlenAnimationRef* pRunning = FindRunningAnimation(a_rName);
  // The same name can stand for another exported animation once the set has been changed. Only a
  // match of both returns the running entry, and its weight is then left as it was.
  if (pRunning && pRunning->m_pNamedAnimation->GetExportedName() == pNamedAnimation->GetExportedName()) return pRunning;

  if (a_fWeight < 0.0f) a_fWeight = pNamedAnimation->GetDefaultWeight();
  // Overlays do not wait for the base animation, whatever a_bAdd says.
  if (pNamedAnimation->IsOverlay()) return AddOverlayEntry(pNamedAnimation, a_fWeight);
  if (m_BaseAnimations.IsEmpty() || a_bAdd) return AddEntry(m_BaseAnimations, pNamedAnimation, a_fWeight, TNULL);

  // The running base animation finishes first; the request starts when it
  // ends.
  const ANamedAnimation::Transition* pTransition = TNULL;
  // An authored transition wins even if its entry is not the head of the list; only without one is
  // the head made to give way.
  AVorlenAnimationRef* pEntry = FindTransitionTo(a_rName, pTransition);
  if (pEntry)
  {
    SetEntryTransition(pEntry, pTransition);
  }
  else
  {
    // The fallback transition is a member because the entry keeps pointing at it until it ends.
    // There is one per interface, so a later request that also lands here replaces the target: ask
    // for A and then B while the head still runs, and B starts.
    pEntry = m_BaseAnimations.Head();
    const ANamedAnimation* pCurrent = pEntry->m_pNamedAnimation;
    if (pCurrent)
    {
      // Filled crosswise as StartEntry expects: the running animation's blend-out time goes into
      // m_fBlendInTime, the requested one's blend-in time into m_fBlendOutTime.
      m_oDefaultTransition.m_fBlendInTime = pCurrent->GetDefaultBlendOutTime();
      m_oDefaultTransition.m_bEndOfAnim = pCurrent->GetFinishType() == ANamedAnimation::FINISH_END_OF_ANIM;
    }
    m_oDefaultTransition.m_fBlendOutTime = pNamedAnimation->GetDefaultBlendInTime();
    m_oDefaultTransition.m_strTarget = pNamedAnimation->GetName();
    SetEntryTransition(pEntry, &m_oDefaultTransition);
  }
  // This is the weight of the requested animation, parked on the entry being left. UpdateList
  // hands it to the successor; the engine weight of the running animation does not change.
  pEntry->m_fWeight = a_fWeight;
  FinishAnimation(pEntry);
  return TNULL;
}

// Stopping

TBOOL AVorlenAnimationInterface::FinishAnimation(AVorlenAnimationRef* a_pEntry)
{
  // The entry's own transition decides first, then the auto transition, then the finish type. At
  // the end of the animation means playing it out once; otherwise the blend-out begins now. Either
  // way the entry stays in its list until UpdateList sees the engine animation blending out or
  // gone.
  TAnimation* pAnimation = GetEngineAnimation(a_pEntry);
  if (!pAnimation) return TFALSE;
  const ANamedAnimation* pNamedAnimation = a_pEntry->m_pNamedAnimation;
  const ANamedAnimation::Transition* pTransition = a_pEntry->m_pTransition ? a_pEntry->m_pTransition : pNamedAnimation->GetAutoTransition();
  const TBOOL bAtEnd = pTransition ? pTransition->m_bEndOfAnim : pNamedAnimation->GetFinishType() == ANamedAnimation::FINISH_END_OF_ANIM;
  if (bAtEnd)
    pAnimation->SetPlayOnce(pAnimation->GetBlendOutTime());
  else
    m_pSkeletonInstance->RemoveAnimation(pAnimation, pAnimation->GetBlendOutTime());
  return TTRUE;
}

TBOOL AVorlenAnimationInterface::StopAnimation(const TPString8& a_rName)
{
  AVorlenAnimationRef* pEntry = FindRunningAnimation(a_rName);
  if (!pEntry) return TFALSE;
  // What follows is not cancelled: a waiting request or an auto transition still starts when the
  // entry ends. RemoveAnimation is the way to stop without a successor.
  FinishAnimation(pEntry);
  return TTRUE;
}

TBOOL AVorlenAnimationInterface::RemoveAnimation(const TPString8& a_rName)
{
  AVorlenAnimationRef* pEntry = FindRunningAnimation(a_rName);
  if (!pEntry) return TFALSE;
  RemoveEntry(pEntry);
  return TTRUE;
}

// Cuts the animation without a blend, an ended event or a successor. The engine animation is
// looked up first because that needs the entry, and the caller's pointer must not be used
// afterwards.
void AVorlenAnimationInterface::RemoveEntry(AVorlenAnimationRef* a_pEntry)
{
  if (!a_pEntry) return;
  if (TAnimation* pAnimation = GetEngineAnimation(a_pEntry)) m_pSkeletonInstance->RemoveAnimation(pAnimation, 0.0f);
  if (a_pEntry->IsLinked()) a_pEntry->Remove();
  g_oAnimationRefPool.DeleteObject(a_pEntry);
}

void AVorlenAnimationInterface::StopAllAnimations()
{
  // The entries go even when there is no skeleton instance, so entry pointers kept by callers are
  // stale after this call. No ended events are sent.
  ClearLists();
  if (!TVERIFY(TDebug_IsValidAddress( m_pSkeletonInstance ))) return;
  m_pSkeletonInstance->RemoveAllAnimations();
}

void AVorlenAnimationInterface::StopAllBaseAnimations()
{
  FreeList(m_BaseAnimations);
  if (m_pSkeletonInstance) m_pSkeletonInstance->RemoveAllBaseAnimations();
}

// Speed, weight and time

TBOOL AVorlenAnimationInterface::SetAnimationSpeed(AVorlenAnimationRef* a_pEntry, TFLOAT a_fSpeed)
{
  TAnimation* pAnimation = GetEngineAnimation(a_pEntry);
  if (!pAnimation) return TFALSE;
  // The speed is relative to the animation's own direction: 2 on a reversed animation runs at -2.
  // GetAnimationSpeed returns the signed engine value, so passing its result back here would turn
  // a reversed animation around.
  pAnimation->SetSpeed(a_pEntry->m_pNamedAnimation->IsReversed() ? -a_fSpeed : a_fSpeed);
  return TTRUE;
}

void AVorlenAnimationInterface::SetBaseAnimationsSpeed(TFLOAT a_fSpeed)
{
  for (auto it = m_BaseAnimations.Begin(); it != m_BaseAnimations.End(); ++it) SetAnimationSpeed(&*it, a_fSpeed);
}

TBOOL AVorlenAnimationInterface::SetAnimationWeight(AVorlenAnimationRef* a_pEntry, TFLOAT a_fWeight)
{
  // Stored even without an engine animation, since a successor inherits it. While a request waits
  // on this entry, this replaces the weight that was parked for it.
  a_pEntry->m_fWeight = a_fWeight;
  if (TAnimation* pAnimation = GetEngineAnimation(a_pEntry)) pAnimation->SetDestWeight(a_fWeight, 0.0f);
  return TTRUE;
}

TBOOL AVorlenAnimationInterface::SetAnimationTime(AVorlenAnimationRef* a_pEntry, TFLOAT a_fTime)
{
  TAnimation* pAnimation = GetEngineAnimation(a_pEntry);
  if (!pAnimation) return TFALSE;
  // The breakpoint cursor and last scan time stay put, so the next scan takes the jump for elapsed
  // time. Going forward from 0.2 to 0.9 reports the breakpoints in between, and a jump back in a
  // forward loop looks like a wrap.
  pAnimation->SetTime(a_fTime);
  return TTRUE;
}

TBOOL AVorlenAnimationInterface::SetAnimationProgress(AVorlenAnimationRef* a_pEntry, TFLOAT a_fProgress)
{
  TAnimation* pAnimation = GetEngineAnimation(a_pEntry);
  if (!pAnimation) return TFALSE;
  // A progress of 0.25 in a sequence of 2 seconds sets 0.5 seconds; values outside 0 to 1 are not
  // clamped here.
  pAnimation->SetTime(SequenceDuration(pAnimation) * a_fProgress);
  return TTRUE;
}

// Queries

AVorlenAnimationRef* AVorlenAnimationInterface::FindAnimationInList(const t_AnimationList& a_rList, const TPString8& a_rName) const
{
  for (auto it = a_rList.Begin(); it != a_rList.End(); ++it)
    if (it->m_pNamedAnimation && it->m_pNamedAnimation->GetName() == a_rName) return &*it;
  return TNULL;
}

AVorlenAnimationRef* AVorlenAnimationInterface::FindRunningAnimation(const TPString8& a_rName) const
{
  if (AVorlenAnimationRef* pEntry = FindAnimationInList(m_BaseAnimations, a_rName)) return pEntry;
  return FindAnimationInList(m_OverlayAnimations, a_rName);
}

TBOOL AVorlenAnimationInterface::IsAnimationPlaying(const TPString8& a_rName, TBOOL a_bExact) const
{
  const AVorlenAnimationRef* pEntry = FindRunningAnimation(a_rName);
  if (!pEntry) return TFALSE;
  if (!a_bExact) return TTRUE;
  // A name that the current set lacks is not playing exactly.
  const ANamedAnimation* pCurrent = m_pAnimationSet ? m_pAnimationSet->GetNamedAnimation(a_rName) : TNULL;
  // Compares with what the name means in the current set, so an entry left over from an earlier
  // set can be playing by name but not exactly.
  return pCurrent && pEntry->m_pNamedAnimation->GetExportedName() == pCurrent->GetExportedName();
}

TAnimation* AVorlenAnimationInterface::GetEngineAnimation(const AVorlenAnimationRef* a_pEntry) const
{
  // The other methods lean on these checks: a result that is not null proves that the entry, its
  // named animation and the skeleton instance are all there. Null is also what UpdateList takes as
  // the end of an entry.
  if (!a_pEntry || !a_pEntry->m_pNamedAnimation || !m_pSkeletonInstance) return TNULL;
  const TINT16 iSequence = a_pEntry->m_pNamedAnimation->GetSequence();
  if (iSequence < 0) return TNULL;
  return m_pSkeletonInstance->GetAnimation(TUINT16(iSequence));
}

TFLOAT AVorlenAnimationInterface::GetAnimationWeight(const AVorlenAnimationRef* a_pEntry) const
{
  const TAnimation* pAnimation = GetEngineAnimation(a_pEntry);
  return pAnimation ? pAnimation->GetWeight() : 0.0f;
}

TFLOAT AVorlenAnimationInterface::GetAnimationTime(const AVorlenAnimationRef* a_pEntry) const
{
  const TAnimation* pAnimation = GetEngineAnimation(a_pEntry);
  return pAnimation ? pAnimation->GetSequenceTime() : 0.0f;
}

TFLOAT AVorlenAnimationInterface::GetAnimationSpeed(const AVorlenAnimationRef* a_pEntry) const
{
  const TAnimation* pAnimation = GetEngineAnimation(a_pEntry);
  return pAnimation ? pAnimation->GetSpeed() : 1.0f;
}

TBOOL AVorlenAnimationInterface::IsAnimationReversed(const AVorlenAnimationRef* a_pEntry) const
{
  const TAnimation* pAnimation = GetEngineAnimation(a_pEntry);
  return pAnimation ? pAnimation->GetSpeed() < 0.0f : TFALSE;
}

TFLOAT AVorlenAnimationInterface::GetAnimationProgress(const AVorlenAnimationRef* a_pEntry) const
{
  const TAnimation* pAnimation = GetEngineAnimation(a_pEntry);
  // A missing engine animation counts as complete, in line with WillCycleEnd and WillAnimationEnd,
  // which answer true for it.
  return pAnimation ? pAnimation->GetSequenceTime() / SequenceDuration(pAnimation) : 1.0f;
}

TFLOAT AVorlenAnimationInterface::GetAnimationDuration(const AVorlenAnimationRef* a_pEntry) const
{
  const TAnimation* pAnimation = GetEngineAnimation(a_pEntry);
  // The -1 tells a missing engine animation from one whose sequence is missing, which gives 0.
  return pAnimation ? SequenceDuration(pAnimation) : -1.0f;
}

TBOOL AVorlenAnimationInterface::IsAnimationLooping(const AVorlenAnimationRef* a_pEntry) const
{
  const TAnimation* pAnimation = GetEngineAnimation(a_pEntry);
  // A looping animation stops counting as looping once FinishAnimation has told it to play out its
  // cycle.
  return pAnimation ? !IsFinishing(pAnimation) : TFALSE;
}

TBOOL AVorlenAnimationInterface::WillCycleEnd(const AVorlenAnimationRef* a_pEntry, TFLOAT a_fTimeStep) const
{
  const TAnimation* pAnimation = GetEngineAnimation(a_pEntry);
  if (!pAnimation) return TTRUE;
  const TFLOAT fDuration = SequenceDuration(pAnimation);
  const TFLOAT fCycles = pAnimation->GetSequenceTime() / fDuration;
  // FMod drops the whole cycles already played. At 1.5 seconds of a 2 second sequence a step of
  // 0.5 reaches the end and gives true, while 0.4 stops at 1.9 and gives false.
  return fDuration <= TMath::FMod(fCycles, 1.0f) * fDuration + a_fTimeStep;
}

TBOOL AVorlenAnimationInterface::WillAnimationEnd(const AVorlenAnimationRef* a_pEntry, TFLOAT a_fTimeStep) const
{
  const TAnimation* pAnimation = GetEngineAnimation(a_pEntry);
  // The engine's test: finishing, blending out and at weight 0 within the step.
  return pAnimation ? pAnimation->IsFinishing(a_fTimeStep) : TTRUE;
}

void AVorlenAnimationInterface::GetNextAnimationName(TPString8& a_rOut, const AVorlenAnimationRef* a_pEntry) const
{
  a_rOut = TNULL;
  if (!a_pEntry || !a_pEntry->m_pNamedAnimation || !GetEngineAnimation(a_pEntry)) return;
  // A transition set on the entry hides the auto transition, the same choice UpdateList makes when
  // the entry ends.
  const ANamedAnimation::Transition* pTransition = a_pEntry->m_pTransition ? a_pEntry->m_pTransition : a_pEntry->m_pNamedAnimation->GetAutoTransition();
  if (pTransition) a_rOut = pTransition->m_strTarget;
}

// Empty lists count as static.
TBOOL AVorlenAnimationInterface::AreAllAnimationsStatic() const
{
  for (const t_AnimationList* pList : {&m_BaseAnimations, &m_OverlayAnimations})
    for (auto it = pList->Begin(); it != pList->End(); ++it)
      if (it->m_pNamedAnimation && !it->m_pNamedAnimation->IsStatic()) return TFALSE;
  return TTRUE;
}

// The frame

void AVorlenAnimationInterface::Update(TFLOAT a_fDeltaTime, AnimEventList& a_rEvents)
{
  const TFLOAT fPrevious = m_fTimeSinceChange;
  // The time is advanced before the lists are walked, because UpdateList sets it back to 0 when an
  // entry ends.
  m_fTimeSinceChange = fPrevious + a_fDeltaTime;
  UpdateList(m_BaseAnimations, a_fDeltaTime, a_rEvents);
  UpdateList(m_OverlayAnimations, a_fDeltaTime, a_rEvents);
  // The first test catches a change made since the last update, the second an entry that ended in
  // this one. In other frames the flag is kept without walking the lists.
  if (fPrevious == 0.0f || m_fTimeSinceChange == 0.0f)
  {
    if (AreAllAnimationsStatic())
      m_uiFlags |= FLAG_ALL_STATIC;
    else
      m_uiFlags &= TUINT8(~FLAG_ALL_STATIC);
  }
}

void AVorlenAnimationInterface::UpdateList(t_AnimationList& a_rList, TFLOAT a_fDeltaTime, AnimEventList& a_rEvents)
{
  // Entries appended during the walk are visited in it.
  auto it = a_rList.Begin();
  while (it != a_rList.End())
  {
    AVorlenAnimationRef* pEntry = &*it;
    TAnimation* pAnimation = GetEngineAnimation(pEntry);
    // Runs before the end is tested, so the last breakpoints of an entry are reported ahead of its
    // ended event.
    UpdateEntry(pEntry, pAnimation, a_rEvents);
    // The entry is dropped as soon as the blend-out begins; the engine animation finishes its fade
    // without it.
    if (pAnimation && pAnimation->GetState() != TAnimation::STATE_BlendingOut)
    {
      ++it;
      continue;
    }

    // The entry ended: its successor starts while it blends out.
    m_fTimeSinceChange = 0.0f;
    const ANamedAnimation* pNamedAnimation = pEntry->m_pNamedAnimation;
    TASSERT(TDebug_IsValidAddress( pNamedAnimation ));
    if (pNamedAnimation)
    {
      PushEvent(a_rEvents, ANIMEVENT_ENDED, pNamedAnimation, TNULL, 0.0f);
      const ANamedAnimation::Transition* pTransition = pEntry->m_pTransition ? pEntry->m_pTransition : pNamedAnimation->GetAutoTransition();
      if (pTransition)
      {
        // The target is looked up by name in the current set, so after a change of set the
        // successor comes from the new one.
        ANamedAnimation* pTransitionAnimation = m_pAnimationSet ? m_pAnimationSet->GetNamedAnimation(pTransition->m_strTarget) : TNULL;
        if (TVERIFY(TDebug_IsValidAddress( pTransitionAnimation )) && !pTransitionAnimation->IsNullAnimation())
        {
          // An exhausted pool starts no successor.
          if (AVorlenAnimationRef* pSuccessor = g_oAnimationRefPool.NewObject())
          {
            StartEntry(pTransitionAnimation, pEntry->m_fWeight, pTransition, pSuccessor);
            // Gives the successor this frame's time, so the crossfade does not start a frame late.
            if (TAnimation* pNextAnimation = GetEngineAnimation(pSuccessor)) pNextAnimation->UpdateTime(a_fDeltaTime);
            // Appended before the erase below, so that the walk still reaches the successor when
            // the ended entry was the last one. Its started event therefore comes in the same
            // update.
            a_rList.PushBack(pSuccessor);
          }
        }
      }
    }
    it = a_rList.Erase(it);
    // Freed last: the successor's weight and transition are read from this entry, and the erase
    // needs its links.
    g_oAnimationRefPool.DeleteObject(pEntry);
  }
}

void AVorlenAnimationInterface::UpdateEntry(AVorlenAnimationRef* a_pEntry, TAnimation* a_pAnimation, AnimEventList& a_rEvents)
{
  const ANamedAnimation* pNamedAnimation = a_pEntry->m_pNamedAnimation;
  if (!TVERIFY(TDebug_IsValidAddress( pNamedAnimation ))) return;
  if (!a_pEntry->m_bStartSent)
  {
    // Sent on the first update because starting an animation has no event list to write to.
    PushEvent(a_rEvents, ANIMEVENT_STARTED, pNamedAnimation, TNULL, 0.0f);
    a_pEntry->m_bStartSent = TTRUE;
  }
  // At speed 0 the time stands still and no breakpoint can be passed. An entry without an engine
  // animation goes on to the forward scan, which runs it to its end.
  if (a_pAnimation && a_pAnimation->GetSpeed() == 0.0f) return;
  if (a_pAnimation && a_pAnimation->GetSpeed() < 0.0f)
    ScanBreakpointsBackward(a_pEntry, a_pAnimation, a_rEvents);
  else
    ScanBreakpointsForward(a_pEntry, a_pAnimation, a_rEvents);
}

// Reports the breakpoints passed since the last scan, starting at the entry's cursor. They must be
// in ascending order of time, because the scan stops at the first one not yet due.
void AVorlenAnimationInterface::ScanBreakpointsForward(AVorlenAnimationRef* a_pEntry, TAnimation* a_pAnimation, AnimEventList& a_rEvents)
{
  const ANamedAnimation* pNamedAnimation = a_pEntry->m_pNamedAnimation;
  const T2DynamicVector<AAnimationBreakpoint*>& rBreakpoints = pNamedAnimation->GetBreakpoints();
  const TINT32 iCount = rBreakpoints.Size();
  const TFLOAT fDuration = pNamedAnimation->GetDuration();
  const TBOOL bLooping = a_pAnimation && !IsFinishing(a_pAnimation);

  TINT32 i = a_pEntry->m_iNextBreakpoint;
  if (bLooping && i >= iCount)
  {
    i = 0;
    a_pEntry->m_iNextBreakpoint = 0;
  }
  // A vanished engine animation is taken to have reached its end, so that breakpoints still ahead
  // are reported before the entry goes.
  const TFLOAT fCurrent = a_pAnimation ? a_pAnimation->GetSequenceTime() : fDuration;
  const TFLOAT fPrevious = a_pEntry->m_fLastTime;

  if (i < iCount || bLooping)
  {
    TFLOAT fSpan = fCurrent - fPrevious;
    // A negative span means the loop wrapped. With a duration of 2, going from 1.9 to 0.1 gives
    // -1.8 + 2 = 0.2. A breakpoint at 1.95 then gets the lateness 0.1 - 1.95 + 2 = 0.15 and is
    // reported, and so is one at 0.05 with 0.05.
    if (fSpan < 0.0f) fSpan += fDuration;
    // The step limit keeps one scan from reporting a breakpoint twice.
    for (TINT32 iSteps = 0; iSteps < iCount && (i < iCount || bLooping); iSteps++)
    {
      if (i < 0 || i >= iCount) break;
      AAnimationBreakpoint* pBreakpoint = rBreakpoints[i];
      const TFLOAT fTime = pBreakpoint->GetTime();
      TFLOAT fLateness = fCurrent - fTime;
      if (a_pAnimation && fLateness < 0.0f)
      {
        // Only a wrap since the last scan reaches the breakpoints after the
        // old time.
        if (!(bLooping && fCurrent < fPrevious && fTime > fPrevious)) break;
        fLateness += fDuration;
      }
      // Later than the whole span means the breakpoint already lay behind the last scan's time.
      if (fLateness > fSpan) break;
      PushEvent(a_rEvents, ANIMEVENT_BREAKPOINT, pNamedAnimation, pBreakpoint, TMath::Max(fLateness, 0.0f));
      i++;
      if (bLooping && i >= iCount)
      {
        i = 0;
        // Without a wrap the first breakpoint belongs to the next cycle, so the scan ends here
        // with the cursor on it.
        if (fCurrent > fPrevious) break;
      }
    }
    a_pEntry->m_iNextBreakpoint = i;
  }
  a_pEntry->m_fLastTime = fCurrent;
}

// Mirrors the forward scan for negative speeds: time falls, a wrap jumps from near 0 to near the
// end, and the breakpoints are taken from the last to the first.
void AVorlenAnimationInterface::ScanBreakpointsBackward(AVorlenAnimationRef* a_pEntry, TAnimation* a_pAnimation, AnimEventList& a_rEvents)
{
  const ANamedAnimation* pNamedAnimation = a_pEntry->m_pNamedAnimation;
  const T2DynamicVector<AAnimationBreakpoint*>& rBreakpoints = pNamedAnimation->GetBreakpoints();
  const TINT32 iCount = rBreakpoints.Size();
  const TFLOAT fDuration = pNamedAnimation->GetDuration();
  const TBOOL bLooping = a_pAnimation && !IsFinishing(a_pAnimation);

  TINT32 i = a_pEntry->m_iNextBreakpoint;
  if (bLooping && i < 0)
  {
    i = iCount - 1;
    a_pEntry->m_iNextBreakpoint = i;
  }
  const TFLOAT fCurrent = a_pAnimation ? a_pAnimation->GetSequenceTime() : 0.0f;
  const TFLOAT fPrevious = a_pEntry->m_fLastTime;

  if (i > 0 || bLooping)
  {
    TFLOAT fSpan = fPrevious - fCurrent;
    // With a duration of 2, going back from 0.1 to 1.9 gives -1.8 + 2 = 0.2, and a breakpoint at
    // 0.05 is then 0.05 - 1.9 + 2 = 0.15 late.
    if (fSpan < 0.0f) fSpan += fDuration;
    // The cursor marks the boundary between two breakpoints: forward takes the one at it, backward
    // the one below. After passing breakpoint 1 forward it is 2, so turning round meets breakpoint
    // 1 again first.
    TINT32 k = i - 1;
    if (bLooping && k < 0) k = iCount - 1;
    for (TINT32 iSteps = 0; iSteps < iCount && (k >= 0 || bLooping); iSteps++)
    {
      if (k < 0 || k >= iCount) break;
      AAnimationBreakpoint* pBreakpoint = rBreakpoints[k];
      const TFLOAT fTime = pBreakpoint->GetTime();
      TFLOAT fLateness = fTime - fCurrent;
      if (a_pAnimation && fLateness < 0.0f)
      {
        // A breakpoint below the current time is due only if the loop wrapped and it lay below the
        // old time as well.
        if (!(bLooping && fPrevious < fCurrent && fTime < fPrevious)) break;
        fLateness += fDuration;
      }
      if (fLateness > fSpan) break;
      PushEvent(a_rEvents, ANIMEVENT_BREAKPOINT, pNamedAnimation, pBreakpoint, TMath::Max(fLateness, 0.0f));
      // The cursor rests on the breakpoint just reported, so the next backward scan begins below
      // it.
      i = k;
      k--;
      if (bLooping && k < 0)
      {
        k = iCount - 1;
        if (fPrevious > fCurrent) break;
      }
    }
    a_pEntry->m_iNextBreakpoint = i;
  }
  // Kept even when no breakpoint was looked at, since the next scan measures its span from here.
  a_pEntry->m_fLastTime = fCurrent;
}
