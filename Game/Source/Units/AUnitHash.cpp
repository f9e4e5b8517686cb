/*
 * Keeps a flat array of unit pointers and answers range queries by testing them in turn. The first
 * m_iNumUnits entries are in use, without gaps or duplicates; AddUnit and RemoveUnit keep it so.
 */
#include "Units/AUnitHash.h"

#include "UnitMovement/Steering/ASteer.h"
#include "Units/AUnit.h"

using namespace Vorlen;

TDEFINE_CLASS(AUnitHash, TObject, 0, 1)

AUnitHash::AUnitHash() : m_apUnits(), m_iNumUnits(0), m_aResults() {}

TBOOL AUnitHash::AddUnit(AUnit* a_pUnit)
{
  if (!a_pUnit) return TFALSE;
  // A unit already held counts as success, even when the array is full.
  for (TINT32 i = 0; i < m_iNumUnits; i++)
    if (m_apUnits[i] == a_pUnit) return TTRUE;
  if (!TVERIFY(m_iNumUnits < MAX_UNITS)) return TFALSE;
  m_apUnits[m_iNumUnits++] = a_pUnit;
  return TTRUE;
}

void AUnitHash::RemoveUnit(AUnit* a_pUnit)
{
  for (TINT32 i = 0; i < m_iNumUnits; i++)
  {
    if (m_apUnits[i] != a_pUnit) continue;
    // Closing the gap keeps the units in the order they were added, which is also the order of
    // results.
    for (TINT32 j = i + 1; j < m_iNumUnits; j++) m_apUnits[j - 1] = m_apUnits[j];
    m_apUnits[--m_iNumUnits] = TNULL;
    return;
  }
}

AUnitHashResult* AUnitHash::FindUnitsInRange(const TVector4& a_rCentre, TFLOAT a_fRadius, TUINT32& a_ruiCount, TBOOL a_bThreeD, TINT32 a_iMaximum,
                                             TBOOL, t_Filter a_fnFilter)
{
  a_ruiCount = 0;
  if (a_iMaximum > MAX_UNITS) a_iMaximum = MAX_UNITS;
  for (TINT32 i = 0; i < m_iNumUnits && TINT32(a_ruiCount) < a_iMaximum; i++)
  {
    AUnit* pUnit = m_apUnits[i];
    ASteer* pSteer = pUnit->GetSteer();
    if (pUnit->IsMarkedForDeletion() || !pSteer || (a_fnFilter && !a_fnFilter(pUnit))) continue;
    const TVector4& rPosition = pSteer->GetPositionRef();
    const TFLOAT fX = rPosition.x - a_rCentre.x, fZ = rPosition.z - a_rCentre.z;
    const TFLOAT fY = a_bThreeD ? rPosition.y - a_rCentre.y : 0.0f;
    const TFLOAT fRadius = pSteer->GetHashRadius();
    const TFLOAT fSum = (fRadius + a_fRadius) * (fRadius + a_fRadius);
    // With query radius 3 and unit radius 1, fSum is 16: a unit at distance 3.5 passes (12.25)
    // with the value 15, one at exactly 4 does not.
    if (!(fSum > fX * fX + fY * fY + fZ * fZ)) continue;
    m_aResults[a_ruiCount].m_pUnit = pUnit;
    m_aResults[a_ruiCount].m_fValue = fSum - fRadius * fRadius;
    a_ruiCount++;
  }
  return m_aResults;
}
