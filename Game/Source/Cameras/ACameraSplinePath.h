// A chain of Hermite segments parameterised by arc length from 0 to 1: it
// is evaluated at any fraction and finds the fraction nearest a position.
#pragma once

#include "Cameras/ACameraSplineSegment.h"

class ACameraSplinePath
{
public:
  explicit ACameraSplinePath(Vorlen::TINT32 a_iCapacity);
  virtual ~ACameraSplinePath();
  ACameraSplinePath(const ACameraSplinePath&) = delete;
  ACameraSplinePath& operator=(const ACameraSplinePath&) = delete;

  // Segment i runs from point i to point i + 1 (n + 1 points and tangents);
  // at most the capacity is built.
  void Build(Vorlen::TINT32 a_iNumSegments, const Vorlen::TVector4* a_pPoints, const Vorlen::TVector4* a_pTangents);
  // The segment and its local parameter at the path fraction.
  void Locate(Vorlen::TINT32& a_riSegment, Vorlen::TFLOAT& a_rfT, Vorlen::TFLOAT a_fFraction) const;
  Vorlen::TBOOL Evaluate(Vorlen::TVector4& a_rOut, Vorlen::TFLOAT a_fFraction) const;
  // The fraction nearest the position within the squared horizontal limit
  // over segments not lying more than the tolerance below it; -1 for none.
  Vorlen::TFLOAT FindNearestPosition(const Vorlen::TVector4& a_rPosition, Vorlen::TFLOAT a_fMaxDistanceSq, Vorlen::TFLOAT a_fHeightTolerance) const;

  Vorlen::TINT32 GetCapacity() const { return m_iCapacity; }
  Vorlen::TINT32 GetNumSegments() const { return m_iNumSegments; }
  const ACameraSplineSegment& GetSegment(Vorlen::TINT32 a_iIndex) const { return m_pSegments[a_iIndex]; }
  Vorlen::TFLOAT GetCumulativeLength(Vorlen::TINT32 a_iIndex) const { return m_pfCumulativeLength[a_iIndex]; }

private:
  Vorlen::TFLOAT PreviousCumulative(Vorlen::TINT32 a_iIndex) const { return a_iIndex > 0 ? m_pfCumulativeLength[a_iIndex - 1] : 0.0f; }

  Vorlen::TINT32 m_iCapacity;
  Vorlen::TINT32 m_iNumSegments;
  ACameraSplineSegment* m_pSegments;
  Vorlen::TFLOAT* m_pfCumulativeLength;
};
