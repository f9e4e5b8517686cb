/*
 * Gives tests a quest manager and a population loaded from data files that the tests write
 * themselves. Files come first, since MakeQuests and MakePopulation read them at the moment of the
 * call. SetUp builds the surrounding managers and resets static state, and TearDown takes
 * everything down in a fixed order before it checks the assertion count. Both raw manager pointers
 * belong to the fixture, which deletes them in TearDown.
 */
#include "Game/Quests/QuestTestSupport.h"

#include <filesystem>
#include <fstream>

#include "GameInterface/Loader/AGameLoader.h"
#include "Tasks/ADevDriverTask.h"
#include "support/TGameServices.h"

using namespace Vorlen;

namespace questtest {

fixtures::PropertyNode QuestBlock(const std::string& a_rName, const std::string& a_rGiver,
                                  std::vector<std::pair<std::string, fixtures::PropertyNode>> a_aElements,
                                  std::vector<std::pair<std::string, fixtures::PropertyNode>> a_aExtra)
{
  std::vector<std::pair<std::string, fixtures::PropertyNode>> aProperties = {
      {"name", fixtures::PropertyNode::String(a_rName)},
      {"qgiver", fixtures::PropertyNode::String(a_rGiver)},
      {"txt", fixtures::PropertyNode::LocaleString(5)},
      {"elements", fixtures::PropertyNode::Block(std::move(a_aElements))},
  };
  // Extras are appended behind the standard properties and do not replace them, so a key given
  // twice ends up in the block twice.
  for (auto& rExtra : a_aExtra) aProperties.push_back(std::move(rExtra));
  return fixtures::PropertyNode::Block(aProperties);
}

void QuestTest::SetUp()
{
  // The folder comes before everything else because all the paths used here are relative to it.
  m_pFolder = std::make_unique<testsupport::TTempFolder>();
  std::filesystem::create_directories("Data/Quests");
  std::filesystem::create_directories("Data/Units");
  m_pAsserts = std::make_unique<testsupport::TAssertCounter>();
  std::vector<std::u16string> aTexts;
  for (int i = 0; i < 32; i++)
  {
    const std::string oText = "text " + std::to_string(i);
    aTexts.emplace_back(oText.begin(), oText.end());
  }
  m_pLocale = std::make_unique<testsupport::TFakeLocale>(aTexts);
  m_pWorld = std::make_unique<unittest::UnitWorld>();
  m_pNames = std::make_unique<AUnitNameManager>();
  m_pPlayers = std::make_unique<APlayerManager>();
  m_pProfiles = std::make_unique<APlayerProfileManager>();
  m_pTime = std::make_unique<AGameTimeManager>();
  m_pInteractions.reset(new AInteractionManager);
  m_pEvents = std::make_unique<AInteractionEventManager>();
  // Static state outlives a fixture. Without these resets the late texts, for example, would take
  // up their turn where an earlier test stopped.
  AGameLoader::ResetRequests();
  ADevDriverTask::Dev_Reset();
  AGameLoader::SetMainGameLoaded(TFALSE);
  AQuestManager::ResetLateMessages();
  testsupport::TGameServices::Set();
}

void QuestTest::TearDown()
{
  testsupport::TGameServices::Clear();
  // Quests and population go first, while the world, players, profiles and clock they work with
  // still exist.
  delete m_pQuests;
  m_pQuests = nullptr;
  delete m_pPopulation;
  m_pPopulation = nullptr;
  m_pEvents.reset();
  m_pInteractions.reset();
  m_pTime.reset();
  m_pProfiles.reset();
  m_pPlayers.reset();
  // This is not the reverse of SetUp: the world and its units go while the name manager is still
  // there.
  m_pWorld.reset();
  m_pNames.reset();
  m_pLocale.reset();
  // The sequences the quests asked for are never loaded here: the requests
  // would stay pending for later tests (and the games they fork).
  AGameLoader::ResetRequests();
  AGameLoader::SetMainGameLoaded(TFALSE);
  if (!m_bAssertsExpected)
  {
    // Counted only now, so that assertions raised while the managers are destroyed are caught too.
    EXPECT_EQ(m_pAsserts->Count(), 0) << m_pAsserts->Describe();
  }
  m_pAsserts.reset();
  m_pFolder.reset();
}

void QuestTest::WriteBytes(const std::string& a_rPath, const std::vector<uint8_t>& a_rBytes)
{
  // The folder must exist already, as the stream creates files only. An existing file is replaced,
  // which lets a test write a new story over the old one.
  std::ofstream oFile(a_rPath, std::ios::binary);
  oFile.write(reinterpret_cast<const char*>(a_rBytes.data()), std::streamsize(a_rBytes.size()));
}

void QuestTest::WriteStory(const std::vector<std::pair<std::string, fixtures::PropertyNode>>& a_rQuests, const std::vector<fixtures::TierEntry>& a_rTiers)
{
  WriteBytes("Data/QuestLst.kvz", fixtures::QuestListFile({"story"}));
  WriteBytes("Data/Quests/story.kvz", fixtures::QuestFile(a_rQuests));
  WriteBytes("Data/Quests/tier_data.kvz", fixtures::TierDataFile(a_rTiers));
}

AQuestManager* QuestTest::MakeQuests()
{
  // Any earlier manager must be deleted by the caller first, because the pointer is simply
  // overwritten.
  m_pQuests = new AQuestManager;
  if (!m_pQuests->Create())
  {
    delete m_pQuests;
    m_pQuests = nullptr;
  }
  return m_pQuests;
}

AAnimalPopulationManager* QuestTest::MakePopulation(const fixtures::AnimalSpawnFile& a_rFile)
{
  WriteBytes("Data/Units/AnimalSpawn.kvz", fixtures::WriteAnimalSpawnFile(a_rFile));
  // The timing tests call this before MakeQuests, so that their quests get their day and night
  // flags from the spawn records.
  m_pPopulation = new AAnimalPopulationManager;
  m_pPopulation->LoadSpawnData();
  return m_pPopulation;
}

AUnitType* QuestTest::Type(const char* a_szType)
{
  // A type that the test has made itself is returned as it is, with its own components, and not
  // replaced by the plain one.
  if (AUnitType* pType = m_pWorld->Units().FindUnitType(a_szType)) return pType;
  return m_pWorld->MakeType(unittest::TypeBlock(a_szType, "AStationarySteer"));
}

void QuestTest::LoadInteractions(const std::vector<std::string>& a_rTriggers)
{
  // Destroyed first because a plain assignment would build the new manager while the old one is
  // still alive.
  m_pInteractions.reset();
  m_pInteractions = interactiontest::MakeTriggeredInteractions(a_rTriggers);
}

AUnit* QuestTest::Spawn(const char* a_szType, const TVector4& a_rPosition)
{
  return m_pWorld->Spawn(Type(a_szType), a_rPosition);
}

AUnit* QuestTest::MakePlayer(const TVector4& a_rPosition)
{
  AUnit* pPlayer = Spawn("player", a_rPosition);
  APlayerSet* pSet = m_pPlayers->GetPlayerSet(0);
  // The slot is added only once. A second call puts its new unit into slot 0, and the earlier unit
  // stays in the world.
  if (pSet->GetNumSlots() == 0) pSet->AddHumanPlayer(nullptr, 0);
  pSet->SetPlayerUnit(pPlayer, 0);
  return pPlayer;
}

}  // namespace questtest
