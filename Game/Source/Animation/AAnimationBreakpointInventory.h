// Moves the items in the unit's hand into its inventory.
#pragma once

#include "Animation/AAnimationBreakpoint.h"

class AAnimationBreakpointInventory : public AAnimationBreakpoint
{
  TDECLARE_CLASS(AAnimationBreakpointInventory, AAnimationBreakpoint)

public:
  enum Mode : Vorlen::TINT32
  {
    MODE_HAND_TO_INVENTORY,
    // Read and kept; firing it does nothing.
    MODE_INVENTORY_TO_HAND,
    MODE_NONE,
  };

  AAnimationBreakpointInventory() : m_eMode(MODE_NONE) {}

  Vorlen::TBOOL Create(const PBProperties* a_pProperties) override;
  void Fire(AAnimatableObject* a_pObject, Vorlen::TFLOAT a_fLateness) override;

  Mode GetMode() const { return m_eMode; }

private:
  Mode m_eMode;
};
