/*
 * Holds one curve and keeps its length in step with its control values: both setters end in
 * MeasureLength, which stores the chord sum and its reciprocal. The curve mathematics is left to
 * ASplineSegment.
 */
#include "Cameras/ACameraSplineSegment.h"

#include "Helpers/ASpline.h"

using namespace Vorlen;

// A length of -1 marks a curve not yet measured. The padding fills the 72 bytes of data up to the
// fixed 80.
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
  ASplineSegment::Hermite(a_rOut, a_rP0, a_rT0, a_rP1, a_rT1, a_fT);
}

TFLOAT ACameraSplineSegment::CalculateLength(const TVector4& a_rP0, const TVector4& a_rT0, const TVector4& a_rP1, const TVector4& a_rT1)
{
  TFLOAT fLength = 0.0f;
  // The curve starts at P0 for t = 0, so the loop can begin at the first chord's end. Chords cut
  // corners, so a bent curve measures slightly short.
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

// The start stays as it was, but the whole curve changes shape and has to be measured again.
void ACameraSplineSegment::SetEnd(const TVector4& a_rP1, const TVector4& a_rT1)
{
  m_vEnd = a_rP1;
  m_vEndTangent = a_rT1;
  MeasureLength();
}

TFLOAT ACameraSplineSegment::FindNearestParameter(const TVector4& a_rPoint, TINT32 a_iIterations) const
{
  return ASplineSegment::ClosestParameter(m_vStart, m_vStartTangent, m_vEnd, m_vEndTangent, a_rPoint, a_iIterations);
}
