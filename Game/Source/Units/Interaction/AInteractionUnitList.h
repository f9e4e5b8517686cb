// The units an assignment considers (at most 128), with a running id that
// lets requirements evaluate each list once, the index of the unit that must
// take participant slot 0 (-1 for none) and whether candidate weights skip
// their chance roll.
#pragma once

#include "Core/Types.h"

class AUnit;

class AInteractionUnitList
{
public:
  static constexpr Vorlen::TINT32 MAX_UNITS = 128;

  // Initialised (a new id).
  AInteractionUnitList() { Init(); }

  // Count 0, no primary, chance rolled, and the next id of the counter.
  void Init();
  // Appends the unit; a null unit is ignored, a unit past the 128th refused
  // with a log. False when nothing was added.
  Vorlen::TBOOL Add(AUnit* a_pUnit);
  // Null outside the list.
  AUnit* GetUnit(Vorlen::TINT32 a_iIndex) const;
  // The first index of the unit, or -1.
  Vorlen::TINT32 IndexOf(const AUnit* a_pUnit) const;

  Vorlen::TINT32 m_iNumUnits;
  AUnit* m_apUnits[MAX_UNITS];
  Vorlen::TINT32 m_iId;
  Vorlen::TINT32 m_iPrimaryIndex;
  Vorlen::TBOOL m_bSkipChance;

private:
  // Starts at 0 and only grows.
  static Vorlen::TINT32 ms_iNextId;
};
