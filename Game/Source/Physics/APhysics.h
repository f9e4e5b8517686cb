// The collision interface: the narrow door through which code that knows
// nothing of collision objects, terrain or hashes asks whether a ray, a
// sphere or a swept sphere hits the world, and where (the contact normal).
// One game back end implements it (APastrelCollision).
//
//   APhysics::ACollisionInterface<APhysics::ASweptSphere>* pWorld = APastrelCollision::GetSingleton();
//   APhysics::ASweptSphere oSphere = {vFrom, vDirection, 2.0f, 0.5f};
//   TVector4 vNormal;
//   if (pWorld->Collide(oSphere, vNormal)) ...
//
// SweepSphereAlongPath moves a sphere fixed to a body from one transform to
// another through such an interface and finds the last free transform.
#pragma once

#include "Math/TMatrix44.h"
#include "Math/TQuaternion.h"
#include "Math/TVector4.h"

namespace APhysics {

struct ARay
{
  ARay() : m_vOrigin(0.0f, 0.0f, 0.0f, 1.0f), m_vDirection(0.0f, 0.0f, 1.0f, 1.0f), m_fLength(0.0f) {}
  // From one point to another: the direction normalised (w from a_rTo), the
  // length their distance.
  ARay(const Vorlen::TVector4& a_rFrom, const Vorlen::TVector4& a_rTo) : m_vOrigin(a_rFrom), m_vDirection(a_rTo - a_rFrom)
  {
    m_vDirection.w = a_rTo.w;
    m_fLength = m_vDirection.NormaliseMag();
  }
  ARay(const Vorlen::TVector4& a_rOrigin, const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT a_fLength)
      : m_vOrigin(a_rOrigin), m_vDirection(a_rDirection), m_fLength(a_fLength)
  {
  }

  Vorlen::TVector4 m_vOrigin;
  // Unit length.
  Vorlen::TVector4 m_vDirection;
  // The greatest distance of interest.
  Vorlen::TFLOAT m_fLength;
};

struct ASphere
{
  Vorlen::TVector4 m_vCentre;
  Vorlen::TFLOAT m_fRadius;
};

struct ASweptSphere
{
  Vorlen::TVector4 m_vOrigin;
  // Unit length.
  Vorlen::TVector4 m_vDirection;
  // How far the sphere travels.
  Vorlen::TFLOAT m_fLength;
  Vorlen::TFLOAT m_fRadius;
};

// The distance bound a query starts with: a ray's or a swept sphere's
// length, a sphere's radius.
inline Vorlen::TFLOAT GetDistanceBound(const ARay& a_rQuery)
{
  return a_rQuery.m_fLength;
}
inline Vorlen::TFLOAT GetDistanceBound(const ASphere& a_rQuery)
{
  return a_rQuery.m_fRadius;
}
inline Vorlen::TFLOAT GetDistanceBound(const ASweptSphere& a_rQuery)
{
  return a_rQuery.m_fLength;
}

class ACollisionInterfaceCommon
{
};

template <class Q>
class ACollisionInterface : public ACollisionInterfaceCommon
{
public:
  // The answer of the second form, with a scratch result.
  virtual Vorlen::TBOOL Collide(const Q& a_rQuery)
  {
    Vorlen::TVector4 vResult(0.0f, 0.0f, 0.0f, 0.0f);
    return Collide(a_rQuery, vResult);
  }
  // The third form's answer for the query's own distance bound.
  virtual Vorlen::TBOOL Collide(const Q& a_rQuery, Vorlen::TVector4& a_rResult)
  {
    Vorlen::TFLOAT fDistance = GetDistanceBound(a_rQuery);
    return Collide(a_rQuery, fDistance, a_rResult);
  }
  // The result receives the contact normal of the hit reported.
  virtual Vorlen::TBOOL Collide(const Q& a_rQuery, Vorlen::TFLOAT& a_rfDistance, Vorlen::TVector4& a_rResult) = 0;

protected:
  ~ACollisionInterface() = default;
};

// The number of path steps for a motion lasting a_fDuration, one test per
// a_fSpacing: the whole steps plus one (0.25 at 0.1 gives 3).
inline Vorlen::TINT32 PathSteps(Vorlen::TFLOAT a_fDuration, Vorlen::TFLOAT a_fSpacing)
{
  return Vorlen::TINT32(a_fDuration / a_fSpacing) + 1;
}

// A query carried by a transform: the origin and the origin plus the
// direction are transformed as points, the direction is the normalised
// difference; length and radius stay.
template <class Q>
void TransformQuery(Q& a_rQuery, const Vorlen::TMatrix44& a_rMatrix)
{
  Vorlen::TVector4 vEnd = a_rQuery.m_vOrigin + a_rQuery.m_vDirection;
  vEnd.w = 1.0f;
  Vorlen::TVector4 vOrigin = a_rQuery.m_vOrigin;
  vOrigin.w = 1.0f;
  Vorlen::TMatrix44::TransformVector(vOrigin, a_rMatrix, vOrigin);
  Vorlen::TMatrix44::TransformVector(vEnd, a_rMatrix, vEnd);
  vOrigin.w = 1.0f;
  a_rQuery.m_vOrigin = vOrigin;
  a_rQuery.m_vDirection = vEnd - vOrigin;
  a_rQuery.m_vDirection.Normalise();
}

// The transform at parameter t between two placements: the normalised
// spherical blend of the rotations, the per-component blend of the
// positions held at the end position.
inline void InterpolatePathTransform(Vorlen::TMatrix44& a_rOut, const Vorlen::TQuaternion& a_rStartRotation, const Vorlen::TQuaternion& a_rEndRotation,
                                     const Vorlen::TVector4& a_rStartPosition, const Vorlen::TVector4& a_rEndPosition, Vorlen::TFLOAT a_fT)
{
  Vorlen::TQuaternion oRotation;
  Vorlen::TQuaternion::Slerp(oRotation, a_rStartRotation, a_rEndRotation, a_fT);
  const Vorlen::TFLOAT fLength = oRotation.Magnitude();
  if (fLength > 0.0f) oRotation.Set(oRotation.x / fLength, oRotation.y / fLength, oRotation.z / fLength, oRotation.w / fLength);

  Vorlen::TFLOAT afPosition[3];
  const Vorlen::TFLOAT* pfStart = &a_rStartPosition.x;
  const Vorlen::TFLOAT* pfEnd = &a_rEndPosition.x;
  for (int i = 0; i < 3; i++)
  {
    Vorlen::TFLOAT fValue = pfStart[i] + (pfEnd[i] - pfStart[i]) * a_fT;
    if ((pfEnd[i] > pfStart[i] && fValue > pfEnd[i]) || (pfEnd[i] < pfStart[i] && fValue < pfEnd[i])) fValue = pfEnd[i];
    afPosition[i] = fValue;
  }
  a_rOut = Vorlen::TMatrix44::IDENTITY;
  a_rOut.SetFromQuaternion(oRotation);
  a_rOut.SetTranslation(Vorlen::TVector4(afPosition[0], afPosition[1], afPosition[2], 1.0f));
}

// Moves a body from the start to the end transform in a_iSteps equal steps,
// testing the template query (given in the body's space) at each; on a hit
// the step before it is refined by halving a_iRefinements times. The out
// matrix is the last transform found free (the end transform when nothing
// is hit, the start transform when the two are equal); true on a hit, when
// the result receives the normal of the last hit met while refining.
template <class Q>
Vorlen::TBOOL SweepSphereAlongPath(const Q& a_rTemplate, ACollisionInterface<Q>* a_pInterface, const Vorlen::TMatrix44& a_rStart,
                                   const Vorlen::TMatrix44& a_rEnd, Vorlen::TMatrix44& a_rOut, Vorlen::TVector4& a_rResult, Vorlen::TINT32 a_iSteps,
                                   Vorlen::TINT32 a_iRefinements)
{
  Vorlen::TQuaternion oStartRotation, oEndRotation;
  Vorlen::TMatrix44::MatToQuat(oStartRotation, a_rStart);
  Vorlen::TMatrix44::MatToQuat(oEndRotation, a_rEnd);
  const Vorlen::TVector4 vStartPosition = a_rStart.GetTranslation();
  const Vorlen::TVector4 vEndPosition = a_rEnd.GetTranslation();
  if (oStartRotation.AsVector4().IsEqual(oEndRotation.AsVector4()) && vStartPosition.IsEqual(vEndPosition))
  {
    a_rOut = a_rStart;
    return TFALSE;
  }
  if (!a_pInterface || a_iSteps <= 0)
  {
    a_rOut = a_rEnd;
    return TFALSE;
  }

  Vorlen::TMatrix44 oTransform;
  auto fnWorkingQuery = [&](Vorlen::TFLOAT a_fT) {
    InterpolatePathTransform(oTransform, oStartRotation, oEndRotation, vStartPosition, vEndPosition, a_fT);
    Q oQuery = a_rTemplate;
    TransformQuery(oQuery, oTransform);
    return oQuery;
  };

  const Vorlen::TFLOAT fStep = 1.0f / Vorlen::TFLOAT(a_iSteps);
  Vorlen::TFLOAT fT = fStep;
  while (fT <= 1.0001f)
  {
    if (a_pInterface->Collide(fnWorkingQuery(fT))) break;
    fT += fStep;
  }
  if (fT > 1.0001f)
  {
    a_rOut = a_rEnd;
    return TFALSE;
  }

  if (fT > 1.0f) fT = 1.0f;
  Vorlen::TFLOAT fLow = fT - fStep;
  Vorlen::TFLOAT fHigh = fT;
  for (Vorlen::TINT32 i = 0; i < a_iRefinements; i++)
  {
    const Vorlen::TFLOAT fMid = fLow + (fHigh - fLow) * 0.5f;
    Vorlen::TVector4 vNormal = a_rResult;
    if (a_pInterface->Collide(fnWorkingQuery(fMid), vNormal))
    {
      a_rResult = vNormal;
      fHigh = fMid;
    }
    else
    {
      fLow = fMid;
    }
  }
  InterpolatePathTransform(a_rOut, oStartRotation, oEndRotation, vStartPosition, vEndPosition, fLow);
  return TTRUE;
}

}  // namespace APhysics
