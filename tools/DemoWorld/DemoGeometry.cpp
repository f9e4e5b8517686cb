/*
 * Turns quads, boxes and height grids given on the map into two separate products: textured
 * triangle strips for drawing and an indexed triangle list for collision. Boxes and grids of both
 * kinds reduce to AddQuad, and File converts the corners to model-file space. StripMesh gives each
 * quad four vertices of its own, and WorldModel gathers finished strips into one model.
 * CollisionBuilder instead shares vertices at equal positions and needs BeginGroup before its
 * first face. Both use 16-bit indices and throw std::length_error when a mesh outgrows them.
 */
#include "DemoWorld/DemoGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace demoworld {

namespace geometry_detail {

struct Vec
{
  float x, y, z;
};

// Model-file space of a map point: (x, z, h).
Vec File(const MapPoint& a_rPoint)
{
  return Vec{a_rPoint.x, a_rPoint.z, a_rPoint.h};
}

Vec Sub(const Vec& a, const Vec& b)
{
  return Vec{a.x - b.x, a.y - b.y, a.z - b.z};
}

Vec Cross(const Vec& a, const Vec& b)
{
  return Vec{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Length(const Vec& a)
{
  return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
}

Vec Normalised(const Vec& a)
{
  const float fLength = Length(a);
  // A zero vector, such as the normal of a quad whose first two corners coincide, becomes straight
  // up in model-file space instead of dividing by zero.
  return fLength > 0.0f ? Vec{a.x / fLength, a.y / fLength, a.z / fLength} : Vec{0.0f, 0.0f, 1.0f};
}

}  // namespace geometry_detail

using namespace geometry_detail;

void AppendQuadStrip(std::vector<uint16_t>& a_rStrip, uint16_t a_uiFirst)
{
  // a b d c: the triangles (a, b, d) and (b, d, c). Four indices a quad and
  // two for the join keep every quad's first triangle on an even place.
  if (!a_rStrip.empty())
  {
    // Quads from 0 and 4 give 0 1 3 2, 2 4, 4 5 7 6: the second starts at place 6, and the four
    // triangles across the join each hold an index twice, so they have no area.
    a_rStrip.push_back(a_rStrip.back());
    a_rStrip.push_back(a_uiFirst);
  }
  a_rStrip.insert(a_rStrip.end(), {a_uiFirst, uint16_t(a_uiFirst + 1), uint16_t(a_uiFirst + 3), uint16_t(a_uiFirst + 2)});
}

void StripMesh::AddQuad(const MapPoint& a_rA, const MapPoint& a_rB, const MapPoint& a_rC, const MapPoint& a_rD, float a_fTextureSize, float a_fLight)
{
  // Tested before anything is appended, so a throw leaves the mesh as it was. At four vertices a
  // quad, 16383 quads (65532 vertices) fit.
  if (m_oVertices.size() + 4 > 0xFFFF) throw std::length_error("world mesh " + m_oMaterial + " has too many vertices");
  const Vec a = File(a_rA), b = File(a_rB), c = File(a_rC), d = File(a_rD);
  // One flat normal for all four corners, taken from the two edges at a; c has no part in it, even
  // when the quad is not planar.
  const Vec oNormal = Normalised(Cross(Sub(b, a), Sub(d, a)));
  const Vec oU = Sub(b, a), oV = Sub(d, a);
  // An 8 m edge with a texture size of 4 runs from 0 to 2, so the texture repeats twice. The size
  // must not be zero.
  const float fU = Length(oU) / a_fTextureSize, fV = Length(oV) / a_fTextureSize;
  const float afUV[4][2] = {{0.0f, 0.0f}, {fU, 0.0f}, {fU, fV}, {0.0f, fV}};
  const Vec aCorners[4] = {a, b, c, d};
  const uint16_t uiFirst = uint16_t(m_oVertices.size());
  for (int i = 0; i < 4; i++)
  {
    WorldVertex oVertex{};
    oVertex.afPosition[0] = aCorners[i].x;
    oVertex.afPosition[1] = aCorners[i].y;
    oVertex.afPosition[2] = aCorners[i].z;
    oVertex.afNormal[0] = oNormal.x;
    oVertex.afNormal[1] = oNormal.y;
    oVertex.afNormal[2] = oNormal.z;
    for (float& rLight : oVertex.afLight) rLight = a_fLight;
    oVertex.afUV[0] = afUV[i][0];
    oVertex.afUV[1] = afUV[i][1];
    m_oVertices.push_back(oVertex);
  }
  AppendQuadStrip(m_oIndices, uiFirst);
}

// The corner orders make AddQuad's normals point out of the box, provided a_rMin is below a_rMax
// on each axis; swapping one axis turns them inward.
void StripMesh::AddBox(const MapPoint& a_rMin, const MapPoint& a_rMax, bool a_bTop, bool a_bBottom, float a_fTextureSize, float a_fLight)
{
  const float x0 = a_rMin.x, x1 = a_rMax.x, h0 = a_rMin.h, h1 = a_rMax.h, z0 = a_rMin.z, z1 = a_rMax.z;
  AddQuad(Map(x0, h0, z0), Map(x1, h0, z0), Map(x1, h1, z0), Map(x0, h1, z0), a_fTextureSize, a_fLight);
  AddQuad(Map(x1, h0, z0), Map(x1, h0, z1), Map(x1, h1, z1), Map(x1, h1, z0), a_fTextureSize, a_fLight);
  AddQuad(Map(x1, h0, z1), Map(x0, h0, z1), Map(x0, h1, z1), Map(x1, h1, z1), a_fTextureSize, a_fLight);
  AddQuad(Map(x0, h0, z1), Map(x0, h0, z0), Map(x0, h1, z0), Map(x0, h1, z1), a_fTextureSize, a_fLight);
  if (a_bTop) AddQuad(Map(x0, h1, z0), Map(x1, h1, z0), Map(x1, h1, z1), Map(x0, h1, z1), a_fTextureSize, a_fLight);
  if (a_bBottom) AddQuad(Map(x0, h0, z0), Map(x0, h0, z1), Map(x1, h0, z1), Map(x1, h0, z0), a_fTextureSize, a_fLight);
}

// Neighbouring cells share no vertices, so each is lit flat. The vertex limit is per mesh: 127 x
// 127 cells fit in an empty one, 128 x 128 need 65536 vertices and throw.
void StripMesh::AddGround(float a_fX0, float a_fZ0, float a_fX1, float a_fZ1, int a_iCells, float (*a_fnHeight)(float, float), float a_fTextureSize,
                          float a_fLight)
{
  const float fDX = (a_fX1 - a_fX0) / float(a_iCells), fDZ = (a_fZ1 - a_fZ0) / float(a_iCells);
  for (int j = 0; j < a_iCells; j++)
    for (int i = 0; i < a_iCells; i++)
    {
      const float x0 = a_fX0 + fDX * float(i), x1 = x0 + fDX, z0 = a_fZ0 + fDZ * float(j), z1 = z0 + fDZ;
      AddQuad(Map(x0, a_fnHeight(x0, z0), z0), Map(x1, a_fnHeight(x1, z0), z0), Map(x1, a_fnHeight(x1, z1), z1), Map(x0, a_fnHeight(x0, z1), z1),
              a_fTextureSize, a_fLight);
    }
}

std::array<float, 4> StripMesh::Sphere() const
{
  if (m_oVertices.empty()) return {0.0f, 0.0f, 0.0f, 1.0f};
  float afMin[3], afMax[3];
  for (int a = 0; a < 3; a++) afMin[a] = afMax[a] = m_oVertices[0].afPosition[a];
  for (const WorldVertex& rVertex : m_oVertices)
    for (int a = 0; a < 3; a++)
    {
      afMin[a] = std::min(afMin[a], rVertex.afPosition[a]);
      afMax[a] = std::max(afMax[a], rVertex.afPosition[a]);
    }
  // The centre is that of the bounding box, but the radius reaches only to the furthest vertex,
  // which can be less than the box's half diagonal.
  const Vec oCentre{(afMin[0] + afMax[0]) * 0.5f, (afMin[1] + afMax[1]) * 0.5f, (afMin[2] + afMax[2]) * 0.5f};
  float fRadius = 0.0f;
  for (const WorldVertex& rVertex : m_oVertices)
    fRadius = std::max(fRadius, Length(Sub(Vec{rVertex.afPosition[0], rVertex.afPosition[1], rVertex.afPosition[2]}, oCentre)));
  return {oCentre.x, oCentre.y, oCentre.z, fRadius + 0.01f};
}

fixtures::WorldMesh StripMesh::ToWorldMesh() const
{
  fixtures::WorldMesh oMesh;
  oMesh.oMaterial = m_oMaterial;
  oMesh.uiNumVertices = uint32_t(m_oVertices.size());
  oMesh.oIndices = m_oIndices;
  oMesh.oVertexData.resize(m_oVertices.size() * sizeof(WorldVertex));
  // Copies the vertices byte for byte, so the member order and the 44-byte size of WorldVertex are
  // the file layout.
  if (!m_oVertices.empty()) memcpy(oMesh.oVertexData.data(), m_oVertices.data(), oMesh.oVertexData.size());
  return oMesh;
}

fixtures::Model WorldModel(const std::vector<StripMesh>& a_rMeshes, float a_fRenderDistance)
{
  fixtures::Model oModel;
  oModel.fRenderDistance = a_fRenderDistance;
  fixtures::WorldDatabase oDatabase;
  fixtures::WorldNode oNode;
  std::vector<uint16_t> oLeaf;
  // The bounds start inside out, so the first vertex sets both ends.
  float afMin[3] = {1e30f, 1e30f, 1e30f}, afMax[3] = {-1e30f, -1e30f, -1e30f};
  for (const StripMesh& rMesh : a_rMeshes)
  {
    if (rMesh.Empty()) continue;
    // Meshes may share a material; it is listed once, by name.
    if (std::none_of(oModel.oMaterials.begin(), oModel.oMaterials.end(), [&](const fixtures::Material& a_rMaterial) { return a_rMaterial.oName == rMesh.Material(); }))
      oModel.oMaterials.push_back({rMesh.Material(), rMesh.Material() + ".tga"});
    // Counts only the meshes kept, so skipped empty ones leave no gap. The node's mesh and sphere
    // lists grow together and must stay in step.
    const uint16_t uiIndex = uint16_t(oDatabase.oMeshes.size());
    oDatabase.oMeshes.push_back(rMesh.ToWorldMesh());
    oNode.oMeshes.push_back(uiIndex);
    oNode.oSpheres.push_back(rMesh.Sphere());
    oLeaf.push_back(uiIndex);
    for (const WorldVertex& rVertex : rMesh.Vertices())
      for (int a = 0; a < 3; a++)
      {
        afMin[a] = std::min(afMin[a], rVertex.afPosition[a]);
        afMax[a] = std::max(afMax[a], rVertex.afPosition[a]);
      }
  }
  // Each level is copied into the next, so leaf, node and database must be complete in this order.
  oNode.oLeaves = {oLeaf};
  oDatabase.oCells = {{oNode}};
  oModel.oDatabase = oDatabase;
  const Vec oCentre{(afMin[0] + afMax[0]) * 0.5f, (afMin[1] + afMax[1]) * 0.5f, (afMin[2] + afMax[2]) * 0.5f};
  // Half the diagonal of the box round all meshes: extents of 6, 8 and 0 give 5, plus the margin.
  const float fRadius = Length(Sub(Vec{afMax[0], afMax[1], afMax[2]}, oCentre)) + 0.01f;
  oModel.oLODs = {{uint32_t(oDatabase.oMeshes.size()), 0, 2, {oCentre.x, oCentre.y, oCentre.z, fRadius}}};
  return oModel;
}

void CollisionBuilder::BeginGroup(const std::string& a_rName, uint32_t a_uiValue)
{
  // A group records only a face count, so its faces are the run following those of earlier groups.
  // After a group of 10 faces, the next one's indices start at 30. An earlier group cannot be
  // continued.
  m_oMesh.oGroups.push_back({a_rName, a_uiValue, 0, {}});
}

// Finds a vertex by exact comparison, without tolerance, or appends it. The search is linear, so
// the cost of building grows with the square of the vertex count.
uint16_t CollisionBuilder::Vertex(const MapPoint& a_rPoint)
{
  const Vec oPoint = File(a_rPoint);
  for (size_t i = 0; i < m_oMesh.oVertices.size(); i++)
  {
    const Vorlen::TVector3& rVertex = m_oMesh.oVertices[i];
    if (rVertex.x == oPoint.x && rVertex.y == oPoint.y && rVertex.z == oPoint.z) return uint16_t(i);
  }
  // Comes after the search, so a full mesh still accepts faces on existing vertices.
  if (m_oMesh.oVertices.size() >= 0xFFFF) throw std::length_error("collision mesh has too many vertices");
  m_oMesh.oVertices.push_back(Vorlen::TVector3(oPoint.x, oPoint.y, oPoint.z));
  return uint16_t(m_oMesh.oVertices.size() - 1);
}

void CollisionBuilder::AddTriangle(const MapPoint& a_rA, const MapPoint& a_rB, const MapPoint& a_rC)
{
  if (m_oMesh.oGroups.empty()) throw std::logic_error("collision faces before their group");
  // A braced list is evaluated left to right, so new vertices are numbered in corner order.
  m_oMesh.oIndices.insert(m_oMesh.oIndices.end(), {Vertex(a_rA), Vertex(a_rB), Vertex(a_rC)});
  m_oMesh.oGroups.back().uiNumFaces++;
}

void CollisionBuilder::AddQuad(const MapPoint& a_rA, const MapPoint& a_rB, const MapPoint& a_rC, const MapPoint& a_rD)
{
  // Splits along the diagonal from a to c; both triangles keep the quad's winding.
  AddTriangle(a_rA, a_rB, a_rC);
  AddTriangle(a_rA, a_rC, a_rD);
}

// With its top, a box adds 10 triangles over 8 shared vertices.
void CollisionBuilder::AddBox(const MapPoint& a_rMin, const MapPoint& a_rMax, bool a_bTop)
{
  const float x0 = a_rMin.x, x1 = a_rMax.x, h0 = a_rMin.h, h1 = a_rMax.h, z0 = a_rMin.z, z1 = a_rMax.z;
  AddQuad(Map(x0, h0, z0), Map(x1, h0, z0), Map(x1, h1, z0), Map(x0, h1, z0));
  AddQuad(Map(x1, h0, z0), Map(x1, h0, z1), Map(x1, h1, z1), Map(x1, h1, z0));
  AddQuad(Map(x1, h0, z1), Map(x0, h0, z1), Map(x0, h1, z1), Map(x1, h1, z1));
  AddQuad(Map(x0, h0, z1), Map(x0, h0, z0), Map(x0, h1, z0), Map(x0, h1, z1));
  if (a_bTop) AddQuad(Map(x0, h1, z0), Map(x1, h1, z0), Map(x1, h1, z1), Map(x0, h1, z1));
}

void CollisionBuilder::AddGround(float a_fX0, float a_fZ0, float a_fX1, float a_fZ1, int a_iCells, float (*a_fnHeight)(float, float))
{
  const float fDX = (a_fX1 - a_fX0) / float(a_iCells), fDZ = (a_fZ1 - a_fZ0) / float(a_iCells);
  for (int j = 0; j < a_iCells; j++)
    for (int i = 0; i < a_iCells; i++)
    {
      // Samples the same points as StripMesh::AddGround, so equal arguments give the drawn and the
      // collision grid the same corners.
      const float x0 = a_fX0 + fDX * float(i), x1 = x0 + fDX, z0 = a_fZ0 + fDZ * float(j), z1 = z0 + fDZ;
      AddQuad(Map(x0, a_fnHeight(x0, z0), z0), Map(x1, a_fnHeight(x1, z0), z0), Map(x1, a_fnHeight(x1, z1), z1), Map(x0, a_fnHeight(x0, z1), z1));
    }
}

}  // namespace demoworld
