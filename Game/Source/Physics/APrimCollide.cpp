/*
 * Answers whether two placed shapes overlap and where a ray meets one. Callers enter through
 * APrimCollide and APrimRayCast, which read each shape's kind and pick a function from tables that
 * are built once and then only read. Each function casts its shape without a check, so the kind
 * stored in a shape must match its class. Composites go back through the same entry points for
 * each child, so they can nest, and a sphere against a capsule is reduced to two spheres. Contact
 * normals made here point from the first shape towards the second.
 */
#include "Physics/APrimCollide.h"

#include <cmath>
#include <initializer_list>

#include "Math/TMath.h"
#include "Math/TMatrix44.h"
#include "Math/TVector4.h"
#include "Physics/AGeomContactList.h"
#include "Physics/APrim.h"

using namespace Vorlen;

namespace {

// Compared with lengths, squared lengths and ratios alike, so its reach depends on the use:
// against a squared distance it means a distance of about 0.000345.
constexpr TFLOAT kPrimCollideEpsilon = 1.1920929e-7f;
constexpr TFLOAT kPrimCollideLargest = 3.4028235e38f;

// The custom shape must come first, as only the first argument is cast. PrepareAgainst runs before
// CollideWith, so the shape knows its partner's kind before the test.
TBOOL CustomPair(APrim* a_pA, const TMatrix44& a_rA, APrim* a_pB, const TMatrix44& a_rB, AGeomContactList* a_pContacts)
{
  APrimCustom* pCustom = static_cast<APrimCustom*>(a_pA);
  pCustom->PrepareAgainst(a_pB);
  return pCustom->CollideWith(a_rA, a_pB, a_rB, a_pContacts);
}

TFLOAT SphereRay(APrim* a_pPrim, const TMatrix44& a_rMatrix, const TVector4& a_rOrigin, const TVector4& a_rDirection, TArray<TFLOAT>& a_rHits, TFLOAT,
                 TFLOAT)
{
  // A direction without length cannot be normalised, so it counts as a miss.
  if (a_rDirection.Magnitude() <= kPrimCollideEpsilon) return -1.0f;
  TVector4 vDirection = a_rDirection;
  // With a unit direction the roots are distances in world units, however long the given direction
  // was.
  vDirection.Normalise();
  TFLOAT t1, t2;
  const TINT32 iCount = TMath::IntersectRaySphere(a_rOrigin, vDirection, a_rMatrix.GetTranslation(), static_cast<APrimSphere*>(a_pPrim)->m_fRadius, t1, t2);
  if (iCount == 0) return -1.0f;
  a_rHits.Push(t1);
  if (iCount == 2) a_rHits.Push(t2);
  return t1;
}

// Moves the ray into the box's space, where the faces lie square to the axes, then cuts the line
// by the six face planes until only the stretch inside the box is left.
TFLOAT BoxRay(APrim* a_pPrim, const TMatrix44& a_rMatrix, const TVector4& a_rOrigin, const TVector4& a_rDirection, TArray<TFLOAT>& a_rHits, TFLOAT, TFLOAT)
{
  const TVector3& h = static_cast<APrimBox*>(a_pPrim)->m_vHalfExtents;
  TMatrix44 oInverse;
  oInverse.InvertOrthogonal(a_rMatrix);
  TVector3 o;
  TMatrix44::TransformVector(o, oInverse, a_rOrigin.AsVector3());
  TVector3 d;
  TMatrix44::RotateVector(d, oInverse, a_rDirection.AsVector3());

  TFLOAT fEnter = -kPrimCollideLargest, fExit = kPrimCollideLargest;
  // Keeps the part of the line where denominator * t >= numerator.
  auto Clip = [&](TFLOAT a_fDenominator, TFLOAT a_fNumerator) {
    // A positive denominator bounds t from below and can raise the entry; a negative one bounds it
    // from above and can lower the exit. The tests multiply, so a division happens only when a
    // bound moves. With origin x -5, direction x 1 and half extent 1, the first plane gives an
    // entry of 4 / 1 = 4 and the second an exit of -6 / -1 = 6.
    if (a_fDenominator > 0.0f)
    {
      if (a_fNumerator > a_fDenominator * fExit) return TFALSE;
      if (a_fNumerator > a_fDenominator * fEnter) fEnter = a_fNumerator / a_fDenominator;
    }
    else if (a_fDenominator < 0.0f)
    {
      if (a_fNumerator > a_fDenominator * fEnter) return TFALSE;
      if (a_fNumerator > a_fDenominator * fExit) fExit = a_fNumerator / a_fDenominator;
    }
    else if (a_fNumerator > 0.0f)
    {
      // The line runs parallel to this face and lies outside it, so no t can satisfy the plane.
      return TFALSE;
    }
    return TTRUE;
  };
  if (!(Clip(d.x, -o.x - h.x) && Clip(-d.x, o.x - h.x) && Clip(d.y, -o.y - h.y) && Clip(-d.y, o.y - h.y) && Clip(d.z, -o.z - h.z) &&
        Clip(-d.z, o.z - h.z)))
    return -1.0f;
  a_rHits.Push(fEnter);
  a_rHits.Push(fExit);
  return fEnter;
}

// The roots of a t^2 + b t + c = 0 (a > 0); false without real ones.
TBOOL SolveQuadratic(TFLOAT a, TFLOAT b, TFLOAT c, TFLOAT& a_rfT1, TFLOAT& a_rfT2)
{
  const TFLOAT fDisc = b * b - 4.0f * a * c;
  // Written as a negated test so that a NaN discriminant is also refused before the square root.
  if (!(fDisc >= 0.0f)) return TFALSE;
  const TFLOAT s = std::sqrt(fDisc);
  // As a is positive, the first root is never the larger. For a = 1, b = -10, c = 24 the
  // discriminant is 4 and the roots are 4 and 6.
  a_rfT1 = (-b - s) / (2.0f * a);
  a_rfT2 = (-b + s) / (2.0f * a);
  return TTRUE;
}

// Gathers the ray's crossings with the side and with both end spheres, drops those that lie inside
// the capsule, and keeps the first and last of the rest.
TFLOAT CapsuleRay(APrim* a_pPrim, const TMatrix44& a_rMatrix, const TVector4& a_rOrigin, const TVector4& a_rDirection, TArray<TFLOAT>& a_rHits,
                  TFLOAT a_fValue, TFLOAT a_fExtra)
{
  const APrimCapsule* pCapsule = static_cast<APrimCapsule*>(a_pPrim);
  const TFLOAT r = pCapsule->m_fRadius;
  // Without a length there is no segment to work along, so the capsule is tested as a temporary
  // sphere of the same radius.
  if (pCapsule->m_fLength < kPrimCollideEpsilon)
  {
    APrimSphere oSphere(r);
    return SphereRay(&oSphere, a_rMatrix, a_rOrigin, a_rDirection, a_rHits, a_fValue, a_fExtra);
  }

  // In the capsule's space: its segment along z from -L/2 to L/2.
  const TFLOAT fHalf = pCapsule->m_fLength * 0.5f;
  TMatrix44 oInverse;
  oInverse.InvertOrthogonal(a_rMatrix);
  TVector3 o;
  TMatrix44::TransformVector(o, oInverse, a_rOrigin.AsVector3());
  TVector3 D;
  TMatrix44::RotateVector(D, oInverse, a_rDirection.AsVector3());
  // From here t counts multiples of the scaled direction: with a unit direction and a value of 10,
  // a hit 5 units away gives t = 0.5.
  D.Multiply(a_fValue);
  const TFLOAT a = TVector3::DotProduct(D, D);
  // This is the divisor for the end spheres, so a zero or NaN direction must leave here.
  if (!(a > 0.0f)) return -1.0f;

  // Start crossed over, so that any accepted t replaces both and an untouched pair can be
  // recognised below.
  TFLOAT fFirst = kPrimCollideLargest, fLast = -kPrimCollideLargest;
  auto Take = [&](TFLOAT t) {
    fFirst = TMath::Min(fFirst, t);
    fLast = TMath::Max(fLast, t);
  };
  TFLOAT t1, t2;
  // The side, unless the ray runs along the axis.
  const TFLOAT aSide = D.x * D.x + D.y * D.y;
  // Nearly along the axis the side's quadratic would divide by almost nothing. Skipping it loses
  // no hit, since such a ray passes through the end spheres.
  if (aSide > kPrimCollideEpsilon * a &&
      SolveQuadratic(aSide, 2.0f * (o.x * D.x + o.y * D.y), o.x * o.x + o.y * o.y - r * r, t1, t2))
  {
    for (TFLOAT t : {t1, t2})
      if (TMath::Abs(o.z + t * D.z) <= fHalf) Take(t);
  }
  // The end spheres, on their outer halves.
  for (TFLOAT fEnd : {-fHalf, fHalf})
  {
    const TVector3 oc(o.x, o.y, o.z - fEnd);
    if (!SolveQuadratic(a, 2.0f * TVector3::DotProduct(oc, D), TVector3::DotProduct(oc, oc) - r * r, t1, t2)) continue;
    for (TFLOAT t : {t1, t2})
    {
      const TFLOAT z = o.z + t * D.z;
      // The inner half of each end sphere is inside the capsule and is no surface. For radius 1,
      // length 4 and a ray from z = 5 straight down, the lower sphere gives 6 and 8 and keeps 8,
      // the upper gives 2 and 4 and keeps 2.
      if (fEnd > 0.0f ? z >= fHalf : z <= -fHalf) Take(t);
    }
  }
  // Still crossed over: nothing was accepted.
  if (fFirst > fLast) return -1.0f;

  a_rHits.Push(fFirst);
  if (fLast != fFirst) a_rHits.Push(fLast);
  // Both crossings are in the hits by now, even those behind the origin. From inside the capsule
  // the first is negative, so the way out is returned.
  if (fFirst >= 0.0f) return fFirst;
  if (fLast >= 0.0f) return fLast;
  return -1.0f;
}

// Each child adds its own hits to the shared list, so the list follows the order of the children
// and not the distance.
TFLOAT CompositeRay(APrim* a_pPrim, const TMatrix44& a_rMatrix, const TVector4& a_rOrigin, const TVector4& a_rDirection, TArray<TFLOAT>& a_rHits,
                    TFLOAT a_fValue, TFLOAT a_fExtra)
{
  APrimComposite* pComposite = static_cast<APrimComposite*>(a_pPrim);
  TFLOAT fBest = -1.0f;
  for (TINT32 i = 0; i < pComposite->m_aChildren.Size(); i++)
  {
    const APrimComposite::Child& rChild = pComposite->m_aChildren[i];
    // Works on a copy, as Multiply changes the matrix in place and the next child needs the
    // composite's own placement again.
    TMatrix44 oMatrix = a_rMatrix;
    oMatrix.Multiply(rChild.m_oLocal);
    const TFLOAT t = APrimRayCast(rChild.m_pPrim, oMatrix, a_rOrigin, a_rDirection, a_rHits, a_fValue, a_fExtra);
    // Only positive results compete, which also drops the -1 of a miss: -1, 7 and 3 give 3.
    if (t > 0.0f && (fBest < 0.0f || t < fBest)) fBest = t;
  }
  return fBest;
}

TFLOAT CustomRay(APrim* a_pPrim, const TMatrix44& a_rMatrix, const TVector4& a_rOrigin, const TVector4& a_rDirection, TArray<TFLOAT>& a_rHits,
                 TFLOAT a_fValue, TFLOAT a_fExtra)
{
  return static_cast<APrimCustom*>(a_pPrim)->CastRay(a_rMatrix, a_rOrigin, a_rDirection, a_rHits, a_fValue, a_fExtra);
}

// Filled before the program's entry.
struct Tables
{
  Tables()
  {
    // Pairs not set below stay null, and APrimCollide relies on that null to try the swapped
    // order.
    for (auto& rRow : m_aPairs)
      for (auto& rEntry : rRow) rEntry = TNULL;
    m_aPairs[APrim::Type_Sphere][APrim::Type_Sphere] = APrimSphereSphere;
    m_aPairs[APrim::Type_Sphere][APrim::Type_Box] = APrimSphereBox;
    m_aPairs[APrim::Type_Sphere][APrim::Type_Capsule] = APrimSphereCapsule;
    // Whole rows are filled, so a composite or custom shape in first place takes any partner. The
    // order decides between the two: composite against custom goes child by child, custom against
    // composite goes to the custom shape.
    for (TINT32 i = 0; i < APrim::Type_NUMOF; i++)
    {
      m_aPairs[APrim::Type_Composite][i] = APrimCompositeAny;
      m_aPairs[APrim::Type_Custom][i] = CustomPair;
    }
    m_aRays[APrim::Type_Sphere] = SphereRay;
    m_aRays[APrim::Type_Box] = BoxRay;
    m_aRays[APrim::Type_Capsule] = CapsuleRay;
    m_aRays[APrim::Type_Composite] = CompositeRay;
    m_aRays[APrim::Type_Custom] = CustomRay;
  }

  t_APrimPairFunction m_aPairs[APrim::Type_NUMOF][APrim::Type_NUMOF];
  t_APrimRayFunction m_aRays[APrim::Type_NUMOF];
};

// A lookup made from a static initialiser in another source file may run before this constructor
// and then finds null entries.
const Tables s_oTables;

// The kind is a plain integer handed to the shape's constructor, so it is checked before it
// indexes a table.
TBOOL IsKind(TINT32 a_iType)
{
  return a_iType >= 0 && a_iType < APrim::Type_NUMOF;
}

}  // namespace

t_APrimPairFunction APrimGetPairFunction(TINT32 a_iTypeA, TINT32 a_iTypeB)
{
  if (!IsKind(a_iTypeA) || !IsKind(a_iTypeB)) return TNULL;
  return s_oTables.m_aPairs[a_iTypeA][a_iTypeB];
}

t_APrimRayFunction APrimGetRayFunction(TINT32 a_iType)
{
  return IsKind(a_iType) ? s_oTables.m_aRays[a_iType] : TNULL;
}

// A box against a sphere finds no entry at first, then finds sphere against box with the arguments
// exchanged. Neither shape may be null.
TBOOL APrimCollide(APrim* a_pA, const TMatrix44& a_rA, APrim* a_pB, const TMatrix44& a_rB)
{
  if (t_APrimPairFunction pfnPair = APrimGetPairFunction(a_pA->GetType(), a_pB->GetType())) return pfnPair(a_pA, a_rA, a_pB, a_rB, TNULL);
  if (t_APrimPairFunction pfnPair = APrimGetPairFunction(a_pB->GetType(), a_pA->GetType())) return pfnPair(a_pB, a_rB, a_pA, a_rA, TNULL);
  return TFALSE;
}

TFLOAT APrimRayCast(APrim* a_pPrim, const TMatrix44& a_rMatrix, const TVector4& a_rOrigin, const TVector4& a_rDirection, TArray<TFLOAT>& a_rHits,
                    TFLOAT a_fValue, TFLOAT a_fExtra)
{
  t_APrimRayFunction pfnRay = APrimGetRayFunction(a_pPrim->GetType());
  return pfnRay ? pfnRay(a_pPrim, a_rMatrix, a_rOrigin, a_rDirection, a_rHits, a_fValue, a_fExtra) : -1.0f;
}

TBOOL APrimSphereSphere(APrim* a_pA, const TMatrix44& a_rA, APrim* a_pB, const TMatrix44& a_rB, AGeomContactList* a_pContacts)
{
  const TFLOAT rA = static_cast<APrimSphere*>(a_pA)->m_fRadius;
  const TFLOAT rB = static_cast<APrimSphere*>(a_pB)->m_fRadius;
  const TVector3& cA = a_rA.GetTranslation3();
  const TVector3 d = a_rB.GetTranslation3() - cA;
  const TFLOAT fDistSq = d.MagnitudeSq();
  const TFLOAT r = rA + rB;
  // Compares squares to spare the root; spheres that just touch count as overlapping.
  if (fDistSq > r * r) return TFALSE;
  if (!a_pContacts) return TTRUE;

  // Coinciding centres give no direction to divide out, so the z axis serves as the normal, with
  // the full sum of the radii as depth.
  if (fDistSq <= kPrimCollideEpsilon)
  {
    a_pContacts->AddContact(cA, TVector3(0.0f, 0.0f, 1.0f), r);
    return TTRUE;
  }
  const TFLOAT fDist = std::sqrt(fDistSq);
  TVector3 n;
  n.Divide(d, fDist);
  TVector3 vPoint;
  // The middle of the overlap on the line of centres. With radii 2 and 1 and a distance of 2.5,
  // the overlap runs from 1.5 to 2 and the point lies at 1.75, with a depth of 0.5.
  vPoint.Multiply(n, (rA - rB + fDist) * 0.5f);
  vPoint.Add(cA);
  a_pContacts->AddContact(vPoint, n, r - fDist);
  return TTRUE;
}

TBOOL APrimSphereCapsule(APrim* a_pA, const TMatrix44& a_rA, APrim* a_pB, const TMatrix44& a_rB, AGeomContactList* a_pContacts)
{
  const APrimCapsule* pCapsule = static_cast<APrimCapsule*>(a_pB);
  TVector3 vAxis;
  TMatrix44::RotateVector(vAxis, a_rB, TVector3(0.0f, 0.0f, 1.0f));
  const TVector3& rPosition = a_rB.GetTranslation3();
  TFLOAT fAlong = TVector3::DotProduct(a_rA.GetTranslation3() - rPosition, vAxis);
  const TFLOAT fHalf = pCapsule->m_fLength * 0.5f;
  // Keeps the nearest point on the segment: with a length of 4, a sphere 3 along the axis is
  // measured from the end at 2.
  TMath::Clip(fAlong, -fHalf, fHalf);

  // A sphere of the capsule's radius at the nearest point of its axis.
  APrimSphere oNearest(pCapsule->m_fRadius);
  // The sphere test reads only the translation, so the rotation can stay identity.
  TMatrix44 oNearestMatrix = TMatrix44::IDENTITY;
  TVector3 vNearest;
  vNearest.Multiply(vAxis, fAlong);
  vNearest.Add(rPosition);
  oNearestMatrix.SetTranslation(TVector4(vNearest));
  return APrimSphereSphere(a_pA, a_rA, &oNearest, oNearestMatrix, a_pContacts);
}

TBOOL APrimSphereBox(APrim* a_pA, const TMatrix44& a_rA, APrim* a_pB, const TMatrix44& a_rB, AGeomContactList* a_pContacts)
{
  const TFLOAT r = static_cast<APrimSphere*>(a_pA)->m_fRadius;
  const TVector3& h = static_cast<APrimBox*>(a_pB)->m_vHalfExtents;
  const TVector3& c = a_rA.GetTranslation3();
  const TVector3 rel = c - a_rB.GetTranslation3();
  // The sphere's centre in box coordinates, found by projecting onto the box's axes instead of
  // inverting its matrix.
  const TFLOAT afLocal[3] = {TVector3::DotProduct(a_rB.AsBasisVector3(0), rel), TVector3::DotProduct(a_rB.AsBasisVector3(1), rel),
                             TVector3::DotProduct(a_rB.AsBasisVector3(2), rel)};
  const TFLOAT afHalf[3] = {h.x, h.y, h.z};

  // Sums how far the centre sticks out on each axis. With half extents of 1 and a centre at (3,
  // 0.5, -2), the excesses are 2, 0 and -1 and the squared distance is 5.
  TFLOAT fDistSq = 0.0f;
  TBOOL bInside = TTRUE;
  for (TINT32 i = 0; i < 3; i++)
  {
    TFLOAT fExcess = 0.0f;
    if (afLocal[i] < -afHalf[i])
      fExcess = afLocal[i] + afHalf[i];
    else if (afLocal[i] > afHalf[i])
      fExcess = afLocal[i] - afHalf[i];
    if (fExcess != 0.0f) bInside = TFALSE;
    fDistSq += fExcess * fExcess;
  }

  if (!bInside)
  {
    if (fDistSq >= r * r || fDistSq < kPrimCollideEpsilon) return TFALSE;
    if (!a_pContacts) return TTRUE;
    const TFLOAT fDist = std::sqrt(fDistSq);
    TVector3 n(-rel.x, -rel.y, -rel.z);
    n.Normalize();
    TVector3 vPoint;
    vPoint.Multiply(n, fDist);
    vPoint.Add(c);
    a_pContacts->AddContact(vPoint, n, r - fDist);
    return TTRUE;
  }

  if (!a_pContacts) return TTRUE;
  TINT32 iAxis = 0;
  for (TINT32 i = 1; i < 3; i++)
    if (TMath::Abs(afLocal[i]) > TMath::Abs(afLocal[iAxis])) iAxis = i;
  TFLOAT afNormal[3] = {0.0f, 0.0f, 0.0f};
  // Points from the face on the centre's side into the box, which keeps the direction from sphere
  // to box.
  afNormal[iAxis] = afLocal[iAxis] > 0.0f ? -1.0f : 1.0f;
  TVector3 n;
  TMatrix44::RotateVector(n, a_rB, TVector3(afNormal[0], afNormal[1], afNormal[2]));
  // The way to that face plus the radius, enough to bring the whole sphere out through it: half
  // extent 2, centre at 1.5 and radius 1 give 1.5.
  a_pContacts->AddContact(c, n, afHalf[iAxis] - TMath::Abs(afLocal[iAxis]) + r);
  return TTRUE;
}

// An empty composite overlaps nothing. Each child must point to a shape, as its kind is read
// without a null check.
TBOOL APrimCompositeAny(APrim* a_pA, const TMatrix44& a_rA, APrim* a_pB, const TMatrix44& a_rB, AGeomContactList* a_pContacts)
{
  APrimComposite* pComposite = static_cast<APrimComposite*>(a_pA);
  TBOOL bHit = TFALSE;
  for (TINT32 i = 0; i < pComposite->m_aChildren.Size(); i++)
  {
    const APrimComposite::Child& rChild = pComposite->m_aChildren[i];
    TMatrix44 oMatrix = a_rA;
    oMatrix.Multiply(rChild.m_oLocal);
    bHit = APrimCollide(rChild.m_pPrim, oMatrix, a_pB, a_rB) || bHit;
    // Without a contact list the first hit settles the answer, so the remaining children are
    // skipped.
    if (bHit && !a_pContacts) break;
  }
  return bHit;
}
