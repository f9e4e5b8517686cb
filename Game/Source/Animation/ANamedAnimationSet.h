// A set of named animations, read from one or more "NamedAnimationSet"
// blocks of an animatable-object type. Reference counted: types, animation
// interfaces and controllers hold it through TObjectRef; the last release
// deletes it with its animations.
#pragma once

#include "Animation/ANamedAnimation.h"
#include "Vorlen/T2Map.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TRefCounted.h"

namespace Vorlen {
class T2Allocator;
class TSkeleton;
}

class PBProperties;
struct AAnimSoundBreakpoint;

class ANamedAnimationSet : public Vorlen::TObject, public Vorlen::TRefCounted
{
  TDECLARE_CLASS(ANamedAnimationSet, Vorlen::TObject)

public:
  // One bit per overlay animation of these names in the set.
  enum SetFlags : Vorlen::TUINT32
  {
    SETFLAG_BLINK = 1,
    SETFLAG_LOOKL = 2,
    SETFLAG_LOOKR = 4,
    SETFLAG_LOOKU = 8,
    SETFLAG_LOOKD = 16,
  };

  // Ordered by pooled-string entry; equal names sit side by side.
  typedef Vorlen::T2Map<Vorlen::TPString8, ANamedAnimation*, Vorlen::TPString8::Comparator> t_Animations;

  // The engine's global allocator serves the map and the animations'
  // containers unless another is given.
  ANamedAnimationSet();
  explicit ANamedAnimationSet(Vorlen::T2Allocator* a_pAllocator);
  ~ANamedAnimationSet() override;
  ANamedAnimationSet(const ANamedAnimationSet&) = delete;
  ANamedAnimationSet& operator=(const ANamedAnimationSet&) = delete;

  // Reads one set block into this set (a second block adds to it).
  Vorlen::TBOOL Create(const PBProperties* a_pProperties, Vorlen::TSkeleton* a_pSkeleton);
  ANamedAnimation* GetNamedAnimation(const Vorlen::TPString8& a_rName) const;
  // The animations without the overlay flag, in map order.
  Vorlen::TINT32 GetBaseAnimationCount() const;
  ANamedAnimation* GetBaseAnimation(Vorlen::TINT32 a_iIndex) const;
  // A sound-and-particle breakpoint for every animation playing the entry's
  // sequence.
  void AddSoundBreakpoints(const AAnimSoundBreakpoint* a_pEntry, Vorlen::TSkeleton* a_pSkeleton);

  const Vorlen::TPString8& GetName() const { return m_strName; }
  const t_Animations& GetAnimations() const { return m_oAnimations; }
  Vorlen::T2Allocator* GetAllocator() const { return m_pAllocator; }
  Vorlen::TUINT32 GetSetFlags() const { return m_uiSetFlags; }

private:
  void ReadNamedAnimation(const PBProperties* a_pProperties, Vorlen::TSkeleton* a_pSkeleton);
  Vorlen::TBOOL ReadTransition(const PBProperties* a_pProperties);
  void DeleteAnimations();

  Vorlen::TPString8 m_strName;
  t_Animations m_oAnimations;
  Vorlen::T2Allocator* m_pAllocator;
  Vorlen::TUINT32 m_uiSetFlags;
};
