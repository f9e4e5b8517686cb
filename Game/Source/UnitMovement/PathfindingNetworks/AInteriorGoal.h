// A named goal of an interior network: its facing, its place on the floor
// and the goal-collision-update list it belongs to.
// Least version: only what its callers need so far.
#pragma once

#include "Math/TVector4.h"

class AInteriorGoal
{
public:
  // The place: (x, floor height or 0, z, 1); whether the floor height is known.
  Vorlen::TBOOL GetPosition(Vorlen::TVector4& a_rOut) const
  {
    a_rOut = Vorlen::TVector4(m_fX, m_bHasFloorHeight ? m_fFloorHeight : 0.0f, m_fZ, 1.0f);
    return m_bHasFloorHeight;
  }

  Vorlen::TVector4 m_vFacing = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TFLOAT m_fX = 0.0f;
  Vorlen::TFLOAT m_fZ = 0.0f;
  Vorlen::TFLOAT m_fFloorHeight = 0.0f;
  Vorlen::TBOOL m_bHasFloorHeight = TFALSE;
  // The network's goal-collision-update list of the goal; -1 for none.
  Vorlen::TINT32 m_iListIndex = -1;
};
