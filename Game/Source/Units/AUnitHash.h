// The units by place: range queries answer the units whose circles (or
// spheres) meet a query's, each with (R + r)^2 - r^2 for a query radius R
// and a unit radius r. The results array is shared; the next query
// overwrites it.
// Least version: only what its callers need so far.
// The units added are tested one by one.
#pragma once

#include "Math/TVector4.h"
#include "Vorlen/TObject.h"

class AUnit;

struct AUnitHashResult
{
  AUnit* m_pUnit;
  Vorlen::TFLOAT m_fValue;
};

class AUnitHash : public Vorlen::TObject
{
  TDECLARE_CLASS(AUnitHash, Vorlen::TObject)

public:
  static constexpr Vorlen::TINT32 MAX_UNITS = 420;

  typedef Vorlen::TBOOL (*t_Filter)(AUnit* a_pUnit);

  AUnitHash();
  ~AUnitHash() override = default;

  // False (nothing added) when the hash is full; a unit is held once.
  Vorlen::TBOOL AddUnit(AUnit* a_pUnit);
  void RemoveUnit(AUnit* a_pUnit);
  Vorlen::TINT32 GetNumUnits() const { return m_iNumUnits; }

  // The units met, at most a_iMaximum (1 to 420), skipping units marked for
  // deletion and those the filter (when given) refuses. A unit's place is its
  // steer's position, its radius the steer's hash radius.
  AUnitHashResult* FindUnitsInRange(const Vorlen::TVector4& a_rCentre, Vorlen::TFLOAT a_fRadius, Vorlen::TUINT32& a_ruiCount, Vorlen::TBOOL a_bThreeD,
                                    Vorlen::TINT32 a_iMaximum, Vorlen::TBOOL a_bBruteForce, t_Filter a_fnFilter);

private:
  AUnit* m_apUnits[MAX_UNITS];
  Vorlen::TINT32 m_iNumUnits;
  AUnitHashResult m_aResults[MAX_UNITS];
};
