// Support of the quest and population tests: a world with units, names,
// players, the profile, the game clock and the interaction managers, in a
// temporary folder; the story's data files are written there and the quest
// manager and the population are made from them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Fixtures/StoryWriter.h"
#include "Game/Units/UnitTestSupport.h"
#include "GameInterface/Stack/AHackedQuickSave.h"
#include "Helpers/AGameTimeManager.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerProfileManager.h"
#include "Quests/AQuestManager.h"
#include "Units/Population/AAnimalPopulationManager.h"
#include "Units/Interaction/AInteractionEventManager.h"
#include "Game/Units/InteractionFilesSupport.h"
#include "Units/Interaction/AInteractionManager.h"
#include "Units/Core/AUnitNameManager.h"
#include "support/TAssertCounter.h"
#include "support/TFakeLocale.h"
#include "support/TTempFolder.h"

namespace questtest {

// A quest block: name, giver, offer text 5 and the elements (a block of
// element blocks).
fixtures::PropertyNode QuestBlock(const std::string& a_rName, const std::string& a_rGiver,
                                  std::vector<std::pair<std::string, fixtures::PropertyNode>> a_aElements = {{"dummy", fixtures::PropertyNode::Block({})}},
                                  std::vector<std::pair<std::string, fixtures::PropertyNode>> a_aExtra = {});

class QuestTest : public ::testing::Test
{
protected:
  void SetUp() override;
  void TearDown() override;

  static void WriteBytes(const std::string& a_rPath, const std::vector<uint8_t>& a_rBytes);
  // "Data/QuestLst.kvz" naming "story", "Data/Quests/story.kvz" with the
  // quests and the tier table.
  void WriteStory(const std::vector<std::pair<std::string, fixtures::PropertyNode>>& a_rQuests, const std::vector<fixtures::TierEntry>& a_rTiers);
  // The manager made and created from the files; null when Create fails.
  AQuestManager* MakeQuests();
  // The population made from "Data/Units/AnimalSpawn.kvz" written first.
  AAnimalPopulationManager* MakePopulation(const fixtures::AnimalSpawnFile& a_rFile);
  // A unit of a type with a stationary steer (the type is made once).
  AUnit* Spawn(const char* a_szType, const Vorlen::TVector4& a_rPosition = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f));
  // The player: a unit of type "player" in slot 0 of the sim player set.
  AUnit* MakePlayer(const Vorlen::TVector4& a_rPosition = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f));
  AUnitType* Type(const char* a_szType);
  // The interaction manager created on interactions of these triggers (for
  // one unit each) in place of the empty one.
  void LoadInteractions(const std::vector<std::string>& a_rTriggers);

  std::unique_ptr<testsupport::TTempFolder> m_pFolder;
  std::unique_ptr<testsupport::TAssertCounter> m_pAsserts;
  // Texts 0 to 31 ("text 0" ...): quests offer text 5.
  std::unique_ptr<testsupport::TFakeLocale> m_pLocale;
  std::unique_ptr<unittest::UnitWorld> m_pWorld;
  std::unique_ptr<AUnitNameManager> m_pNames;
  std::unique_ptr<APlayerManager> m_pPlayers;
  std::unique_ptr<APlayerProfileManager> m_pProfiles;
  std::unique_ptr<AGameTimeManager> m_pTime;
  interactiontest::InteractionManagerPtr m_pInteractions;
  std::unique_ptr<AInteractionEventManager> m_pEvents;
  AQuestManager* m_pQuests = nullptr;
  AAnimalPopulationManager* m_pPopulation = nullptr;
  // Assertion reports the test expects (checked and cleared by the test).
  bool m_bAssertsExpected = false;
};

// A quick-save buffer over its own bytes.
struct SaveBuffer
{
  explicit SaveBuffer(size_t a_uiSize = 4096) : aBytes(a_uiSize, 0), oBuffer(aBytes.data(), Vorlen::TUINT32(a_uiSize)) {}
  std::vector<Vorlen::TUINT8> aBytes;
  AHackedQuickSave::Buffer oBuffer;
};

}  // namespace questtest
