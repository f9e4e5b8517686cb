/*
 * Manages a route held at the end of a fixed array. The head index and the count move together:
 * after each reset, push and pop their sum is MAX_PATH_AREAS, so the live entries run up to the
 * last slot. Emptying the route only moves the head and leaves old entries behind it.
 */
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkPath.h"

#include "Vorlen/TDebug.h"

using namespace Vorlen;

AInteriorNetworkPath::AInteriorNetworkPath() : m_iGoalIndex(-1), m_vDestination(TVector4::VEC_ZERO), m_vFacing(TVector4::VEC_ZERO)
{
  Reset();
}

void AInteriorNetworkPath::Reset()
{
  m_iPathHead = MAX_PATH_AREAS;
  m_iNumPathAreas = 0;
  m_iGoalIndex = -1;
  m_vWaypoint = TVector4::VEC_ZERO;
  m_iAuxiliaryIndex = -1;
  m_uiFlags = 0;
  m_vOverridePoint = TVector4::VEC_ZERO;
}

void AInteriorNetworkPath::Clear()
{
  m_iNumPathAreas = 0;
  m_iPathHead = MAX_PATH_AREAS;
  m_iAuxiliaryIndex = -1;
  m_uiFlags &= TUINT8(~FLAG_OVERRIDE_POINT);
  m_vOverridePoint = TVector4::VEC_ZERO;
}

TBOOL AInteriorNetworkPath::PushFront(TUINT16 a_uiArea)
{
  TASSERT(m_iPathHead > 0);
  if (m_iPathHead <= 0) return TFALSE;
  m_iNumPathAreas++;
  m_iPathHead--;
  // Pushing 7, 4 and 2 onto an empty route leaves the head at 547, and the route reads 2, 4, 7.
  m_auiAreas[m_iPathHead] = a_uiArea;
  return TTRUE;
}

TINT32 AInteriorNetworkPath::GetArea(TINT32 a_iIndex) const
{
  TASSERT(a_iIndex >= 0 && a_iIndex < m_iNumPathAreas);
  if (a_iIndex < 0 || a_iIndex >= m_iNumPathAreas) return -1;
  return m_auiAreas[m_iPathHead + a_iIndex];
}

void AInteriorNetworkPath::PopFront(TINT32 a_iCount)
{
  if (a_iCount <= 0) return;
  // Without the clamp the head would pass the end of the array.
  if (a_iCount > m_iNumPathAreas) a_iCount = m_iNumPathAreas;
  m_iPathHead += a_iCount;
  m_iNumPathAreas -= a_iCount;
}

TBOOL AInteriorNetworkPath::IsWaypointDestination() const
{
  // The limit is squared: the points must be less than 0.01 apart.
  return TVector4::DistanceSqXZ(m_vWaypoint, m_vDestination) < 0.0001f;
}

void AInteriorNetworkPath::SetTargets(const TVector4& a_rWaypoint, const TVector4& a_rDestination, const TVector4& a_rFacing)
{
  m_vWaypoint = a_rWaypoint;
  m_vDestination = a_rDestination;
  m_vFacing = a_rFacing;
}

void AInteriorNetworkPath::SetOverridePoint(const TVector4& a_rPoint)
{
  m_vOverridePoint = a_rPoint;
  m_uiFlags |= FLAG_OVERRIDE_POINT;
}
