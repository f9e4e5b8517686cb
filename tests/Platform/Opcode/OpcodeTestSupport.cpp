/*
 * Makes random meshes, placements and boxes from a caller's random engine, and measures in double
 * precision how clearly a query hits or misses one triangle. The margins share one convention,
 * positive for a hit and negative for a miss, so a test can compare the sign with a collider's
 * report and ignore values near zero. Sphere and capsule margins rest on closest distances, the
 * box margin on separating axes, and the ray margin on the weights of the crossing point. The last
 * part copies a tree's nodes into a new array and moves their child addresses to match.
 */
#include "OpcodeTestSupport.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "Core/TMemory.h"

using namespace Opcode;

namespace opcodetest {

// Trees keep 32-bit node addresses, so the kit needs the program's heap
// below 4 GiB: the engine's. Its allocation operators come with its memory
// manager, which this brings into the program (under the sanitizer nothing
// else would, and the sanitizer's own allocator would serve new).
static const bool s_bEngineHeap = Vorlen::TMemory::GetMemory() != nullptr;

// Each call draws from the shared engine, so adding or removing one changes everything generated
// after it from the same seed.
float RandomFloat(std::mt19937& a_rRandom, float a_fMin, float a_fMax)
{
  return std::uniform_real_distribution<float>(a_fMin, a_fMax)(a_rRandom);
}

Point RandomPoint(std::mt19937& a_rRandom, float a_fSpread)
{
  return Point(RandomFloat(a_rRandom, -a_fSpread, a_fSpread), RandomFloat(a_rRandom, -a_fSpread, a_fSpread),
               RandomFloat(a_rRandom, -a_fSpread, a_fSpread));
}

Point RandomUnit(std::mt19937& a_rRandom)
{
  // Points outside the unit ball are drawn again, or directions would crowd towards the cube's
  // corners. Points closer than 0.1 to the centre are too, which keeps the division well away from
  // zero.
  for (;;)
  {
    const Point p = RandomPoint(a_rRandom, 1.0f);
    const float fLen2 = p.SquareMagnitude();
    if (fLen2 > 0.01f && fLen2 <= 1.0f) return p * (1.0f / std::sqrt(fLen2));
  }
}

TestMesh RandomMesh(std::mt19937& a_rRandom, uint32_t a_uiNbTriangles, float a_fSpread)
{
  TestMesh oMesh;
  for (uint32_t t = 0; t < a_uiNbTriangles; t++)
  {
    const Point oCentre = RandomPoint(a_rRandom, a_fSpread);
    const float fSize = RandomFloat(a_rRandom, 0.2f, 4.0f);
    for (int k = 0; k < 3; k++)
    {
      // Now and then a corner of the triangle before.
      if (t > 0 && k == 0 && oMesh.oVertices.size() >= 3 && RandomFloat(a_rRandom, 0.0f, 1.0f) < 0.2f && oMesh.oVertices.size() < 65535)
      {
        // The newest vertex: after a first triangle 0, 1, 2 the second may start at 2 and add 3
        // and 4. Its other corners lie around a new centre, so such a triangle can be long.
        oMesh.oIndices.push_back(uint16_t(oMesh.oVertices.size() - 1));
        continue;
      }
      // Indices have 16 bits. Once 65535 vertices exist, further corners are picked from those, as
      // happens with 30000 triangles.
      if (oMesh.oVertices.size() >= 65535)
      {
        oMesh.oIndices.push_back(uint16_t(std::uniform_int_distribution<uint32_t>(0, 65534)(a_rRandom)));
        continue;
      }
      oMesh.oIndices.push_back(uint16_t(oMesh.oVertices.size()));
      oMesh.oVertices.push_back(oCentre + RandomPoint(a_rRandom, fSize));
    }
  }
  // Only after the last push_back, since a growing vector moves its buffer and the interface keeps
  // addresses.
  oMesh.Bind();
  return oMesh;
}

Matrix4x4 RandomPlacement(std::mt19937& a_rRandom, float a_fScale, float a_fSpread)
{
  // Axes from a random unit quaternion.
  const float w = RandomFloat(a_rRandom, -1, 1), x = RandomFloat(a_rRandom, -1, 1), y = RandomFloat(a_rRandom, -1, 1),
              z = RandomFloat(a_rRandom, -1, 1);
  // The small term keeps the division finite if all four draws are 0.
  const float n = 1.0f / std::sqrt(w * w + x * x + y * y + z * z + 1e-12f);
  const float qw = w * n, qx = x * n, qy = y * n, qz = z * n;
  Matrix4x4 m = Matrix4x4::Identity();
  // Row i is where axis i is turned to. A quarter turn about z has qw = qz = 0.7071, which makes
  // row 0 (0, 1, 0): x becomes y.
  m.m[0][0] = 1 - 2 * (qy * qy + qz * qz);
  m.m[0][1] = 2 * (qx * qy + qz * qw);
  m.m[0][2] = 2 * (qx * qz - qy * qw);
  m.m[1][0] = 2 * (qx * qy - qz * qw);
  m.m[1][1] = 1 - 2 * (qx * qx + qz * qz);
  m.m[1][2] = 2 * (qy * qz + qx * qw);
  m.m[2][0] = 2 * (qx * qz + qy * qw);
  m.m[2][1] = 2 * (qy * qz - qx * qw);
  m.m[2][2] = 1 - 2 * (qx * qx + qy * qy);
  // Only the three axes are scaled; the translation is written afterwards and stays within
  // a_fSpread.
  for (int r = 0; r < 3; r++)
    for (int c = 0; c < 3; c++) m.m[r][c] *= a_fScale;
  const Point t = RandomPoint(a_rRandom, a_fSpread);
  m.m[3][0] = t.x;
  m.m[3][1] = t.y;
  m.m[3][2] = t.z;
  return m;
}

OBB RandomBox(std::mt19937& a_rRandom, float a_fSpread)
{
  // Scale 1 keeps the rows at unit length, so the extents are true half sizes along them.
  const Matrix4x4 m = RandomPlacement(a_rRandom, 1.0f, a_fSpread);
  OBB oBox;
  oBox.m_Center = m.Row(3);
  oBox.m_Extents = Point(RandomFloat(a_rRandom, 0.1f, 4.0f), RandomFloat(a_rRandom, 0.1f, 4.0f), RandomFloat(a_rRandom, 0.1f, 4.0f));
  for (int i = 0; i < 3; i++) oBox.m_Axes[i] = m.Row(i);
  return oBox;
}

// Solves o + d t = a + e1 u + e2 v. The ray hits when u, v, 1 - u - v, t and the length left over
// are all positive, so the smallest of them is the margin.
double RayMargin(const Vec& o, const Vec& d, double a_fMaxDist, bool a_bCull, const Vec& a, const Vec& b, const Vec& c, double* a_pfT)
{
  const Vec e1 = b - a, e2 = c - a;
  const Vec n = e1.Cross(e2);
  const double fScale = std::sqrt(n.Len2() * d.Len2());
  // A triangle without area or a ray without direction: 0 leaves it undecided.
  if (fScale == 0.0) return 0.0;
  const Vec p = d.Cross(e2);
  const double det = e1.Dot(p);
  // Positive when the ray runs against the normal e1 x e2, which is the front side.
  const double fCos = det / fScale;
  if (std::fabs(fCos) < 1e-3) return 0.0;  // along the plane: either answer
  const Vec s = o - a;
  const double u = s.Dot(p) / det;
  const Vec q = s.Cross(e1);
  const double v = d.Dot(q) / det;
  const double t = e2.Dot(q) / det;
  // Written for a miss as well, but not by the early returns above.
  if (a_pfT) *a_pfT = t;
  double fMargin = std::min({u, v, 1.0 - u - v});
  // Distances are made relative: t = 9 with a limit of 10 gives 1 / 10 = 0.1.
  fMargin = std::min(fMargin, std::min(t, a_fMaxDist - t) / (1.0 + std::fabs(t)));
  if (a_bCull) fMargin = std::min(fMargin, fCos);
  return fMargin;
}

namespace {

// Goes through the corners and edges by the signs of the dot products, and takes the inside when
// none fits. With a (0,0,0), b (2,0,0), c (0,2,0) and p (1,-1,0), d1 is 2, d3 is -2 and vc is -8,
// so edge ab answers with its middle (1,0,0).
Vec ClosestOnTriangle(const Vec& p, const Vec& a, const Vec& b, const Vec& c)
{
  const Vec ab = b - a, ac = c - a, ap = p - a;
  const double d1 = ab.Dot(ap), d2 = ac.Dot(ap);
  if (d1 <= 0 && d2 <= 0) return a;
  const Vec bp = p - b;
  const double d3 = ab.Dot(bp), d4 = ac.Dot(bp);
  if (d3 >= 0 && d4 <= d3) return b;
  const double vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  const Vec cp = p - c;
  const double d5 = ab.Dot(cp), d6 = ac.Dot(cp);
  if (d6 >= 0 && d5 <= d6) return c;
  const double vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  const double va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  const double k = 1.0 / (va + vb + vc);
  return a + ab * (vb * k) + ac * (vc * k);
}

double SegSegDist2(const Vec& p1, const Vec& q1, const Vec& p2, const Vec& q2)
{
  // Dense enough: minimise over s exactly for each end, then refine by
  // the closed form with clamping.
  const Vec d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const double a = d1.Len2(), e = d2.Len2(), f = d2.Dot(r);
  double s = 0, t = 0;
  if (a <= 1e-30 && e <= 1e-30) return r.Len2();
  if (a <= 1e-30)
    t = std::clamp(f / e, 0.0, 1.0);
  else
  {
    const double c = d1.Dot(r);
    if (e <= 1e-30)
      s = std::clamp(-c / a, 0.0, 1.0);
    else
    {
      const double b = d1.Dot(d2), den = a * e - b * b;
      // For parallel segments den is 0 and many pairs are equally near, so s starts at 0 and t
      // follows from it.
      s = den > 0 ? std::clamp((b * f - c * e) / den, 0.0, 1.0) : 0.0;
      t = (b * s + f) / e;
      if (t < 0)
      {
        // The s found before belonged to a t off the segment, so it is solved again for the end
        // that t was moved to.
        t = 0;
        s = std::clamp(-c / a, 0.0, 1.0);
      }
      else if (t > 1)
      {
        t = 1;
        s = std::clamp((b - c) / a, 0.0, 1.0);
      }
    }
  }
  return ((p1 + d1 * s) - (p2 + d2 * t)).Len2();
}

}  // namespace

// The radius less the distance: radius 2 at distance 3 gives -1.
double SphereMargin(const Vec& a_rCenter, double a_fRadius, const Vec& a, const Vec& b, const Vec& c)
{
  return a_fRadius - std::sqrt((a_rCenter - ClosestOnTriangle(a_rCenter, a, b, c)).Len2());
}

double CapsuleMargin(const Vec& p0, const Vec& p1, double a_fRadius, const Vec& a, const Vec& b, const Vec& c)
{
  // Through the triangle: the depth of the crossing decides.
  const Vec d = p1 - p0;
  const Vec e1 = b - a, e2 = c - a;
  const Vec p = d.Cross(e2);
  const double det = e1.Dot(p);
  if (det != 0.0)
  {
    const Vec s = p0 - a;
    const double u = s.Dot(p) / det;
    const Vec q = s.Cross(e1);
    const double v = d.Dot(q) / det;
    const double t = e2.Dot(q) / det;
    if (u > 1e-6 && v > 1e-6 && u + v < 1 - 1e-6 && t > 1e-6 && t < 1 - 1e-6) return a_fRadius;
  }
  // Without a crossing, the nearest pair includes an end of the segment or an edge of the
  // triangle, so two points and three edges are enough. Crossings close to an edge also come here,
  // where the distance is nearly 0 anyway.
  double fBest = std::min((p0 - ClosestOnTriangle(p0, a, b, c)).Len2(), (p1 - ClosestOnTriangle(p1, a, b, c)).Len2());
  fBest = std::min({fBest, SegSegDist2(p0, p1, a, b), SegSegDist2(p0, p1, b, c), SegSegDist2(p0, p1, c, a)});
  return a_fRadius - std::sqrt(fBest);
}

// Looks for a separating axis among 13: the box's three, the triangle's normal and nine edge
// products. The widest gap decides, and its sign is turned to make a miss negative.
double BoxMargin(const OBB& a_rBox, const Vec& a, const Vec& b, const Vec& c)
{
  const Vec oCentre(a_rBox.m_Center);
  const Vec aAxes[3] = {Vec(a_rBox.m_Axes[0]), Vec(a_rBox.m_Axes[1]), Vec(a_rBox.m_Axes[2])};
  const double afExt[3] = {a_rBox.m_Extents.x, a_rBox.m_Extents.y, a_rBox.m_Extents.z};
  std::vector<Vec> oAxes(aAxes, aAxes + 3);
  const Vec aEdges[3] = {b - a, c - b, a - c};
  oAxes.push_back(aEdges[0].Cross(aEdges[1]));
  for (const Vec& rA : aAxes)
    for (const Vec& rE : aEdges) oAxes.push_back(rA.Cross(rE));

  double fMaxGap = -std::numeric_limits<double>::infinity();
  for (const Vec& L : oAxes)
  {
    const double fLen = std::sqrt(L.Len2());
    // Nearly parallel edges give a product with no usable direction.
    if (fLen < 1e-9) continue;
    double r = 0;
    for (int i = 0; i < 3; i++) r += afExt[i] * std::fabs(aAxes[i].Dot(L));
    const double cl = oCentre.Dot(L);
    const double p0 = a.Dot(L), p1 = b.Dot(L), p2 = c.Dot(L);
    // Box from -2 to 2, triangle from 3 to 5: the gap is the larger of 1 and -7. Dividing by the
    // axis length turns it into a real distance.
    const double fGap = std::max(std::min({p0, p1, p2}) - (cl + r), (cl - r) - std::max({p0, p1, p2})) / fLen;
    fMaxGap = std::max(fMaxGap, fGap);
  }
  return -fMaxGap;
}

StoredTree::StoredTree(const AABBNoLeafTree& a_rTree)
{
  const uint32_t uiCount = a_rTree.GetNbNodes();
  pNodes = new AABBNoLeafNode[uiCount];
  memcpy(pNodes, a_rTree.GetNodes(), sizeof(AABBNoLeafNode) * uiCount);
  const uint32_t uiOldBase = a_rTree.m_uiNodes;
  const uint32_t uiNewBase = Address(0);
  for (uint32_t i = 0; i < uiCount; i++)
  {
    // Inner children are absolute addresses and would still lead into the old array; leaves hold
    // face numbers and stay. With the old base 0x1000 and the new one 0x5000, child 0x1040 becomes
    // 0x5040.
    for (uint32_t* pData : {&pNodes[i].m_uiPosData, &pNodes[i].m_uiNegData})
      if (!AABBNoLeafNode::IsLeaf(*pData)) *pData = *pData - uiOldBase + uiNewBase;
  }
  oHeader.m_uiNbNodes = uiCount;
  oHeader.m_uiNodes = uiNewBase;
}

}  // namespace opcodetest
