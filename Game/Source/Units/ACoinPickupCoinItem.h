// A collectable coin (unit type "precisioncoin"): it waits at its home
// position until it is collected, then goes out of sight; the trail or game
// that placed it removes it.
// Least version: only what its callers need so far.
#pragma once

#include "Math/TVector4.h"
#include "Units/AAnimatedUnit.h"

class ACoinPickupCoinItem : public AAnimatedUnit
{
  TDECLARE_CLASS(ACoinPickupCoinItem, AAnimatedUnit)

public:
  ACoinPickupCoinItem() : m_vHomePosition(0.0f, 0.0f, 0.0f, 1.0f), m_iMode(0), m_bCollected(TFALSE) {}
  ~ACoinPickupCoinItem() override = default;

  Vorlen::TBOOL IsCollected() const { return m_bCollected; }
  // A collected coin is hidden; an uncollected one goes back home.
  void Collect(Vorlen::TBOOL a_bCollected);
  // The coin leaves the world (through the unit manager).
  void Remove();
  void SetMode(Vorlen::TINT32 a_iMode) { m_iMode = a_iMode; }
  Vorlen::TINT32 GetMode() const { return m_iMode; }
  void SetHomePosition(const Vorlen::TVector4& a_rPosition) { m_vHomePosition = a_rPosition; }
  const Vorlen::TVector4& GetHomePosition() const { return m_vHomePosition; }

private:
  Vorlen::TVector4 m_vHomePosition;
  Vorlen::TINT32 m_iMode;
  Vorlen::TBOOL m_bCollected;
};
