#include <gtest/gtest.h>

#include <cmath>

#include "Math/TMath.h"
#include "Math/TPlane.h"
#include "Math/TVector3.h"
#include "Math/TVector4.h"
#include "Vorlen/Math/MathTestSupport.h"

using namespace Vorlen;
using mathtest::P;

namespace {

const TVector4 kMathSweptSphereUntouched(7, 7, 7, 7);

void MathSweptSphereExpectNear(const TVector4& a_rActual, const TVector4& a_rExpected, float a_fTolerance = 1e-5f)
{
  EXPECT_NEAR(a_rActual.x, a_rExpected.x, a_fTolerance);
  EXPECT_NEAR(a_rActual.y, a_rExpected.y, a_fTolerance);
  EXPECT_NEAR(a_rActual.z, a_rExpected.z, a_fTolerance);
}

// The distance a triangle contact at d ends at after the 0.001 margin and
// the 0.004 back-off.
float BackedOff(float a_fDistance) { return (a_fDistance - 0.001f) - 0.004f; }

}  // namespace

TEST(TMathSweptSphere, SphereAgainstSphere)
{
  float t = 10;
  TVector4 vNormal = kMathSweptSphereUntouched;
  EXPECT_TRUE(TMath::SweptSphereSphere(P(0, 0, 0), 1.0f, P(1, 0, 0), P(5, 0, 0), 1.0f, t, vNormal, 0.0f));
  EXPECT_EQ(t, 3.0f);
  EXPECT_TRUE(vNormal.IsEqual(P(-1, 0, 0)));

  // Behind the start: t restored.
  t = 10;
  vNormal = kMathSweptSphereUntouched;
  EXPECT_FALSE(TMath::SweptSphereSphere(P(0, 0, 0), 1.0f, P(1, 0, 0), P(-5, 0, 0), 1.0f, t, vNormal, 0.0f));
  EXPECT_EQ(t, 10.0f);
  EXPECT_TRUE(vNormal.IsEqual(kMathSweptSphereUntouched));

  // Beside the path, and beyond its end.
  EXPECT_FALSE(TMath::SweptSphereSphere(P(0, 0, 0), 1.0f, P(1, 0, 0), P(5, 2.5f, 0), 1.0f, t, vNormal, 0.0f));
  EXPECT_FALSE(TMath::SweptSphereSphere(P(0, 0, 0), 1.0f, P(1, 0, 0), P(20, 0, 0), 1.0f, t, vNormal, 0.0f));
  EXPECT_EQ(t, 10.0f);

  // The skin stops the sphere short.
  EXPECT_TRUE(TMath::SweptSphereSphere(P(0, 0, 0), 1.0f, P(1, 0, 0), P(5, 0, 0), 1.0f, t, vNormal, 0.5f));
  EXPECT_EQ(t, 2.5f);

  // A glancing contact.
  t = 10;
  EXPECT_TRUE(TMath::SweptSphereSphere(P(0, 0, 0), 1.0f, P(1, 0, 0), P(5, 1, 0), 1.0f, t, vNormal, 0.0f));
  EXPECT_FLOAT_EQ(t, 5.0f - std::sqrt(3.0f));
  MathSweptSphereExpectNear(vNormal, P(-std::sqrt(3.0f) / 2, -0.5f, 0));
}

TEST(TMathSweptSphere, SphereOverlappingAtTheStartStopsAtOnce)
{
  // Also with no motion at all: the path is the start point.
  for (float fReach : {10.0f, 0.0f})
  {
    SCOPED_TRACE(fReach);
    float t = fReach;
    TVector4 vNormal = kMathSweptSphereUntouched;
    EXPECT_TRUE(TMath::SweptSphereSphere(P(0, 0, 0), 1.0f, P(1, 0, 0), P(1.5f, 0, 0), 1.0f, t, vNormal, 0.0f));
    EXPECT_EQ(t, 0.0f);
    EXPECT_TRUE(vNormal.IsEqual(kMathSweptSphereUntouched));  // no normal for this contact
  }
  float t = 0;
  TVector4 vNormal;
  EXPECT_FALSE(TMath::SweptSphereSphere(P(0, 0, 0), 1.0f, P(1, 0, 0), P(5, 0, 0), 1.0f, t, vNormal, 0.0f));
  EXPECT_FALSE(TMath::SweptSphereSphere(P(0, 0, 0), 1.0f, P(0, 0, 0), P(5, 0, 0), 1.0f, t = 10, vNormal, 0.0f));
  EXPECT_EQ(t, 10.0f);
}

TEST(TMathSweptSphere, SphereAgainstPlane)
{
  const TVector4 vPoint = P(0, 0, 0), vUp = P(0, 1, 0);
  float t = 10;
  EXPECT_TRUE(TMath::SweptSpherePlane(P(0, 5, 0), P(0, -1, 0), 1.0f, t, vPoint, vUp));
  EXPECT_EQ(t, 3.9f);  // e = 4, less 0.1

  // From the other side the normal is turned to face the sphere.
  t = 10;
  EXPECT_TRUE(TMath::SweptSpherePlane(P(0, -5, 0), P(0, 1, 0), 1.0f, t, vPoint, vUp));
  EXPECT_EQ(t, 3.9f);

  // Within 0.1 of the contact: 0.
  t = 10;
  EXPECT_TRUE(TMath::SweptSpherePlane(P(0, 1.05f, 0), P(0, -1, 0), 1.0f, t, vPoint, vUp));
  EXPECT_EQ(t, 0.0f);

  struct Case
  {
    const char* szName;
    TVector4 vStart, vDir;
    float fT;
  };
  const Case aMisses[] = {
      {"moving away", P(0, 5, 0), P(0, 1, 0), 10.0f},
      {"out of reach", P(0, 5, 0), P(0, -1, 0), 3.0f},
      {"parallel", P(0, 5, 0), P(1, 0, 0), 10.0f},
      {"already through the contact distance", P(0, 0.5f, 0), P(0, -1, 0), 10.0f},
      {"no motion", P(0, 5, 0), P(0, 0, 0), 10.0f},
  };
  for (const Case& rCase : aMisses)
  {
    SCOPED_TRACE(rCase.szName);
    t = rCase.fT;
    EXPECT_FALSE(TMath::SweptSpherePlane(rCase.vStart, rCase.vDir, 1.0f, t, vPoint, vUp));
    EXPECT_EQ(t, rCase.fT);
  }
}

TEST(TMathSweptSphere, SphereRestingOnPolygon)
{
  const TVector3 v0(0, 0, 0), v1(4, 0, 0), v2(4, 0, 4), v3(0, 0, 4);
  const TVector3* apSquare[4] = {&v0, &v1, &v2, &v3};
  const TPlane oPlane(0, 1, 0, 0);

  // Over the interior: the plane distance and normal.
  float fDist = 100;
  TVector4 vNormal = kMathSweptSphereUntouched;
  EXPECT_TRUE(TMath::SpherePolygonContact(P(1, 0.5f, 1), 1.0f, fDist, vNormal, apSquare, oPlane, 4, 0.0f));
  EXPECT_EQ(fDist, 0.5f);
  EXPECT_TRUE(vNormal.IsEqual(P(0, 1, 0)));
  // Below the plane counts the same.
  EXPECT_TRUE(TMath::SpherePolygonContact(P(1, -0.25f, 1), 1.0f, fDist, vNormal, apSquare, oPlane, 4, 0.0f));
  EXPECT_EQ(fDist, 0.25f);

  // dist on entry caps the distance accepted; the tolerance narrows it.
  fDist = 0.5f;
  EXPECT_FALSE(TMath::SpherePolygonContact(P(1, 0.5f, 1), 1.0f, fDist, vNormal, apSquare, oPlane, 4, 0.0f));
  fDist = 100;
  EXPECT_FALSE(TMath::SpherePolygonContact(P(1, 0.95f, 1), 1.0f, fDist, vNormal, apSquare, oPlane, 4, 0.1f));
  EXPECT_EQ(fDist, 100.0f);

  // Off the side: the nearest edge, the normal taken from that edge's
  // first vertex.
  vNormal = kMathSweptSphereUntouched;
  EXPECT_TRUE(TMath::SpherePolygonContact(P(4.5f, 0.5f, 3), 1.0f, fDist, vNormal, apSquare, oPlane, 4, 0.0f));
  EXPECT_FLOAT_EQ(fDist, std::sqrt(0.5f));
  MathSweptSphereExpectNear(vNormal, P(0.5f, 0.5f, 3) * (1.0f / std::sqrt(9.5f)));  // from v1 (edge v1-v2)
  EXPECT_EQ(vNormal.w, 1.0f);

  // Too far from every edge.
  fDist = 100;
  EXPECT_FALSE(TMath::SpherePolygonContact(P(5.5f, 0.5f, 3), 1.0f, fDist, vNormal, apSquare, oPlane, 4, 0.0f));
  EXPECT_FALSE(TMath::SpherePolygonContact(P(1, 0.5f, 1), 1.0f, fDist, vNormal, apSquare, oPlane, 0, 0.0f));
  EXPECT_EQ(fDist, 100.0f);
}

namespace {

// A large horizontal triangle facing up (+y) around the origin.
struct FloorTriangle
{
  TVector4 v0 = P(-100, 0, -100), v1 = P(200, 0, -100), v2 = P(-100, 0, 200);
  const TVector4* apVertices[3] = {&v0, &v1, &v2};
  TPlane oPlane = TPlane(0, 1, 0, 0);
};

// A triangle in the plane y = 0 whose vertex v0 points along +x.
struct PointingTriangle
{
  TVector4 v0 = P(0, 0, 0), v1 = P(-10, 0, 5), v2 = P(-10, 0, -5);
  const TVector4* apVertices[3] = {&v0, &v1, &v2};
  TPlane oPlane = TPlane(0, 1, 0, 0);
};

// A triangle in the plane y = 0 with the edge v0-v1 on x = 0 facing +x.
struct EdgeTriangle
{
  TVector4 v0 = P(0, 0, -5), v1 = P(0, 0, 5), v2 = P(-10, 0, 0);
  const TVector4* apVertices[3] = {&v0, &v1, &v2};
  TPlane oPlane = TPlane(0, 1, 0, 0);
};

}  // namespace

TEST(TMathSweptSphere, SphereOntoTriangleFace)
{
  FloorTriangle oTri;
  float t = 10;
  TVector4 vNormal = kMathSweptSphereUntouched;
  EXPECT_EQ(TMath::SweptSphereTriangle(P(0, 5, 0), 1.0f, P(0, -1, 0), oTri.apVertices, t, oTri.oPlane, vNormal), 1);
  EXPECT_EQ(t, BackedOff(4.0f));
  EXPECT_FLOAT_EQ(t, 3.995f);
  EXPECT_TRUE(vNormal.IsEqual(P(0, 1, 0)));

  // The same through the TVector3 overload.
  const TVector3 a(-100, 0, -100), b(200, 0, -100), c(-100, 0, 200);
  const TVector3* apTriangle[3] = {&a, &b, &c};
  t = 10;
  vNormal = kMathSweptSphereUntouched;
  EXPECT_EQ(TMath::SweptSphereTriangle(P(0, 5, 0), 1.0f, P(0, -1, 0), apTriangle, t, oTri.oPlane, vNormal), 1);
  EXPECT_EQ(t, BackedOff(4.0f));
  EXPECT_TRUE(vNormal.IsEqual(P(0, 1, 0)));

  // Moving away, behind the face, out of reach, beside it: no contact and
  // nothing changed.
  struct Case
  {
    const char* szName;
    TVector4 vStart, vDir;
    float fT;
  };
  const Case aMisses[] = {
      {"moving away", P(0, 5, 0), P(0, 1, 0), 10.0f},
      {"barely away", P(0, 5, 0), P(0.99498744f, 0.1f, 0), 10.0f},
      {"behind", P(0, -5, 0), P(0, -1, 0), 10.0f},
      {"out of reach", P(0, 5, 0), P(0, -1, 0), 3.0f},
      {"beside", P(500, 5, 0), P(0, -1, 0), 10.0f},
      // t + 0.001 - 0.001 is not t for this value: t must still come back as it was.
      {"beside, odd t", P(500, 5, 0), P(0, -1, 0), 63.9993248f},
      {"no motion", P(0, 5, 0), P(0, 0, 0), 10.0f},
  };
  for (const Case& rCase : aMisses)
  {
    SCOPED_TRACE(rCase.szName);
    t = rCase.fT;
    vNormal = kMathSweptSphereUntouched;
    EXPECT_EQ(TMath::SweptSphereTriangle(rCase.vStart, 1.0f, rCase.vDir, oTri.apVertices, t, oTri.oPlane, vNormal), 0);
    EXPECT_EQ(t, rCase.fT);
    EXPECT_TRUE(vNormal.IsEqual(kMathSweptSphereUntouched));
  }
}

TEST(TMathSweptSphere, SphereOntoTriangleVertexAndEdge)
{
  float t = 10;
  TVector4 vNormal = kMathSweptSphereUntouched;
  PointingTriangle oPointing;
  EXPECT_EQ(TMath::SweptSphereTriangle(P(5, 0, 0), 1.0f, P(-1, 0, 0), oPointing.apVertices, t, oPointing.oPlane, vNormal), 2);
  EXPECT_EQ(t, BackedOff(4.0f));
  EXPECT_TRUE(vNormal.IsEqual(P(1, 0, 0)));

  t = 10;
  vNormal = kMathSweptSphereUntouched;
  EdgeTriangle oEdge;
  EXPECT_EQ(TMath::SweptSphereTriangle(P(5, 0, 0), 1.0f, P(-1, 0, 0), oEdge.apVertices, t, oEdge.oPlane, vNormal), 16);
  EXPECT_EQ(t, BackedOff(4.0f));
  EXPECT_TRUE(vNormal.IsEqual(P(1, 0, 0)));

  // Passing beside the edge's ends.
  t = 10;
  EXPECT_EQ(TMath::SweptSphereTriangle(P(5, 0, 6.5f), 1.0f, P(-1, 0, 0), oEdge.apVertices, t, oEdge.oPlane, vNormal), 0);
  EXPECT_EQ(t, 10.0f);

  // A point (radius 0) finds the edge too; its contact normal has no
  // length, so it is not backed off.
  t = 10;
  EXPECT_EQ(TMath::SweptSphereTriangle(P(5, 0, 0.5f), 0.0f, P(-1, 0, 0), oEdge.apVertices, t, oEdge.oPlane, vNormal), 16);
  EXPECT_EQ(t, 5.0f - 0.001f);
}

TEST(TMathSweptSphere, TriangleContactBehindTheStartIsDropped)
{
  // Touching the face at the start and moving almost along it: the contact
  // lands before the start and the sphere does not move into the face.
  FloorTriangle oTri;
  TVector4 vDir(1.0f, -0.00005f, 0.0f, 1.0f);
  vDir.Normalise();
  float t = 10;
  TVector4 vNormal = kMathSweptSphereUntouched;
  EXPECT_EQ(TMath::SweptSphereTriangle(P(0, 1, 0), 1.0f, vDir, oTri.apVertices, t, oTri.oPlane, vNormal), 0);
  EXPECT_EQ(t, 10.0f);
  EXPECT_TRUE(vNormal.IsEqual(kMathSweptSphereUntouched));

  // Moving into it: kept, clamped to 0.
  EXPECT_EQ(TMath::SweptSphereTriangle(P(0, 1, 0), 1.0f, P(0, -1, 0), oTri.apVertices, t, oTri.oPlane, vNormal), 1);
  EXPECT_EQ(t, 0.0f);
  EXPECT_TRUE(vNormal.IsEqual(P(0, 1, 0)));
}

TEST(TMathSweptSphere, SphereAgainstPointAndSegment)
{
  float t = 10;
  TVector4 vNormal = kMathSweptSphereUntouched;
  const TVector4 vAxis = P(0, 0, 1);

  // A point ahead; the skin brings the contact forward.
  EXPECT_TRUE(TMath::SweptSphereSegment(P(0, 0, 0), P(1, 0, 0), P(5, 0, 0), 1.0f, vAxis, 0.0f, t, vNormal, 0.1f));
  EXPECT_NEAR(t, 5.0f - 1.1f, 1e-5f);
  MathSweptSphereExpectNear(vNormal, P(-1, 0, 0));

  // The side of a segment across the path.
  t = 10;
  EXPECT_TRUE(TMath::SweptSphereSegment(P(0, 0, 0), P(1, 0, 0), P(5, 0, -2), 1.0f, vAxis, 4.0f, t, vNormal, 0.0f));
  EXPECT_NEAR(t, 4.0f, 1e-5f);
  MathSweptSphereExpectNear(vNormal, P(-1, 0, 0));

  // The end of a segment: the normal points away from the end point.
  t = 10;
  EXPECT_TRUE(TMath::SweptSphereSegment(P(0, 0, 0), P(1, 0, 0), P(5, 0, 0.5f), 1.0f, vAxis, 4.0f, t, vNormal, 0.0f));
  EXPECT_NEAR(t, 5.0f - std::sqrt(0.75f), 1e-5f);
  MathSweptSphereExpectNear(vNormal, P(-std::sqrt(0.75f), 0, -0.5f));

  struct Case
  {
    const char* szName;
    TVector4 vStart, vDir, vSegStart;
    float fRadius, fLength, fT;
  };
  const Case aMisses[] = {
      {"point behind", P(0, 0, 0), P(1, 0, 0), P(-5, 0, 0), 1.0f, 0.0f, 10.0f},
      {"point overlapping behind", P(0, 0, 0), P(1, 0, 0), P(-0.5f, 0, 0), 1.0f, 0.0f, 10.0f},
      {"segment behind", P(0, 0, 0), P(1, 0, 0), P(-5, 0, -2), 1.0f, 4.0f, 10.0f},
      {"out of reach", P(0, 0, 0), P(1, 0, 0), P(20, 0, 0), 1.0f, 0.0f, 10.0f},
      {"beside", P(0, 0, 0), P(1, 0, 0), P(5, 1.5f, -2), 1.0f, 4.0f, 10.0f},
      {"zero radius", P(0, 0, 0), P(1, 0, 0), P(5, 0, -2), 0.0f, 4.0f, 10.0f},
      {"no motion", P(0, 0, 0), P(0, 0, 0), P(0.5f, 0, -2), 1.0f, 4.0f, 10.0f},
  };
  for (const Case& rCase : aMisses)
  {
    SCOPED_TRACE(rCase.szName);
    t = rCase.fT;
    vNormal = kMathSweptSphereUntouched;
    EXPECT_FALSE(TMath::SweptSphereSegment(rCase.vStart, rCase.vDir, rCase.vSegStart, rCase.fRadius, vAxis, rCase.fLength, t, vNormal, 0.0f));
    EXPECT_EQ(t, rCase.fT);
    EXPECT_TRUE(vNormal.IsEqual(kMathSweptSphereUntouched));
  }
}

TEST(TMathSweptSphere, RayAgainstCapsule)
{
  const TVector4 vCapStart = P(-10, 0, 0), vAxis = P(1, 0, 0);

  // From outside: the segment sweep.
  float t1 = 10, t2 = 10;
  TVector4 vNormal1, vNormal2;
  EXPECT_TRUE(TMath::RayCapsuleHit(P(0, 5, 0), P(0, -1, 0), vCapStart, 0.5f, vAxis, 20.0f, t1, vNormal1, 0.0f));
  EXPECT_TRUE(TMath::SweptSphereSegment(P(0, 5, 0), P(0, -1, 0), vCapStart, 0.5f, vAxis, 20.0f, t2, vNormal2, 0.0f));
  EXPECT_EQ(t1, t2);
  EXPECT_TRUE(vNormal1.IsEqual(vNormal2));
  EXPECT_NEAR(t1, 4.5f, 1e-5f);

  // From inside: where the ray leaves.
  float t = 10;
  TVector4 vNormal = kMathSweptSphereUntouched;
  EXPECT_TRUE(TMath::RayCapsuleHit(P(0, 0, 0), P(0, 1, 0), vCapStart, 0.5f, vAxis, 20.0f, t, vNormal, 0.0f));
  EXPECT_NEAR(t, 0.5f, 1e-5f);
  MathSweptSphereExpectNear(vNormal, P(0, 1, 0));

  // Still inside one unit ahead: no exit found.
  t = 10;
  vNormal = kMathSweptSphereUntouched;
  EXPECT_FALSE(TMath::RayCapsuleHit(P(0, 0, 0), P(0, 1, 0), vCapStart, 2.0f, vAxis, 20.0f, t, vNormal, 0.0f));
  EXPECT_EQ(t, 10.0f);
  EXPECT_TRUE(vNormal.IsEqual(kMathSweptSphereUntouched));
}

TEST(TMathSweptSphere, SphereOverlappingCapsule)
{
  const TVector4 vCapStart = P(-5, 0, 0), vAxis = P(1, 0, 0);
  float fDepth = 10;
  TVector4 vNormal = kMathSweptSphereUntouched;
  EXPECT_TRUE(TMath::SphereCapsuleOverlap(P(0, 1.5f, 0), 1.0f, vCapStart, 1.0f, vAxis, 10.0f, fDepth, vNormal, 0.0f));
  EXPECT_EQ(fDepth, 0.5f);
  EXPECT_TRUE(vNormal.IsEqual(P(0, 1, 0)));

  // Beyond the end cap, with extra depth.
  fDepth = 10;
  EXPECT_TRUE(TMath::SphereCapsuleOverlap(P(6, 0, 0), 1.0f, vCapStart, 1.0f, vAxis, 10.0f, fDepth, vNormal, 0.25f));
  EXPECT_EQ(fDepth, 1.25f);
  EXPECT_TRUE(vNormal.IsEqual(P(1, 0, 0)));

  // Apart, or deeper than the entry depth allows: depth unchanged.
  fDepth = 10;
  vNormal = kMathSweptSphereUntouched;
  EXPECT_FALSE(TMath::SphereCapsuleOverlap(P(0, 2, 0), 1.0f, vCapStart, 1.0f, vAxis, 10.0f, fDepth, vNormal, 0.0f));  // touching
  EXPECT_EQ(fDepth, 10.0f);
  fDepth = 0.25f;
  EXPECT_FALSE(TMath::SphereCapsuleOverlap(P(0, 1.5f, 0), 1.0f, vCapStart, 1.0f, vAxis, 10.0f, fDepth, vNormal, 0.0f));
  EXPECT_EQ(fDepth, 0.25f);
  EXPECT_TRUE(vNormal.IsEqual(kMathSweptSphereUntouched));
}

TEST(TMathSweptSphere, SphereAgainstCapsuleOfLengthZero)
{
  const TVector4 vAxis = P(0, 0, 1);
  float t = 10;
  TVector4 vNormal = kMathSweptSphereUntouched;
  EXPECT_TRUE(TMath::SweptSphereCapsule(P(0, 0, 0), 1.0f, P(1, 0, 0), P(5, 0, 0), 1.0f, vAxis, 0.0f, t, vNormal, 0.0f));
  EXPECT_EQ(t, 3.0f);
  EXPECT_TRUE(vNormal.IsEqual(P(-1, 0, 0)));

  // Overlapping at the start and moving in: -skin or below.
  const float fSkin = 0.01f;
  t = 10;
  EXPECT_TRUE(TMath::SweptSphereCapsule(P(0, 0, 0), 1.0f, P(1, 0, 0), P(1.5f, 0, 0), 1.0f, vAxis, 0.0f, t, vNormal, fSkin));
  EXPECT_LE(t, -fSkin);
  EXPECT_FLOAT_EQ(t, 1.5f - 2.0f - fSkin);
  EXPECT_TRUE(vNormal.IsEqual(P(-1, 0, 0)));

  // Overlapping and moving out: a contact at t, normal not written.
  t = 10;
  vNormal = kMathSweptSphereUntouched;
  EXPECT_TRUE(TMath::SweptSphereCapsule(P(0, 0, 0), 1.0f, P(-1, 0, 0), P(1.5f, 0, 0), 1.0f, vAxis, 0.0f, t, vNormal, fSkin));
  EXPECT_EQ(t, 10.0f);
  EXPECT_TRUE(vNormal.IsEqual(kMathSweptSphereUntouched));

  // Beside the path; beyond its end (judged across x and z).
  EXPECT_FALSE(TMath::SweptSphereCapsule(P(0, 0, 0), 1.0f, P(1, 0, 0), P(5, 2.5f, 0), 1.0f, vAxis, 0.0f, t, vNormal, 0.0f));
  t = 1;
  EXPECT_FALSE(TMath::SweptSphereCapsule(P(0, 0, 0), 1.0f, P(1, 0, 0), P(5, 0, 0), 1.0f, vAxis, 0.0f, t, vNormal, 0.0f));
  EXPECT_EQ(t, 1.0f);
  EXPECT_TRUE(vNormal.IsEqual(kMathSweptSphereUntouched));
}

TEST(TMathSweptSphere, SphereAgainstCapsule)
{
  // The capsule's core runs across the path, from (5, 0, -2) along z.
  const TVector4 vCapStart = P(5, 0, -2), vAxis = P(0, 0, 1);
  float t = 10;
  TVector4 vNormal = kMathSweptSphereUntouched;
  EXPECT_TRUE(TMath::SweptSphereCapsule(P(0, 0, 0), 0.5f, P(1, 0, 0), vCapStart, 0.5f, vAxis, 4.0f, t, vNormal, 0.0f));
  EXPECT_NEAR(t, 4.0f, 1e-5f);
  MathSweptSphereExpectNear(vNormal, P(-1, 0, 0));

  // The skin enters under the root and again as ten times its value.
  const float fSkin = 0.01f;
  t = 10;
  EXPECT_TRUE(TMath::SweptSphereCapsule(P(0, 0, 0), 0.5f, P(1, 0, 0), vCapStart, 0.5f, vAxis, 4.0f, t, vNormal, fSkin));
  EXPECT_NEAR(t, 5.0f - std::sqrt(1.0f + fSkin) - 10 * fSkin, 1e-5f);

  // Overlapping at the start, moving in.
  t = 10;
  EXPECT_TRUE(TMath::SweptSphereCapsule(P(0, 0, 0), 0.5f, P(1, 0, 0), P(1.5f, 0, -2), 1.5f, vAxis, 4.0f, t, vNormal, fSkin));
  EXPECT_FLOAT_EQ(t, 1.5f - 2.0f - fSkin);
  MathSweptSphereExpectNear(vNormal, P(-1, 0, 0));
  // Moving out.
  t = 10;
  vNormal = kMathSweptSphereUntouched;
  EXPECT_TRUE(TMath::SweptSphereCapsule(P(0, 0, 0), 0.5f, P(-1, 0, 0), P(1.5f, 0, -2), 1.5f, vAxis, 4.0f, t, vNormal, fSkin));
  EXPECT_EQ(t, 10.0f);
  EXPECT_TRUE(vNormal.IsEqual(kMathSweptSphereUntouched));

  // Beside, behind, out of reach.
  EXPECT_FALSE(TMath::SweptSphereCapsule(P(0, 0, 0), 0.5f, P(1, 0, 0), P(5, 1.5f, -2), 0.5f, vAxis, 4.0f, t, vNormal, 0.0f));
  EXPECT_FALSE(TMath::SweptSphereCapsule(P(0, 0, 0), 0.5f, P(1, 0, 0), P(-5, 0, -2), 0.5f, vAxis, 4.0f, t, vNormal, 0.0f));
  t = 3;
  EXPECT_FALSE(TMath::SweptSphereCapsule(P(0, 0, 0), 0.5f, P(1, 0, 0), vCapStart, 0.5f, vAxis, 4.0f, t, vNormal, 0.0f));
  EXPECT_EQ(t, 3.0f);
  EXPECT_TRUE(vNormal.IsEqual(kMathSweptSphereUntouched));
}

TEST(TMathSweptSphere, SlideAlongSurface)
{
  const TVector4 vUp = P(0, 1, 0);
  float fOut = -7;
  TVector4 vSlide = kMathSweptSphereUntouched;

  // Straight into the surface: nothing left, no direction.
  TMath::SlideAlongSurface(P(0, -1, 0), vUp, 1.0f, 10.0f, 4.0f, fOut, vSlide, 0.1f, 0.004f, 1.0f);
  EXPECT_EQ(fOut, 0.0f);
  EXPECT_TRUE(vSlide.IsEqual(kMathSweptSphereUntouched));

  // At an angle: k = 0.8, q = 0.804.
  const TVector4 vDir(0.6f, -0.8f, 0.0f, 5.0f);
  TMath::SlideAlongSurface(vDir, vUp, 0.5f, 10.0f, 4.0f, fOut, vSlide, 0.1f, 0.004f, 1.0f);
  EXPECT_FLOAT_EQ(fOut, (1.0f - 0.804f * 0.804f) * 6.0f * 0.5f);
  MathSweptSphereExpectNear(vSlide, P(0.6f, 0.1f, 0) * (1.0f / std::sqrt(0.37f)));
  EXPECT_EQ(vSlide.w, 5.0f);
  TMath::SlideAlongSurface(vDir, vUp, 0.5f, 10.0f, 4.0f, fOut, vSlide, TTRUE, 0.1f, 0.004f, 1.0f);
  EXPECT_FLOAT_EQ(fOut, (1.0f - 0.804f) * 6.0f * 0.5f);
  // The limit cuts steep contacts off.
  fOut = -7;
  TMath::SlideAlongSurface(vDir, vUp, 0.5f, 10.0f, 4.0f, fOut, vSlide, 0.1f, 0.004f, 0.8f);
  EXPECT_EQ(fOut, 0.0f);

  // Moving away from the surface: k = 0. More used than the total: 0.
  TMath::SlideAlongSurface(P(0, 1, 0), vUp, 1.0f, 10.0f, 4.0f, fOut, vSlide, 0.1f, 0.004f, 1.0f);
  EXPECT_FLOAT_EQ(fOut, (1.0f - 0.004f * 0.004f) * 6.0f);
  TMath::SlideAlongSurface(vDir, vUp, 1.0f, 1.0f, 4.0f, fOut, vSlide, 0.1f, 0.004f, 1.0f);
  EXPECT_EQ(fOut, 0.0f);
}
