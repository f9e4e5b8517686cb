/*
 * Fills a fixed array with goal positions and scans it for the one farthest from a target.
 * Distances are compared squared, which gives the same order without square roots.
 */
#include "Units/MiniGameUnits/APrecisionEscapePoints.h"

#include <cstring>

#include "UnitMovement/PathfindingNetworks/AInteriorGoal.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"

using namespace Vorlen;

void APrecisionEscapePoints::Collect(AInteriorNetwork* a_pNetwork)
{
  m_iNumPoints = 0;
  if (!a_pNetwork) return;
  for (TINT32 i = 0; i < a_pNetwork->GetNumGoals(); i++)
  {
    if (std::strcmp(a_pNetwork->GetGoalName(i).GetCString(), GOAL_NAME) != 0) continue;
    AInteriorGoal* pGoal = a_pNetwork->GetGoalRecord(i);
    if (!pGoal) continue;
    TVector4 vPoint;
    pGoal->GetPosition(vPoint);
    // Add fails only when the array is full, so the remaining goals need no look.
    if (!Add(vPoint)) return;
  }
}

TBOOL APrecisionEscapePoints::Add(const TVector4& a_rPoint)
{
  if (m_iNumPoints >= MAX_POINTS) return TFALSE;
  m_avPoints[m_iNumPoints++] = a_rPoint;
  return TTRUE;
}

TVector4 APrecisionEscapePoints::ChooseFarthest(const TVector4& a_rStart, const TVector4& a_rTarget) const
{
  TVector4 vChoice = a_rStart;
  TFLOAT fChoice = TVector4::DistanceSq(a_rTarget, vChoice);
  // With the start 3 away and two points both 5 away, the later point wins: 25 > 9 takes it, then
  // 25 <= 25 skips the other.
  for (TINT32 i = m_iNumPoints - 1; i >= 0; i--)
  {
    const TFLOAT fDistance = TVector4::DistanceSq(a_rTarget, m_avPoints[i]);
    if (fDistance <= fChoice) continue;
    vChoice = m_avPoints[i];
    fChoice = fDistance;
  }
  return vChoice;
}
