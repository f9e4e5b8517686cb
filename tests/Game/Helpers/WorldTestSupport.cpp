/*
 * Gives the static world's tests a fixture over the asset tests' engine. SetUp builds the managers
 * and writes the model files; tests then call MakeRegrowth and MakeList, which write a data file
 * and load it back through the game's own readers. TearDown takes the managers down while the
 * engine beneath still runs, so it calls the base class last.
 */
#include "Game/Helpers/WorldTestSupport.h"

#include "ARandom.h"
#include "Fixtures/AnimationWriter.h"
#include "File/TKVZ.h"
#include "Helpers/AGameTimeManager.h"
#include "Helpers/ARegrowthManager.h"
#include "Physics/ACollisionManager.h"
#include "Terrain/ATerrainLocatorList.h"
#include "support/TGameClock.h"

namespace worldtest {

fixtures::TerrainLocator WorldLocator(const std::string& a_rName, float a_fX, float a_fY, float a_fZ, uint8_t a_uiParameter, uint8_t a_uiFlags)
{
  // The file's axes differ from the world's: world (1, 2, 3) is stored as (1, 3, -2).
  fixtures::TerrainLocator oLocator;
  oLocator.oName = a_rName;
  oLocator.afPosition[0] = a_fX;
  oLocator.afPosition[1] = a_fZ;
  oLocator.afPosition[2] = -a_fY;
  oLocator.uiParameter = a_uiParameter;
  oLocator.uiFlags = a_uiFlags;
  return oLocator;
}

void WorldTest::SetUp()
{
  AssetTest::SetUp();
  m_pTime = new AGameTimeManager;
  m_pRandom = new ARandom;
  // A fixed seed makes random choices repeat from run to run.
  m_pRandom->m_oRandom.SetSeed(1234);
  m_pCollision = new ACollisionManager;
  m_pCollision->OnCreate();
  ACollisionManager::CreateObjectHash(0);
  SetTime(1000.0f);
  // The keyframe libraries the regrowth models use.
  for (const char* szName : {"miscobj", "veggie_gen", "instances"})
  {
    fixtures::KVZWriter oWriter;
    auto& rSection = oWriter.AddSection();
    fixtures::KeyLibrary oLibrary{szName, {{0.0f, 0.0f, 0.0f}}, {TQuaternion::IDENTITY}, {1.0f}};
    oWriter.AddSymbol("keylib", rSection, fixtures::AddKeyLibrary(rSection, oLibrary).uiHeader);
    assettest::WriteFile(std::string("data/models/") + szName + ".kfb", oWriter);
  }
}

void WorldTest::TearDown()
{
  // Regrowth goes first, while the time, random and collision managers it was made among still
  // exist.
  if (m_pRegrowth) m_pRegrowth->Deactivate();
  delete m_pRegrowth;
  m_pRegrowth = nullptr;
  delete m_pRandom;
  delete m_pTime;
  ACollisionManager::DestroyObjectHash();
  m_pCollision->OnDestroy();
  delete m_pCollision;
  m_pContext->m_aModelViews.clear();
  m_pContext->m_aAlphas.clear();
  AssetTest::TearDown();
}

ARegrowthManager* WorldTest::MakeRegrowth(const fixtures::RegrowthFile& a_rFile, bool a_bActivate)
{
  assettest::WriteFile("Data/treeregrowth/treeregrowth.kvz", fixtures::WriteRegrowth(a_rFile));
  delete m_pRegrowth;
  m_pRegrowth = new ARegrowthManager;
  m_pRegrowth->ResetGrowthObject(TTRUE);
  if (a_bActivate) m_pRegrowth->Activate(TFALSE);
  return m_pRegrowth;
}

ATerrainLocatorList* WorldTest::MakeList(const std::vector<fixtures::TerrainLocator>& a_rLocators, bool a_bGroups)
{
  fixtures::LocatorFile oFile;
  oFile.oLocators = a_rLocators;
  // The group list is set even when empty, so a_bGroups false means "no groups" and not an unset
  // list.
  oFile.oGroups = std::vector<fixtures::TerrainLocatorGroup>{};
  if (a_bGroups) oFile.oGroups->push_back({"undefined", 0, uint32_t(a_rLocators.size())});
  fixtures::KVZWriter oWriter;
  fixtures::AddLocators(oWriter, oWriter.AddSection(), oFile);
  // The counter gives each list of a test its own file, loc0, loc1 and so on.
  const std::string oPath = "Data/loc" + std::to_string(m_iLists++) + ".kvz";
  assettest::WriteFile(oPath, oWriter);
  TKVZ* pFile = new TKVZ;
  EXPECT_EQ(pFile->Load(oPath.c_str(), 0), TKVZ::LOAD_OK);
  ATerrainLocatorList* pList = new ATerrainLocatorList;
  pList->Create(pFile);
  return pList;
}

void WorldTest::SetTime(TFLOAT a_fTime)
{
  testsupport::TGameClock::SetTotalTime(*m_pTime, a_fTime);
}

}  // namespace worldtest
