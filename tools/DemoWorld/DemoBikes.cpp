// The farm's bike and what rides with it: the rack at "bikepos01" and its
// bike ("bike1", whose script starts the ride when the player walks up to
// it), the rider "american_m_bike" with its "bk_" animations and the bike
// steer, the farmer's truck that stands at "simtruckgoal" by night, the
// barn's gate and padlock locators with their (empty) gate models, and the
// windmill's locator west of the farm.
#include "DemoWorld/DemoCharacters.h"
#include "DemoWorld/DemoControls.h"
#include "DemoWorld/DemoFamilies.h"
#include "DemoWorld/DemoLayout.h"
#include "DemoWorld/DemoRig.h"
#include "DemoWorld/DemoTerrain.h"
#include "DemoWorld/DemoUnitTypes.h"
#include "Fixtures/ModelWriter.h"
#include "Fixtures/PropertyTreeWriter.h"

namespace demoworld {

namespace bikes_detail {

using fixtures::PropertyNode;
using namespace layout;

// A named animation of an object type: its name, the sequence it plays,
// looping or not.
struct BikesAnimation
{
  const char* szName;
  const char* szSequence;
  bool bLoop;
};

PropertyNode BikesObjectType(const std::string& a_rModel, const std::vector<BikesAnimation>& a_rAnimations, const char* a_szController)
{
  std::vector<std::pair<std::string, PropertyNode>> aSet = {{"Name", PropertyNode::String("default")}};
  for (const BikesAnimation& rAnimation : a_rAnimations)
  {
    std::vector<std::pair<std::string, PropertyNode>> aBlock = {{"Name", PropertyNode::String(rAnimation.szName)},
                                                                {"ExportedName", PropertyNode::String(rAnimation.szSequence)}};
    if (rAnimation.bLoop) aBlock.emplace_back("Loop", PropertyNode::Bool(true));
    aSet.emplace_back("NamedAnimation", PropertyNode::Block(std::move(aBlock)));
  }
  std::vector<std::pair<std::string, PropertyNode>> aType = {{"Model", PropertyNode::String(a_rModel)},
                                                             {"NamedAnimationSet", PropertyNode::Block(std::move(aSet))}};
  if (a_szController) aType.emplace_back("AnimControllerType", PropertyNode::Block({{"Type", PropertyNode::String(a_szController)}}));
  return PropertyNode::Block({{"AnimatableObjectType", PropertyNode::Block(std::move(aType))}});
}

// The bike: a red frame on two dark wheels, its front (-y) with the
// handlebar and the headlight. The rider's "body_loc" takes its own.
Rig BikesBike(const std::string& a_rName, uint32_t a_uiFrame)
{
  Rig oBike(a_rName);
  oBike.SetSwatches({a_uiFrame, 0xFF202020, 0xFFB0B0B0});
  const int iRoot = oBike.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  oBike.AddBone("bike_origin", iRoot, {0.0f, 0.0f, 0.0f}, true);
  oBike.AddBone("body_loc", iRoot, {0.0f, 0.0f, 0.0f}, true);
  oBike.AddBone("frontwheel", iRoot, {0.0f, -0.55f, 0.33f}, true);
  oBike.AddBone("rearwheel", iRoot, {0.0f, 0.55f, 0.33f}, true);
  oBike.AddBone("headlight_loc", iRoot, {0.0f, -0.6f, 0.9f}, true);
  oBike.AddBox(iRoot, {-0.03f, -0.88f, 0.0f}, {0.03f, -0.22f, 0.66f}, 1);
  oBike.AddBox(iRoot, {-0.03f, 0.22f, 0.0f}, {0.03f, 0.88f, 0.66f}, 1);
  oBike.AddBox(iRoot, {-0.04f, -0.5f, 0.38f}, {0.04f, 0.5f, 0.5f}, 0);
  oBike.AddBox(iRoot, {-0.04f, -0.6f, 0.3f}, {0.04f, -0.5f, 0.95f}, 0);
  oBike.AddBox(iRoot, {-0.3f, -0.62f, 0.92f}, {0.3f, -0.52f, 1.0f}, 2);
  oBike.AddBox(iRoot, {-0.09f, 0.12f, 0.78f}, {0.09f, 0.36f, 0.85f}, 1);
  oBike.AddSequence({"still", 1.0f, {}});
  return oBike;
}

// The rack: two posts and a bar in front of the parked bike's wheel.
Rig BikesRack()
{
  Rig oRack("bikerack");
  oRack.SetSwatches({0xFF909098});
  const int iRoot = oRack.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  oRack.AddBone("collision_i_bikerack", iRoot, {0.0f, 0.0f, 0.0f}, true);
  oRack.AddBox(iRoot, {-0.35f, -0.72f, 0.0f}, {-0.29f, -0.66f, 0.6f}, 0);
  oRack.AddBox(iRoot, {0.29f, -0.72f, 0.0f}, {0.35f, -0.66f, 0.6f}, 0);
  oRack.AddBox(iRoot, {-0.35f, -0.72f, 0.54f}, {0.35f, -0.66f, 0.6f}, 0);
  oRack.AddSequence({"still", 1.0f, {}});
  return oRack;
}

// A rider: a body with "body_loc" at his feet for the bike, getting on and
// off (a leg swung over), pedalling and standing with a foot down.
Rig BikesRider(const std::string& a_rName, uint32_t a_uiShirt)
{
  Rig oRider = PersonRig(a_rName, 1.0f, {0xFFE0B090, a_uiShirt, 0xFF304060, 0xFF402818, 0xFF603010, 0xFF101010}, true);
  const int iLeftLeg = oRider.FindBone("c_l_thigh"), iRightLeg = oRider.FindBone("c_r_thigh");
  const int iLeftArm = oRider.FindBone("c_l_clavicle"), iRightArm = oRider.FindBone("c_r_clavicle");
  oRider.AddBone("body_loc", oRider.FindBone("root"), {0.0f, 0.0f, 0.0f}, true);
  oRider.SetOwnLibrary(true);
  oRider.AddSequence({"geton", 1.2f, {{iRightLeg, 1, 0.0f, 0.0f, -1.1f}, {iLeftArm, 0, 0.0f, 0.0f, -0.8f}, {iRightArm, 0, 0.0f, 0.0f, -0.8f}}});
  oRider.AddSequence({"getoff", 1.0f, {{iLeftLeg, 1, 0.0f, 0.0f, 1.1f}, {iLeftArm, 0, 0.0f, 0.0f, -0.6f}, {iRightArm, 0, 0.0f, 0.0f, -0.6f}}});
  oRider.AddSequence({"pedal", 0.8f, {{iLeftLeg, 0, 0.5f, 0.0f, -0.6f}, {iRightLeg, 0, 0.5f, 0.5f, -0.6f}, {iLeftArm, 0, 0.0f, 0.0f, -0.8f},
                                      {iRightArm, 0, 0.0f, 0.0f, -0.8f}}});
  oRider.AddSequence({"footdown", 1.0f, {{iLeftLeg, 1, 0.0f, 0.0f, 0.25f}, {iLeftArm, 0, 0.0f, 0.0f, -0.8f}, {iRightArm, 0, 0.0f, 0.0f, -0.8f}}});
  return oRider;
}

std::vector<BikesAnimation> BikesRiderAnimations()
{
  std::vector<BikesAnimation> aAnimations = {{"idle_lp", "idle", true},
                                             {"bk_gton_rack_left", "geton", false},
                                             {"bk_gton_rack_right", "geton", false},
                                             {"bk_gton_left", "geton", false},
                                             {"bk_gton_right", "geton", false},
                                             {"bk_gtoff_left", "getoff", false},
                                             {"bk_gtoff_right", "getoff", false},
                                             {"bk_ftdn", "footdown", true},
                                             {"bk_simple_crash", "fall", false},
                                             {"bk_jump_start", "jump", false},
                                             {"bk_jump_mid", "fall", true},
                                             {"bk_jump_end", "land", false}};
  for (const char* szRide : {"bk_slow", "bk_fast", "bk_cst", "bk_reverse", "bk_wheelie", "bk_wheelie_pedal", "bk_stoppie", "bk_slide_left",
                             "bk_slide_right", "bk_trick_centre_start", "bk_trick_centre_loop", "bk_trick_centre_end", "bk_trick_left_start",
                             "bk_trick_left_loop", "bk_trick_left_end", "bk_trick_right_start", "bk_trick_right_loop", "bk_trick_right_end",
                             "bk_flapping", "bk_flapping_left", "bk_flapping_right"})
    aAnimations.push_back({szRide, "pedal", true});
  return aAnimations;
}

std::vector<BikesAnimation> BikesBikeAnimations()
{
  std::vector<BikesAnimation> aAnimations;
  for (const char* szName : {"bk_base_idle", "bk_front_wheel_spin", "bk_rear_wheel_spin", "bk_front_wheel_turn_left", "bk_front_wheel_turn_right",
                             "bk_pedal_spin", "bk_flapping", "bk_flapping_left", "bk_flapping_right"})
    aAnimations.push_back({szName, "still", true});
  return aAnimations;
}

// The farmer's truck (its model and object type "farmtruck": the unit
// type's name is too long for its material's): a blue cab and a flat bed on four wheels, 5 long.
Rig BikesTruck()
{
  Rig oTruck("farmtruck");
  oTruck.SetSwatches({0xFF2050A0, 0xFF8A6A40, 0xFF202020});
  const int iRoot = oTruck.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  oTruck.AddBox(iRoot, {-1.0f, -2.5f, 0.5f}, {1.0f, -0.9f, 2.2f}, 0);
  oTruck.AddBox(iRoot, {-1.0f, -0.9f, 0.5f}, {1.0f, 2.5f, 1.1f}, 1);
  for (float fY : {-1.8f, 1.6f})
  {
    oTruck.AddBox(iRoot, {-1.1f, fY - 0.45f, 0.0f}, {-0.9f, fY + 0.45f, 0.9f}, 2);
    oTruck.AddBox(iRoot, {0.9f, fY - 0.45f, 0.0f}, {1.1f, fY + 0.45f, 0.9f}, 2);
  }
  oTruck.AddSequence({"still", 1.0f, {}});
  return oTruck;
}

// The player on his quad, the model his unit swaps to in "land" mode: a
// green body on four dark wheels, its front (-y) with the handlebar, and
// the farmer sitting on it. Its texture lies in the player's costume
// libraries; its "land" and "up" play a second each.
Rig BikesQuad()
{
  Rig oQuad(kPlayerQuad);
  oQuad.SetOwnLibrary(false);
  oQuad.SetSwatches({0xFF30A040, 0xFF202020, 0xFFB0B0B0, 0xFF3060C0, 0xFFE0B090});
  const int iRoot = oQuad.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  oQuad.AddBox(iRoot, {-0.45f, -0.8f, 0.35f}, {0.45f, 0.8f, 0.75f}, 0);
  for (float fX : {-0.6f, 0.4f})
    for (float fY : {-0.55f, 0.55f}) oQuad.AddBox(iRoot, {fX, fY - 0.25f, 0.0f}, {fX + 0.2f, fY + 0.25f, 0.5f}, 1);
  oQuad.AddBox(iRoot, {-0.05f, -0.75f, 0.75f}, {0.05f, -0.65f, 1.05f}, 2);
  oQuad.AddBox(iRoot, {-0.4f, -0.75f, 1.0f}, {0.4f, -0.65f, 1.08f}, 2);
  oQuad.AddBox(iRoot, {-0.22f, 0.0f, 0.75f}, {0.22f, 0.35f, 1.4f}, 3);
  oQuad.AddBox(iRoot, {-0.13f, 0.05f, 1.4f}, {0.13f, 0.31f, 1.68f}, 4);
  oQuad.AddSequence({"still", 1.0f, {}});
  return oQuad;
}

// The windmill: a tower whose head carries the blades' bone in front
// (-y), and four sails across it that turn about that bone's y axis.
Rig BikesWindmillTail()
{
  Rig oTail("windmill_tail");
  oTail.SetSwatches({0xFFD8D0C0, 0xFF6A4A30});
  const int iRoot = oTail.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  oTail.AddBone("windmill_blades", iRoot, {0.0f, -1.3f, 7.0f}, true);
  oTail.AddBox(iRoot, {-1.0f, -1.0f, 0.0f}, {1.0f, 1.0f, 6.0f}, 0);
  oTail.AddBox(iRoot, {-0.8f, -1.2f, 6.0f}, {0.8f, 1.2f, 7.8f}, 1);
  oTail.AddSequence({"still", 1.0f, {}});
  return oTail;
}

Rig BikesWindmillBlades()
{
  Rig oBlades("windmill_blades");
  oBlades.SetSwatches({0xFFF0F0F0, 0xFF8A2A20});
  const int iRoot = oBlades.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  oBlades.AddBox(iRoot, {-0.25f, -0.1f, 0.0f}, {0.25f, 0.0f, 4.0f}, 0);
  oBlades.AddBox(iRoot, {-0.25f, -0.1f, -4.0f}, {0.25f, 0.0f, 0.0f}, 1);
  oBlades.AddBox(iRoot, {0.0f, -0.1f, -0.25f}, {4.0f, 0.0f, 0.25f}, 0);
  oBlades.AddBox(iRoot, {-4.0f, -0.1f, -0.25f}, {0.0f, 0.0f, 0.25f}, 1);
  oBlades.AddSequence({"still", 1.0f, {}});
  return oBlades;
}

PropertyNode BikesModels(const char* a_szModel)
{
  return PropertyNode::Block({{"Models", PropertyNode::Strings({a_szModel})}});
}

}  // namespace bikes_detail

using namespace bikes_detail;

Rig BikeRiderRig(const std::string& a_rName, uint32_t a_uiShirt)
{
  return BikesRider(a_rName, a_uiShirt);
}

Rig BikeFrameRig(const std::string& a_rName, uint32_t a_uiFrame)
{
  return BikesBike(a_rName, a_uiFrame);
}

Rig PlayerQuadRig()
{
  return BikesQuad();
}

PropertyNode PlayerQuadObjectType()
{
  return BikesObjectType(kPlayerQuad, {{"idle_lp", "still", true}, {"land", "still", false}, {"up", "still", false}}, nullptr);
}

PropertyNode BikeRiderObjectType(const std::string& a_rModel)
{
  return BikesObjectType(a_rModel, BikesRiderAnimations(), "ABikeAnimControllerType");
}

PropertyNode BikeFrameObjectType(const std::string& a_rModel)
{
  return BikesObjectType(a_rModel, BikesBikeAnimations(), nullptr);
}

PropertyNode WindmillObjectType(const std::string& a_rModel)
{
  return BikesObjectType(a_rModel, {{"idle_lp", "still", true}}, nullptr);
}

std::vector<std::pair<std::string, PropertyNode>> BikeObjectTypes()
{
  return {{"bikerack", BikesObjectType("bikerack", {{"idle_lp", "still", true}}, nullptr)},
          {"american_m_bike", BikesObjectType("american_m_bike", BikesRiderAnimations(), "ABikeAnimControllerType")},
          {"farmtruck", BikesObjectType("farmtruck", {{"idle_lp", "still", true}}, nullptr)}};
}

TypeBlocks BikeUnitTypes()
{
  TypeBlocks oTypes;
  // The bike is an actor: an animated unit whose components (its script)
  // run.
  oTypes.emplace_back("bike", PropertyNode::Block({{"Unit", UnitBlock("bike", "AUnitActor", "AStationarySteer")},
                                                   {"Animations", BikesModels("bike1")},
                                                   {"AUnitBehaviourData", PropertyNode::Block({{"defaultfsm", PropertyNode::String("bike_wait")}})}}));
  oTypes.emplace_back("bikerack", PropertyNode::Block({{"Unit", UnitBlock("bikerack", "AMovableUnit", "AStationarySteer")},
                                                       {"Animations", BikesModels("bikerack")}}));
  // The rider is an actor too: its bike control runs with its components.
  oTypes.emplace_back("american_m_bike",
                      PropertyNode::Block({{"Unit", UnitBlock("american_m_bike", "AUnitActor", "ABikeSteer")},
                                           {"Animations", BikesModels("american_m_bike")},
                                           {"AControlComponentData", PropertyNode::Block({{"type", PropertyNode::String("ABikeControlComponent")},
                                                                                          {"inputmap", PropertyNode::String(kBikeInputMap)},
                                                                                          {"gamestates", PropertyNode::Strings({"ASimState", "ABikeRaceMicroGame"})}})}}));
  oTypes.emplace_back("actor_ss_truck_ntrailer", PropertyNode::Block({{"Unit", UnitBlock("actor_ss_truck_ntrailer", "AMovableUnit", "AStationarySteer")},
                                                                      {"Animations", BikesModels("farmtruck")}}));
  return oTypes;
}

std::vector<fixtures::TerrainLocator> BikeFarmLocators()
{
  // The barn's door and its padlock, shut; the windmill out west.
  const float fDoorX = (kBarnX0 + kBarnX1) * 0.5f;
  return {MapLocator("wgate_barn_barndoor01_-90", Map(fDoorX - 1.5f, kGroundHeight, kBarnZ0)),
          MapLocator("wgate_barn_padlock01", Map(fDoorX, 1.2f, kBarnZ0 - 0.05f)),
          MapLocator("wmill_01", Map(kWindmillX, kGroundHeight, kWindmillZ), 1.5707963f)};
}

void WriteBikeFiles(DataSet& a_rData)
{
  for (const Rig& rRig : {BikesBike("bike1", 0xFFC03020), BikesRack(), BikesRider("american_m_bike", 0xFF3060C0), BikesTruck(), BikesWindmillTail(), BikesWindmillBlades()}) rRig.Write(a_rData);
  a_rData.Add("Data/modeltypes/bike1.kvz", fixtures::PropertyTreeWriter::WriteFile(BikesObjectType("bike1", BikesBikeAnimations(), nullptr)));
  // The gates' models: one bone and one level, no geometry yet.
  fixtures::Skeleton oGateSkeleton;
  oGateSkeleton.oBones = {{"root", -1, Vorlen::TQuaternion::IDENTITY, {0.0f, 0.0f, 0.0f}}};
  oGateSkeleton.iAnimationSlots = 1;
  fixtures::Model oGate;
  oGate.oSkeleton = std::make_pair(fixtures::KeyWindow{}, oGateSkeleton);
  oGate.oLODs = {{0, 0, 0, {0.0f, 0.0f, 1.0f, 1.0f}}};
  for (const char* szModel : {"whitegate", "junkgate", "golfgate", "barndoor", "padlock"})
  {
    fixtures::KVZWriter oModel;
    fixtures::AddModel(oModel, oModel.AddSection(), oGate);
    a_rData.Add(std::string("Data/models/") + szModel + ".kvz", oModel);
  }
}

const FamilyRegistration kBikesFamily{"bikes", 230, WriteBikeFiles};

}  // namespace demoworld
