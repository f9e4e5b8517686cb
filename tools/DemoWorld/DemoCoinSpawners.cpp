// The coin spawner that the play state stands at the farm's "stumppos"
// goals: a tree stump and a lever with the bone "player_loc" where the
// player stands to pull it (models, object types and unit types); the
// pickup coin "precisioncoin", the spline of the coin trail that the
// squirted cow lays and the coin rush's trails (DemoLayout.h).
#include "DemoWorld/DemoFamilies.h"
#include "DemoWorld/DemoLayout.h"
#include "DemoWorld/DemoRig.h"
#include "DemoWorld/DemoUnitTypes.h"
#include "Fixtures/KVZWriter.h"
#include "Fixtures/PropertyTreeWriter.h"
#include "Fixtures/SplineWriter.h"

namespace demoworld {

namespace coinspawners_detail {

using fixtures::PropertyNode;

// A low brown stump with a pale cut top (model space: z up).
Rig CoinSpawnerStump()
{
  Rig oStump("coinspawnerstump");
  oStump.SetSwatches({0xFF6B4423, 0xFFD8B070});
  const int iRoot = oStump.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  oStump.AddBox(iRoot, {-0.4f, -0.4f, 0.0f}, {0.4f, 0.4f, 0.55f}, 0);
  oStump.AddBox(iRoot, {-0.35f, -0.35f, 0.55f}, {0.35f, 0.35f, 0.6f}, 1);
  return oStump;
}

// A grey post with a red handle beside the stump; the player stands at
// "player_loc" in front of it.
Rig CoinSpawnerLever()
{
  Rig oLever("coinspawnerlever");
  oLever.SetSwatches({0xFF808080, 0xFFC02020});
  const int iRoot = oLever.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  oLever.AddBone("player_loc", iRoot, {0.0f, -1.0f, 0.0f}, true);
  oLever.AddBox(iRoot, {0.6f, -0.08f, 0.0f}, {0.75f, 0.08f, 0.9f}, 0);
  oLever.AddBox(iRoot, {0.55f, -0.12f, 0.9f}, {0.8f, 0.12f, 1.0f}, 1);
  return oLever;
}

// A thin gold disc standing on its edge (model space: z up), turning about
// its upright axis.
Rig PickupCoin()
{
  Rig oCoin("precisioncoin");
  oCoin.SetSwatches({0xFFE8C030});
  const int iRoot = oCoin.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  oCoin.AddBox(iRoot, {-0.25f, -0.03f, 0.0f}, {0.25f, 0.03f, 0.5f}, 0);
  return oCoin;
}

PropertyNode CoinSpawnerType(const char* a_szName)
{
  return PropertyNode::Block({
      {"Unit", UnitBlock(a_szName, "AMovableUnit", "AStationarySteer")},
      {"Animations", PropertyNode::Block({{"Models", PropertyNode::Strings({a_szName})}})},
  });
}

// The stump: a heavy thing the player uses where it stands (its
// interaction starts the coin rush, DemoInteractions.cpp); its prompt
// names it "Tree stump".
constexpr int kStumpScreenName = 3972;

PropertyNode CoinSpawnerStumpType()
{
  return PropertyNode::Block({
      {"Unit", UnitBlock("coinspawnerstump", "ACarryableUnit", "AStationarySteer", kStumpScreenName)},
      {"Animations", PropertyNode::Block({{"Models", PropertyNode::Strings({"coinspawnerstump"})}})},
      {"AObjectTraits", PropertyNode::Block({{"Heavy", PropertyNode::Bool(true)}})},
      {"AInteractionComponentData", PropertyNode::Block({{"spontaneousinteractions", PropertyNode::Bool(false)},
                                                         {"allowconversation", PropertyNode::Bool(false)}})},
  });
}

}  // namespace coinspawners_detail

using namespace coinspawners_detail;

TypeBlocks CoinSpawnerUnitTypes()
{
  TypeBlocks oTypes;
  oTypes.emplace_back("coinspawnerstump", CoinSpawnerStumpType());
  oTypes.emplace_back("coinspawnerlever", CoinSpawnerType("coinspawnerlever"));
  oTypes.emplace_back("precisioncoin", PropertyNode::Block({
                                           {"Unit", UnitBlock("precisioncoin", "ACoinPickupCoinItem", "AStationarySteer")},
                                           {"Animations", PropertyNode::Block({{"Models", PropertyNode::Strings({"precisioncoin"})}})},
                                       }));
  return oTypes;
}

void WriteCoinSpawnerFiles(DataSet& a_rData)
{
  for (const Rig& rRig : {CoinSpawnerStump(), CoinSpawnerLever(), PickupCoin()})
  {
    rRig.Write(a_rData);
    a_rData.Add("Data/modeltypes/" + rRig.Name() + ".kvz",
                fixtures::PropertyTreeWriter::WriteFile(PropertyNode::Block({{"AnimatableObjectType", PropertyNode::Block({{"Model", PropertyNode::String(rRig.Name())}})}})));
  }
  // The coin trail's line, in world space (x, -h, z).
  fixtures::KVZWriter oSpline;
  const float fY = -(layout::kGroundHeight + layout::kCoinTrailHeight);
  fixtures::AddSpline(oSpline, "coinspline1",
                      {fixtures::SplineSegmentDesc::Line({layout::kCoinTrailX0, fY, layout::kCoinTrailZ0}, {layout::kCoinTrailX1, fY, layout::kCoinTrailZ1})});
  a_rData.Add("Data/Treasure/coinspline1.kvz", oSpline);
  // The coin rush's eight trails: straight lines north, 2 apart eastwards
  // from the first (the barn's last).
  fixtures::KVZWriter oRush;
  const char* const aszTrails[8] = {"cointrail1", "cointrail2", "cointrail3", "cointrail4", "cointrail5", "cointrail6", "cointrail7", "cointrail_barn"};
  for (int i = 0; i < 8; i++)
  {
    const float fX = layout::kCoinRushX + 2.0f * float(i);
    fixtures::AddSpline(oRush, aszTrails[i], {fixtures::SplineSegmentDesc::Line({fX, fY, layout::kCoinRushZ0}, {fX, fY, layout::kCoinRushZ1})});
  }
  a_rData.Add("Data/Treasure/coinspline4.kvz", oRush);
}

const FamilyRegistration kCoinSpawnersFamily{"coin_spawners", 240, WriteCoinSpawnerFiles};

}  // namespace demoworld
