/*
 * Keeps the chain's curves beside a table of running length shares and uses that table to turn a
 * path fraction into a segment and back. Build fills both arrays; Locate, Evaluate and
 * FindNearestPosition only read them. Inside a segment the curve parameter rises linearly with the
 * fraction, so speed is evened out between segments but not within one.
 */
#include "Cameras/ACameraSplinePath.h"

#include <cfloat>

#include "Math/TMath.h"
#include "Vorlen/TDebug.h"

using namespace Vorlen;

// The arrays are sized from the clamped member, which works because m_iCapacity is declared before
// them; a negative capacity gives empty arrays.
ACameraSplinePath::ACameraSplinePath(TINT32 a_iCapacity)
    : m_iCapacity(a_iCapacity > 0 ? a_iCapacity : 0),
      m_iNumSegments(0),
      m_pSegments(new ACameraSplineSegment[m_iCapacity]),
      m_pfCumulativeLength(new TFLOAT[m_iCapacity]())
{
}

ACameraSplinePath::~ACameraSplinePath()
{
  delete[] m_pSegments;
  delete[] m_pfCumulativeLength;
}

void ACameraSplinePath::Build(TINT32 a_iNumSegments, const TVector4* a_pPoints, const TVector4* a_pTangents)
{
  TASSERT(a_iNumSegments <= m_iCapacity);
  m_iNumSegments = TMath::Max(0, TMath::Min(a_iNumSegments, m_iCapacity));
  TFLOAT fTotal = 0.0f;
  // Plain lengths come first because the shares need the total: lengths 2 and 6 become 0.25 and 1
  // in the second pass.
  for (TINT32 i = 0; i < m_iNumSegments; i++)
  {
    ACameraSplineSegment& rSegment = m_pSegments[i];
    rSegment.Set(a_pPoints[i], a_pTangents[i], a_pPoints[i + 1], a_pTangents[i + 1]);
    TFLOAT fLength = 0.0f;
    TVector4 vLast = rSegment.GetStart();
    for (TINT32 j = 1; j <= 12; j++)
    {
      TVector4 vPoint;
      rSegment.Evaluate(vPoint, TFLOAT(j) * 0.083333336f);
      fLength += TVector4::Distance(vLast, vPoint);
      vLast = vPoint;
    }
    m_pfCumulativeLength[i] = fLength;
    fTotal += fLength;
  }
  // A path of no length gives every segment an equal share.
  TFLOAT fSum = 0.0f;
  for (TINT32 i = 0; i < m_iNumSegments; i++)
  {
    fSum += fTotal > 0.0f ? m_pfCumulativeLength[i] / fTotal : 1.0f / TFLOAT(m_iNumSegments);
    m_pfCumulativeLength[i] = fSum;
  }
  // Rounding can leave the sum just under 1, and Locate would then find no segment for fraction 1.
  if (m_iNumSegments > 0) m_pfCumulativeLength[m_iNumSegments - 1] = 1.0f;
}

void ACameraSplinePath::Locate(TINT32& a_riSegment, TFLOAT& a_rfT, TFLOAT a_fFraction) const
{
  a_riSegment = 0;
  a_rfT = 0.0f;
  if (m_iNumSegments <= 0) return;
  if (a_fFraction > 1.0f)
  {
    a_riSegment = m_iNumSegments - 1;
    a_rfT = 1.0f;
    return;
  }
  if (a_fFraction <= 0.0f) return;
  for (TINT32 i = 0; i < m_iNumSegments; i++)
  {
    // The first entry to reach the fraction wins, so the entry before it is smaller and the
    // divisor is above zero. With entries 0.25 and 1, fraction 0.5 gives segment 1 at 0.25 / 0.75
    // = 0.33.
    if (m_pfCumulativeLength[i] < a_fFraction) continue;
    const TFLOAT fPrevious = PreviousCumulative(i);
    a_riSegment = i;
    a_rfT = (a_fFraction - fPrevious) / (m_pfCumulativeLength[i] - fPrevious);
    return;
  }
}

TBOOL ACameraSplinePath::Evaluate(TVector4& a_rOut, TFLOAT a_fFraction) const
{
  if (!TVERIFY(m_iNumSegments > 0)) return TFALSE;
  TINT32 iSegment;
  TFLOAT fT;
  Locate(iSegment, fT, a_fFraction);
  m_pSegments[iSegment].Evaluate(a_rOut, fT);
  return TTRUE;
}

// Distances are taken in x and z to each segment's straight chord, not to the curve.
TFLOAT ACameraSplinePath::FindNearestPosition(const TVector4& a_rPosition, TFLOAT a_fMaxDistanceSq, TFLOAT a_fHeightTolerance) const
{
  TFLOAT fBestDistance = FLT_MAX, fBestHeight = FLT_MAX, fBestU = 0.0f;
  TINT32 iBest = -1;
  const TVector4 vFlatPosition(a_rPosition.x, 0.0f, a_rPosition.z, 1.0f);
  for (TINT32 i = 0; i < m_iNumSegments; i++)
  {
    const TVector4& rStart = m_pSegments[i].GetStart();
    const TVector4& rEnd = m_pSegments[i].GetEnd();
    if (rStart.y > a_rPosition.y + a_fHeightTolerance) continue;
    TFLOAT fU;
    const TFLOAT fDistance =
        TMath::PointSegmentDistanceSq(vFlatPosition, TVector4(rStart.x, 0.0f, rStart.z, 1.0f), TVector4(rEnd.x, 0.0f, rEnd.z, 1.0f), fU);
    const TFLOAT fChordY = rStart.y + (rEnd.y - rStart.y) * fU;
    if (fChordY > a_rPosition.y + a_fHeightTolerance) continue;
    const TFLOAT fHeight = a_rPosition.y - fChordY;
    // y grows downwards, so fHeight is how far the chord lies above the position. A later segment
    // must be nearer and not higher: squared distance 1 at height 2 does not replace 4 at height
    // 0.
    if (fDistance < fBestDistance && fDistance < a_fMaxDistanceSq && fHeight <= fBestHeight + 0.0001f && fHeight < 5.0f)
    {
      fBestDistance = fDistance;
      fBestHeight = fHeight;
      fBestU = fU;
      iBest = i;
    }
  }
  if (iBest < 0) return -1.0f;
  const TFLOAT fPrevious = PreviousCumulative(iBest);
  return fPrevious + (m_pfCumulativeLength[iBest] - fPrevious) * fBestU;
}
