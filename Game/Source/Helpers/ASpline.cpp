/*
 * Evaluates and searches a curve made of Hermite segments stored in an asset file. Create checks
 * the records, then SetSegments keeps a pointer to them and builds a table of where each segment
 * ends on a scale of u from 0 to 1. Position and direction queries turn u into a segment and a
 * local t through FindSegment; FindClosestParameter goes the other way, from a point to u. Only
 * the end table is owned: the segments stay in the file's memory, which must outlive the spline
 * and its copies.
 */
#include "Helpers/ASpline.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "Assets/AAssetLoader.h"
#include "File/TKVZ.h"
#include "File/TKVZRange.h"
#include "Math/TMath.h"
#include "Math/TVector3.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

// Segments

void ASplineSegment::Hermite(TVector4& a_rOut, const TVector4& a_rP0, const TVector4& a_rT0, const TVector4& a_rP1, const TVector4& a_rT1, TFLOAT a_fT)
{
  const TFLOAT t2 = a_fT * a_fT;
  const TFLOAT t3 = t2 * a_fT;
  // The weights of the two end points add up to 1. At t = 0.5 they are 0.5 each, and those of the
  // tangents 0.125 and -0.125. The result's w is simply that of the start point.
  const TFLOAT h00 = 2.0f * t3 - 3.0f * t2 + 1.0f;
  const TFLOAT h01 = -2.0f * t3 + 3.0f * t2;
  const TFLOAT h10 = t3 - 2.0f * t2 + a_fT;
  const TFLOAT h11 = t3 - t2;
  a_rOut.Set(a_rP0.x * h00 + a_rP1.x * h01 + a_rT0.x * h10 + a_rT1.x * h11, a_rP0.y * h00 + a_rP1.y * h01 + a_rT0.y * h10 + a_rT1.y * h11,
             a_rP0.z * h00 + a_rP1.z * h01 + a_rT0.z * h10 + a_rT1.z * h11, a_rP0.w);
}

TFLOAT ASplineSegment::ClosestParameter(const TVector4& a_rP0, const TVector4& a_rT0, const TVector4& a_rP1, const TVector4& a_rT1, const TVector4& a_rPoint,
                                        TINT32 a_iSteps)
{
  // Halves the range each step and keeps the half whose chord lies nearer to the point; a tie
  // keeps the upper half. Ten steps narrow it to 1/1024.
  TFLOAT fLo = 0.0f, fHi = 1.0f;
  TVector4 vA = a_rP0, vB = a_rP1;
  for (TINT32 i = 0; i < a_iSteps; i++)
  {
    const TFLOAT fMid = fLo + (fHi - fLo) * 0.5f;
    TVector4 vMid;
    Hermite(vMid, a_rP0, a_rT0, a_rP1, a_rT1, fMid);
    const TFLOAT fD1 = TMath::PointSegmentDistanceSq(a_rPoint.AsVector3(), vA.AsVector3(), vMid.AsVector3());
    const TFLOAT fD2 = TMath::PointSegmentDistanceSq(a_rPoint.AsVector3(), vMid.AsVector3(), vB.AsVector3());
    if (fD2 > fD1)
    {
      fHi = fMid;
      vB = vMid;
    }
    else
    {
      fLo = fMid;
      vA = vMid;
    }
  }
  // The upper end of the range, so the result is above 0: at least 1/1024 after ten steps.
  return fHi;
}

// The spline

ASpline::~ASpline()
{
  delete[] m_pfSegmentEnds;
}

ASpline::ASpline(const ASpline& a_rOther)
{
  *this = a_rOther;
}

ASpline& ASpline::operator=(const ASpline& a_rOther)
{
  // Without this test, self-assignment would delete the table it is about to copy.
  if (this == &a_rOther) return *this;
  delete[] m_pfSegmentEnds;
  m_pfSegmentEnds = TNULL;
  if (a_rOther.m_pfSegmentEnds)
  {
    m_pfSegmentEnds = new TFLOAT[a_rOther.m_iNumSegments];
    memcpy(m_pfSegmentEnds, a_rOther.m_pfSegmentEnds, sizeof(TFLOAT) * size_t(a_rOther.m_iNumSegments));
  }
  m_fLength = a_rOther.m_fLength;
  m_iNumSegments = a_rOther.m_iNumSegments;
  m_pSegments = a_rOther.m_pSegments;
  return *this;
}

void ASpline::Create(const TKVZ& a_rFile, const char* a_szSymbol)
{
  const Symbol* pSymbol = a_szSymbol ? static_cast<const Symbol*>(a_rFile.GetSymbolAddress(a_szSymbol)) : TNULL;
  const TKVZRange oRange(a_rFile);
  // The order matters: the symbol must lie within the file before its count and segment pointer
  // are read. A count of 0 passes and gives an empty spline.
  if (pSymbol && (!oRange.ContainsRecords(pSymbol, 1) || pSymbol->m_iNumSegments < 0 ||
                  (pSymbol->m_iNumSegments > 0 && !oRange.ContainsRecords(pSymbol->m_pSegments.Get(), TUINT64(pSymbol->m_iNumSegments)))))
  {
    TUtil::Log(TUtil::LogType_Error, "ASpline: the spline \"%s\" does not fit its file\n", a_szSymbol);
    pSymbol = TNULL;
  }
  // Reads every segment, so it may only run once the range check above has passed.
  const TINT32 iFar = pSymbol ? FindFarSegment(*pSymbol) : -1;
  if (iFar >= 0)
  {
    TUtil::Log(TUtil::LogType_Error, "ASpline: segment %d of the spline \"%s\" lies beyond the world's range: refused\n", int(iFar), a_szSymbol);
    pSymbol = TNULL;
  }
  // Called with null after a refusal too, so that data from an earlier Create is dropped.
  SetSegments(pSymbol);
}

TINT32 ASpline::FindFarSegment(const Symbol& a_rSymbol)
{
  auto IsNear = [](const TVector4& a_rV) { return fabsf(a_rV.x) <= MAX_COORDINATE && fabsf(a_rV.y) <= MAX_COORDINATE && fabsf(a_rV.z) <= MAX_COORDINATE; };
  for (TINT32 i = 0; i < a_rSymbol.m_iNumSegments; i++)
  {
    const ASplineSegment& rSegment = a_rSymbol.m_pSegments.Get()[i];
    // The tests are written as "not within the limit" so that a NaN, which fails any comparison,
    // is refused as well. The first offending index is returned.
    if (!IsNear(rSegment.m_vStart) || !IsNear(rSegment.m_vStartTangent) || !IsNear(rSegment.m_vEnd) || !IsNear(rSegment.m_vEndTangent) ||
        !(fabsf(rSegment.m_fLength) <= MAX_COORDINATE))
      return i;
  }
  return -1;
}

void ASpline::CreateFromAsset(const char* a_szName, const char* a_szSecondName, TINT32 a_iAssetFile)
{
  const TKVZ* pFile = AAssetLoader::GetAssetKVZ(AAssetType(a_iAssetFile));
  char szSymbol[128];
  // Names "a" and "b" give "a_b"; a null second name gives "a_". A longer result is cut at 127
  // characters.
  snprintf(szSymbol, sizeof(szSymbol), "%s_%s", a_szName ? a_szName : "", a_szSecondName ? a_szSecondName : "");
  if (!pFile)
  {
    SetSegments(TNULL);
    return;
  }
  Create(*pFile, szSymbol);
}

void ASpline::SetSegments(const Symbol* a_pSymbol)
{
  delete[] m_pfSegmentEnds;
  m_pfSegmentEnds = TNULL;
  m_fLength = 0.0f;
  m_iNumSegments = a_pSymbol && a_pSymbol->m_pSegments ? a_pSymbol->m_iNumSegments : 0;
  m_pSegments = m_iNumSegments > 0 ? a_pSymbol->m_pSegments.Get() : TNULL;
  if (m_iNumSegments <= 0)
  {
    // The queries take a count of 0 as the sign of an empty spline.
    m_iNumSegments = 0;
    return;
  }
  // Each segment's length estimated from 12 chords.
  m_pfSegmentEnds = new TFLOAT[m_iNumSegments];
  TFLOAT fTotal = 0.0f;
  for (TINT32 i = 0; i < m_iNumSegments; i++)
  {
    TFLOAT fEstimate = 0.0f;
    TFLOAT fT = 0.0f;
    TVector4 vLast;
    m_pSegments[i].GetPoint(0.0f, vLast);
    for (TINT32 s = 0; s < 12; s++)
    {
      // A twelfth, so the 12 steps run from t = 0 to about 1.
      fT += 0.083333336f;
      TVector4 vPoint;
      m_pSegments[i].GetPoint(fT, vPoint);
      fEstimate += TVector3::Distance(vLast.AsVector3(), vPoint.AsVector3());
      vLast = vPoint;
    }
    m_pfSegmentEnds[i] = fEstimate;
    fTotal += fEstimate;
  }
  TFLOAT fSum = 0.0f;
  for (TINT32 i = 0; i < m_iNumSegments; i++)
  {
    // Turns lengths into running shares: estimates of 10 and 30 give ends of 0.25 and 1. If all
    // segments have no length, equal shares avoid a division by zero.
    fSum += fTotal > 0.0f ? m_pfSegmentEnds[i] / fTotal : 1.0f / TFLOAT(m_iNumSegments);
    m_pfSegmentEnds[i] = fSum;
    // The total length comes from the lengths stored in the file, not from the chord estimates
    // used for the table.
    m_fLength += m_pSegments[i].m_fLength;
  }
}

void ASpline::FindSegment(TFLOAT a_fU, TINT32& a_rIndex, TFLOAT& a_rT) const
{
  const TINT32 iLast = m_iNumSegments - 1;
  if (a_fU >= 1.0f)
  {
    a_rIndex = iLast;
    a_rT = 1.0f;
    return;
  }
  if (a_fU <= 0.0f)
  {
    a_rIndex = 0;
    a_rT = 0.0f;
    return;
  }
  // A u past the last stored end (rounding) lies on the last segment.
  a_rIndex = iLast;
  for (TINT32 i = 0; i < m_iNumSegments; i++)
    if (m_pfSegmentEnds[i] >= a_fU)
    {
      a_rIndex = i;
      break;
    }
  const TFLOAT fStart = GetSegmentStart(a_rIndex);
  const TFLOAT fEnd = m_pfSegmentEnds[a_rIndex];
  // A segment of no length gives t = 0 instead of dividing by zero.
  a_rT = fEnd > fStart ? (a_fU - fStart) / (fEnd - fStart) : 0.0f;
  if (a_rT > 1.0f) a_rT = 1.0f;
}

void ASpline::GetPosition(TFLOAT a_fU, TVector4& a_rPosition) const
{
  // No segment (a missing or damaged symbol): the origin.
  if (m_iNumSegments <= 0)
  {
    a_rPosition = TVector4::VEC_ZERO;
    return;
  }
  TINT32 iSegment;
  TFLOAT fT;
  FindSegment(a_fU, iSegment, fT);
  m_pSegments[iSegment].GetPoint(fT, a_rPosition);
}

void ASpline::GetDirection(TFLOAT a_fU, TVector4& a_rDirection) const
{
  // No segment: along +Z, as a direction of no length normalises.
  if (m_iNumSegments <= 0)
  {
    a_rDirection.Set(0.0f, 0.0f, 1.0f, 0.0f);
    return;
  }
  TINT32 iSegment;
  TFLOAT fT;
  FindSegment(a_fU, iSegment, fT);
  const TINT32 iLast = m_iNumSegments - 1;
  // The ends use their tangents; so does the last stretch of the last
  // segment, which has no point 0.01 further along.
  if ((iSegment == 0 && fT == 0.0f) || (iSegment == iLast && fT + 0.01f > 1.0f))
  {
    // A single segment is both first and last; the test on t gives it the start tangent only at
    // its very start.
    const TVector4& rTangent = iSegment == 0 && fT == 0.0f ? m_pSegments[0].m_vStartTangent : m_pSegments[iLast].m_vEndTangent;
    a_rDirection.Set(rTangent.x, rTangent.y, rTangent.z, 0.0f);
    a_rDirection.Normalise();
    return;
  }
  TVector4 vP, vQ;
  m_pSegments[iSegment].GetPoint(fT, vP);
  // The direction is taken between two points 0.01 apart in t. From t = 0.995 the second lies at
  // 0.005 on the next segment, which exists because the last segment has already returned above.
  if (fT + 0.01f <= 1.0f)
    m_pSegments[iSegment].GetPoint(fT + 0.01f, vQ);
  else
    m_pSegments[iSegment + 1].GetPoint(fT + 0.01f - 1.0f, vQ);
  a_rDirection.Set(vQ.x - vP.x, vQ.y - vP.y, vQ.z - vP.z, 0.0f);
  a_rDirection.Normalise();
}

void ASpline::GetPositionAndDirection(TFLOAT a_fU, TVector4& a_rPosition, TVector4& a_rDirection) const
{
  GetPosition(a_fU, a_rPosition);
  GetDirection(a_fU, a_rDirection);
}

TFLOAT ASpline::FindClosestParameter(const TVector4& a_rPoint, TFLOAT a_fMaxDistance) const
{
  // The first pass compares squared distances to the straight chords only. The limit applies to
  // these, so the curve point finally returned may lie further away.
  TFLOAT fBest = a_fMaxDistance * a_fMaxDistance;
  TINT32 iBest = -1;
  for (TINT32 i = 0; i < m_iNumSegments; i++)
  {
    const TFLOAT fDistance = TMath::PointSegmentDistanceSq(a_rPoint.AsVector3(), m_pSegments[i].m_vStart.AsVector3(), m_pSegments[i].m_vEnd.AsVector3());
    if (fDistance < fBest)
    {
      fBest = fDistance;
      iBest = i;
    }
  }
  // Nothing nearer than the limit, or no segments at all.
  if (iBest < 0) return -1.0f;

  // The reverse of FindSegment: t = 0.2 on a segment from 0.25 to 1 gives u = 0.2 * 0.75 + 0.25 =
  // 0.4.
  auto ParameterOn = [&](TINT32 a_iSegment) {
    const TFLOAT fStart = GetSegmentStart(a_iSegment);
    return m_pSegments[a_iSegment].GetClosestParameter(a_rPoint, 10) * (m_pfSegmentEnds[a_iSegment] - fStart) + fStart;
  };
  auto DistanceAt = [&](TFLOAT a_fU) {
    TVector4 vPosition;
    GetPosition(a_fU, vPosition);
    return TVector3::DistanceSq(vPosition.AsVector3(), a_rPoint.AsVector3());
  };
  TFLOAT fU = ParameterOn(iBest);
  // A curve can bulge away from its chord, so the nearest chord need not belong to the nearest
  // curve. The neighbours are tried too and win only if strictly nearer.
  for (TINT32 iNeighbour : {iBest - 1, iBest + 1})
  {
    if (iNeighbour < 0 || iNeighbour >= m_iNumSegments) continue;
    const TFLOAT fOther = ParameterOn(iNeighbour);
    if (DistanceAt(fOther) < DistanceAt(fU)) fU = fOther;
  }
  return fU;
}

void ASpline::GetClosestPosition(TVector4& a_rPosition, const TVector4& a_rPoint, TFLOAT a_fMaxDistance) const
{
  const TFLOAT fU = FindClosestParameter(a_rPoint, a_fMaxDistance);
  // The -1 for nothing in range leads to the origin, and so does a u of exactly 0.
  if (fU > 0.0f)
    GetPosition(fU, a_rPosition);
  else
    a_rPosition = TVector4::VEC_ZERO;
}

void ASpline::GetClosestPositionAndDirection(const TVector4& a_rPoint, TVector4& a_rPosition, TVector4& a_rDirection, TFLOAT& a_rU,
                                             TFLOAT a_fMaxDistance) const
{
  a_rU = FindClosestParameter(a_rPoint, a_fMaxDistance);
  if (a_rU > 0.0f)
    GetPosition(a_rU, a_rPosition);
  else
  {
    // Replaces the -1, so that the caller gets a usable u. The direction below is then that of the
    // spline's start, though the position is the origin.
    a_rU = 0.0f;
    a_rPosition = TVector4::VEC_ZERO;
  }
  GetDirection(a_rU, a_rDirection);
}
