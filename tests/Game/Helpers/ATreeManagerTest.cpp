/*
 * Checks how tree locators are sorted into kinds by name, and how the manager then searches,
 * collides and draws them. The fixture writes a trunk and a foliage model for the standard tree
 * only, so the other kinds serve as trees without a trunk. Making a locator list creates its trees
 * in the manager and deleting it removes them, so each test ends by deleting its list and checking
 * that no assert was raised.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Game/Helpers/WorldTestSupport.h"
#include "Helpers/ATreeManager.h"
#include "Terrain/ATerrainLocatorList.h"

namespace {

using namespace Vorlen;
using namespace worldtest;
using TM = ATreeManager;

// Kinds are found by the start of the name without regard to case, and -1 means no tree. The
// variant depends on the kind as well as the suffix: _dkg gives 2 for kind 3, 3 for kind 7 and 0
// for kind 5.
TEST(TreeNames, KindsAndVariants)
{
  const struct
  {
    const char* szName;
    TINT32 iKind;
    TINT32 iVariant;
  } aCases[] = {{"treewall_sim_01", 6, 0}, {"tree_bent_dkg", 3, 2}, {"tree02_brn", 3, 1}, {"TREE05", 4, 0},
                {"fob_pond_dkg", 7, 3},    {"busha", 1, 0},        {"oak", -1, 0},       {"tree03_DKG", 5, 0}};
  for (const auto& rCase : aCases)
  {
    SCOPED_TRACE(rCase.szName);
    const TINT32 iKind = TM::FindTreeKind(rCase.szName);
    EXPECT_EQ(iKind, rCase.iKind);
    // An unknown name has no kind to look a variant up for, so that call is left out.
    if (iKind >= 0)
    {
      EXPECT_EQ(TM::FindVariant(rCase.szName, iKind), rCase.iVariant);
    }
  }
  // Starts out true, so the check passes only if the call itself writes false.
  TBOOL bSpheres = TTRUE;
  TM::FindTreeKind("treelittle2", &bSpheres);
  EXPECT_FALSE(bSpheres);
  EXPECT_EQ(TM::FindVariant("brn", 4), 0) << "too short";
}

class Trees : public WorldTest
{
protected:
  // Both models have to be on disk before the manager is initialised, since the trunk's foliage
  // bones are counted from them.
  void SetUp() override
  {
    WorldTest::SetUp();
    // The standard tree's trunk with two foliage bones.
    fixtures::Model oTrunk = assettest::SkinModel(1);
    fixtures::Skeleton oSkeleton;
    // The two foliage bones differ in case on purpose: both must count, and the root must not.
    oSkeleton.oBones = {{"Root", -1, TQuaternion::IDENTITY, {0.0f, 0.0f, 0.0f}},
                        {"FOB01", 0, TQuaternion::IDENTITY, {0.0f, 0.0f, 3.0f}},
                        {"fob02", 0, TQuaternion::IDENTITY, {1.0f, 0.0f, 3.0f}}};
    oTrunk.oSkeleton = std::make_pair(fixtures::KeyWindow{}, oSkeleton);
    assettest::WriteModel("data/models/tree_standard_trunk.kvz", oTrunk);
    assettest::WriteModel("data/models/tree_standard_fob.kvz", assettest::SkinModel(1));
    m_pTrees = new ATreeManager;
    m_pTrees->Initialise();
    m_pLog->Clear();
  }
  void TearDown() override
  {
    delete m_pTrees;
    WorldTest::TearDown();
  }

  ATreeManager* m_pTrees = nullptr;
};

TEST_F(Trees, TheTreeInFrontIsTheNearestWithFoliageWithinTheCone)
{
  EXPECT_EQ(m_pTrees->GetTrunkNumFOBs(4), 2);
  EXPECT_EQ(m_pTrees->GetTrunkNumFOBs(0), 1) << "a kind without a trunk";
  // Ahead along +x from the origin: a standard tree at 4, one at 2 off to
  // the side (cos 0.707), one behind, trunkless kinds nearer, one at 3;
  // one at (3, 4) lies at cos 0.8 from +z.
  ATerrainLocatorList* pList = MakeList({WorldLocator("tree_standard_a", 4, 0, 0, 5), WorldLocator("tree_standard_b", 2, 0, 2, 5),
                                         WorldLocator("tree_standard_c", -1, 0, 0, 5), WorldLocator("fob_tovins", 1, 0, 0, 5),
                                         WorldLocator("busha", 1.5f, 0, 0, 5), WorldLocator("fob_pond", 1, 0, 0, 5), WorldLocator("tree05", 3, 0, 0.1f, 5),
                                         WorldLocator("tree_standard_d", 3, 0, 4, 5)});
  const TVector4 vAt(0.0f, 0.0f, 0.0f, 1.0f);
  const TM::TreeInstance* pTree = m_pTrees->FindTreeInFront(vAt, TVector2(1.0f, 0.0f), 10.0f);
  ASSERT_NE(pTree, nullptr);
  // Index 6 stands at (3, 0.1), almost straight ahead. The one at 4 is farther, and the nearer
  // ones are too far to the side, behind or without a trunk.
  EXPECT_EQ(pTree->m_uiLocatorIndex, 6);
  EXPECT_EQ(m_pTrees->FindTreeInFront(vAt, TVector2(1.0f, 0.0f), 2.5f), nullptr);
  // A tree at exactly cos 0.8 is refused, so the edge of the cone is not part of it.
  EXPECT_EQ(m_pTrees->FindTreeInFront(vAt, TVector2(0.0f, 1.0f), 10.0f), nullptr) << "(2, 2) is off by 45 degrees, (3, 4) by cos 0.8 exactly";
  EXPECT_EQ(m_pTrees->GetNumFOBs(pTree), 2);
  const TVector4 vFOB = m_pTrees->GetFOBPosition(pTree, 0);
  EXPECT_NEAR(vFOB.x, 3.0f, 1e-4f);
  EXPECT_NEAR(vFOB.y, -3.0f, 1e-4f) << "the bone's height is up, -y";
  // The trees go with their list, so pTree must not be used after this.
  delete pList;
  EXPECT_EQ(m_pTrees->GetTrees().Size(), 0);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

// Flag 0x80 asks for no collision. Only a kind without a trunk may override it, and only while
// model collision is switched on.
TEST_F(Trees, CapsulesFollowTheNoCollisionFlagUnlessATrunklessKindHasModelCollision)
{
  ATerrainLocatorList* pList = MakeList({WorldLocator("tree_standard", 0, 0, 0, 5, 0x80), WorldLocator("busha", 5, 0, 0, 5, 0x80),
                                         WorldLocator("tree_standard", 10, 0, 0, 5)});
  EXPECT_EQ(m_pTrees->GetNumTrunkCollisions(), 1);
  delete pList;

  // Set before the list is made again, because the capsules are created along with the trees.
  m_pTrees->SetCollisionEnabled(TTRUE);
  pList = MakeList({WorldLocator("tree_standard", 0, 0, 0, 5, 0x80), WorldLocator("busha", 5, 0, 0, 5, 0x80), WorldLocator("tree_standard", 10, 0, 0, 5)});
  // The unflagged standard tree and the flagged bush count; the flagged standard tree still gets
  // none.
  EXPECT_EQ(m_pTrees->GetNumTrunkCollisions(), 2) << "the bush gets its capsule";
  delete pList;
  EXPECT_EQ(m_pTrees->GetNumTrunkCollisions(), 0);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(Trees, TreesAreDrawnWithinTheVisibleDistanceFadingBeyondTheFadeDistance)
{
  // Standard trees (a trunk and two foliage draws each) ahead of the
  // identity view at depths 10, 70 and 90.
  m_pTrees->SetDistances(30.0f, 85.0f, 60.0f);
  ATerrainLocatorList* pList =
      MakeList({WorldLocator("tree_standard_a", 0, 0, 10, 5), WorldLocator("tree_standard_b", 0, 0, 70, 5), WorldLocator("tree_standard_c", 0, 0, 90, 5)});
  ASSERT_EQ(m_pTrees->GetTrees().Size(), 3);
  m_pContext->SetModelViewMatrix(TMatrix44::IDENTITY);
  m_pContext->m_aModelViews.clear();
  m_pContext->m_aAlphas.clear();
  m_pTrees->Render();
  // The two nearer trees, then the view set back.
  ASSERT_EQ(m_pContext->m_aModelViews.size(), 7u);
  // The last alpha is left out, as it is not one of the six draws. Sorting puts the three faded
  // ones first whatever order the trees were drawn in.
  std::vector<float> aAlphas(m_pContext->m_aAlphas.begin(), m_pContext->m_aAlphas.end() - 1);
  std::sort(aAlphas.begin(), aAlphas.end());
  for (int i = 0; i < 3; i++) EXPECT_NEAR(aAlphas[size_t(i)], 0.6f, 1e-4f) << "70 is 0.4 of the way from 60 to 85";
  for (int i = 3; i < 6; i++) EXPECT_EQ(aAlphas[size_t(i)], 1.0f);
  EXPECT_EQ(m_pContext->m_aModelViews.back().GetTranslation().z, 0.0f) << "the view is put back";

  // Hidden drawing fills the lists and draws nothing.
  TM::SetDrawingHidden(TTRUE);
  m_pContext->m_aModelViews.clear();
  m_pTrees->Render();
  EXPECT_EQ(m_pContext->m_aModelViews.size(), 1u);
  // The switch is static and outlives this manager, so it has to be set back or later tests would
  // draw nothing.
  TM::SetDrawingHidden(TFALSE);
  delete pList;
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

}  // namespace
