// The story: the quest list with the farmhand's quest (he asks the player to
// come to the barn door) and the gophers' treasure, the first one's tier,
// and the animal spawns: the cow in her paddock, the chickens by the barn,
// the farmhand at his post, the shop's door, the kitchen's stove, the
// barn's door and the bean bed's seed sack at their locators, and the
// loft's rope in the barn by day.
#include "DemoWorld/DemoFamilies.h"
#include "Fixtures/StoryWriter.h"

namespace demoworld {

namespace story_detail {

using fixtures::PropertyNode;

constexpr const char* kQuestName = "Farmhand Barn Door";
// The treasure hunt digs money only while this quest is assigned or done;
// it is in the list but in no tier, so nobody offers it.
constexpr const char* kTreasureQuestName = "TAMSIN Gopher Treasure";

std::vector<uint8_t> Quests()
{
  // Radius 0: the quest waits at the barn door for good, since the demo has
  // no end sequence for it to play.
  const PropertyNode oLocate = PropertyNode::Block({{"goal", PropertyNode::String("barn_door")},
                                                    {"network", PropertyNode::String("park2")},
                                                    {"radius", PropertyNode::Float(0.0f)},
                                                    {"worldlocation", PropertyNode::String("goal(barn_door)")}});
  // One step that never finishes by itself: a quest without steps is done
  // (and gone) the frame it is assigned.
  const PropertyNode kTreasureSteps = PropertyNode::Block({{"dummy", PropertyNode::Block({{"name", PropertyNode::String("dig")}})}});
  return fixtures::QuestFile({{"q1", PropertyNode::Block({{"name", PropertyNode::String(kQuestName)},
                                                          {"qgiver", PropertyNode::String("farmhand")},
                                                          {"time", PropertyNode::Float(600.0f)},
                                                          {"txt", PropertyNode::LocaleString(2000)},
                                                          {"endseqblocks", PropertyNode::Bool(false)},
                                                          {"elements", PropertyNode::Block({{"locate", oLocate}})}})},
                              {"q2", PropertyNode::Block({{"name", PropertyNode::String(kTreasureQuestName)},
                                                          {"qgiver", PropertyNode::String("farmhand")},
                                                          {"time", PropertyNode::Float(600.0f)},
                                                          {"txt", PropertyNode::LocaleString(2001)},
                                                          {"endseqblocks", PropertyNode::Bool(false)},
                                                          {"elements", kTreasureSteps}})}});
}

std::vector<uint8_t> AnimalSpawns()
{
  fixtures::AnimalSpawnFile oFile;
  oFile.aTables[fixtures::kTableUnitType] = {"cow",          "chicken",      "farmhand", "gopher_door",        "kitchen_stove",
                                             "treekick_post", "milkcan_post", "detector", "barn_entrance_door", "barn_rope",
                                             "barn_pool_table", "barn_exit_door", "milkweed_sack", "barn_blender"};
  oFile.aTables[fixtures::kTableUnitName] = {"bessie",        "hen",          "farmhand", "gopher_door",        "kitchen_stove",
                                             "treekick_post", "milkcan_post", "detector", "barn_entrance_door", "barn_rope",
                                             "barn_pool_table", "barn_exit_door", "milkweed_sack", "barn_blender"};
  oFile.aTables[fixtures::kTableQuest] = {kQuestName};
  oFile.aTables[fixtures::kTableNetwork] = {"park2"};
  oFile.aTables[fixtures::kTableGoal] = {"cow_pen", "chicken_run", "farmhand_post"};
  oFile.aTables[fixtures::kTableLocator] = {"gopher_door", "kitchen_stove", "treekick_post", "milkcan_post", "detector", "barn_entrance_door", "barn_rope",
                                            "barn_pool_table", "barn_exit_door", "milkweed_sack", "barn_blender"};
  // By day and by night, placed again when the time of day changes
  // (condition 7): one cow, two chickens, the farmhand.
  auto Spawn = [](uint8_t a_uiCount, int16_t a_iType, int16_t a_iName, uint16_t a_uiGoal) {
    fixtures::SpawnDataDesc oData = fixtures::SpawnDataDesc::Of(0x07, a_uiCount, a_iType, a_iName);
    oData.uiNetwork = 1;
    oData.uiGoal = a_uiGoal;
    return fixtures::AnimalSpawnDesc::Active(oData);
  };
  // The shop's door and the kitchen's stove at their locators, the short
  // scenes' posts at theirs.
  auto Fixture = [](int16_t a_iType, uint16_t a_uiLocator, uint8_t a_uiCondition = 0x07) {
    fixtures::SpawnDataDesc oData = fixtures::SpawnDataDesc::Of(a_uiCondition, 1, a_iType, a_iType);
    oData.uiLocator = a_uiLocator;
    return fixtures::AnimalSpawnDesc::Active(oData);
  };
  // The barn's door and the bean bed's seed sack on the farm; the loft's
  // rope inside the barn by day
  // (day and inside: the barn's population), the pool table and the bar's
  // blender inside by night, the door out inside by day and by night.
  oFile.aSpawns = {Spawn(1, 1, 1, 1), Spawn(2, 2, 2, 2), Spawn(1, 3, 3, 3), Fixture(4, 1), Fixture(5, 2),      Fixture(6, 3),
                   Fixture(7, 4),     Fixture(8, 5),     Fixture(9, 6),     Fixture(10, 7, 0x09), Fixture(11, 8, 0x0A),
                   Fixture(12, 9, 0x09), Fixture(12, 9, 0x0A), Fixture(13, 10), Fixture(14, 11, 0x0A)};
  return fixtures::WriteAnimalSpawnFile(oFile);
}

}  // namespace story_detail

using namespace story_detail;

void WriteStoryFiles(DataSet& a_rData)
{
  a_rData.Add("Data/QuestLst.kvz", fixtures::QuestListFile({"story"}));
  a_rData.Add("Data/Quests/story.kvz", Quests());
  a_rData.Add("Data/Quests/tier_data.kvz", fixtures::TierDataFile({{1, 1, kQuestName}}));
  a_rData.Add("Data/Units/AnimalSpawn.kvz", AnimalSpawns());
}

const FamilyRegistration kStoryFamily{"story", 130, WriteStoryFiles};

}  // namespace demoworld
