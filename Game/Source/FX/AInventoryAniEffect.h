// The effect that ends a pick-up or take-out: it hands the unit to its
// receiver (mode 0 into the inventory, mode 1 into the hand).
// Least version: only what its callers need so far.
#pragma once

#include "FX/AAniEffect.h"

class AInventoryAniEffect : public AAniEffect
{
  TDECLARE_CLASS(AInventoryAniEffect, AAniEffect)

public:
  AInventoryAniEffect() = default;
  ~AInventoryAniEffect() override = default;

  void SetMode(Vorlen::TINT32 a_iMode) { m_iMode = a_iMode; }
  Vorlen::TINT32 GetMode() const { return m_iMode; }
  void SetReceiver(AUnit* a_pReceiver) { m_pReceiver = a_pReceiver; }
  AUnit* GetReceiver() const { return m_pReceiver; }

private:
  Vorlen::TINT32 m_iMode = 0;
  AUnit* m_pReceiver = TNULL;
};
