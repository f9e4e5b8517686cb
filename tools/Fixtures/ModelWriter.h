// Writes a model's data (the ZMV layout) into a resource file: the skeleton
// header and skeleton, the collision meshes, the header of the levels of
// detail, the materials and one record per skin mesh, each under its symbol
// (with a prefix for a model packed into a shared file).
//
//   fixtures::KVZWriter oWriter;
//   fixtures::Model oModel;
//   oModel.oLODs = {{2, 0, 0, {0, 0, 0, 1}}};          // two skin meshes
//   oModel.oCollision = {{-1, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}, {{"wood", 7, 1, {}}}}};
//   fixtures::AddModel(oWriter, oWriter.AddSection(), oModel);
//   oWriter.WriteFile("Data/Models/Cow.kvz");
//
// The layout returned gives where each record lies, so that tests can damage
// single fields afterwards (ByteBuffer::Set).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Fixtures/AnimationWriter.h"
#include "Fixtures/KVZWriter.h"
#include "Math/TVector3.h"

namespace fixtures {

struct CollisionGroup
{
  std::string oName;
  uint32_t uiValue = 0;
  uint32_t uiNumFaces = 0;
  std::vector<std::pair<uint16_t, uint16_t>> oPairs;
};

struct CollisionMesh
{
  int32_t iBone = -1;
  std::vector<Vorlen::TVector3> oVertices;
  std::vector<uint16_t> oIndices;
  std::vector<CollisionGroup> oGroups;
};

struct LOD
{
  uint32_t uiFirstMeshCount = 0;
  uint32_t uiSecondMeshCount = 0;
  uint32_t uiShaderKind = 0;  // 0 skin, 2 world, 4 grass
  float afSphere[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

struct Material
{
  std::string oName;
  std::string oTexture;
};

// A skin mesh "LOD%d_Mesh_%d" with its sub-meshes; vertices are 40 bytes,
// each byte uiVertexFill, or the bytes of oVertexData when it is given.
struct SkinSubMesh
{
  uint16_t uiNumVertices = 0;
  uint16_t uiValue = 0;
  std::vector<uint32_t> oBones;
  std::vector<uint16_t> oIndices;
  uint32_t auiValues[6] = {};
  uint8_t uiVertexFill = 0;
  std::vector<uint8_t> oVertexData;
};

struct SkinMesh
{
  std::string oMaterial;
  uint16_t uiMaxIndices = 0;
  uint16_t uiMaxVertices = 0;
  std::vector<SkinSubMesh> oSubMeshes;
};

// The world meshes of "Database": each node lists meshes of the database in
// its CellMeshSphere array, and its render-group tree has one leaf per entry
// of oLeaves (a chain of groups when there are several), each leaf listing
// indices into that array. World vertices are 44 bytes, each byte
// uiVertexFill, or the bytes of oVertexData when it is given.
struct WorldMesh
{
  std::string oMaterial;
  uint32_t uiNumVertices = 0;
  std::vector<uint16_t> oIndices;
  uint16_t uiValue = 0;
  uint8_t uiVertexFill = 0;
  std::vector<uint8_t> oVertexData;
};

// A node of a cell's own sphere tree: a branch names its two children by
// index in the tree (the first is written inline behind it), a leaf lists
// mesh indices.
struct WorldGroup
{
  float afSphere[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  int iFirst = -1;
  int iSecond = -1;
  std::vector<uint16_t> oMeshes;
};

struct WorldNode
{
  std::vector<uint32_t> oMeshes;
  std::vector<std::vector<uint16_t>> oLeaves;
  // Per mesh of oMeshes, its sphere (centre (0, 0, 0), radius 1 when not
  // given).
  std::vector<std::array<float, 4>> oSpheres;
  // When given, this tree (group 0 on top) in place of oLeaves.
  std::vector<WorldGroup> oTree;
};

struct WorldDatabase
{
  std::vector<WorldMesh> oMeshes;
  std::vector<std::vector<WorldNode>> oCells;
};

// The window of a keyframe library that a skeleton plays.
struct KeyWindow
{
  std::string oLibrary;
  int32_t iTKeyCount = 0, iQKeyCount = 0, iSKeyCount = 0;
  int32_t iTKeyStart = 0, iQKeyStart = 0, iSKeyStart = 0;
};

struct Model
{
  // With a skeleton: "SkeletonHeader" and "Skeleton".
  std::optional<std::pair<KeyWindow, Skeleton>> oSkeleton;
  bool bCollision = true;
  std::vector<CollisionMesh> oCollision;
  bool bHeader = true;
  float fRenderDistance = 100.0f;
  std::vector<LOD> oLODs;
  std::vector<Material> oMaterials;
  // The material of every skin mesh (the first material when empty).
  std::string oMeshMaterial;
  // The skin meshes of a level, by level index, in place of the plain
  // records.
  std::vector<std::pair<int, std::vector<SkinMesh>>> oSkinMeshes;
  // With world or grass levels: "Database".
  std::optional<WorldDatabase> oDatabase;
};

struct ModelLayout
{
  uint32_t uiSkeletonHeader = 0;
  SkeletonLayout oSkeleton;
  uint32_t uiCollision = 0;
  uint32_t uiCollisionMeshes = 0;           // the first 28-byte record
  std::vector<uint32_t> oCollisionGroups;   // per mesh, its first 24-byte group record (0: none)
  std::vector<uint32_t> oCollisionIndices;  // per mesh, its indices (0: none)
  uint32_t uiHeader = 0;
  uint32_t uiMaterials = 0;
  std::vector<uint32_t> oMeshes;            // skin mesh records, level by level
  std::vector<uint32_t> oSubMeshes;         // 52-byte sub-mesh records of the meshes given, in order
  uint32_t uiDatabase = 0;
  std::vector<uint32_t> oWorldMeshes;       // 28-byte mesh definitions, in database order
  std::vector<uint32_t> oRenderGroups;      // every render group written
};

// Everything into a_rSection; the symbols carry a_rPrefix in front.
ModelLayout AddModel(KVZWriter& a_rWriter, KVZWriter::Section& a_rSection, const Model& a_rModel, const std::string& a_rPrefix = "");

}  // namespace fixtures
