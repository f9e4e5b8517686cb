// Geometry of the demo world. Places are given on the map: x east, z north,
// h up (metres). The game's world space holds (x, -h, z) (its vertical axis
// grows downward); the model files of the world family and of collision
// hold (x, z, h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Fixtures/ModelWriter.h"

namespace demoworld {

struct MapPoint
{
  float x = 0.0f, h = 0.0f, z = 0.0f;
};

inline MapPoint Map(float a_fX, float a_fH, float a_fZ)
{
  return MapPoint{a_fX, a_fH, a_fZ};
}

// Appends a quad of the four vertices from a_uiFirst (in order around it) to
// a triangle strip, joined to what the strip holds by two repeated indices.
void AppendQuadStrip(std::vector<uint16_t>& a_rStrip, uint16_t a_uiFirst);

// The 44-byte vertex of the world family, in model-file space.
struct WorldVertex
{
  float afPosition[3];
  float afNormal[3];
  float afLight[3];
  float afUV[2];
};
static_assert(sizeof(WorldVertex) == 44);

// One world mesh: a single triangle strip of quads and triangles (joined by
// degenerate triangles), one material.
class StripMesh
{
public:
  explicit StripMesh(std::string a_oMaterial) : m_oMaterial(std::move(a_oMaterial)) {}

  // A quad of four corners in order around it (either winding: the world
  // materials draw both faces); texture coordinates repeat every
  // a_fTextureSize metres along the quad's two edges from a_rA. a_fLight is
  // the vertex lighting (1 lit, 0 in shadow).
  void AddQuad(const MapPoint& a_rA, const MapPoint& a_rB, const MapPoint& a_rC, const MapPoint& a_rD, float a_fTextureSize = 4.0f,
               float a_fLight = 1.0f);
  // A box from a_rMin to a_rMax: its four sides, and its top and bottom when
  // asked.
  void AddBox(const MapPoint& a_rMin, const MapPoint& a_rMax, bool a_bTop = true, bool a_bBottom = false, float a_fTextureSize = 4.0f,
              float a_fLight = 1.0f);
  // A flat grid over [x0, x1] x [z0, z1] at a height given per point,
  // a_iCells by a_iCells quads.
  void AddGround(float a_fX0, float a_fZ0, float a_fX1, float a_fZ1, int a_iCells, float (*a_fnHeight)(float, float), float a_fTextureSize,
                 float a_fLight = 1.0f);

  bool Empty() const { return m_oVertices.empty(); }
  const std::string& Material() const { return m_oMaterial; }
  const std::vector<WorldVertex>& Vertices() const { return m_oVertices; }
  const std::vector<uint16_t>& Indices() const { return m_oIndices; }
  // The bounding sphere in model-file space: centre x, y, z and radius.
  std::array<float, 4> Sphere() const;
  fixtures::WorldMesh ToWorldMesh() const;

private:
  std::string m_oMaterial;
  std::vector<WorldVertex> m_oVertices;
  std::vector<uint16_t> m_oIndices;
};

// A world model of the meshes (one cell, one node), its materials' textures
// named "<material>.tga"; a_fRenderDistance is the model's draw distance.
fixtures::Model WorldModel(const std::vector<StripMesh>& a_rMeshes, float a_fRenderDistance = 400.0f);

// Collision triangles in model-file space, with their face groups: each
// group a name (its first ten characters a prefix, the section name after
// it for terrain collision) and its faces.
class CollisionBuilder
{
public:
  // Starts a group; the faces added next belong to it.
  void BeginGroup(const std::string& a_rName, uint32_t a_uiValue = 0);
  void AddTriangle(const MapPoint& a_rA, const MapPoint& a_rB, const MapPoint& a_rC);
  void AddQuad(const MapPoint& a_rA, const MapPoint& a_rB, const MapPoint& a_rC, const MapPoint& a_rD);
  void AddBox(const MapPoint& a_rMin, const MapPoint& a_rMax, bool a_bTop = true);
  // A grid of a_iCells x a_iCells quads with heights from a_fnHeight.
  void AddGround(float a_fX0, float a_fZ0, float a_fX1, float a_fZ1, int a_iCells, float (*a_fnHeight)(float, float));

  fixtures::CollisionMesh Mesh() const { return m_oMesh; }

private:
  uint16_t Vertex(const MapPoint& a_rPoint);

  fixtures::CollisionMesh m_oMesh;
};

}  // namespace demoworld
