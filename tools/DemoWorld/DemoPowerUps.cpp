// Finds and rewards: the high-score data file with its default charts (and
// the champion's message), the milk bottle standing at the farm's
// "powerup_full_milk" locators and the coin that crates and payouts throw
// ("buck_1": its unit type, object type, model and libraries).
#include "DemoWorld/DemoFamilies.h"
#include "DemoWorld/DemoLayout.h"
#include "DemoWorld/DemoLocale.h"
#include "DemoWorld/DemoRig.h"
#include "DemoWorld/DemoTerrain.h"
#include "DemoWorld/DemoUnitTypes.h"
#include "Fixtures/HighScoreWriter.h"
#include "Fixtures/PropertyTreeWriter.h"

namespace demoworld {

namespace powerups_detail {

using fixtures::PropertyNode;

constexpr int kPowerUpScoreRecords = 81;
// Whack-a-raccoon's record: a point a raccoon, so its grades come some
// points apart, not hundreds.
constexpr int kWhackScoreRecord = 42;
// Cow tipping's records, one a level (43 to 45): the total is the cows
// tipped and their points, so the demo's two cows tipped with their
// points (4) are a star.
constexpr int kCowTippingFirstRecord = 43, kCowTippingRecords = 3;

// Every record in use: higher scores rank higher, the charts empty but the
// first game's, six falling grade limits.
std::vector<uint8_t> PowerUpHighScores()
{
  fixtures::HighScoreFile oFile;
  for (int32_t r = 0; r < kPowerUpScoreRecords; r++)
  {
    fixtures::HighScoreEntry oEntry;
    oEntry.iRecord = r;
    for (auto& rPlace : oEntry.aPlaces) rPlace = {-2, 0.0f};
    if (r == 0)
      for (int32_t p = 0; p < 3; p++) oEntry.aPlaces[size_t(p)] = {p, float(300 - p * 100)};
    oEntry.afGrades = {500.0f, 400.0f, 300.0f, 200.0f, 100.0f, 0.0f};
    if (r == kWhackScoreRecord) oEntry.afGrades = {12.0f, 9.0f, 6.0f, 4.0f, 2.0f, 0.0f};
    if (r >= kCowTippingFirstRecord && r < kCowTippingFirstRecord + kCowTippingRecords) oEntry.afGrades = {4.0f, 3.0f, 2.0f, 1.0f, 0.0f, 0.0f};
    oFile.oEntries.push_back(oEntry);
  }
  return fixtures::HighScoreFileBytes(oFile);
}

// A white bottle with a blue cap on its base (model space: z up).
Rig PowerUpMilkBottle()
{
  Rig oBottle("milk_bottle_01");
  oBottle.SetSwatches({0xFFF4F4F0, 0xFF3050D0});
  const int iRoot = oBottle.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  oBottle.AddBox(iRoot, {-0.15f, -0.15f, 0.0f}, {0.15f, 0.15f, 0.45f}, 0);
  oBottle.AddBox(iRoot, {-0.08f, -0.08f, 0.45f}, {0.08f, 0.08f, 0.6f}, 1);
  oBottle.SetOwnLibrary(false);
  return oBottle;
}

// A flat gold coin standing on its edge.
Rig PowerUpCoin()
{
  Rig oCoin("buck_1");
  oCoin.SetSwatches({0xFFE0B030});
  const int iRoot = oCoin.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  oCoin.AddBox(iRoot, {-0.15f, -0.03f, 0.0f}, {0.15f, 0.03f, 0.3f}, 0);
  return oCoin;
}

}  // namespace powerups_detail

using namespace powerups_detail;

Rig PowerUpInstanceModel()
{
  return PowerUpMilkBottle();
}

std::vector<fixtures::TerrainLocator> PowerUpFarmLocators()
{
  return {MapLocator("powerup_full_milk_01", Map(layout::kMilkBottleX, layout::kGroundHeight, layout::kMilkBottleZ))};
}

TypeBlocks PowerUpUnitTypes()
{
  TypeBlocks oTypes;
  oTypes.emplace_back("buck_1", PropertyNode::Block({
                                    {"Unit", UnitBlock("buck_1", "AMovableUnit", "ABallSteer2")},
                                    {"Animations", PropertyNode::Block({{"Models", PropertyNode::Strings({"buck_1"})}})},
                                    {"AUnitCollisionComponentData", PropertyNode::Block({{"CollisionRadius", PropertyNode::Float(0.15f)},
                                                                                         {"Height", PropertyNode::Float(0.0f)}})},
                                }));
  return oTypes;
}

void WritePowerUpFiles(DataSet& a_rData)
{
  a_rData.Add("Data/MinigameData/HighScoreChart/highscore.kvz", PowerUpHighScores());
  PowerUpCoin().Write(a_rData);
  a_rData.Add("Data/modeltypes/buck_1.kvz", fixtures::PropertyTreeWriter::WriteFile(PropertyNode::Block(
                                                {{"AnimatableObjectType", PropertyNode::Block({{"Model", PropertyNode::String("buck_1")}})}})));
}

const FamilyRegistration kPowerupsFamily{"powerups", 220, WritePowerUpFiles};

// The charts' texts: the message the player's phone gets when he first
// holds the most stars.
const LocaleListRegistration kPowerUpTexts{"DemoPowerUps", LocaleTags::VALUES, {{3336, "You hold the most stars: you are the champion!"}}};

}  // namespace demoworld
