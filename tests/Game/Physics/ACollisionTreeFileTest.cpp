// Trees stored in model files: used in place when they fit their mesh,
// rebuilt from the triangles when they are damaged.
#include <gtest/gtest.h>

#include <random>

#include "Game/Physics/CollisionTestSupport.h"
#include "File/TKVZ.h"
#include "Physics/ACollisionModelRayHitList.h"
#include "support/TAssertCounter.h"
#include "support/TGameServices.h"

using namespace Vorlen;
using namespace collisiontest;

namespace {

// Checks that a collision tree stored in a model file is used where it lies when it fits the mesh,
// and that a damaged one gives way to a tree built from the triangles. SetUp makes one random mesh
// and takes the nodes of the tree built for it; WriteModel puts that mesh into a file, with or
// without nodes. The tests load such files, create a model set from each and send the same rays to
// it and to a set whose file holds the mesh alone. Hits and distances have to match exactly.
class CollisionTreeFiles : public CollisionTest
{
protected:
  void SetUp() override
  {
    CollisionTest::SetUp();
    std::mt19937 oRandom(23);
    m_oMesh = RandomMesh(oRandom, 400, 25.0f);
    // The kit's own tree of the mesh, as the file will hold it.
    TTestModel oModel;
    oModel.SetMeshes({m_oMesh});
    ACollisionModelSet oSet;
    ASSERT_TRUE(oSet.Create(&oModel));
    m_oNodes = ToFixture(*oSet.GetCollisionModel(0)->GetOpcodeModel().GetTree());
    // The tree stores inner nodes only, with one face per leaf, so 400 triangles give 400 - 1 =
    // 399 nodes. The damages below rely on this: leaf 400 is the first face number past the mesh.
    ASSERT_EQ(m_oNodes.size(), 399u);
    testsupport::TGameServices::Set();
  }

  // The model file with the mesh and, unless empty, these tree nodes.
  void WriteModel(const std::string& a_rPath, const std::vector<fixtures::TreeNode>& a_rNodes, int64_t a_iNodeCount = -1,
                  bool a_bRawHeaderPointer = false)
  {
    fixtures::KVZWriter oWriter;
    auto& rSection = oWriter.AddSection();
    fixtures::Model oModel;
    oModel.bHeader = false;
    oModel.oCollision = {ToFixture(m_oMesh)};
    fixtures::AddModel(oWriter, rSection, oModel);
    if (!a_rNodes.empty())
    {
      const fixtures::CollisionTreeLayout oLayout = fixtures::AddCollisionTree(oWriter, rSection, a_rNodes, "", a_iNodeCount);
      // Without its relocation the node array's address is a small offset.
      if (a_bRawHeaderPointer) oWriter.DropRelocation(rSection.Index(), oLayout.uiHeader + 4);
    }
    oWriter.WriteFile(a_rPath);
  }

  MeshDesc m_oMesh;
  std::vector<fixtures::TreeNode> m_oNodes;
};

}  // namespace

TEST_F(CollisionTreeFiles, AStoredTreeIsUsedInPlaceAndAnswersAsABuiltOne)
{
  WriteModel("stored.kvz", m_oNodes);
  WriteModel("plain.kvz", {});
  testsupport::TAssertCounter oCounter;
  TTestModel oStoredModel, oPlainModel;
  ASSERT_TRUE(oStoredModel.LoadFile("stored.kvz"));
  ASSERT_TRUE(oPlainModel.LoadFile("plain.kvz"));

  ACollisionModelSet oStoredSet, oPlainSet;
  ASSERT_TRUE(oStoredSet.Create(&oStoredModel));
  ASSERT_TRUE(oPlainSet.Create(&oPlainModel));
  const ACollisionModel* pStored = oStoredSet.GetCollisionModel(0);
  ASSERT_TRUE(pStored->UsesStoredTree());
  EXPECT_FALSE(oPlainSet.GetCollisionModel(0)->UsesStoredTree());
  // The record in the file is the tree: no copy.
  const void* pSymbol = oStoredModel.GetSymbol("CollisionTree");
  EXPECT_EQ(static_cast<const void*>(pStored->GetOpcodeModel().GetTree()), pSymbol);
  // The nodes follow the 16-byte header directly, so an equal address shows that the node array,
  // too, is read where the file was loaded.
  EXPECT_EQ(pStored->GetOpcodeModel().GetTree()->GetNodes(),
            reinterpret_cast<const Opcode::AABBNoLeafNode*>(static_cast<const char*>(pSymbol) + 16));
  EXPECT_EQ(pStored->GetBoundingRadius(), oPlainSet.GetCollisionModel(0)->GetBoundingRadius());

  SetPlacement(m_oSceneObject, TVector3(4.0f, 1.0f, -2.0f), 1.0f);
  ACollisionData oStoredData, oPlainData;
  oStoredData.Setup(&oStoredSet, &m_oSceneObject);
  oPlainData.Setup(&oPlainSet, &m_oSceneObject);

  std::mt19937 oRandom(99);
  std::uniform_real_distribution<float> oSpread(-35.0f, 35.0f);
  int iHits = 0;
  for (int q = 0; q < 10000; q++)
  {
    const TVector4 o(oSpread(oRandom), oSpread(oRandom), oSpread(oRandom), 1.0f);
    // d is first a second point in the same cube, then the unit direction from o to it. Aiming
    // this way sends rays across the mesh instead of straight out of the cube.
    TVector4 d(oSpread(oRandom), oSpread(oRandom), oSpread(oRandom), 1.0f);
    d = d - o;
    d.Normalise();
    const TBOOL bCull = q % 2 == 0;
    TFLOAT fStored = 80.0f, fPlain = 80.0f;
    const TBOOL bStored = oStoredData.CollideRay(o, d, fStored, 0, bCull);
    const TBOOL bPlain = oPlainData.CollideRay(o, d, fPlain, 0, bCull);
    ASSERT_EQ(bStored, bPlain) << q;
    ASSERT_EQ(fStored, fPlain) << q;
    iHits += bStored;
  }
  // Two sets that missed everything would also agree, so a fair share of the 10000 rays has to
  // hit.
  EXPECT_GT(iHits, 500);
  EXPECT_EQ(oCounter.Count(), 0);
}

TEST_F(CollisionTreeFiles, DamagedStoredTreesAreRebuiltFromTheTriangles)
{
  // One way to spoil the record: fnApply edits a copy of the good nodes, while iNodeCount and
  // bRawHeaderPointer go to WriteModel. Rows that leave the count alone pass -1, the default
  // there.
  struct Damage
  {
    const char* szName;
    std::function<void(std::vector<fixtures::TreeNode>&)> fnApply;
    int64_t iNodeCount;
    bool bRawHeaderPointer;
  };
  // The first child of node 0 that is a node, and the first leaf.
  auto FirstNodeChild = [](std::vector<fixtures::TreeNode>& a_rNodes) -> fixtures::TreeChild& {
    // The reference points into the vector passed in, so assigning to the result replaces that
    // child. The return after the loops only satisfies the compiler: 399 nodes hold both kinds of
    // child.
    for (auto& rNode : a_rNodes)
      for (auto& rChild : rNode.aChildren)
        if (rChild.eKind == fixtures::TreeChild::kNode) return rChild;
    return a_rNodes[0].aChildren[0];
  };
  auto FirstLeaf = [](std::vector<fixtures::TreeNode>& a_rNodes) -> fixtures::TreeChild& {
    for (auto& rNode : a_rNodes)
      for (auto& rChild : rNode.aChildren)
        if (rChild.eKind == fixtures::TreeChild::kLeaf) return rChild;
    return a_rNodes[0].aChildren[0];
  };
  const uint32_t uiNodes = uint32_t(m_oNodes.size());
  // A node takes 32 bytes, so offset -32 is one node before the array, 32 * 399 = 12768 is its
  // end, and 48 lies halfway into node 1. Moving a leaf from face f to (f + 1) % 400 gives one
  // face two leaves and the other none. A count of 0x7FFFFFFF times 32 is 0xFFFFFFE0 in 32 bits,
  // so an end computed that way falls below the start.
  const std::vector<Damage> oDamages = {
      {"child before the nodes", [&](auto& n) { FirstNodeChild(n) = fixtures::TreeChild::Offset(uint32_t(-32)); }, -1, false},
      {"child past the nodes", [&](auto& n) { FirstNodeChild(n) = fixtures::TreeChild::Offset(32 * uiNodes); }, -1, false},
      {"child far outside the file", [&](auto& n) { FirstNodeChild(n) = fixtures::TreeChild::Offset(0x100000); }, -1, false},
      {"child inside a node", [&](auto& n) { FirstNodeChild(n) = fixtures::TreeChild::Offset(48); }, -1, false},
      {"child never relocated", [&](auto& n) { FirstNodeChild(n) = fixtures::TreeChild::Raw(64); }, -1, false},
      {"cycle back to the top", [&](auto& n) { FirstNodeChild(n) = fixtures::TreeChild::Node(0); }, -1, false},
      {"cycle to itself",
       [&](auto& n) {
         // The index is read before the edit; node uiChild then names itself as its second child,
         // and a walk that followed it would not end.
         const uint32_t uiChild = FirstNodeChild(n).uiValue;
         n[uiChild].aChildren[1] = fixtures::TreeChild::Node(uiChild);
       },
       -1, false},
      {"leaf past the faces", [&](auto& n) { FirstLeaf(n) = fixtures::TreeChild::Leaf(400); }, -1, false},
      {"leaf far past the faces", [&](auto& n) { FirstLeaf(n) = fixtures::TreeChild::Leaf(0x7FFFFFFF); }, -1, false},
      {"a face twice", [&](auto& n) { FirstLeaf(n) = fixtures::TreeChild::Leaf((FirstLeaf(n).uiValue + 1) % 400); }, -1, false},
      {"boxes that miss their faces", [&](auto& n) { n[0].afExtents[0] = 0.5f; }, -1, false},
      {"more nodes than the file holds", [](auto&) {}, 100000, false},
      {"a count wrapping the address space", [](auto&) {}, 0x7FFFFFFF, false},
      {"no nodes", [](auto&) {}, 0, false},
      {"a node array never relocated", [](auto&) {}, -1, true},
  };

  WriteModel("plain.kvz", {});
  TTestModel oPlainModel;
  ASSERT_TRUE(oPlainModel.LoadFile("plain.kvz"));
  ACollisionModelSet oPlainSet;
  ASSERT_TRUE(oPlainSet.Create(&oPlainModel));
  ACollisionData oPlainData;
  oPlainData.Setup(&oPlainSet, &m_oSceneObject);

  for (const Damage& rDamage : oDamages)
  {
    SCOPED_TRACE(rDamage.szName);
    // Each round damages a fresh copy, so the damages do not add up.
    std::vector<fixtures::TreeNode> oNodes = m_oNodes;
    rDamage.fnApply(oNodes);
    WriteModel("damaged.kvz", oNodes, rDamage.iNodeCount, rDamage.bRawHeaderPointer);

    testsupport::TAssertCounter oCounter;
    TTestModel oModel;
    ASSERT_TRUE(oModel.LoadFile("damaged.kvz"));
    // The record must be found in the file, or the rebuild checked below would prove nothing about
    // the damage.
    ASSERT_NE(oModel.GetSymbol("CollisionTree"), nullptr);
    ACollisionModelSet oSet;
    EXPECT_TRUE(oSet.Create(&oModel));
    EXPECT_FALSE(oSet.GetCollisionModel(0)->UsesStoredTree());
    EXPECT_EQ(oSet.GetCollisionModel(0)->GetOpcodeModel().GetTree()->GetNbNodes(), 399u);

    // It answers as the tree built without the record.
    ACollisionData oData;
    oData.Setup(&oSet, &m_oSceneObject);
    std::mt19937 oRandom(5);
    std::uniform_real_distribution<float> oSpread(-30.0f, 30.0f);
    for (int q = 0; q < 200; q++)
    {
      const TVector4 o(oSpread(oRandom), oSpread(oRandom), oSpread(oRandom), 1.0f);
      TVector4 d(oSpread(oRandom), oSpread(oRandom), oSpread(oRandom), 1.0f);
      d.Normalise();
      TFLOAT fDamaged = 100.0f, fPlain = 100.0f;
      ASSERT_EQ(oData.CollideRay(o, d, fDamaged, 0, TFALSE), oPlainData.CollideRay(o, d, fPlain, 0, TFALSE));
      ASSERT_EQ(fDamaged, fPlain);
    }
    // A damaged record has to be turned down without raising an assert.
    EXPECT_EQ(oCounter.Count(), 0);
  }
}
