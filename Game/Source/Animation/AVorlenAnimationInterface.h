// Plays named animations on one skeleton instance. The base list holds the
// animations that make the pose: a base animation asked for while another
// runs waits until the running one starts to blend out (at once or at the
// end of its cycle) and then starts: a crossfade. The overlay list holds
// animations laid on top, which start and stop on their own. Each frame the
// owner advances the interface, which reports the animations that started
// and ended and the breakpoints that were passed.
//
// Running entries come from one fixed pool shared by every interface, and
// events go into a fixed list on the owner's stack: a frame of animation
// allocates nothing.
//
//   AVorlenAnimationInterface::AnimEventList oEvents;
//   oInterface.Update(fDeltaTime, oEvents);
//   for (TINT32 i = 0; i < oEvents.GetNumEvents(); i++) ...
#pragma once

#include "Animation/ANamedAnimation.h"
#include "Animation/ANamedAnimationSet.h"
#include "Vorlen/T2DList.h"
#include "Vorlen/T2ObjectPool.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TRefCounted.h"

namespace Vorlen {
class TAnimation;
class TSkeletonInstance;
}

class AAnimationBreakpoint;

// One running named animation. Its engine animation is not kept: it is
// found each time by the animation's sequence.
class AVorlenAnimationRef : public Vorlen::T2GenericDList::Node
{
public:
  AVorlenAnimationRef()
      : m_pNamedAnimation(TNULL), m_fWeight(1.0f), m_fLastTime(0.0f), m_pTransition(TNULL), m_bStartSent(TFALSE), m_iNextBreakpoint(0)
  {
  }

  ANamedAnimation* GetNamedAnimation() const { return m_pNamedAnimation; }
  Vorlen::TINT32 GetNextBreakpoint() const { return m_iNextBreakpoint; }
  Vorlen::TFLOAT GetWeight() const { return m_fWeight; }
  Vorlen::TFLOAT GetLastTime() const { return m_fLastTime; }
  const ANamedAnimation::Transition* GetTransition() const { return m_pTransition; }

private:
  friend class AVorlenAnimationInterface;

  ANamedAnimation* m_pNamedAnimation;
  Vorlen::TFLOAT m_fWeight;
  Vorlen::TFLOAT m_fLastTime;
  const ANamedAnimation::Transition* m_pTransition;
  Vorlen::TBOOL m_bStartSent;
  Vorlen::TINT32 m_iNextBreakpoint;
};

// The entries of every interface; slots of our own size.
typedef Vorlen::T2ObjectPool<AVorlenAnimationRef, 100, sizeof(AVorlenAnimationRef), alignof(AVorlenAnimationRef)> AVorlenAnimationRefPool;
extern AVorlenAnimationRefPool g_oAnimationRefPool;

class AVorlenAnimationInterface
{
public:
  typedef Vorlen::T2DList<AVorlenAnimationRef> t_AnimationList;

  enum AnimEventType : Vorlen::TINT32
  {
    ANIMEVENT_STARTED = 0,
    ANIMEVENT_ENDED = 1,
    ANIMEVENT_BREAKPOINT = 2,
    ANIMEVENT_NONE = 3,
  };

  enum Flags : Vorlen::TUINT8
  {
    FLAG_ALL_STATIC = 0x01,
    // The skeleton is driven from outside (a scripted sequence).
    FLAG_EXTERNAL_SKELETON = 0x02,
  };

  struct AnimEvent
  {
    Vorlen::TINT32 m_eType = ANIMEVENT_NONE;
    Vorlen::TBOOL m_bOverlay = TFALSE;
    Vorlen::TPString8 m_strName;
    AAnimationBreakpoint* m_pBreakpoint = TNULL;
    // Seconds by which the breakpoint had been passed; 0 for the others.
    Vorlen::TFLOAT m_fLateness = 0.0f;
  };

  class AnimEventList
  {
  public:
    static constexpr Vorlen::TINT32 MAX_EVENTS = 20;

    AnimEventList() : m_iNumEvents(0) {}
    AnimEventList(const AnimEventList&) = delete;
    AnimEventList& operator=(const AnimEventList&) = delete;

    Vorlen::TBOOL IsFull() const { return m_iNumEvents >= MAX_EVENTS; }
    // The next record, counted; null (reported) when the list is full.
    AnimEvent* Push();
    Vorlen::TINT32 GetNumEvents() const { return m_iNumEvents; }
    const AnimEvent& GetEvent(Vorlen::TINT32 a_iIndex) const { return m_aEvents[a_iIndex]; }
    // Releases the names and empties the list.
    void Clear();

  private:
    Vorlen::TINT32 m_iNumEvents;
    AnimEvent m_aEvents[MAX_EVENTS];
  };

  AVorlenAnimationInterface();
  // Frees every entry; the engine animations are left to the skeleton
  // instance.
  ~AVorlenAnimationInterface();
  AVorlenAnimationInterface(const AVorlenAnimationInterface&) = delete;
  AVorlenAnimationInterface& operator=(const AVorlenAnimationInterface&) = delete;

  void SetAnimationSet(ANamedAnimationSet* a_pSet) { m_pAnimationSet = a_pSet; }
  void GetAnimationSet(Vorlen::TObjectRef<ANamedAnimationSet>& a_rOut) const { a_rOut = m_pAnimationSet; }
  ANamedAnimationSet* GetCurrentAnimationSet() const { return m_pAnimationSet; }

  // Advances both lists by the frame time and collects their events.
  void Update(Vorlen::TFLOAT a_fDeltaTime, AnimEventList& a_rEvents);
  Vorlen::TUINT8 GetFlags() const { return m_uiFlags; }
  void SetFlags(Vorlen::TUINT8 a_uiFlags) { m_uiFlags = a_uiFlags; }

  t_AnimationList& GetBaseAnimations() { return m_BaseAnimations; }
  t_AnimationList& GetOverlayAnimations() { return m_OverlayAnimations; }
  const t_AnimationList& GetBaseAnimations() const { return m_BaseAnimations; }
  const t_AnimationList& GetOverlayAnimations() const { return m_OverlayAnimations; }
  Vorlen::TSkeletonInstance* GetSkeletonInstance() const { return m_pSkeletonInstance; }
  void SetSkeletonInstance(Vorlen::TSkeletonInstance* a_pInstance) { m_pSkeletonInstance = a_pInstance; }
  Vorlen::TFLOAT GetTimeSinceChange() const { return m_fTimeSinceChange; }

  // Playing and stopping. A negative weight takes the animation's default
  // weight; the result is the running entry, or null when the request waits
  // for the running base animation or cannot be played.
  AVorlenAnimationRef* PlayAnimation(const Vorlen::TPString8& a_rName, Vorlen::TFLOAT a_fWeight, Vorlen::TBOOL a_bAdd);
  Vorlen::TBOOL StopAnimation(const Vorlen::TPString8& a_rName);
  Vorlen::TBOOL FinishAnimation(AVorlenAnimationRef* a_pEntry);
  Vorlen::TBOOL RemoveAnimation(const Vorlen::TPString8& a_rName);
  void RemoveEntry(AVorlenAnimationRef* a_pEntry);
  void StopAllAnimations();
  void StopAllBaseAnimations();
  void ClearLists();
  Vorlen::TBOOL SetAnimationSpeed(AVorlenAnimationRef* a_pEntry, Vorlen::TFLOAT a_fSpeed);
  void SetBaseAnimationsSpeed(Vorlen::TFLOAT a_fSpeed);
  Vorlen::TBOOL SetAnimationWeight(AVorlenAnimationRef* a_pEntry, Vorlen::TFLOAT a_fWeight);
  Vorlen::TBOOL SetAnimationTime(AVorlenAnimationRef* a_pEntry, Vorlen::TFLOAT a_fTime);
  Vorlen::TBOOL SetAnimationProgress(AVorlenAnimationRef* a_pEntry, Vorlen::TFLOAT a_fProgress);

  // Queries; an entry without named or engine animation gives the neutral
  // value.
  AVorlenAnimationRef* FindRunningAnimation(const Vorlen::TPString8& a_rName) const;
  AVorlenAnimationRef* FindAnimationInList(const t_AnimationList& a_rList, const Vorlen::TPString8& a_rName) const;
  Vorlen::TBOOL IsAnimationPlaying(const Vorlen::TPString8& a_rName, Vorlen::TBOOL a_bExact) const;
  Vorlen::TAnimation* GetEngineAnimation(const AVorlenAnimationRef* a_pEntry) const;
  Vorlen::TFLOAT GetAnimationWeight(const AVorlenAnimationRef* a_pEntry) const;
  Vorlen::TFLOAT GetAnimationTime(const AVorlenAnimationRef* a_pEntry) const;
  Vorlen::TFLOAT GetAnimationSpeed(const AVorlenAnimationRef* a_pEntry) const;
  Vorlen::TBOOL IsAnimationReversed(const AVorlenAnimationRef* a_pEntry) const;
  Vorlen::TFLOAT GetAnimationProgress(const AVorlenAnimationRef* a_pEntry) const;
  Vorlen::TFLOAT GetAnimationDuration(const AVorlenAnimationRef* a_pEntry) const;
  Vorlen::TBOOL IsAnimationLooping(const AVorlenAnimationRef* a_pEntry) const;
  Vorlen::TBOOL WillCycleEnd(const AVorlenAnimationRef* a_pEntry, Vorlen::TFLOAT a_fTimeStep) const;
  Vorlen::TBOOL WillAnimationEnd(const AVorlenAnimationRef* a_pEntry, Vorlen::TFLOAT a_fTimeStep) const;
  void GetNextAnimationName(Vorlen::TPString8& a_rOut, const AVorlenAnimationRef* a_pEntry) const;
  Vorlen::TBOOL AreAllAnimationsStatic() const;

private:
  void StartEntry(ANamedAnimation* a_pNamedAnimation, Vorlen::TFLOAT a_fWeight, const ANamedAnimation::Transition* a_pTransition,
                  AVorlenAnimationRef* a_pEntry);
  AVorlenAnimationRef* AddEntry(t_AnimationList& a_rList, ANamedAnimation* a_pNamedAnimation, Vorlen::TFLOAT a_fWeight,
                                const ANamedAnimation::Transition* a_pTransition);
  AVorlenAnimationRef* AddOverlayEntry(ANamedAnimation* a_pNamedAnimation, Vorlen::TFLOAT a_fWeight);
  // The first base entry whose animation has a transition to the name.
  AVorlenAnimationRef* FindTransitionTo(const Vorlen::TPString8& a_rName, const ANamedAnimation::Transition*& a_rpTransition) const;
  Vorlen::TBOOL SetEntryTransition(AVorlenAnimationRef* a_pEntry, const ANamedAnimation::Transition* a_pTransition);
  void UpdateList(t_AnimationList& a_rList, Vorlen::TFLOAT a_fDeltaTime, AnimEventList& a_rEvents);
  void UpdateEntry(AVorlenAnimationRef* a_pEntry, Vorlen::TAnimation* a_pAnimation, AnimEventList& a_rEvents);
  void ScanBreakpointsForward(AVorlenAnimationRef* a_pEntry, Vorlen::TAnimation* a_pAnimation, AnimEventList& a_rEvents);
  void ScanBreakpointsBackward(AVorlenAnimationRef* a_pEntry, Vorlen::TAnimation* a_pAnimation, AnimEventList& a_rEvents);
  static void PushEvent(AnimEventList& a_rEvents, AnimEventType a_eType, const ANamedAnimation* a_pNamedAnimation,
                        AAnimationBreakpoint* a_pBreakpoint, Vorlen::TFLOAT a_fLateness);
  static void FreeList(t_AnimationList& a_rList);

  t_AnimationList m_BaseAnimations;
  t_AnimationList m_OverlayAnimations;
  Vorlen::TObjectRef<ANamedAnimationSet> m_pAnimationSet;
  Vorlen::TSkeletonInstance* m_pSkeletonInstance;
  Vorlen::TFLOAT m_fTimeSinceChange;
  ANamedAnimation::Transition m_oDefaultTransition;
  Vorlen::TUINT8 m_uiFlags;
};
