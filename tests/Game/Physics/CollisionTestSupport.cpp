/*
 * Builds the collision input of the physics tests. A MeshDesc is filled triangle by triangle, and
 * TTestModel exposes its own copy of such descriptions as engine collision meshes. The model then
 * goes into the fixture's set through Place, or into a terrain node through TestTerrain::AddModel.
 * ToFixture turns meshes and trees into the writers' types, and LoadFile reads a model back from a
 * file. The cache that CollisionTest creates lasts from its SetUp to its TearDown.
 */
#include "Game/Physics/CollisionTestSupport.h"

#include "File/TFileManager.h"
#include "File/TKVZ.h"
#include "Math/TQuaternion.h"
#include "Render/TModelCollision.h"
#include "Render/TTransformObject.h"
#include "Vorlen/TString8.h"

using namespace Vorlen;

TDEFINE_CLASS(TTestVisibleUnit, AVisibleUnit, 0, 1)

namespace collisiontest {

MeshDesc Patch(float a_fX0, float a_fZ0, float a_fX1, float a_fZ1, float a_fY, int a_iSurface)
{
  MeshDesc oMesh;
  const TVector3 a(a_fX0, a_fY, a_fZ0), b(a_fX1, a_fY, a_fZ0), c(a_fX1, a_fY, a_fZ1), d(a_fX0, a_fY, a_fZ1);
  oMesh.AddTriangle(a, b, c);
  oMesh.AddTriangle(a, c, d);
  oMesh.AddTriangle(a, c, b);
  oMesh.AddTriangle(a, d, c);
  // The group is added last because NumFaces counts the triangles added so far: four here, two for
  // each winding.
  oMesh.oGroups.push_back({oMesh.NumFaces(), a_iSurface});
  return oMesh;
}

// Corners are not shared: each triangle appends three vertices and three indices, so the second
// one gets indices 3, 4 and 5. Indices are 16 bits wide, which leaves room for 65536 vertices, or
// 21845 triangles. Groups are not touched, so the caller has to cover the new faces.
void MeshDesc::AddTriangle(const TVector3& a_rA, const TVector3& a_rB, const TVector3& a_rC)
{
  for (const TVector3* pCorner : {&a_rA, &a_rB, &a_rC})
  {
    oIndices.push_back(TUINT16(oVertices.size()));
    oVertices.push_back(*pCorner);
  }
}

TTestModel::~TTestModel()
{
  // Unload runs here because m_oMeshes, whose buffers the collision meshes point into, is
  // destroyed right after this body.
  Unload();
}

void TTestModel::SetMeshes(const std::vector<MeshDesc>& a_rMeshes)
{
  // The old collision meshes go first, since they point into the vectors that the next assignment
  // replaces. The new ones borrow from m_oMeshes in the same way, so it must not change until the
  // next SetMeshes.
  DestroyCollisionMeshes();
  m_oMeshes = a_rMeshes;
  m_iNumCollisionMeshes = TINT32(m_oMeshes.size());
  m_pCollisionMeshes = m_oMeshes.empty() ? TNULL : new TModelCollisionData[m_oMeshes.size()];
  for (size_t i = 0; i < m_oMeshes.size(); i++)
  {
    const MeshDesc& rDesc = m_oMeshes[i];
    TModelCollisionData& rMesh = m_pCollisionMeshes[i];
    rMesh.m_iBone = rDesc.iBone;
    rMesh.m_pVertices = rDesc.oVertices.empty() ? TNULL : rDesc.oVertices.data();
    rMesh.m_uiNumVertices = TUINT32(rDesc.oVertices.size());
    rMesh.m_pIndices = rDesc.oIndices.empty() ? TNULL : rDesc.oIndices.data();
    rMesh.m_uiNumIndices = TUINT32(rDesc.oIndices.size());
    rMesh.m_Groups.Resize(TINT32(rDesc.oGroups.size()));
    for (size_t g = 0; g < rDesc.oGroups.size(); g++)
    {
      rMesh.m_Groups[TINT32(g)].m_uiNumFaces = rDesc.oGroups[g].uiNumFaces;
      rMesh.m_Groups[TINT32(g)].m_iCollisionKind = rDesc.oGroups[g].iType;
      if (rDesc.oGroups[g].szName) rMesh.m_Groups[TINT32(g)].m_Name = rDesc.oGroups[g].szName;
    }
  }
}

bool TTestModel::LoadFile(const std::string& a_rPath, const std::vector<std::vector<TINT32>>& a_rGroupTypes)
{
  TKVZ* pKVZ = new TKVZ();
  if (pKVZ->Load(TString8(a_rPath.c_str()), 0) != TKVZ::LOAD_OK)
  {
    // The archive is freed here only when it can't be opened; after LoadKVZ has been given it,
    // this method leaves it alone.
    delete pKVZ;
    return false;
  }
  m_eFlags |= Flags_Created;
  if (!LoadKVZ(pKVZ)) return false;
  // Types are matched by position and surplus entries are ignored. With {{1, 2}}, groups 0 and 1
  // of mesh 0 change and the rest keep what the file gave them.
  for (size_t m = 0; m < a_rGroupTypes.size() && TINT32(m) < GetNumCollisionMeshes(); m++)
    for (size_t g = 0; g < a_rGroupTypes[m].size() && TINT32(g) < GetCollisionMeshes()[m].m_Groups.Size(); g++)
      GetCollisionMeshes()[m].m_Groups[TINT32(g)].m_iCollisionKind = a_rGroupTypes[m][g];
  return true;
}

// Corners lie within 2 of a random centre on each axis, so coordinates reach at most a_fSpread +
// 2. The mesh has no groups.
MeshDesc RandomMesh(std::mt19937& a_rRandom, TUINT32 a_uiNumFaces, float a_fSpread)
{
  std::uniform_real_distribution<float> oSpread(-a_fSpread, a_fSpread), oSize(-2.0f, 2.0f);
  MeshDesc oMesh;
  for (TUINT32 f = 0; f < a_uiNumFaces; f++)
  {
    const TVector3 c(oSpread(a_rRandom), oSpread(a_rRandom), oSpread(a_rRandom));
    TVector3 aCorners[3];
    for (TVector3& rCorner : aCorners) rCorner = TVector3(c.x + oSize(a_rRandom), c.y + oSize(a_rRandom), c.z + oSize(a_rRandom));
    oMesh.AddTriangle(aCorners[0], aCorners[1], aCorners[2]);
  }
  return oMesh;
}

fixtures::CollisionMesh ToFixture(const MeshDesc& a_rMesh)
{
  fixtures::CollisionMesh oMesh;
  oMesh.iBone = a_rMesh.iBone;
  oMesh.oVertices = a_rMesh.oVertices;
  oMesh.oIndices.assign(a_rMesh.oIndices.begin(), a_rMesh.oIndices.end());
  // Group types and names are not passed on; a test that needs the types back gives them to
  // LoadFile.
  for (const MeshDesc::Group& rGroup : a_rMesh.oGroups) oMesh.oGroups.push_back({"group", 0, rGroup.uiNumFaces, {}});
  return oMesh;
}

std::vector<fixtures::TreeNode> ToFixture(const Opcode::AABBNoLeafTree& a_rTree)
{
  std::vector<fixtures::TreeNode> oNodes(a_rTree.GetNbNodes());
  const Opcode::AABBNoLeafNode* pNodes = a_rTree.GetNodes();
  for (size_t i = 0; i < oNodes.size(); i++)
  {
    for (int a = 0; a < 3; a++)
    {
      oNodes[i].afCentre[a] = pNodes[i].m_Center[a];
      oNodes[i].afExtents[a] = pNodes[i].m_Extents[a];
    }
    const uint32_t auiData[2] = {pNodes[i].m_uiPosData, pNodes[i].m_uiNegData};
    for (int c = 0; c < 2; c++)
    {
      // An inner child is stored as a node address, and subtracting the array's start gives its
      // index: a child at the fourth node becomes Node(3). Child 0 is the positive side, child 1
      // the negative.
      oNodes[i].aChildren[c] = Opcode::AABBNoLeafNode::IsLeaf(auiData[c])
                                   ? fixtures::TreeChild::Leaf(Opcode::AABBNoLeafNode::GetPrimitive(auiData[c]))
                                   : fixtures::TreeChild::Node(uint32_t((Opcode::AABBNoLeafNode::GetNode(auiData[c]) - pNodes)));
    }
  }
  return oNodes;
}

void CollisionTest::SetUp()
{
  m_pFolder = std::make_unique<testsupport::TTempFolder>();
  ASSERT_TRUE(TFileManager::Create());
  TModel::SetLoaderKVZCallback([](TModel*) { return TTRUE; });
  ACollisionModel::CreateCache();
}

void CollisionTest::TearDown()
{
  ACollisionModel::DestroyCache();
  TModel::SetLoaderKVZCallback(TNULL);
  TFileManager::Destroy();
  m_pFolder.reset();
}

// Only one winding is added: (b - a) x (c - a) points to -y, which is up. No group is added
// either; TestTerrain::AddMesh supplies one.
void AddFloor(MeshDesc& a_rMesh, float a_fY, float a_fHalf)
{
  const TVector3 a(-a_fHalf, a_fY, -a_fHalf), b(a_fHalf, a_fY, -a_fHalf), c(a_fHalf, a_fY, a_fHalf), d(-a_fHalf, a_fY, a_fHalf);
  a_rMesh.AddTriangle(a, b, c);
  a_rMesh.AddTriangle(a, c, d);
}

TestTerrain::TestTerrain() : m_pTerrain(new ATerrainInterface(4, 5242880, 7340032, -1)) {}

TestTerrain::~TestTerrain()
{
  // Nodes are destroyed through the terrain, so it has to be deleted after them.
  for (ATerrainInterface::ModelNode* pNode : m_apNodes) m_pTerrain->DestroyModelData(pNode);
  delete m_pTerrain;
}

void TestTerrain::AddMesh(const MeshDesc& a_rWorldMesh)
{
  // World (x, y, z) is (x, z, -y) in the space of terrain models.
  MeshDesc oModelMesh = a_rWorldMesh;
  // The floor corner (50, 2, -50) becomes (50, -50, -2). This is a pure rotation, so the winding,
  // and with it the side a face points to, is kept.
  for (TVector3& rVertex : oModelMesh.oVertices) rVertex = TVector3(rVertex.x, rVertex.z, -rVertex.y);
  if (oModelMesh.oGroups.empty()) oModelMesh.oGroups.push_back({oModelMesh.NumFaces(), 0});
  TTestModel* pModel = new TTestModel;
  pModel->SetMeshes({oModelMesh});
  AddModel(pModel);
}

void TestTerrain::AddModel(TModel* a_pModel)
{
  void* pMemory = TMalloc(sizeof(ATerrainInterface::ModelNode));
  ATerrainInterface::ModelNode* pNode = new (pMemory) ATerrainInterface::ModelNode;
  // The node's managed model owns the model from now on.
  pNode->GetManagedModel().SetModel(a_pModel);
  m_pTerrain->CreateModelInstance(pNode, TNULL, "collision");
  m_apNodes.push_back(pNode);
}

void SetPlacement(TSceneObject& a_rSceneObject, const TVector3& a_rTranslation, float a_fScale)
{
  TTransformObject& rTransform = a_rSceneObject.GetTransform();
  rTransform.SetQuat(TQuaternion::IDENTITY);
  rTransform.SetTranslate(a_rTranslation);
  rTransform.SetScale(a_fScale, a_fScale, a_fScale);
}

void CollisionTest::Place(TModel* a_pModel, const TVector3& a_rTranslation, float a_fScale)
{
  SetPlacement(m_oSceneObject, a_rTranslation, a_fScale);
  // The model counts only while the set is empty. A later call with another model just moves the
  // one already there.
  if (m_oSet.GetNumModels() == 0) m_oSet.Create(a_pModel);
  m_oData.Setup(&m_oSet, &m_oSceneObject);
}

}  // namespace collisiontest
