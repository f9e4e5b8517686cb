// A route of areas through an interior network, from the area its owner
// stands in (entry 0) to the area it heads for, with the points the owner
// steers at. The route fills the fixed array from the back: a search puts
// the last area first and the start area last. The owners read the fields
// directly.
#pragma once

#include "Core/Types.h"
#include "Math/TVector4.h"

class AInteriorNetworkPath
{
public:
  static constexpr Vorlen::TINT32 MAX_PATH_AREAS = 550;

  enum Flags : Vorlen::TUINT8
  {
    FLAG_SEARCH_FAILED = 0x1,
    FLAG_OVERRIDE_POINT = 0x2,
  };

  // No goal, then Reset; the destination and facing start at (0, 0, 0, 1).
  AInteriorNetworkPath();

  // Empty, no goal, no flags, the waypoint and override point at
  // (0, 0, 0, 1); the destination and facing stay.
  void Reset();
  // Empty, the override point dropped; the goal, targets and the failure
  // flag stay.
  void Clear();
  // Puts an area before the first; refused, with an assertion, when full.
  Vorlen::TBOOL PushFront(Vorlen::TUINT16 a_uiArea);
  // Entry i of the route; -1, with an assertion, outside it.
  Vorlen::TINT32 GetArea(Vorlen::TINT32 a_iIndex) const;
  // Drops the first n entries (at most all of them).
  void PopFront(Vorlen::TINT32 a_iCount);
  Vorlen::TINT32 GetNumAreas() const { return m_iNumPathAreas; }
  Vorlen::TBOOL IsEmpty() const { return m_iNumPathAreas == 0; }
  Vorlen::TBOOL HasSearchFailed() const { return (m_uiFlags & FLAG_SEARCH_FAILED) != 0; }
  // The waypoint lies on the destination (in XZ).
  Vorlen::TBOOL IsWaypointDestination() const;
  void SetTargets(const Vorlen::TVector4& a_rWaypoint, const Vorlen::TVector4& a_rDestination, const Vorlen::TVector4& a_rFacing);
  void SetOverridePoint(const Vorlen::TVector4& a_rPoint);

  Vorlen::TINT32 m_iPathHead;
  Vorlen::TINT32 m_iNumPathAreas;
  // The goal the owner heads for; -1 for a point.
  Vorlen::TINT32 m_iGoalIndex;
  Vorlen::TUINT16 m_auiAreas[MAX_PATH_AREAS];
  Vorlen::TVector4 m_vWaypoint;
  Vorlen::TVector4 m_vDestination;
  // (0, 0, 0, 1) for none.
  Vorlen::TVector4 m_vFacing;
  // Where in the route the first auxiliary area ahead lies; -1 for none.
  Vorlen::TINT32 m_iAuxiliaryIndex;
  Vorlen::TVector4 m_vOverridePoint;
  Vorlen::TUINT8 m_uiFlags;
};
