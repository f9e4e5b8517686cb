// A path through the world of cubic Hermite segments that a level's resource
// file stores, parametrised by u from 0 at its start to 1 at its end
// (proportional to the estimated arc length between segments, linear in each
// segment's own parameter). A plain value embedded in its users; the
// segments stay in the resource file, which must stay loaded.
#pragma once

#include <cstddef>

#include "Core/TPtr32.h"
#include "Math/TVector4.h"

namespace Vorlen {
class TKVZ;
}

// One segment as files store it (80 bytes).
struct ASplineSegment
{
  Vorlen::TVector4 m_vStart;
  Vorlen::TVector4 m_vStartTangent;
  Vorlen::TVector4 m_vEnd;
  Vorlen::TVector4 m_vEndTangent;
  Vorlen::TFLOAT m_fLength;
  Vorlen::TUINT32 m_auiUnused[3];

  // P(t) = (2t^3 - 3t^2 + 1) P0 + (t^3 - 2t^2 + t) T0 + (-2t^3 + 3t^2) P1 + (t^3 - t^2) T1.
  static void Hermite(Vorlen::TVector4& a_rOut, const Vorlen::TVector4& a_rP0, const Vorlen::TVector4& a_rT0, const Vorlen::TVector4& a_rP1,
                      const Vorlen::TVector4& a_rT1, Vorlen::TFLOAT a_fT);
  // A bisection over the chords between P0, P1 and the point at the middle:
  // each step keeps the half with the nearer chord (the upper one on equal
  // distances); the upper bound after the steps.
  static Vorlen::TFLOAT ClosestParameter(const Vorlen::TVector4& a_rP0, const Vorlen::TVector4& a_rT0, const Vorlen::TVector4& a_rP1,
                                         const Vorlen::TVector4& a_rT1, const Vorlen::TVector4& a_rPoint, Vorlen::TINT32 a_iSteps);

  void GetPoint(Vorlen::TFLOAT a_fT, Vorlen::TVector4& a_rOut) const { Hermite(a_rOut, m_vStart, m_vStartTangent, m_vEnd, m_vEndTangent, a_fT); }
  Vorlen::TFLOAT GetClosestParameter(const Vorlen::TVector4& a_rPoint, Vorlen::TINT32 a_iSteps) const
  {
    return ClosestParameter(m_vStart, m_vStartTangent, m_vEnd, m_vEndTangent, a_rPoint, a_iSteps);
  }
};

static_assert(sizeof(ASplineSegment) == 80 && alignof(ASplineSegment) == 4 && offsetof(ASplineSegment, m_vEndTangent) == 48 &&
              offsetof(ASplineSegment, m_fLength) == 64);

class ASpline
{
public:
  // A spline's symbol in a resource file.
  struct Symbol
  {
    Vorlen::TINT32 m_iNumSegments;
    Vorlen::TPtr32<ASplineSegment> m_pSegments;
  };
  static_assert(sizeof(Symbol) == 8);

  ASpline() = default;
  ~ASpline();
  ASpline(const ASpline& a_rOther);
  ASpline& operator=(const ASpline& a_rOther);

  // The largest coordinate, tangent component or length of a segment read
  // from a file: the length estimates and distances sum squares of them.
  static constexpr Vorlen::TFLOAT MAX_COORDINATE = 1.0e8f;

  // The symbol of that name in a loaded resource file; a missing or damaged
  // symbol, or one with a segment beyond MAX_COORDINATE or not a number (a
  // line in the log), gives an empty spline.
  void Create(const Vorlen::TKVZ& a_rFile, const char* a_szSymbol);
  // The symbol "<name>_<second name>" of the loaded asset file of that type.
  void CreateFromAsset(const char* a_szName, const char* a_szSecondName, Vorlen::TINT32 a_iAssetFile);
  // The segments of a symbol (null: none), and the table of segment ends.
  void SetSegments(const Symbol* a_pSymbol);

  Vorlen::TFLOAT GetLength() const { return m_fLength; }
  Vorlen::TINT32 GetNumSegments() const { return m_iNumSegments; }
  const ASplineSegment* GetSegments() const { return m_pSegments; }
  Vorlen::TFLOAT GetSegmentEnd(Vorlen::TINT32 a_iIndex) const { return m_pfSegmentEnds[a_iIndex]; }

  // Without a segment: the origin, and +Z as the direction.
  void GetPosition(Vorlen::TFLOAT a_fU, Vorlen::TVector4& a_rPosition) const;
  void GetDirection(Vorlen::TFLOAT a_fU, Vorlen::TVector4& a_rDirection) const;
  void GetPositionAndDirection(Vorlen::TFLOAT a_fU, Vorlen::TVector4& a_rPosition, Vorlen::TVector4& a_rDirection) const;

  // u of the path nearest the point, or -1.0 when no segment's chord lies
  // within the maximum distance.
  Vorlen::TFLOAT FindClosestParameter(const Vorlen::TVector4& a_rPoint, Vorlen::TFLOAT a_fMaxDistance) const;
  void GetClosestPosition(Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rPoint, Vorlen::TFLOAT a_fMaxDistance) const;
  void GetClosestPositionAndDirection(const Vorlen::TVector4& a_rPoint, Vorlen::TVector4& a_rPosition, Vorlen::TVector4& a_rDirection,
                                      Vorlen::TFLOAT& a_rU, Vorlen::TFLOAT a_fMaxDistance) const;

  void FindSegment(Vorlen::TFLOAT a_fU, Vorlen::TINT32& a_rIndex, Vorlen::TFLOAT& a_rT) const;
  Vorlen::TFLOAT GetSegmentStart(Vorlen::TINT32 a_iIndex) const { return a_iIndex <= 0 ? 0.0f : m_pfSegmentEnds[a_iIndex - 1]; }

private:
  // The first segment beyond MAX_COORDINATE or not a number; -1 when none.
  static Vorlen::TINT32 FindFarSegment(const Symbol& a_rSymbol);

  Vorlen::TFLOAT* m_pfSegmentEnds = TNULL;
  Vorlen::TFLOAT m_fLength = 0.0f;
  Vorlen::TINT32 m_iNumSegments = 0;
  ASplineSegment* m_pSegments = TNULL;
};
