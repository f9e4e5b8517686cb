/*
 * Finds the floor under a goal through the network that holds it and keeps the height in the
 * goal's own record, so later position queries need no new probe.
 */
#include "UnitMovement/PathfindingNetworks/AInteriorGoal.h"

#include "Terrain/ATerrainInterface.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"

using namespace Vorlen;

AInteriorNetwork* AInteriorGoal::GetNetwork() const
{
  return AInteriorNetwork::FindNetworkOfRecord(this);
}

TBOOL AInteriorGoal::UpdateFloorHeight()
{
  if (!ATerrainInterface::IsSingletonCreated()) return TFALSE;
  TVector4 vProbe(m_fX, 0.0f, m_fZ, 1.0f);
  const AInteriorNetwork* pNetwork = GetNetwork();
  if (pNetwork) pNetwork->GetFloorHeight(m_iArea, vProbe, 0);
  const AInteriorArea* pArea = pNetwork ? pNetwork->GetNode(m_iArea) : TNULL;
  // A probed 0 normally counts as no floor found and leaves the stored height alone, so an unknown
  // height stays unknown; this flag accepts 0 as real.
  if (pArea && pArea->HasFlag(AInteriorArea::FLAG_KEEP_GOAL_HEIGHT))
    m_fFloorY = vProbe.y;
  else if (vProbe.y != 0.0f)
    m_fFloorY = vProbe.y;
  return TTRUE;
}

void AInteriorGoal::UpdateFloorHeightIfUnknown()
{
  if (!IsHeightKnown()) UpdateFloorHeight();
}

TBOOL AInteriorGoal::GetPosition(TVector4& a_rOut)
{
  a_rOut.Set(m_fX, 0.0f, m_fZ, 1.0f);
  if (IsHeightKnown())
  {
    a_rOut.y = m_fFloorY;
    return TTRUE;
  }
  a_rOut.y = UpdateFloorHeight() ? m_fFloorY : 0.0f;
  return IsHeightKnown();
}
