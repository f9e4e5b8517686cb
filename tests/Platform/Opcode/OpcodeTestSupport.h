// Random meshes and queries for the collision kit's tests, and reference
// tests in double precision that look at every triangle.
#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "Opcode/Opcode.h"

namespace opcodetest {

struct Vec
{
  double x = 0, y = 0, z = 0;
  Vec() = default;
  Vec(double a_fX, double a_fY, double a_fZ) : x(a_fX), y(a_fY), z(a_fZ) {}
  explicit Vec(const Opcode::Point& a_rP) : x(a_rP.x), y(a_rP.y), z(a_rP.z) {}
  Vec operator+(const Vec& o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec operator-(const Vec& o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec operator*(double s) const { return {x * s, y * s, z * s}; }
  double Dot(const Vec& o) const { return x * o.x + y * o.y + z * o.z; }
  Vec Cross(const Vec& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
  double Len2() const { return Dot(*this); }
};

// A mesh that owns its arrays, with the kit's interface over them.
struct TestMesh
{
  std::vector<Opcode::Point> oVertices;
  std::vector<uint16_t> oIndices;
  Opcode::MeshInterface oInterface;

  uint32_t NbTriangles() const { return uint32_t(oIndices.size() / 3); }
  void Bind()
  {
    oInterface.SetNbTriangles(NbTriangles());
    oInterface.SetNbVertices(uint32_t(oVertices.size()));
    oInterface.SetPointers(oIndices.data(), oVertices.data());
  }
  void Corners(uint32_t a_uiFace, Vec& a, Vec& b, Vec& c) const
  {
    a = Vec(oVertices[oIndices[a_uiFace * 3]]);
    b = Vec(oVertices[oIndices[a_uiFace * 3 + 1]]);
    c = Vec(oVertices[oIndices[a_uiFace * 3 + 2]]);
  }
};

// a_uiNbTriangles small triangles scattered in a cube of half size a_fSpread,
// some sharing vertices.
TestMesh RandomMesh(std::mt19937& a_rRandom, uint32_t a_uiNbTriangles, float a_fSpread = 40.0f);

Opcode::Point RandomPoint(std::mt19937& a_rRandom, float a_fSpread);
Opcode::Point RandomUnit(std::mt19937& a_rRandom);
float RandomFloat(std::mt19937& a_rRandom, float a_fMin, float a_fMax);
// A rotation (rows: the turned axes) with a uniform scale and a translation.
Opcode::Matrix4x4 RandomPlacement(std::mt19937& a_rRandom, float a_fScale, float a_fSpread);
Opcode::OBB RandomBox(std::mt19937& a_rRandom, float a_fSpread);

// How surely a triangle is hit: positive when it is hit by at least the
// value, negative when missed by at least its magnitude (lengths in the
// query's units, or weights for rays).
double RayMargin(const Vec& o, const Vec& d, double a_fMaxDist, bool a_bCull, const Vec& a, const Vec& b, const Vec& c, double* a_pfT = nullptr);
double SphereMargin(const Vec& a_rCenter, double a_fRadius, const Vec& a, const Vec& b, const Vec& c);
double CapsuleMargin(const Vec& p0, const Vec& p1, double a_fRadius, const Vec& a, const Vec& b, const Vec& c);
double BoxMargin(const Opcode::OBB& a_rBox, const Vec& a, const Vec& b, const Vec& c);

// A copy of a tree's nodes in memory of its own, its child addresses moved
// with it: a tree as a resource file would hold it.
struct StoredTree
{
  explicit StoredTree(const Opcode::AABBNoLeafTree& a_rTree);
  ~StoredTree() { delete[] pNodes; }
  StoredTree(const StoredTree&) = delete;
  StoredTree& operator=(const StoredTree&) = delete;

  uint32_t Address(uint32_t a_uiIndex) const { return uint32_t(reinterpret_cast<uintptr_t>(pNodes + a_uiIndex)); }

  Opcode::AABBNoLeafTree oHeader;
  Opcode::AABBNoLeafNode* pNodes;
};

}  // namespace opcodetest
