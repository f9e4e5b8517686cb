#include "Cameras/ACameraSplineSegment.h"

#include "Math/TMath.h"

using namespace Vorlen;

ACameraSplineSegment::ACameraSplineSegment()
    : m_vStart(0.0f, 0.0f, 0.0f, 1.0f),
      m_vStartTangent(0.0f, 0.0f, 0.0f, 1.0f),
      m_vEnd(0.0f, 0.0f, 0.0f, 1.0f),
      m_vEndTangent(0.0f, 0.0f, 0.0f, 1.0f),
      m_fLength(-1.0f),
      m_fOneOverLength(-1.0f),
      m_auiPadding{}
{
}

void ACameraSplineSegment::EvaluateHermite(TVector4& a_rOut, const TVector4& a_rP0, const TVector4& a_rT0, const TVector4& a_rP1, const TVector4& a_rT1,
                                           TFLOAT a_fT)
{
  const TFLOAT t2 = a_fT * a_fT;
  const TFLOAT t3 = t2 * a_fT;
  const TFLOAT h00 = 2.0f * t3 - 3.0f * t2 + 1.0f;
  const TFLOAT h01 = -2.0f * t3 + 3.0f * t2;
  const TFLOAT h10 = t3 - 2.0f * t2 + a_fT;
  const TFLOAT h11 = t3 - t2;
  a_rOut.Set(a_rP0.x * h00 + a_rP1.x * h01 + a_rT0.x * h10 + a_rT1.x * h11, a_rP0.y * h00 + a_rP1.y * h01 + a_rT0.y * h10 + a_rT1.y * h11,
             a_rP0.z * h00 + a_rP1.z * h01 + a_rT0.z * h10 + a_rT1.z * h11, a_rP0.w);
}

TFLOAT ACameraSplineSegment::CalculateLength(const TVector4& a_rP0, const TVector4& a_rT0, const TVector4& a_rP1, const TVector4& a_rT1)
{
  TFLOAT fLength = 0.0f;
  TVector4 vLast = a_rP0;
  for (TINT32 i = 1; i <= 10; i++)
  {
    TVector4 vPoint;
    EvaluateHermite(vPoint, a_rP0, a_rT0, a_rP1, a_rT1, TFLOAT(i) * 0.1f);
    fLength += TVector4::Distance(vLast, vPoint);
    vLast = vPoint;
  }
  return fLength;
}

TVector4& ACameraSplineSegment::Evaluate(TVector4& a_rOut, TFLOAT a_fT) const
{
  EvaluateHermite(a_rOut, m_vStart, m_vStartTangent, m_vEnd, m_vEndTangent, a_fT);
  return a_rOut;
}

void ACameraSplineSegment::MeasureLength()
{
  m_fLength = CalculateLength(m_vStart, m_vStartTangent, m_vEnd, m_vEndTangent);
  m_fOneOverLength = 1.0f / m_fLength;
}

void ACameraSplineSegment::Set(const TVector4& a_rP0, const TVector4& a_rT0, const TVector4& a_rP1, const TVector4& a_rT1)
{
  m_vStart = a_rP0;
  m_vStartTangent = a_rT0;
  m_vEnd = a_rP1;
  m_vEndTangent = a_rT1;
  MeasureLength();
}

void ACameraSplineSegment::SetEnd(const TVector4& a_rP1, const TVector4& a_rT1)
{
  m_vEnd = a_rP1;
  m_vEndTangent = a_rT1;
  MeasureLength();
}

TFLOAT ACameraSplineSegment::FindNearestParameter(const TVector4& a_rPoint, TINT32 a_iIterations) const
{
  TFLOAT fLo = 0.0f, fHi = 1.0f;
  TVector4 vA = m_vStart, vB = m_vEnd;
  for (TINT32 i = 0; i < a_iIterations; i++)
  {
    const TFLOAT fMid = fLo + (fHi - fLo) * 0.5f;
    TVector4 vMid;
    Evaluate(vMid, fMid);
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
  return fHi;
}
