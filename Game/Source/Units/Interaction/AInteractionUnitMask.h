// The verdicts of requirements over a unit list: a weight and three 128-bit
// masks, one bit per unit of the list: mask 0 the units allowed as
// participant 0, mask 1 as participant 1, mask 2 as any further participant.
#pragma once

#include "Core/Types.h"

class AInteractionUnitList;

class AInteractionUnitMask
{
public:
  static constexpr Vorlen::TINT32 NUM_MASKS = 3;
  static constexpr Vorlen::TINT32 NUM_WORDS = 4;
  static constexpr Vorlen::TINT32 NUM_BITS = NUM_WORDS * 32;

  // The masks clear; the weight 0.
  AInteractionUnitMask();

  // Weight 1, every bit set.
  void SetAll();
  // Weight 1, every bit clear.
  void Clear();
  // SetAll; with a primary unit, mask 0 holds that unit only.
  void InitForList(const AInteractionUnitList& a_rUnits);
  // Weights multiply, masks AND.
  void Intersect(const AInteractionUnitMask& a_rOther);
  // The larger weight, masks OR.
  void Union(const AInteractionUnitMask& a_rOther);
  // The unit's bit cleared in all three masks.
  void ExcludeUnit(Vorlen::TINT32 a_iUnitIndex);
  // Greedy in unit order: slot s takes the lowest unit below a_iNumUnits
  // allowed by mask min(s, 2) and not taken yet. The number of slots filled
  // (it stops at the first slot without a unit).
  Vorlen::TINT32 AssignUnits(Vorlen::TINT32* a_piOutUnitIndices, Vorlen::TINT32 a_iNumUnits, Vorlen::TINT32 a_iNumSlots) const;

  Vorlen::TBOOL IsSet(Vorlen::TINT32 a_iMask, Vorlen::TINT32 a_iUnitIndex) const;
  void Set(Vorlen::TINT32 a_iMask, Vorlen::TINT32 a_iUnitIndex, Vorlen::TBOOL a_bValue);

  Vorlen::TFLOAT m_fWeight;
  Vorlen::TUINT32 m_aMasks[NUM_MASKS][NUM_WORDS];
};
