// The carry state of a unit the player can pick up: which unit it is and
// who carries it.
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"

class AUnit;

class ACarryableUnitHelper
{
public:
  explicit ACarryableUnitHelper(AUnit* a_pCarried) : m_pCarried(a_pCarried), m_pCarrier(TNULL) {}
  virtual ~ACarryableUnitHelper() = default;

  AUnit* GetCarriedUnit() const { return m_pCarried; }
  AUnit* GetCarrier() const { return m_pCarrier; }
  void SetCarrier(AUnit* a_pCarrier) { m_pCarrier = a_pCarrier; }

private:
  AUnit* m_pCarried;
  AUnit* m_pCarrier;
};
