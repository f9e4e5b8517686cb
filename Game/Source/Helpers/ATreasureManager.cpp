#include "Helpers/ATreasureManager.h"

#include "Math/TMath.h"

using namespace Vorlen;

TDEFINE_CLASS(ATreasureManager, TObject, 1, 0)

ATreasureManager::Entry* ATreasureManager::AddTreasure(const TVector4& a_rPosition, TINT32 a_iKind)
{
  if (m_iNumEntries >= MAX_ENTRIES) return TNULL;
  Entry& rEntry = m_aEntries[m_iNumEntries++];
  rEntry.m_vPosition = a_rPosition;
  rEntry.m_iKind = a_iKind;
  rEntry.m_bTaken = TFALSE;
  return &rEntry;
}

ATreasureManager::Entry* ATreasureManager::FindInFront(const TVector4& a_rPosition, const TVector4& a_rDirection, TFLOAT a_fRange, TINT32 a_iKind)
{
  Entry* pBest = TNULL;
  TFLOAT fBestSq = a_fRange * a_fRange;
  for (TINT32 i = 0; i < m_iNumEntries; i++)
  {
    Entry& rEntry = m_aEntries[i];
    if (rEntry.m_bTaken || rEntry.m_iKind != a_iKind) continue;
    const TFLOAT fX = rEntry.m_vPosition.x - a_rPosition.x, fZ = rEntry.m_vPosition.z - a_rPosition.z;
    const TFLOAT fDistanceSq = fX * fX + fZ * fZ;
    if (fDistanceSq > fBestSq) continue;
    // Ahead: the direction to it within about 37 degrees of the facing.
    const TFLOAT fDistance = TMath::Sqrt(fDistanceSq);
    if (fDistance > 0.0f && (fX * a_rDirection.x + fZ * a_rDirection.z) / fDistance <= 0.8f) continue;
    pBest = &rEntry;
    fBestSq = fDistanceSq;
  }
  return pBest;
}

void ATreasureManager::TakeTreasure(Entry* a_pEntry)
{
  if (a_pEntry) a_pEntry->m_bTaken = TTRUE;
}

TINT32 ATreasureManager::CountTreasures(TINT32 a_iKind) const
{
  TINT32 iCount = 0;
  for (TINT32 i = 0; i < m_iNumEntries; i++)
    if (!m_aEntries[i].m_bTaken && m_aEntries[i].m_iKind == a_iKind) iCount++;
  return iCount;
}
