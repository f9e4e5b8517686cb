// Trees built from triangles and trees adopted from memory.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "OpcodeTestSupport.h"

using namespace Opcode;
using namespace opcodetest;

namespace {

// The settings point at the mesh's own interface, so the mesh has to outlive them.
BuildSettings Settings(const TestMesh& a_rMesh)
{
  BuildSettings oSettings;
  oSettings.m_pMesh = &a_rMesh.oInterface;
  return oSettings;
}

// Walks the tree: every face's leaf count, and whether every node's box
// holds the corners of its leaves and the boxes of its child nodes.
void CheckTree(const TestMesh& a_rMesh, const AABBNoLeafTree& a_rTree, std::vector<int>& a_rLeafCounts, bool& a_rbContained)
{
  a_rLeafCounts.assign(a_rMesh.NbTriangles(), 0);
  a_rbContained = true;
  // A child's box may pass its parent's by rounding; its triangles may not.
  auto Inside = [](const AABBNoLeafNode& a_rNode, const Point& a_rP, float a_fSlack = 0.0f) {
    for (int a = 0; a < 3; a++)
      if (a_rP[a] < a_rNode.m_Center[a] - a_rNode.m_Extents[a] - a_fSlack || a_rP[a] > a_rNode.m_Center[a] + a_rNode.m_Extents[a] + a_fSlack)
        return false;
    return true;
  };
  // Starts at node 0, the top, and keeps the open nodes on a stack of its own. Nothing here stops
  // at a node already seen, so the tree must be free of loops.
  std::vector<const AABBNoLeafNode*> oStack = {a_rTree.GetNodes()};
  while (!oStack.empty())
  {
    const AABBNoLeafNode* pNode = oStack.back();
    oStack.pop_back();
    for (uint32_t uiData : {pNode->m_uiPosData, pNode->m_uiNegData})
    {
      if (AABBNoLeafNode::IsLeaf(uiData))
      {
        const uint32_t uiFace = AABBNoLeafNode::GetPrimitive(uiData);
        // The caller expects exactly 1 for each face: 0 is a face lost, 2 a face held twice.
        a_rLeafCounts[uiFace]++;
        for (int k = 0; k < 3; k++) a_rbContained &= Inside(*pNode, a_rMesh.oVertices[a_rMesh.oIndices[uiFace * 3 + k]]);
        continue;
      }
      const AABBNoLeafNode* pChild = AABBNoLeafNode::GetNode(uiData);
      // Two opposite corners of the child's box are enough, because Inside checks each axis by
      // itself.
      for (int s = -1; s <= 1; s += 2)
        a_rbContained &=
            Inside(*pNode, pChild->m_Center + Point(pChild->m_Extents.x * s, pChild->m_Extents.y * s, pChild->m_Extents.z * s), 1e-4f);
      oStack.push_back(pChild);
    }
  }
}

}  // namespace

TEST(OpcodeTree, BuildsOneNodeFewerThanTrianglesWithEveryFaceOnceInsideItsBoxes)
{
  std::mt19937 oRandom(7);
  // Starts at two triangles: a single one sits on both sides of its node and would be counted
  // twice, so it has a test of its own. The largest mesh runs out of 16-bit vertex numbers and
  // shares corners heavily.
  for (uint32_t uiCount : {2u, 3u, 5u, 64u, 1000u, 30000u})
  {
    SCOPED_TRACE(uiCount);
    TestMesh oMesh = RandomMesh(oRandom, uiCount);
    Model oModel;
    ASSERT_TRUE(oModel.Build(Settings(oMesh)));
    ASSERT_TRUE(oModel.HasTree());
    EXPECT_TRUE(oModel.OwnsTree());
    // Leaves are stored in their parent's data and take no node, so n faces need n - 1 nodes: 5
    // triangles make 4.
    EXPECT_EQ(oModel.GetTree()->GetNbNodes(), uiCount - 1);
    // Children are 32-bit addresses and a node takes 32 bytes, so the end of the array, not just
    // its start, must stay within 4 GiB.
    EXPECT_LE(reinterpret_cast<uintptr_t>(oModel.GetTree()->GetNodes()) + 32u * (uiCount - 1), uintptr_t(1) << 32);

    std::vector<int> oCounts;
    bool bContained;
    CheckTree(oMesh, *oModel.GetTree(), oCounts, bContained);
    EXPECT_TRUE(bContained);
    EXPECT_EQ(std::count(oCounts.begin(), oCounts.end(), 1), int(uiCount));

    uint32_t uiDepth;
    // The checker walks the finished tree and works out its depth anew, which must agree with the
    // depth the model reports.
    EXPECT_TRUE(CheckNoLeafTree(*oModel.GetTree(), uiCount, uiDepth));
    EXPECT_EQ(uiDepth, oModel.GetTreeDepth());
    // The split keeps the tree shallow.
    EXPECT_LT(oModel.GetTreeDepth(), 4 * std::log2(double(uiCount)) + 4);
  }
}

// With one face there is nothing to split, so both children name face 0 and a query meets it twice
// on its way down. The sphere at the end makes sure it is still reported once.
TEST(OpcodeTree, ASingleTriangleHasOneNodeWithTheTriangleOnBothSides)
{
  TestMesh oMesh;
  oMesh.oVertices = {Point(0, 0, 0), Point(2, 0, 0), Point(0, 4, 0)};
  oMesh.oIndices = {0, 1, 2};
  oMesh.Bind();
  Model oModel;
  ASSERT_TRUE(oModel.Build(Settings(oMesh)));
  ASSERT_EQ(oModel.GetTree()->GetNbNodes(), 1u);
  const AABBNoLeafNode& rTop = oModel.GetTree()->GetNodes()[0];
  EXPECT_EQ(rTop.m_uiPosData, AABBNoLeafNode::MakeLeaf(0));
  EXPECT_EQ(rTop.m_uiNegData, AABBNoLeafNode::MakeLeaf(0));
  // The corners span 0 to 2 in x and 0 to 4 in y, so the centre is (1, 2). The half height is
  // checked with "at least", since a box may be rounded outwards but must not shrink.
  EXPECT_FLOAT_EQ(rTop.m_Center.x, 1.0f);
  EXPECT_FLOAT_EQ(rTop.m_Center.y, 2.0f);
  EXPECT_GE(rTop.m_Extents.y, 2.0f);

  // Reported once.
  SphereCollider oCollider;
  SphereCache oCache;
  ASSERT_TRUE(oCollider.Collide(oCache, Sphere{Point(0.5f, 0.5f, 0.1f), 1.0f}, oModel));
  EXPECT_TRUE(oCollider.GetContactStatus());
  EXPECT_EQ(oCollider.GetNbTouchedPrimitives(), 1u);
}

TEST(OpcodeTree, RefusesEmptyOrDamagedMeshesAndUnsupportedSettings)
{
  std::mt19937 oRandom(3);
  TestMesh oMesh = RandomMesh(oRandom, 10);
  Model oModel;

  BuildSettings oSettings = Settings(oMesh);
  for (int i = 0; i < 4; i++)
  {
    // A fresh copy each time, so exactly one setting differs from those accepted at the end.
    BuildSettings oBad = oSettings;
    if (i == 0) oBad.m_bNoLeaf = false;
    if (i == 1) oBad.m_bQuantized = true;
    if (i == 2) oBad.m_bKeepOriginal = true;
    if (i == 3) oBad.m_bCanRemap = true;
    EXPECT_FALSE(oModel.Build(oBad)) << i;
    EXPECT_FALSE(oModel.HasTree());
  }
  EXPECT_FALSE(oModel.Build(BuildSettings{}));

  // Entry 7 is the second corner of face 2. The last valid vertex number is one less than the
  // size.
  oMesh.oIndices[7] = uint16_t(oMesh.oVertices.size());  // past the vertices
  EXPECT_FALSE(oModel.Build(oSettings));
  // Any valid number will do here; it makes the missing triangles the only reason for the next
  // refusal.
  oMesh.oIndices[7] = 0;
  oMesh.oInterface.SetNbTriangles(0);
  EXPECT_FALSE(oModel.Build(oSettings));
  // Bind brings the count back, so that only the null index pointer is wrong in the next try.
  oMesh.Bind();
  oMesh.oInterface.SetPointers(nullptr, oMesh.oVertices.data());
  EXPECT_FALSE(oModel.Build(oSettings));
  oMesh.Bind();
  // The same model and mesh are accepted once all is restored, so the refusals left nothing behind
  // that blocks a later build.
  EXPECT_TRUE(oModel.Build(oSettings));

  // Queries on a model without a tree find nothing.
  Model oEmpty;
  RayCollider oRay;
  // The call itself returns false and the contact status stays false as well, so a caller may look
  // at either.
  EXPECT_FALSE(oRay.Collide(Ray{Point(0, 0, -100), Point(0, 0, 1)}, oEmpty));
  EXPECT_FALSE(oRay.GetContactStatus());
}

TEST(OpcodeTree, AdoptsAStoredTreeInPlaceWithoutOwningIt)
{
  std::mt19937 oRandom(11);
  TestMesh oMesh = RandomMesh(oRandom, 200);
  Model oBuilt;
  ASSERT_TRUE(oBuilt.Build(Settings(oMesh)));
  // A second array beside the built one, so the checks can tell whether the model uses these nodes
  // or a copy.
  StoredTree oStored(*oBuilt.GetTree());

  {
    // The inner scope destroys this model while the stored tree lives on, which is the point of
    // the test.
    Model oAdopted;
    ASSERT_TRUE(oAdopted.Adopt(Settings(oMesh), &oStored.oHeader));
    EXPECT_EQ(oAdopted.GetTree(), &oStored.oHeader);
    EXPECT_EQ(oAdopted.GetTree()->GetNodes(), oStored.pNodes);
    EXPECT_FALSE(oAdopted.OwnsTree());
    EXPECT_EQ(oAdopted.GetTreeDepth(), oBuilt.GetTreeDepth());
  }
  // The model let go without freeing: the nodes are still ours.
  oStored.pNodes[0].m_Extents.x += 0.0f;
  // Had the first model freed the nodes, this adoption would read freed memory and the
  // StoredTree's destructor would free them again.
  Model oAgain;
  EXPECT_TRUE(oAgain.Adopt(Settings(oMesh), &oStored.oHeader));
}

TEST(OpcodeTree, RefusesStoredTreesThatLeadOutsideTheirNodesOrLoop)
{
  std::mt19937 oRandom(5);
  TestMesh oMesh = RandomMesh(oRandom, 40);
  Model oBuilt;
  ASSERT_TRUE(oBuilt.Build(Settings(oMesh)));

  // Each damage applied to a fresh copy of the tree.
  struct Damage
  {
    const char* szName;
    // A plain function pointer, which only lambdas without captures can convert to.
    void (*fnApply)(StoredTree&, uint32_t a_uiNbFaces);
  };
  // Finds the first child slot that leads to a node, and returns its address so that the damage
  // can be written there. With 40 faces there are 39 nodes and all but the top have a parent, so
  // one is found.
  auto FirstNodeChild = [](StoredTree& a_rTree) -> uint32_t* {
    for (uint32_t i = 0; i < a_rTree.oHeader.m_uiNbNodes; i++)
      for (uint32_t* pData : {&a_rTree.pNodes[i].m_uiPosData, &a_rTree.pNodes[i].m_uiNegData})
        if (!AABBNoLeafNode::IsLeaf(*pData)) return pData;
    return nullptr;
  };
  // Static, so the lambdas in the table can use it without capturing it.
  static auto s_fnFirstNodeChild = FirstNodeChild;
  auto FirstLeaf = [](StoredTree& a_rTree) -> uint32_t* {
    for (uint32_t i = 0; i < a_rTree.oHeader.m_uiNbNodes; i++)
      for (uint32_t* pData : {&a_rTree.pNodes[i].m_uiPosData, &a_rTree.pNodes[i].m_uiNegData})
        if (AABBNoLeafNode::IsLeaf(*pData)) return pData;
    return nullptr;
  };
  static auto s_fnFirstLeaf = FirstLeaf;
  // Each entry breaks one property of a good tree. Faces run from 0 to 39, so leaf 40 is the first
  // past the end; Address(1) + 16 is the middle of a 32-byte node; and the huge node count would
  // need nearly 64 GiB, more than a 32-bit size can express.
  const Damage aDamages[] = {
      {"child before the array", [](StoredTree& t, uint32_t) { *s_fnFirstNodeChild(t) = t.Address(0) - 32; }},
      {"child past the array", [](StoredTree& t, uint32_t) { *s_fnFirstNodeChild(t) = t.Address(t.oHeader.m_uiNbNodes); }},
      {"child between nodes", [](StoredTree& t, uint32_t) { *s_fnFirstNodeChild(t) = t.Address(1) + 16; }},
      {"cycle to the top", [](StoredTree& t, uint32_t) { *s_fnFirstNodeChild(t) = t.Address(0); }},
      {"node shared by two parents", [](StoredTree& t, uint32_t) { t.pNodes[0].m_uiNegData = t.pNodes[0].m_uiPosData = t.Address(1); }},
      {"self loop deeper down",
       [](StoredTree& t, uint32_t) {
         const uint32_t uiChild = *s_fnFirstNodeChild(t);
         // From address to index: a child 64 bytes past the base is node 2. Its own slot then
         // points back at it, which makes a loop that does not pass through the top.
         const uint32_t uiIndex = (uiChild - t.Address(0)) / 32;
         t.pNodes[uiIndex].m_uiPosData = uiChild;
       }},
      {"leaf past the faces", [](StoredTree& t, uint32_t n) { *s_fnFirstLeaf(t) = AABBNoLeafNode::MakeLeaf(n); }},
      {"a face twice and another never",
       [](StoredTree& t, uint32_t n) {
         // The next face, with the last going round to 0: (39 + 1) % 40. The number stays in
         // range, so only counting the faces can reveal this damage.
         uint32_t* pLeaf = s_fnFirstLeaf(t);
         *pLeaf = AABBNoLeafNode::MakeLeaf((AABBNoLeafNode::GetPrimitive(*pLeaf) + 1) % n);
       }},
      {"a box smaller than its triangles", [](StoredTree& t, uint32_t) { t.pNodes[0].m_Extents = Point(0, 0, 0); }},
      {"no nodes", [](StoredTree& t, uint32_t) { t.oHeader.m_uiNbNodes = 0; }},
      {"no node array", [](StoredTree& t, uint32_t) { t.oHeader.m_uiNodes = 0; }},
      {"misaligned array", [](StoredTree& t, uint32_t) { t.oHeader.m_uiNodes += 2; }},
      {"array wrapping past 4 GiB", [](StoredTree& t, uint32_t) { t.oHeader.m_uiNbNodes = 0x7FFFFFF0u; }},
  };
  for (const Damage& rDamage : aDamages)
  {
    SCOPED_TRACE(rDamage.szName);
    // Copied from the intact tree each round, so damages do not add up.
    StoredTree oStored(*oBuilt.GetTree());
    rDamage.fnApply(oStored, oMesh.NbTriangles());
    Model oModel;
    EXPECT_FALSE(oModel.Adopt(Settings(oMesh), &oStored.oHeader));
    EXPECT_FALSE(oModel.HasTree());
  }

  Model oModel;
  EXPECT_FALSE(oModel.Adopt(Settings(oMesh), nullptr));

  // The tree of another mesh with as many faces.
  TestMesh oOther = RandomMesh(oRandom, 40);
  StoredTree oStored(*oBuilt.GetTree());
  // Addresses, leaf numbers and face count all fit this mesh too. What does not fit is the boxes,
  // which were made around other triangles.
  EXPECT_FALSE(oModel.Adopt(Settings(oOther), &oStored.oHeader));
  // The same model and stored tree with the right mesh, which shows that the refusal above was due
  // to the mesh alone.
  EXPECT_TRUE(oModel.Adopt(Settings(oMesh), &oStored.oHeader));
}
