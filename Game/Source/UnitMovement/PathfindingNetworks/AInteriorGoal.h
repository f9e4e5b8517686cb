// A named spot of an interior network with a facing: a 64-byte record used
// in place from the network's loaded data. Its floor height is probed once
// the terrain can answer and kept in the record.
#pragma once

#include <cstddef>

#include "Core/TPtr32.h"
#include "Core/Types.h"
#include "Math/TVector2.h"
#include "Math/TVector4.h"

class AInteriorNetwork;

class AInteriorGoal
{
public:
  enum Flags : Vorlen::TUINT32
  {
    FLAG_ALTERNATE_POINT = 0x1,
  };

  // The cached height is not known while it holds this.
  static constexpr Vorlen::TFLOAT UNKNOWN_HEIGHT = 3.4028235e38f;

  // Probes the floor under the goal and keeps the height; false, nothing
  // probed, while no terrain exists.
  Vorlen::TBOOL UpdateFloorHeight();
  void UpdateFloorHeightIfUnknown();
  // (x, floor y, z, 1), probing first when the height is not known yet;
  // whether the height is known afterwards.
  Vorlen::TBOOL GetPosition(Vorlen::TVector4& a_rOut);
  Vorlen::TBOOL IsHeightKnown() const { return m_fFloorY != UNKNOWN_HEIGHT; }

  const Vorlen::TVector4& GetFacing() const { return m_vFacing; }
  Vorlen::TVector2 GetPosition2D() const { return Vorlen::TVector2(m_fX, m_fZ); }
  Vorlen::TVector2 GetAlternatePoint() const { return Vorlen::TVector2(m_fAlternateX, m_fAlternateZ); }
  Vorlen::TBOOL HasAlternatePoint() const { return (m_uiFlags & FLAG_ALTERNATE_POINT) != 0; }
  // Checked when the network is loaded: -1 or an area of the network.
  Vorlen::TINT32 GetAreaIndex() const { return m_iArea; }
  // Checked when the network is loaded: -1 or below 70.
  Vorlen::TINT32 GetGroupId() const { return m_iGroup; }
  // The network whose data holds the record; null for a record of none.
  AInteriorNetwork* GetNetwork() const;

  Vorlen::TVector4 m_vFacing;
  Vorlen::TFLOAT m_fX;
  Vorlen::TFLOAT m_fZ;
  Vorlen::TFLOAT m_fAlternateX;
  Vorlen::TFLOAT m_fAlternateZ;
  // Not used: the network is found by the record's address.
  Vorlen::TPtr32<AInteriorNetwork> m_pNetwork;
  Vorlen::TFLOAT m_fFloorY;
  // The terrain collision section whose arrival completes the height.
  Vorlen::TINT32 m_iGroup;
  Vorlen::TUINT32 m_uiUnused;
  Vorlen::TINT32 m_iArea;
  // The stored texts; the network keeps the pooled names.
  Vorlen::TPtr32<const char> m_szName;
  Vorlen::TPtr32<const char> m_szInteraction;
  Vorlen::TUINT32 m_uiFlags;
};

static_assert(sizeof(AInteriorGoal) == 64);
static_assert(offsetof(AInteriorGoal, m_fX) == 16 && offsetof(AInteriorGoal, m_fAlternateX) == 24);
static_assert(offsetof(AInteriorGoal, m_pNetwork) == 32 && offsetof(AInteriorGoal, m_fFloorY) == 36);
static_assert(offsetof(AInteriorGoal, m_iGroup) == 40 && offsetof(AInteriorGoal, m_iArea) == 48);
static_assert(offsetof(AInteriorGoal, m_szName) == 52 && offsetof(AInteriorGoal, m_szInteraction) == 56);
static_assert(offsetof(AInteriorGoal, m_uiFlags) == 60);
