/*
 * Checks the static props placed from terrain locators: which model a name selects, how its scale
 * and light byte is packed, which instances a list creates and removes, and what is drawn or gets
 * a collision object. The fixture writes the keyframe library and makes the manager; a test then
 * loads its models and builds locator lists, in that order, because a locator whose model is not
 * loaded places nothing. Making a list through the world fixture already creates its instances,
 * and deleting it removes them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Fixtures/AnimationWriter.h"

#include "Game/Helpers/WorldTestSupport.h"
#include "Helpers/ABarnExploreArea.h"
#include "Helpers/AInstanceManager.h"
#include "Helpers/ARegrowthManager.h"
#include "Terrain/ATerrainLocatorList.h"

namespace {

using namespace Vorlen;
using namespace worldtest;
using IM = AInstanceManager;

class Instances : public WorldTest
{
protected:
  void SetUp() override
  {
    WorldTest::SetUp();
    // The shared instance library's keyframes.
    fixtures::KVZWriter oWriter;
    auto& rSection = oWriter.AddSection();
    fixtures::KeyLibrary oLibrary{"instancessh", {{0.0f, 0.0f, 0.0f}}, {TQuaternion::IDENTITY}, {1.0f}};
    oWriter.AddSymbol("keylib", rSection, fixtures::AddKeyLibrary(rSection, oLibrary).uiHeader);
    assettest::WriteFile("data/models/instancessh.kfb", oWriter);
    m_pInstances = new AInstanceManager;
  }
  void TearDown() override
  {
    delete m_pInstances;
    // The barn area is a global, so a value set by one test would otherwise reach the next.
    g_iBarnExploreArea = 0;
    WorldTest::TearDown();
  }

  // Writes the models' files and loads them.
  void Load(std::vector<TINT32> a_aModels, bool a_bCollision = false)
  {
    // A model number is the index into the definition table, and the file is written under the
    // name given there, so that LoadModels finds it.
    for (TINT32 iModel : a_aModels) assettest::WriteModel(IM::ms_aModelDefinitions[iModel].m_szFile, assettest::SkinModel(1));
    m_pInstances->LoadModels(0, TINT32(a_aModels.size()), a_aModels.data(), a_bCollision, a_bCollision, 16);
  }

  // Render records one model view more than there are instances drawn, hence the 1 taken off.
  // Clearing first keeps earlier calls out of the count.
  int CountDrawn()
  {
    m_pContext->m_aModelViews.clear();
    m_pInstances->Render();
    return int(m_pContext->m_aModelViews.size()) - 1;
  }

  AInstanceManager* m_pInstances = nullptr;
};

TEST(InstanceNames, TheFirstPrefixInTableOrderWins)
{
  // Names match from their start and without regard to case. The order matters for jtyrebunch,
  // which also begins with jtyre: its entry 64 has to come before 65. A barrel inside bikebarrel_1
  // does not count, so that name gets 119 and not 135.
  const struct
  {
    const char* szName;
    TINT32 iModel;
  } aCases[] = {{"bale01car_3", 18}, {"jdrumbunch_a", 56}, {"jtyrebunch", 64}, {"jtyre2", 65}, {"FENCERBROWN_01", 81},
                {"bikebarrel_1", 119}, {"barrel_2", 135}, {"telgraph_poles", 87}, {"cow", -1}};
  for (const auto& rCase : aCases) EXPECT_EQ(IM::FindModelIndex(rCase.szName), rCase.iModel) << rCase.szName;
  // The low four bits are the scale code, kept unless 0, which becomes 5. The high four are the
  // light, lowered by one but not below 0: 0xF3 has light 15 and gives 14, 0x00 stays at light 0.
  EXPECT_EQ(IM::PackScaleAndLight(0xF3), 0xE3) << "scale code 3, light 14";
  EXPECT_EQ(IM::PackScaleAndLight(0x00), 0x05) << "scale code 5, light 0";
  EXPECT_EQ(IM::PackScaleAndLight(0x1F), 0x0F);
  EXPECT_EQ(IM::PackScaleAndLight(0x23), 0x13);
}

TEST_F(Instances, LocatorsPlaceLoadedModelsWhileRegrowthTakesItsOwn)
{
  Load({18, 119, 135, 128});
  ATerrainLocatorList* pList = MakeList({WorldLocator("bikebarrel_1", 0, 0, 5), WorldLocator("barrel_1", 1, 0, 5), WorldLocator("junkpile", 2, 0, 5, 0xF3),
                                         WorldLocator("junkpile", 3, 0, 5), WorldLocator("fncb01", 4, 0, 5)});
  EXPECT_EQ(m_pInstances->GetStaticInstances().Size(), 4) << "fncb01's model is not loaded";
  // The second argument counts the instances of that model, while m_uiLocatorIndex is the position
  // in the list: the two junkpiles are numbers 0 and 1 but locators 2 and 3.
  IM::StaticInstanceEntry* pFirst = m_pInstances->FindInstance(128, 0);
  ASSERT_NE(pFirst, nullptr);
  EXPECT_EQ(pFirst->m_uiLocatorIndex, 2);
  EXPECT_EQ(pFirst->m_uiScaleAndLight, 0xE3);
  EXPECT_EQ(m_pInstances->FindInstance(128, 1)->m_uiLocatorIndex, 3);
  EXPECT_EQ(m_pInstances->FindInstance(128, 2), nullptr);
  m_pInstances->DestroyInstances(pList);
  EXPECT_EQ(m_pInstances->GetStaticInstances().Size(), 0);

  // While regrowth is in use its names are left to it.
  MakeRegrowth(fixtures::RegrowthFile{});
  m_pRegrowth->SetInUse(TTRUE);
  // The list still exists after DestroyInstances, so its instances can be made again. Only
  // barrel_1 drops out this time, leaving bikebarrel_1 and the two junkpiles.
  m_pInstances->CreateInstances(pList);
  ASSERT_EQ(m_pInstances->GetStaticInstances().Size(), 3);
  EXPECT_EQ(m_pInstances->GetStaticInstances().Begin()->m_uiModel, 119);
  EXPECT_EQ(m_pInstances->FindInstance(135, 0), nullptr);
  EXPECT_EQ(IM::GetTerrainVISRanges(nullptr, 0), -1) << "no terrain";
  delete pList;
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(Instances, DrawingFadesWithDepthAndHonoursTheBarnArea)
{
  Load({18});
  // In front of the identity view: depths 10, 80, 85 and 90 on the z axis;
  // two at heights above and below the loft floor.
  ATerrainLocatorList* pList = MakeList({WorldLocator("bale01", 0, 0, 10), WorldLocator("bale01", 0, 0, 80), WorldLocator("bale01", 0, 0, 84.9f),
                                         WorldLocator("bale01", 0, 0, 90)});
  m_pContext->SetModelViewMatrix(TMatrix44::IDENTITY);
  m_pContext->m_aAlphas.clear();
  EXPECT_EQ(CountDrawn(), 3) << "beyond the visible distance nothing is drawn";
  // The last alpha is left out like the extra view in CountDrawn. Sorted, they belong to depths
  // 84.9, 80 and 10: opacity falls by 0.1 per unit to nothing at 85, so 80 gives 0.5 and 84.9
  // gives 0.01.
  std::vector<float> oAlphas(m_pContext->m_aAlphas.begin(), m_pContext->m_aAlphas.end() - 1);
  std::sort(oAlphas.begin(), oAlphas.end());
  ASSERT_EQ(oAlphas.size(), 3u);
  EXPECT_NEAR(oAlphas[0], 0.01f, 1e-3f);
  EXPECT_NEAR(oAlphas[1], 0.5f, 1e-4f);
  EXPECT_EQ(oAlphas[2], 1.0f);
  // Deleted before the barn list is made, or its bales would be counted below.
  delete pList;

  ATerrainLocatorList* pBarn = MakeList({WorldLocator("bale01", 0, 5.0f, 10), WorldLocator("bale01", 0, 1.0f, 10)});
  m_pInstances->SetInteriorMode(TTRUE);
  g_iBarnExploreArea = 0;
  EXPECT_EQ(CountDrawn(), 1);
  g_iBarnExploreArea = 2;
  EXPECT_EQ(CountDrawn(), 1);
  m_pInstances->SetInteriorMode(TFALSE);
  EXPECT_EQ(CountDrawn(), 2);
  delete pBarn;
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(Instances, CollisionFollowsTheNameAndFlagAndAFourthListGetsNone)
{
  Load({18, 0}, true);
  std::vector<ATerrainLocatorList*> aLists;
  for (int i = 0; i < 4; i++)
    aLists.push_back(MakeList({WorldLocator("bale01", 0, 0, 5), WorldLocator("bale01", 2, 0, 5, 5, 0x80), WorldLocator("fncb01", 4, 0, 5)}));
  for (int i = 0; i < 3; i++)
  {
    EXPECT_EQ(m_pInstances->GetList(i).m_pLocatorList, aLists[i]);
    EXPECT_EQ(m_pInstances->GetList(i).m_CollisionObjects.Size(), 1) << "a bale; not the no-collision one, not a fence without a radius";
  }
  EXPECT_TRUE(m_pLog->Saw("no collision list is free"));
  // Four lists of three locators: the fourth list goes without collision but its instances are
  // placed all the same.
  EXPECT_EQ(m_pInstances->GetStaticInstances().Size(), 12);
  for (ATerrainLocatorList* pList : aLists) delete pList;
  EXPECT_EQ(m_pInstances->GetList(0).m_pLocatorList, nullptr);
  EXPECT_EQ(m_pInstances->GetStaticInstances().Size(), 0);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

}  // namespace
