// One cubic Hermite curve between two points with end tangents, with its
// measured length. Paths of the world helpers read it in place from files:
// the layout is fixed.
#pragma once

#include <cstddef>

#include "Math/TVector4.h"

class ACameraSplineSegment
{
public:
  ACameraSplineSegment();

  // x, y and z of the curve at t (not clamped); w is P0's.
  static void EvaluateHermite(Vorlen::TVector4& a_rOut, const Vorlen::TVector4& a_rP0, const Vorlen::TVector4& a_rT0, const Vorlen::TVector4& a_rP1,
                              const Vorlen::TVector4& a_rT1, Vorlen::TFLOAT a_fT);
  // The sum of ten chords over t = 0, 0.1, ... 1.
  static Vorlen::TFLOAT CalculateLength(const Vorlen::TVector4& a_rP0, const Vorlen::TVector4& a_rT0, const Vorlen::TVector4& a_rP1,
                                        const Vorlen::TVector4& a_rT1);

  Vorlen::TVector4& Evaluate(Vorlen::TVector4& a_rOut, Vorlen::TFLOAT a_fT) const;
  void Set(const Vorlen::TVector4& a_rP0, const Vorlen::TVector4& a_rT0, const Vorlen::TVector4& a_rP1, const Vorlen::TVector4& a_rT1);
  void SetEnd(const Vorlen::TVector4& a_rP1, const Vorlen::TVector4& a_rT1);
  // The parameter near the point, by halving the bracket that many times.
  Vorlen::TFLOAT FindNearestParameter(const Vorlen::TVector4& a_rPoint, Vorlen::TINT32 a_iIterations) const;

  const Vorlen::TVector4& GetStart() const { return m_vStart; }
  const Vorlen::TVector4& GetStartTangent() const { return m_vStartTangent; }
  const Vorlen::TVector4& GetEnd() const { return m_vEnd; }
  const Vorlen::TVector4& GetEndTangent() const { return m_vEndTangent; }
  Vorlen::TFLOAT GetLength() const { return m_fLength; }
  Vorlen::TFLOAT GetOneOverLength() const { return m_fOneOverLength; }

private:
  friend struct ACameraSplineSegmentLayout;

  void MeasureLength();

  Vorlen::TVector4 m_vStart;
  Vorlen::TVector4 m_vStartTangent;
  Vorlen::TVector4 m_vEnd;
  Vorlen::TVector4 m_vEndTangent;
  Vorlen::TFLOAT m_fLength;
  Vorlen::TFLOAT m_fOneOverLength;
  Vorlen::TUINT32 m_auiPadding[2];
};

struct ACameraSplineSegmentLayout
{
  static_assert(sizeof(ACameraSplineSegment) == 80 && alignof(ACameraSplineSegment) == 4);
  static_assert(offsetof(ACameraSplineSegment, m_vStart) == 0 && offsetof(ACameraSplineSegment, m_vStartTangent) == 16);
  static_assert(offsetof(ACameraSplineSegment, m_vEnd) == 32 && offsetof(ACameraSplineSegment, m_vEndTangent) == 48);
  static_assert(offsetof(ACameraSplineSegment, m_fLength) == 64 && offsetof(ACameraSplineSegment, m_fOneOverLength) == 68);
};
