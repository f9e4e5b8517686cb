// Finds and rewards: the high-score data file with its default charts (and
// the champion's message), the milk bottle standing at the farm's
// "powerup_full_milk" locators and the coin that crates and payouts throw
// ("buck_1": its unit type, object type, model and libraries).
#include <array>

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

struct GradeRow
{
  int iFirst, iLast;
  std::array<float, 6> afLimits;
};

// Each game's records with limits that fit its totals (star, A, B, C, D,
// F): a strong win of the demo's data comes out about A, a bare one about C.
// A game whose total is always 0 (the races, honey) grades a win A. The
// records a game reads back in play (tapper's 59-62, pool's 65-69) and the
// unused ones keep the hundreds.
constexpr GradeRow kGradeRows[] = {
    // Precision squirt, by variant: every target of the rounds hit (2 points
    // each) and the time bonus, 30-odd a clean win.
    {12, 14, {50.0f, 30.0f, 26.0f, 22.0f, 18.0f, 0.0f}},
    {16, 17, {50.0f, 30.0f, 26.0f, 22.0f, 18.0f, 0.0f}},
    {19, 21, {50.0f, 30.0f, 26.0f, 22.0f, 18.0f, 0.0f}},
    // Coop defender (23: levels 0 and 1, 24: level 2): a night won ~24.
    {23, 24, {30.0f, 24.0f, 20.0f, 16.0f, 10.0f, 0.0f}},
    // Chasing chicks, by level: 90 a strong win, 60 a bare one.
    {25, 27, {120.0f, 90.0f, 75.0f, 60.0f, 40.0f, 0.0f}},
    // Veggie patch: 103 a morning won with the snipers squirted off and both
    // carrots kept, 83 with one of them lost after the alarm.
    {30, 30, {160.0f, 100.0f, 80.0f, 70.0f, 50.0f, 0.0f}},
    // Golf on the first course (31, 34-36): 110 to 132; the second (32): ~163.
    {31, 31, {150.0f, 130.0f, 110.0f, 90.0f, 60.0f, 0.0f}},
    {32, 32, {240.0f, 200.0f, 160.0f, 130.0f, 90.0f, 0.0f}},
    {34, 36, {150.0f, 130.0f, 110.0f, 90.0f, 60.0f, 0.0f}},
    // Mrs Pellow (won from 200) and the mailman (won from 100).
    {38, 38, {300.0f, 260.0f, 230.0f, 200.0f, 150.0f, 0.0f}},
    {40, 40, {160.0f, 140.0f, 120.0f, 100.0f, 70.0f, 0.0f}},
    // Darts: 200 a strong win, ~160 a bare one.
    {41, 41, {250.0f, 200.0f, 175.0f, 150.0f, 100.0f, 0.0f}},
    // Whack-a-raccoon: a point a raccoon.
    {42, 42, {12.0f, 9.0f, 6.0f, 4.0f, 2.0f, 0.0f}},
    // Cow tipping, one a level: the cows tipped and their points; a level
    // has three cows, a point each, so a won level (6) is a star, a game
    // lost after two cows (4) a B.
    {43, 45, {6.0f, 5.0f, 4.0f, 3.0f, 2.0f, 0.0f}},
    // Car chase's races (levels 0-5) total 0; the coin run (52) counts coins
    // of 125.
    {46, 51, {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
    {52, 52, {100.0f, 75.0f, 50.0f, 25.0f, 10.0f, 0.0f}},
    // Gate crash: ~305 a win.
    {53, 53, {400.0f, 300.0f, 250.0f, 200.0f, 100.0f, 0.0f}},
    // Chicken launch, by range: ~113 a win.
    {55, 57, {150.0f, 110.0f, 90.0f, 70.0f, 40.0f, 0.0f}},
    // Honey collecting and the bike race, by track: totals of 0.
    {63, 63, {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
    {70, 75, {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
};

// Every record in use: higher scores rank higher, the charts empty but the
// first game's.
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
    oEntry.afGrades = PowerUpGradeLimits(r);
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

std::array<float, 6> PowerUpGradeLimits(int a_iRecord)
{
  for (const GradeRow& rRow : kGradeRows)
    if (a_iRecord >= rRow.iFirst && a_iRecord <= rRow.iLast) return rRow.afLimits;
  return {500.0f, 400.0f, 300.0f, 200.0f, 100.0f, 0.0f};
}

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
