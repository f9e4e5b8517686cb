// The horizontal shot-power meter: the power meter laid flat on the pool
// bar, hidden until the owner makes it active. It shares the power meter's
// class record, so a search for that class finds it too.
#pragma once

#include "HUD/AButtonSlamHudElement.h"

class AGUI2NewPoolPower : public AButtonSlamHudElement
{
public:
  AGUI2NewPoolPower() = default;
  // Leaves the HUD first.
  ~AGUI2NewPoolPower() override;

  // Into the HUD (not owned, at the end, not shown) and held hidden, with
  // the mask, the pool bar and the flat red band, without brackets; true.
  Vorlen::TBOOL Setup(Vorlen::TINT32 a_iUnused1, Vorlen::TINT32 a_iUnused2, Vorlen::TUINT32 a_uiDisplayMask);
  // The bar shows and the element is let out of hiding exactly while on.
  void SetActive(Vorlen::TBOOL a_bActive);
  // Clamped to [0, 1]; immediate also moves the shown value.
  void SetPower(Vorlen::TFLOAT a_fValue, Vorlen::TBOOL a_bImmediate);
  Vorlen::TBOOL IsActive() const { return m_bActive; }

private:
  Vorlen::TBOOL m_bActive = TFALSE;
};
