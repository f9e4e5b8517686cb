// Support of the collision tests: models whose collision meshes are built
// in memory or read from resource files written by the fixture writers,
// scene objects that place them, and the shared collision cache.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Fixtures/CollisionTreeWriter.h"
#include "Fixtures/ModelWriter.h"
#include "Math/TVector3.h"
#include "Math/TVector4.h"
#include "Physics/ACollisionData.h"
#include "Physics/ACollisionModel.h"
#include "Physics/ACollisionModelSet.h"
#include "Platform/DX8/TModelHAL.h"
#include "Render/TSceneObject.h"
#include "Terrain/ATerrainInterface.h"
#include "Assets/AModelInstance.h"
#include "Units/Core/AVisibleUnit.h"
#include "support/TTempFolder.h"

// A visible unit whose model instance places one scene object; it is shown
// while its instance is.
class TTestVisibleUnit : public AVisibleUnit
{
  TDECLARE_CLASS(TTestVisibleUnit, AVisibleUnit)

public:
  AModelInstance* GetModelInstance() override { return &m_oInstance; }
  void SetVisible(Vorlen::TBOOL a_bVisible) override { m_oInstance.SetVisible(a_bVisible); }
  Vorlen::TBOOL IsVisible() override { return m_oInstance.IsVisible(); }
  void SetScale(Vorlen::TFLOAT) override {}
  void UpdateBounds() override {}

  // The instance owns its scene object.
  Vorlen::TSceneObject& m_oSceneObject = *new Vorlen::TSceneObject;
  AModelInstance m_oInstance{TNULL, &m_oSceneObject, TTRUE};
};

namespace collisiontest {

// A position (w = 1).
inline Vorlen::TVector4 Point(float x, float y, float z)
{
  return Vorlen::TVector4(x, y, z, 1.0f);
}

// One collision mesh: vertices, index triples, and groups as runs of faces
// with their types.
struct MeshDesc
{
  std::vector<Vorlen::TVector3> oVertices;
  std::vector<Vorlen::TUINT16> oIndices;
  Vorlen::TINT32 iBone = -1;
  struct Group
  {
    Vorlen::TUINT32 uiNumFaces;
    Vorlen::TINT32 iType;
    // The group's name, when it needs one.
    const char* szName = nullptr;
  };
  std::vector<Group> oGroups;

  // One triangle more.
  void AddTriangle(const Vorlen::TVector3& a_rA, const Vorlen::TVector3& a_rB, const Vorlen::TVector3& a_rC);
  Vorlen::TUINT32 NumFaces() const { return Vorlen::TUINT32(oIndices.size() / 3); }
};

// A square of two triangles at height a_fY, both windings, of one surface
// type.
MeshDesc Patch(float a_fX0, float a_fZ0, float a_fX1, float a_fZ1, float a_fY, int a_iSurface = 0);

// A model with collision meshes and nothing else. Its meshes are set in
// memory, or read from a resource file it takes over.
class TTestModel : public Vorlen::TModelHAL
{
public:
  TTestModel() = default;
  ~TTestModel() override;

  void SetMeshes(const std::vector<MeshDesc>& a_rMeshes);
  // Loads the file (its collision and skeleton) and sets the groups'
  // types; false when the model refuses the file.
  bool LoadFile(const std::string& a_rPath, const std::vector<std::vector<Vorlen::TINT32>>& a_rGroupTypes = {});

private:
  std::vector<MeshDesc> m_oMeshes;
};

// A mesh of a_uiNumFaces small triangles spread over a cube.
MeshDesc RandomMesh(std::mt19937& a_rRandom, Vorlen::TUINT32 a_uiNumFaces, float a_fSpread);
// The same mesh for the model writer.
fixtures::CollisionMesh ToFixture(const MeshDesc& a_rMesh);
// The nodes of a tree, indices in place of addresses.
std::vector<fixtures::TreeNode> ToFixture(const Opcode::AABBNoLeafTree& a_rTree);

// Places the scene object at a translation with a uniform scale (its
// transform back in quaternion form, so that the collision data takes the
// new local matrix).
void SetPlacement(Vorlen::TSceneObject& a_rSceneObject, const Vorlen::TVector3& a_rTranslation, float a_fScale);

// A square across x and z at height y, facing up (-y).
void AddFloor(MeshDesc& a_rMesh, float a_fY, float a_fHalf);

// A terrain whose collision is built in memory: meshes given in world space
// become the collision of terrain model nodes (which stand a quarter turn
// about x, as the terrain places its models).
class TestTerrain
{
public:
  // The terrain interface, without a file.
  TestTerrain();
  ~TestTerrain();
  TestTerrain(const TestTerrain&) = delete;
  TestTerrain& operator=(const TestTerrain&) = delete;

  // One node more, carrying the mesh.
  void AddMesh(const MeshDesc& a_rWorldMesh);
  // One node more, carrying the model (the node owns it from then on).
  void AddModel(Vorlen::TModel* a_pModel);
  ATerrainInterface* Get() const { return m_pTerrain; }

private:
  ATerrainInterface* m_pTerrain;
  std::vector<ATerrainInterface::ModelNode*> m_apNodes;
};

// A model's set placed by a scene object; the cache exists while the
// test runs, and a file manager and a temporary folder for file tests.
class CollisionTest : public testing::Test
{
protected:
  void SetUp() override;
  void TearDown() override;

  // A set over the model (made at the first call), placed at a translation
  // with a uniform scale.
  void Place(Vorlen::TModel* a_pModel, const Vorlen::TVector3& a_rTranslation = {0, 0, 0}, float a_fScale = 1.0f);

  std::unique_ptr<testsupport::TTempFolder> m_pFolder;
  Vorlen::TSceneObject m_oSceneObject;
  ACollisionModelSet m_oSet;
  ACollisionData m_oData;
};

}  // namespace collisiontest
