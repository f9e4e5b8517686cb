// One named animation of a set: a sequence of the model's skeleton under a
// game-side name, with its defaults for blending, weight and speed, its
// flags, the transitions that leave it and its breakpoints (sorted by time,
// owned).
#pragma once

#include "Core/Types.h"
#include "Vorlen/T2Map.h"
#include "Vorlen/TPString8.h"
#include "VorlenTools/T2DynamicVector.h"

namespace Vorlen {
class T2Allocator;
class TSkeleton;
}

class AAnimationBreakpoint;
class PBProperties;

class ANamedAnimation
{
public:
  enum Flags : Vorlen::TUINT16
  {
    FLAGS_FINISH_TYPE = 0x03,
    FLAG_OVERLAY = 0x04,
    FLAG_STATIC = 0x08,
    FLAG_NULL = 0x10,
    FLAG_LOOPING = 0x20,
    FLAG_REVERSED = 0x40,
    FLAG_TRANSITION_TARGET = 0x80,
  };

  // The finish types (flag bits 0 and 1): blend out at once, or at the end
  // of the cycle.
  enum FinishType : Vorlen::TUINT16
  {
    FINISH_ON_REQUEST = 1,
    FINISH_END_OF_ANIM = 2,
  };

  // One way from this animation to another.
  struct Transition
  {
    Vorlen::TPString8 m_strName;
    Vorlen::TFLOAT m_fBlendInTime = 0.0f;
    Vorlen::TFLOAT m_fBlendOutTime = 0.0f;
    Vorlen::TPString8 m_strTarget;
    Vorlen::TBOOL m_bAutoTransition = TFALSE;
    Vorlen::TBOOL m_bEndOfAnim = TFALSE;
  };

  typedef Vorlen::T2Map<Vorlen::TPString8, Transition, Vorlen::TPString8::Comparator> t_TransitionMap;

  // The transitions that start from an animation.
  class Transitions
  {
  public:
    Transitions(ANamedAnimation* a_pOwner, Vorlen::T2Allocator* a_pAllocator) : m_pOwner(a_pOwner), m_oTransitions(a_pAllocator) {}

    ANamedAnimation* GetOwner() const { return m_pOwner; }
    t_TransitionMap& GetMap() { return m_oTransitions; }
    const t_TransitionMap& GetMap() const { return m_oTransitions; }
    const Vorlen::TPString8& GetAutoTransition() const { return m_strAutoTransition; }

  private:
    friend class ANamedAnimation;
    friend class ANamedAnimationSet;

    ANamedAnimation* m_pOwner;
    t_TransitionMap m_oTransitions;
    Vorlen::TPString8 m_strAutoTransition;
  };

  // Empty names, no sequence, looping, blend times 0.3, weight and speed 1.
  explicit ANamedAnimation(Vorlen::T2Allocator* a_pAllocator);
  // Deletes the breakpoints.
  ~ANamedAnimation();
  ANamedAnimation(const ANamedAnimation&) = delete;
  ANamedAnimation& operator=(const ANamedAnimation&) = delete;

  // Reads the animation's block; false (logged) when the skeleton has no
  // sequence of its exported name.
  Vorlen::TBOOL Create(const PBProperties* a_pProperties, Vorlen::TSkeleton* a_pSkeleton);
  // Keeps the vector sorted by time; equal times keep their order of adding.
  void AddBreakpoint(AAnimationBreakpoint* a_pBreakpoint);
  // The record of the automatic transition, or null.
  const Transition* GetAutoTransition() const;
  const Transition* FindTransition(const Vorlen::TPString8& a_rTarget) const;

  // A breakpoint of the class named by the block's "Type", read from the
  // block; null when no breakpoint class has that name.
  static AAnimationBreakpoint* CreateBreakpoint(const PBProperties* a_pProperties, Vorlen::TBOOL a_bTimed);

  Vorlen::TBOOL IsOverlay() const { return (m_uiFlags & FLAG_OVERLAY) != 0; }
  Vorlen::TBOOL IsStatic() const { return (m_uiFlags & FLAG_STATIC) != 0; }
  Vorlen::TBOOL IsNullAnimation() const { return (m_uiFlags & FLAG_NULL) != 0; }
  Vorlen::TBOOL IsLooping() const { return (m_uiFlags & FLAG_LOOPING) != 0; }
  Vorlen::TBOOL IsReversed() const { return (m_uiFlags & FLAG_REVERSED) != 0; }
  Vorlen::TBOOL IsTransitionTarget() const { return (m_uiFlags & FLAG_TRANSITION_TARGET) != 0; }
  Vorlen::TUINT16 GetFinishType() const { return Vorlen::TUINT16(m_uiFlags & FLAGS_FINISH_TYPE); }

  const Vorlen::TPString8& GetExportedName() const { return m_strExportedName; }
  const Vorlen::TPString8& GetName() const { return m_strName; }
  Vorlen::TINT16 GetSequence() const { return m_iSequence; }
  Vorlen::TUINT16 GetFlags() const { return m_uiFlags; }
  Transitions& GetTransitions() { return m_oTransitions; }
  const Transitions& GetTransitions() const { return m_oTransitions; }
  Vorlen::TFLOAT GetDefaultBlendOutTime() const { return m_fDefaultBlendOutTime; }
  Vorlen::TFLOAT GetDefaultBlendInTime() const { return m_fDefaultBlendInTime; }
  Vorlen::TFLOAT GetDefaultWeight() const { return m_fDefaultWeight; }
  Vorlen::TFLOAT GetDefaultSpeed() const { return m_fDefaultSpeed; }
  Vorlen::TFLOAT GetDuration() const { return m_fDuration; }
  Vorlen::T2Allocator* GetAllocator() const { return m_pAllocator; }
  Vorlen::T2DynamicVector<AAnimationBreakpoint*>& GetBreakpoints() { return m_vecBreakpoints; }
  const Vorlen::T2DynamicVector<AAnimationBreakpoint*>& GetBreakpoints() const { return m_vecBreakpoints; }

private:
  friend class ANamedAnimationSet;

  void SetFlag(Vorlen::TUINT16 a_uiFlag, Vorlen::TBOOL a_bSet)
  {
    if (a_bSet)
      m_uiFlags |= a_uiFlag;
    else
      m_uiFlags &= Vorlen::TUINT16(~a_uiFlag);
  }
  void SetFinishType(Vorlen::TUINT16 a_uiType) { m_uiFlags = Vorlen::TUINT16((m_uiFlags & ~FLAGS_FINISH_TYPE) | a_uiType); }

  Vorlen::TPString8 m_strExportedName;
  Vorlen::TPString8 m_strName;
  Vorlen::TINT16 m_iSequence;
  Vorlen::TUINT16 m_uiFlags;
  Transitions m_oTransitions;
  Vorlen::TFLOAT m_fDefaultBlendOutTime;
  Vorlen::TFLOAT m_fDefaultBlendInTime;
  Vorlen::TFLOAT m_fDefaultWeight;
  Vorlen::TFLOAT m_fDefaultSpeed;
  Vorlen::TFLOAT m_fDuration;
  Vorlen::T2Allocator* m_pAllocator;
  Vorlen::T2DynamicVector<AAnimationBreakpoint*> m_vecBreakpoints;
};
