// The magic-bean plants: the "milkweed" unit type with its model and model
// type, and the eight plots of the farm's network ("mweed02".."mweed09")
// that the plants stand in and, fully grown, are climbed from; the seed
// sack by the bean bed that hands the player milkweed seeds.
#include "DemoWorld/DemoFamilies.h"
#include "DemoWorld/DemoLayout.h"
#include "DemoWorld/DemoRig.h"
#include "DemoWorld/DemoTerrain.h"
#include "DemoWorld/DemoUnitTypes.h"
#include "Fixtures/NetworkWriter.h"
#include "Fixtures/PropertyTreeWriter.h"

namespace demoworld {

namespace beans_detail {

using fixtures::PropertyNode;

// A green stalk with two leaves hanging from its top, the model's origin
// (model space: z up): the game raises it out of the ground as it grows.
Rig BeanStalk()
{
  Rig oStalk("milkweed");
  oStalk.SetSwatches({0xFF40A030, 0xFF70D050});
  const int iRoot = oStalk.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  oStalk.AddBox(iRoot, {-0.12f, -0.12f, -5.4f}, {0.12f, 0.12f, 0.0f}, 0);
  oStalk.AddBox(iRoot, {0.12f, -0.05f, -3.9f}, {0.6f, 0.05f, -3.7f}, 1);
  oStalk.AddBox(iRoot, {-0.6f, -0.05f, -2.2f}, {-0.12f, 0.05f, -2.0f}, 1);
  return oStalk;
}

// A squat brown sack tied at the top (model space: z up).
Rig SeedSack()
{
  Rig oSack("milkweed_sack");
  oSack.SetSwatches({0xFF9A7A48, 0xFF5A4020});
  const int iRoot = oSack.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  oSack.AddBox(iRoot, {-0.3f, -0.3f, 0.0f}, {0.3f, 0.3f, 0.6f}, 0);
  oSack.AddBox(iRoot, {-0.1f, -0.1f, 0.6f}, {0.1f, 0.1f, 0.75f}, 1);
  return oSack;
}

// The sack's prompt names it "Seed sack".
constexpr int kSeedSackScreenName = 3991;

}  // namespace beans_detail

using namespace beans_detail;

std::vector<std::pair<float, float>> BeanPlotEdge()
{
  using namespace layout;
  std::vector<std::pair<float, float>> aEdge;
  for (int i = 0; i <= kBeanPlots; i++) aEdge.emplace_back(kBeanPlotX0, kBeanPlotZ0 + float(i) * kBeanPlotSide);
  return aEdge;
}

void AddBeanPlots(fixtures::Network& a_rNetwork)
{
  using namespace layout;
  const float x0 = kBeanPlotX0, x1 = 2.0f * kSectionWidth, z0 = kBeanPlotZ0, z1 = kBeanPlotZ0 + float(kBeanPlots) * kBeanPlotSide;
  // The strip east of the plots' edge outside the bed.
  a_rNetwork.oAreas.push_back(fixtures::PolygonArea({{x0, 0.0f}, {x1, 0.0f}, {x1, z0}, {x0, z0}}, "meadow_east_south"));
  a_rNetwork.oAreas.push_back(fixtures::PolygonArea({{x0, z1}, {x1, z1}, {x1, kFarmDepth}, {x0, kFarmDepth}}, "meadow_east_north"));
  for (int i = 0; i < kBeanPlots; i++)
  {
    const float za = z0 + float(i) * kBeanPlotSide, zb = za + kBeanPlotSide, zc = (za + zb) * 0.5f, xc = (x0 + x1) * 0.5f;
    const std::string oName = "mweed0" + std::to_string(i + 2);
    // A plot has a special entry: its stalk is climbed like a ladder.
    a_rNetwork.oAreas.push_back(fixtures::PolygonArea({{x0, za}, {x1, za}, {x1, zb}, {x0, zb}}, oName, 0.0f, 0x80));
    // The stalk's top above the plot, and the way off it a metre on, to the
    // west: the stalk leans that way as it grows.
    fixtures::NetworkSpecial oSpecial;
    oSpecial.iKey = int32_t(a_rNetwork.oAreas.size() - 1);
    oSpecial.fValue = -kGroundHeight;
    oSpecial.oPoints = {{xc - 1.0f, -5.0f, zc, 1.0f}, {xc - 2.0f, -5.0f, zc, 1.0f}};
    a_rNetwork.oSpecials.push_back(oSpecial);
  }
}

TypeBlocks BeanUnitTypes()
{
  TypeBlocks oTypes;
  oTypes.emplace_back("milkweed", PropertyNode::Block({
                                      {"Unit", UnitBlock("milkweed", "AUnitAesthetic", "AStationarySteer")},
                                      {"Animations", PropertyNode::Block({{"Models", PropertyNode::Strings({"milkweed"})}})},
                                      // A growing stalk's body: the milk that hits it grows it.
                                      {"AUnitCollisionComponentData", PropertyNode::Block({{"CollisionRadius", PropertyNode::Float(0.35f)},
                                                                                           {"Height", PropertyNode::Float(2.0f)}})},
                                  }));
  // The sack is used where it stands (its interaction hands over a seed,
  // DemoInteractions.cpp): too heavy to carry, it starts nothing of its own.
  oTypes.emplace_back("milkweed_sack", PropertyNode::Block({
                                           {"Unit", UnitBlock("milkweed_sack", "ACarryableUnit", "AStationarySteer", kSeedSackScreenName)},
                                           {"Animations", PropertyNode::Block({{"Models", PropertyNode::Strings({"milkweed_sack"})}})},
                                           {"AObjectTraits", PropertyNode::Block({{"Heavy", PropertyNode::Bool(true)}})},
                                           {"AInteractionComponentData", PropertyNode::Block({{"spontaneousinteractions", PropertyNode::Bool(false)},
                                                                                              {"allowconversation", PropertyNode::Bool(false)}})},
                                       }));
  return oTypes;
}

std::vector<fixtures::TerrainLocator> BeanFarmLocators()
{
  using namespace layout;
  return {MapLocator("milkweed_sack", Map(kSeedSackX, kGroundHeight, kSeedSackZ))};
}

void WriteBeanFiles(DataSet& a_rData)
{
  for (const Rig& rRig : {BeanStalk(), SeedSack()})
  {
    rRig.Write(a_rData);
    a_rData.Add("Data/modeltypes/" + rRig.Name() + ".kvz", fixtures::PropertyTreeWriter::WriteFile(PropertyNode::Block(
                                                               {{"AnimatableObjectType", PropertyNode::Block({{"Model", PropertyNode::String(rRig.Name())}})}})));
  }
}

const FamilyRegistration kBeansFamily{"beans", 250, WriteBeanFiles};

}  // namespace demoworld
