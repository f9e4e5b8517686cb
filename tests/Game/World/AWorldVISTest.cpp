// Cell visibility of world models: the frustum's sphere test, the walk of a
// cell's sphere tree (outside, inside and crossing subtrees), the planes
// carried into model space, and what binding refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "File/TKVZ.h"
#include "Game/Assets/AssetTestSupport.h"
#include "World/AWorldVIS.h"

using namespace Vorlen;

namespace {

// The view box |x|, |y|, |z| <= 10, normals out.
const TPlane kBox[AWorldVIS::NUM_PLANES] = {TPlane(1, 0, 0, 10), TPlane(-1, 0, 0, 10), TPlane(0, 1, 0, 10),
                                            TPlane(0, -1, 0, 10), TPlane(0, 0, 1, 10), TPlane(0, 0, -1, 10)};

class WorldVIS : public assettest::AssetTest
{
protected:
  // A world of one cell with these mesh spheres and this tree, read from a
  // file written for it.
  void MakeWorld(const std::vector<std::array<float, 4>>& a_rSpheres, const std::vector<fixtures::WorldGroup>& a_rTree)
  {
    fixtures::Model oModel;
    fixtures::WorldDatabase oDatabase;
    fixtures::WorldNode oNode;
    for (size_t i = 0; i < a_rSpheres.size(); i++)
    {
      oDatabase.oMeshes.push_back({"field", 3, {0, 1, 2}, 0, 0});
      oNode.oMeshes.push_back(uint32_t(i));
    }
    oNode.oSpheres = a_rSpheres;
    oNode.oTree = a_rTree;
    oDatabase.oCells = {{oNode}};
    oModel.oDatabase = oDatabase;
    assettest::WriteModel("Data/world.kvz", oModel);
    m_oFile.Close();
    ASSERT_EQ(m_oFile.Load("Data/world.kvz", 0), TKVZ::LOAD_OK);
    const AWorldDatabase* pDatabase = m_oFile.CastSymbol<const AWorldDatabase>("Database");
    ASSERT_NE(pDatabase, nullptr);
    m_pWorld = const_cast<AWorldCell*>(pDatabase->m_ppCells.Get()[0].Get());
  }

  // The meshes drawn for the view.
  std::vector<int> Drawn(const TMatrix44& a_rModelView = TMatrix44::IDENTITY)
  {
    s_oDrawn.clear();
    m_oVIS.Reset();
    m_oVIS.BuildCell(a_rModelView, 0);
    m_oVIS.Render(a_rModelView, kBox);
    std::vector<int> oIndices;
    const TPtr32<const CellMeshSphere>* ppSpheres = m_pWorld->m_ppNodes.Get()[0]->m_ppMeshSpheres.Get();
    for (const CellMeshSphere* pSphere : s_oDrawn)
      for (int i = 0; i < 64; i++)
        if (ppSpheres[i].Get() == pSphere)
        {
          oIndices.push_back(i);
          break;
        }
    std::sort(oIndices.begin(), oIndices.end());
    return oIndices;
  }

  static void Record(const CellMeshSphere* a_pSphere, AWorldVIS::RenderContext*) { s_oDrawn.push_back(a_pSphere); }

  static std::vector<const CellMeshSphere*> s_oDrawn;
  TKVZ m_oFile;
  AWorldCell* m_pWorld = nullptr;
  AWorldVIS m_oVIS;
};

std::vector<const CellMeshSphere*> WorldVIS::s_oDrawn;

fixtures::WorldGroup Leaf(std::vector<uint16_t> a_oMeshes)
{
  fixtures::WorldGroup oGroup;
  oGroup.oMeshes = std::move(a_oMeshes);
  return oGroup;
}

fixtures::WorldGroup Branch(float a_fX, float a_fRadius, int a_iFirst, int a_iSecond)
{
  fixtures::WorldGroup oGroup;
  oGroup.afSphere[0] = a_fX;
  oGroup.afSphere[3] = a_fRadius;
  oGroup.iFirst = a_iFirst;
  oGroup.iSecond = a_iSecond;
  return oGroup;
}

}  // namespace

TEST(WorldVISFrustum, SpheresAgainstThePlanes)
{
  struct Case
  {
    TSphere oSphere;
    TINT32 iResult;
    TINT32 iActive;
    bool bDropsX;
  };
  const Case aCases[] = {
      // Touching x = 10 from inside drops that plane; only y = 10 stays.
      {TSphere(7.0f, 9.0f, 0.0f, 3.0f), 2, 1, true},
      // Wholly inside every plane.
      {TSphere(7.0f, 0.0f, 0.0f, 3.0f), 0, 0, true},
      // Touching x = 10 from outside is not culled.
      {TSphere(13.0f, 0.0f, 0.0f, 3.0f), 2, 1, false},
      {TSphere(13.5f, 0.0f, 0.0f, 3.0f), 1, -1, false},
  };
  for (const Case& rCase : aCases)
  {
    AWorldVIS::Frustum oFrustum;
    for (TINT32 i = 0; i < AWorldVIS::NUM_PLANES; i++)
    {
      oFrustum.m_aPlanes[i] = kBox[i];
      oFrustum.m_aiActive[i] = i;
    }
    oFrustum.m_iNumActive = AWorldVIS::NUM_PLANES;
    EXPECT_EQ(oFrustum.TestSphere(rCase.oSphere), rCase.iResult) << rCase.oSphere.GetOrigin().x;
    if (rCase.iActive < 0) continue;
    EXPECT_EQ(oFrustum.m_iNumActive, rCase.iActive);
    const bool bTestsX = std::find(oFrustum.m_aiActive, oFrustum.m_aiActive + oFrustum.m_iNumActive, 0) != oFrustum.m_aiActive + oFrustum.m_iNumActive;
    EXPECT_EQ(bTestsX, !rCase.bDropsX);
  }
}

TEST_F(WorldVIS, TheWalkSkipsOutsideDrawsInsideWholeAndTestsTheRest)
{
  // 0: a crossing top; 1: a branch wholly inside over leaves {0, 1} and {2}
  // (mesh 2's own sphere is outside); 4: a branch crossing x = 10 over leaf
  // {3, 4} (mesh 4 outside) and branch 6, which lies outside, over leaves
  // {5} and {6}.
  MakeWorld({{0, 0, 0, 1}, {1, 1, 1, 1}, {100, 0, 0, 1}, {9, 0, 0, 0.5f}, {20, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}},
            {Branch(0, 100, 1, 4), Branch(0, 5, 2, 3), Leaf({0, 1}), Leaf({2}), Branch(10, 5, 5, 6), Leaf({3, 4}), Branch(50, 1, 7, 8), Leaf({5}),
             Leaf({6})});
  ASSERT_TRUE(m_oVIS.Bind(m_pWorld, &m_oFile));
  m_oVIS.SetMeshCallback(Record);
  EXPECT_EQ(Drawn(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(m_oVIS.GetNumBuiltCells(), 1);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(WorldVIS, PlanesAreCarriedIntoModelSpace)
{
  MakeWorld({{0, 0, 0, 1}, {100, 0, 0, 1}}, {Leaf({0, 1})});
  ASSERT_TRUE(m_oVIS.Bind(m_pWorld, &m_oFile));
  m_oVIS.SetMeshCallback(Record);
  EXPECT_EQ(Drawn(), (std::vector<int>{0}));
  // The model moved 100 to the left of the view: its point (100, 0, 0) is
  // in front.
  TMatrix44 oModelView = TMatrix44::IDENTITY;
  oModelView.SetTranslation(TVector4(-100.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(Drawn(oModelView), (std::vector<int>{1}));
  EXPECT_FLOAT_EQ(m_oVIS.GetViewerPosition().x, 100.0f);
  // A leaf whose meshes are all outside draws none.
  oModelView.SetTranslation(TVector4(50.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_TRUE(Drawn(oModelView).empty());
  // Without a callback nothing is walked.
  m_oVIS.SetMeshCallback(nullptr);
  EXPECT_TRUE(Drawn().empty());
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(WorldVIS, OneCellOneRectanglePerFrame)
{
  MakeWorld({{0, 0, 0, 1}}, {Leaf({0})});
  ASSERT_TRUE(m_oVIS.Bind(m_pWorld, &m_oFile));
  m_oVIS.SetMeshCallback(Record);
  m_oVIS.Reset();
  m_oVIS.BuildCell(TMatrix44::IDENTITY, 0);
  m_oVIS.BuildCell(TMatrix44::IDENTITY, 0);
  EXPECT_TRUE(Asserts().Saw("one rectangle per frame"));
  m_oVIS.BuildCell(TMatrix44::IDENTITY, 1);
  EXPECT_TRUE(Asserts().Saw("a_iCellIndex < m_pWorld->m_iNumCells"));
  s_oDrawn.clear();
  m_oVIS.Render(TMatrix44::IDENTITY, kBox);
  EXPECT_EQ(s_oDrawn.size(), 1u) << "the mesh once";
  EXPECT_EQ(m_oVIS.GetNumBuiltCells(), 1);
  // Reset frees the cell for the next frame.
  m_oVIS.Reset();
  EXPECT_EQ(m_pWorld->m_ppNodes.Get()[0]->m_pBuiltCell.Get(), nullptr);
}

TEST_F(WorldVIS, BindingRefusesTreesThatLeaveTheFileOrTheStack)
{
  // A leaf naming mesh 60000 of a cell with one.
  MakeWorld({{0, 0, 0, 1}}, {Leaf({0, 60000})});
  EXPECT_FALSE(m_oVIS.Bind(m_pWorld, &m_oFile));
  EXPECT_FALSE(m_oVIS.IsBound());
  EXPECT_EQ(m_pLog->Count("a leaf mesh index out of range"), 1);

  // A chain of branches deeper than the walk's stack.
  std::vector<fixtures::WorldGroup> oTree;
  const int kDepth = AWorldVIS::MAX_STACK_SIZE + 5;
  for (int i = 0; i < kDepth; i++) oTree.push_back(Branch(0, 50, i + 1, kDepth + 1 + i));
  oTree.push_back(Leaf({0}));
  for (int i = 0; i < kDepth; i++) oTree.push_back(Leaf({}));
  MakeWorld({{0, 0, 0, 1}}, oTree);
  EXPECT_FALSE(m_oVIS.Bind(m_pWorld, &m_oFile));
  EXPECT_EQ(m_pLog->Count("a sphere tree too deep"), 1);

  // Nothing bound: nothing built or drawn, and no report.
  m_oVIS.SetMeshCallback(Record);
  EXPECT_TRUE(Drawn().empty());
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}
