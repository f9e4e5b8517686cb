// The terrain's locators: lookups by name in sorted groups or by scan, the
// world placement of the locator file's space, the getters' answers for a
// missing locator, the nearest locator, and the scenery made with the list.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "File/TKVZ.h"
#include "Game/Terrain/TerrainTestSupport.h"
#include "Helpers/AInstanceLightingHelper.h"
#include "Helpers/AInstanceManager.h"
#include "Helpers/ALocatorVISRanges.h"
#include "Helpers/ARegrowthManager.h"
#include "Helpers/ATreeManager.h"

using namespace terraintest;

namespace {

// Locators are looked up by name or by place, either through the loaded terrain or through a list
// built by MakeList from a file of the test's own. SetUp writes and loads the small terrain and
// waits for streaming, so tests begin with section 0 current. A file position (x, y, z) comes out
// in the world as (x, -z, y). Lists from MakeList belong to the test, which deletes them;
// s_iSection is shared, so a test that changes it puts it back.
class TerrainLocators : public TerrainTest
{
protected:
  void SetUp() override
  {
    TerrainTest::SetUp();
    WriteSmall();
    // Loading needs the files from WriteSmall, and Settle needs a load to wait for.
    Load(0);
    ASSERT_TRUE(Settle());
  }

  // A list made straight from a locator file, outside the terrain.
  ATerrainLocatorList* MakeList(const fixtures::LocatorFile& a_rFile)
  {
    fixtures::KVZWriter oWriter;
    fixtures::AddLocators(oWriter, oWriter.AddSection(), a_rFile);
    assettest::WriteFile("Data/loc.kvz", oWriter);
    TKVZ* pFile = new TKVZ;
    // An ASSERT macro returns without a value, which a function returning a pointer cannot do, so
    // this is an EXPECT.
    EXPECT_EQ(pFile->Load("Data/loc.kvz", 0), TKVZ::LOAD_OK);
    ATerrainLocatorList* pList = new ATerrainLocatorList;
    pList->Create(pFile);
    return pList;
  }
};

void ExpectNear(const TVector4& a_rActual, TFLOAT a_fX, TFLOAT a_fY, TFLOAT a_fZ)
{
  // w is left out of the comparison; where it matters the tests check it themselves.
  EXPECT_NEAR(a_rActual.x, a_fX, 1e-4f);
  EXPECT_NEAR(a_rActual.y, a_fY, 1e-4f);
  EXPECT_NEAR(a_rActual.z, a_fZ, 1e-4f);
}

}  // namespace

TEST_F(TerrainLocators, FoundByGroupedHalvingIgnoringCase)
{
  const ATerrainLocatorList* pList = m_pTerrain->GetLocatorList();
  ASSERT_NE(pList, nullptr);
  EXPECT_EQ(pList->GetNumLocatorVISGroups(), 3);
  struct Case
  {
    const char* szName;
    TINT32 iIndex;
  };
  // Indices follow the order in the file. lost_one is stored at index 6 but belongs to no group,
  // so the grouped search misses it just as it misses an unknown or empty name.
  for (const Case& rCase : {Case{"hilltop_spawn", 0}, Case{"HILLTOP_WELL", 1}, Case{"Pond_A", 2}, Case{"pond_b", 3}, Case{"POND_C", 4},
                            Case{"barn_door", 5}, Case{"lost_one", -1}, Case{"pond_d", -1}, Case{"", -1}})
  {
    const ATerrainLocator* pLocator = m_pTerrain->FindLocator(rCase.szName);
    EXPECT_EQ(pLocator, rCase.iIndex < 0 ? nullptr : pList->GetLocator(rCase.iIndex)) << rCase.szName;
  }
  EXPECT_EQ(m_pTerrain->FindLocator(nullptr), nullptr);
  EXPECT_STREQ(pList->GetLocatorName(6), "lost_one") << "in the file, in no group";
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(TerrainLocators, PlacedInTheWorldByTheListTransform)
{
  ExpectNear(m_pTerrain->GetLocatorPos("pond_a"), 150.0f, -1.5f, 50.0f);
  TVector4 vPosition, vDirection;
  // The direction is the second basis row negated: that row is world +z here, and (0, 0, -1) is
  // expected.
  ASSERT_TRUE(m_pTerrain->GetLocatorPosAndDir("barn_door", vPosition, vDirection));
  ExpectNear(vPosition, 250.0f, -4.0f, 10.0f);
  // No rotation: the second basis row is the file's y, world +z.
  ExpectNear(vDirection, 0.0f, 0.0f, -1.0f);
  EXPECT_EQ(vDirection.w, 1.0f);

  // A quarter turn about x: the second row turns to world up.
  TMatrix44 oMatrix;
  m_pTerrain->GetLocatorTransform("hilltop_spawn", oMatrix);
  ExpectNear(oMatrix.GetTranslation(), 20.0f, -1.0f, 30.0f);
  ExpectNear(oMatrix.AsBasisVector4(1), 0.0f, -1.0f, 0.0f);
  TQuaternion oRotation;
  m_pTerrain->GetLocatorPosAndRot("hilltop_spawn", vPosition, oRotation);
  // y and w are both 1, so the quaternion has length √2 and is not a unit rotation.
  EXPECT_NEAR(oRotation.y, 1.0f, 1e-4f);
  EXPECT_EQ(oRotation.w, 1.0f) << "a raw value, not normalised";
  TVector4 vAxis;
  const TVector4& rReturned = m_pTerrain->GetLocatorPosAndAxis("hilltop_spawn", vPosition, vAxis, 2);
  // The position is returned by reference to the caller's own argument, which comparing addresses
  // proves.
  EXPECT_EQ(&rReturned, &vPosition);
  // As with the direction, the requested row comes back negated.
  ExpectNear(vAxis, -oMatrix.AsBasisVector4(2).x, -oMatrix.AsBasisVector4(2).y, -oMatrix.AsBasisVector4(2).z);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(TerrainLocators, AMissingLocatorGivesIdentityOrZero)
{
  TMatrix44 oMatrix;
  // The odd fill values here and below make sure that the answers were written and not merely left
  // over.
  oMatrix.Set(2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2);
  m_pTerrain->GetLocatorTransform("nobody", oMatrix);
  EXPECT_EQ(memcmp(&oMatrix, &TMatrix44::IDENTITY, sizeof(oMatrix)), 0);
  ExpectNear(m_pTerrain->GetLocatorPos("nobody"), 0.0f, 0.0f, 0.0f);
  TVector4 vPosition(9, 9, 9, 9), vDirection(9, 9, 9, 9);
  EXPECT_FALSE(m_pTerrain->GetLocatorPosAndDir("nobody", vPosition, vDirection));
  TQuaternion oRotation(5, 5, 5, 5);
  m_pTerrain->GetLocatorPosAndRot("nobody", vPosition, oRotation);
  EXPECT_EQ(oRotation.w, 1.0f);
  EXPECT_EQ(oRotation.x, 0.0f);
  TVector4 vAxis(9, 9, 9, 9);
  m_pTerrain->GetLocatorPosAndAxis("nobody", vPosition, vAxis, 1);
  ExpectNear(vAxis, 0.0f, 0.0f, 0.0f);
  // Asking for the transform or position of a missing locator raises an assert besides giving the
  // default, so this test expects one instead of a count of zero.
  EXPECT_TRUE(Asserts().Saw("pLocator != TNULL"));
}

TEST_F(TerrainLocators, TheNearestLocatorIgnoresHeight)
{
  TVector4 vFound;
  // On the ground plane pond_a is 5 away in x and 2 in z, about 5.4 in all and within the radius
  // of 10.
  ASSERT_TRUE(m_pTerrain->GetLocatorList()->FindNearestLocator(155.0f, 52.0f, 10.0f, vFound));
  ExpectNear(vFound, 150.0f, -1.5f, 50.0f);
  EXPECT_FALSE(m_pTerrain->GetLocatorList()->FindNearestLocator(500.0f, 500.0f, 10.0f, vFound));

  // Two at one x and z: the first in the file wins whatever their heights.
  fixtures::LocatorFile oFile;
  oFile.oLocators = {fixtures::TerrainLocator{"high", {0, 0, 0, 1}, {10.0f, 10.0f, 50.0f}},
                     fixtures::TerrainLocator{"low", {0, 0, 0, 1}, {10.0f, 10.0f, -3.0f}}};
  // The group table is present but empty. Leaving it out altogether would raise an assert when the
  // list is created.
  oFile.oGroups = std::vector<fixtures::TerrainLocatorGroup>{};
  ATerrainLocatorList* pList = MakeList(oFile);
  ASSERT_TRUE(pList->FindNearestLocator(10.0f, 10.0f, 1.0f, vFound));
  // The file's z of 50 becomes world y -50, so this is "high"; "low" would have given 3.
  EXPECT_NEAR(vFound.y, -50.0f, 1e-4f);
  delete pList;
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(TerrainLocators, TheGroupsInViewAreThoseNamedAfterSectionsTheCurrentOneSees)
{
  // Groups Hilltop (0, 1), Pond (2 to 4), undefined (5); each section sees
  // itself and its neighbours: Hilltop, Pond, Golf, Woods.
  TUINT32 auiRanges[8] = {};
  ASSERT_EQ(m_pTerrain->GetSectionID(), 0);
  // The 4 counts ranges, each taking two entries of the array: the first locator and the one past
  // the last. Hilltop gives 0 to 2, Pond 2 to 5 and the undefined group 5 to 6.
  ASSERT_EQ(ALocatorVISRanges::Collect(auiRanges, 4, TTRUE), 3);
  EXPECT_EQ(std::vector<TUINT32>(auiRanges, auiRanges + 6), (std::vector<TUINT32>{0, 2, 2, 5, 5, 6}));
  // A full table keeps the first groups and reports the rest (once asked).
  EXPECT_EQ(ALocatorVISRanges::Collect(auiRanges, 1, TFALSE), 1);
  EXPECT_EQ(Asserts().Count(), 0);
  EXPECT_EQ(ALocatorVISRanges::Collect(auiRanges, 1, TTRUE), 1);
  EXPECT_EQ(Asserts().Count(), 1);
  // Drops the assert just provoked, so that the final check counts only later ones.
  Asserts().Clear();

  // From the Woods only the undefined group is in view.
  s_iSection = 3;
  // Changing s_iSection takes effect only as frames run, so the test waits until the terrain
  // reports the new section.
  ASSERT_TRUE(FramesWhile([this] { return m_pTerrain->GetSectionID() != 3; }));
  ASSERT_EQ(ALocatorVISRanges::Collect(auiRanges, 4, TTRUE), 1);
  EXPECT_EQ(auiRanges[0], 5u);
  EXPECT_EQ(auiRanges[1], 6u);
  s_iSection = 0;
  DestroyTerrain();
  // -1 keeps a missing terrain apart from a terrain with no group in view, which would be 0.
  EXPECT_EQ(ALocatorVISRanges::Collect(auiRanges, 4, TTRUE), -1) << "no terrain";
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(TerrainLocators, TheSceneryComesAndGoesWithTheList)
{
  ATerrainLocatorList* pList = m_pTerrain->GetLocatorList();
  // Taken before the terrain goes, because the check is that the version has risen and not that it
  // has a certain value.
  const TUINT32 uiTreeVersion = ATreeManager::GetVersion();
  EXPECT_EQ(m_pLighting->GetNumSections(), m_pTerrain->GetNumSections());
  EXPECT_EQ(pList->GetRegrowthGroup(), 0) << "the regrowth manager is not active";
  DestroyTerrain();
  EXPECT_GT(ATreeManager::GetVersion(), uiTreeVersion) << "the trees went with the list";
  EXPECT_EQ(m_pLighting->GetNumSections(), 0);

  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(TerrainLocators, WithoutGroupsEveryLocatorIsScannedButNoSceneryIsMade)
{
  fixtures::LocatorFile oFile;
  oFile.oLocators = {fixtures::TerrainLocator{"zeta", {0, 0, 0, 1}, {1, 2, 3}}, fixtures::TerrainLocator{"Alpha", {0, 0, 0, 1}, {4, 5, 6}}};
  ATerrainLocatorList* pList = MakeList(oFile);
  // Creating a list from a file without a group table raises this assert, yet the list stays
  // usable.
  EXPECT_TRUE(Asserts().Saw("m_pLocatorsHeader && m_pLocatorVISHeader"));
  Asserts().Clear();
  EXPECT_EQ(pList->GetNumLocatorVISGroups(), 0);
  // "zeta" stands before "Alpha", an order in which a halving search could miss names; the scan
  // does not depend on it.
  EXPECT_EQ(pList->FindLocator("ALPHA"), pList->GetLocator(1)) << "unsorted names are found by the scan";
  EXPECT_EQ(pList->FindLocator("ZETA"), pList->GetLocator(0));
  EXPECT_EQ(pList->GetRegrowthGroup(), 0);
  delete pList;

  // Without "Locators" nothing is found.
  fixtures::LocatorFile oEmpty;
  // Here the group table exists and the locators do not, the reverse of the case above.
  oEmpty.bLocators = false;
  oEmpty.oGroups = std::vector<fixtures::TerrainLocatorGroup>{};
  pList = MakeList(oEmpty);
  EXPECT_EQ(pList->FindLocator("zeta"), nullptr);
  EXPECT_FALSE(pList->HasLocators());
  delete pList;
}

TEST_F(TerrainLocators, AGroupOutsideTheLocatorsIsNotUsed)
{
  fixtures::LocatorFile oFile;
  oFile.oLocators = {fixtures::TerrainLocator{"a", {0, 0, 0, 1}, {1, 2, 3}}};
  // The group reaches to 5 where the file holds a single locator. The table is then dropped as a
  // whole, which leaves a group count of 0 and one log line.
  oFile.oGroups = std::vector<fixtures::TerrainLocatorGroup>{{"Hilltop", 0, 5}};
  ATerrainLocatorList* pList = MakeList(oFile);
  EXPECT_EQ(m_pLog->Count("locator groups lie outside their file"), 1);
  EXPECT_EQ(pList->GetNumLocatorVISGroups(), 0);
  EXPECT_NE(pList->FindLocator("a"), nullptr) << "the locators stay, found by the scan";
  delete pList;
}
