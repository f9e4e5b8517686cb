// The yard games' units before any game uses them: the chick and its pen
// keeper, the computer chaser, the hen and her egg, the three coop thieves,
// the patch thief, the four vegetables and the thief's tomato; each model
// with the animations its unit plays (the chick's tail bone
// "CB_Chick_Tail", the thieves' "c_head" and carrying hand "cb_rlocator").
// Their pen's network "yardunits" is in DemoNetworks.cpp, their effects in
// DemoEffects.cpp.
#include "DemoWorld/DemoCharacters.h"
#include "DemoWorld/DemoFamilies.h"
#include "DemoWorld/DemoRig.h"
#include "DemoWorld/DemoUnitTypes.h"
#include "DemoWorld/MiniGames/DemoMiniGameTypes.h"
#include "Fixtures/PropertyTreeWriter.h"

namespace demoworld {

namespace yardunits_detail {

using fixtures::PropertyNode;

// A small creature of boxes: body, head (its bone "c_head") and, for the
// chick and the hen, a tail bone; "idle", "walk", "run", "flap" and "still".
Rig YardBird(const std::string& a_rName, float a_fSize, uint32_t a_uiBody, uint32_t a_uiBeak, const char* a_szTail)
{
  const float s = a_fSize;
  Rig oRig(a_rName);
  oRig.SetSwatches({a_uiBody, a_uiBeak});
  const int iRoot = oRig.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  const int iBody = oRig.AddBone("c_spine", iRoot, {0.0f, 0.0f, 0.4f * s});
  oRig.AddBox(iBody, {-0.25f * s, -0.3f * s, 0.15f * s}, {0.25f * s, 0.3f * s, 0.6f * s}, 0);
  const int iHead = oRig.AddBone("c_head", iBody, {0.0f, -0.3f * s, 0.65f * s});
  oRig.AddBox(iHead, {-0.12f * s, -0.45f * s, 0.55f * s}, {0.12f * s, -0.2f * s, 0.85f * s}, 0);
  oRig.AddBox(iHead, {-0.05f * s, -0.6f * s, 0.65f * s}, {0.05f * s, -0.45f * s, 0.72f * s}, 1);
  const int iWing = oRig.AddBone("c_l_wing", iBody, {0.25f * s, 0.0f, 0.45f * s});
  oRig.AddBox(iWing, {0.25f * s, -0.2f * s, 0.25f * s}, {0.32f * s, 0.2f * s, 0.5f * s}, 0);
  if (a_szTail) oRig.AddBone(a_szTail, iBody, {0.0f, 0.35f * s, 0.5f * s}, true);
  oRig.AddSequence({"idle", 2.0f, {{iHead, 0, 0.1f, 0.0f, 0.2f}}});
  oRig.AddSequence({"walk", 0.6f, {{iBody, 2, 0.1f, 0.0f}}});
  oRig.AddSequence({"run", 0.3f, {{iBody, 2, 0.2f, 0.0f}}});
  oRig.AddSequence({"flap", 0.3f, {{iWing, 1, 0.9f, 0.0f}}});
  oRig.AddSequence({"still", 1.0f, {}});
  return oRig;
}

// A round thing lying on the ground: an egg, a vegetable, a tomato.
Rig YardLump(const std::string& a_rName, float a_fWidth, float a_fHeight, uint32_t a_uiColour, uint32_t a_uiTop)
{
  Rig oRig(a_rName);
  oRig.SetSwatches({a_uiColour, a_uiTop});
  const int iRoot = oRig.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  const float w = a_fWidth * 0.5f;
  oRig.AddBox(iRoot, {-w, -w, 0.0f}, {w, w, a_fHeight}, 0);
  oRig.AddBox(iRoot, {-0.04f, -0.04f, a_fHeight}, {0.04f, 0.04f, a_fHeight + 0.12f}, 1);
  oRig.AddSequence({"still", 1.0f, {}});
  return oRig;
}

std::vector<MiniGameAnimation> YardBirdAnimations()
{
  return {{"idle_lp", "idle", true, ""},    {"walk_lp", "walk", true, ""},          {"run_lp", "run", true, ""},
          {"fly_lp", "flap", true, ""},     {"held_lp", "flap", true, ""},          {"jump_start", "flap", false, ""},
          {"distress_idle", "idle", true, ""}, {"distress_pleased", "still", false, ""}};
}

// The thieves' animations: the coop thieves' "yuk" sequence and attack, the
// patch thief's carrying, fence, perch and slingshot ones. The pickup takes
// the loot up and the attack bites as unit actions.
std::vector<MiniGameAnimation> YardThiefAnimations()
{
  const MiniGameAnimation oPickup{"pickup", "land", false, "", 0.2f, "pickup_bp"};
  const MiniGameAnimation oAttack{"attack", "throw", false, "", 0.3f, "pickup_bp"};
  // Back on its feet after reeling, it stands. "yuk" plays once: a thief
  // waits for it to end before it goes on.
  const MiniGameAnimation oYukEnd{"yuk_end", "land", false, "", 0.1f, "", "idle_lp"};
  return {{"idle_lp", "idle", true, ""},         {"walk_lp", "walk", true, ""},        {"run_lp", "run", true, ""},
          {"scared", "shake", false, ""},        oAttack,                              oPickup,
          {"yuk_start", "shake", false, ""},     {"yuk", "shake", false, ""},          oYukEnd,
          {"distress_idle", "idle", true, ""},   {"itemidle_lp", "idle", true, ""},    {"itemrun_lp", "run", true, ""},
          {"passfence", "climb", false, ""},     {"geton", "climb", false, ""},        {"getoff", "land", false, ""},
          {"falloff", "fall", false, ""},        {"slingshot_draw", "throw", false, ""}, {"slingshot_fire", "throw", false, "fire", 0.3f},
          // Held up by the player and flying off.
          {"picked_up", "shake", true, ""},      {"thrown", "fall", true, ""}};
}

// The patch thief's: it climbs to open the fence, and gets up from a
// knock-out scared.
std::vector<MiniGameAnimation> YardPatchThiefAnimations()
{
  std::vector<MiniGameAnimation> aAnimations = YardThiefAnimations();
  for (MiniGameAnimation& rAnimation : aAnimations)
    if (rAnimation.oName == "yuk_end") rAnimation.oThen = "scared";
  aAnimations.push_back({"fence_open", "climb", false, ""});
  return aAnimations;
}

// The chaser's grab and release come as unit actions, as a player's do.
std::vector<MiniGameAnimation> YardPersonAnimations()
{
  MiniGameAnimation oPickup{"pickup", "land", false, "", 0.2f, "pickup_bp"};
  MiniGameAnimation oThrow{"throw", "throw", false, "", 0.3f, "hd_throw_bp"};
  MiniGameAnimation oThrow2{"throw2", "throw", false, "", 0.3f, "hd_throw_bp"};
  std::vector<MiniGameAnimation> aAnimations = {{"idle_lp", "idle", true, ""}, {"walk_lp", "walk", true, ""}, {"run_lp", "run", true, ""},
                                                {"jump_start", "jump", false, ""}, oPickup, oThrow, oThrow2, {"carry_overlay", "idle", true, ""},
                                                {"yuk", "shake", false, ""}, {"winner_start", "jump", false, ""}, {"loser_start", "shake", false, ""}};
  // The computer chaser jumps when it is stuck.
  for (const MiniGameAnimation& rJump : PersonJumpAnimations()) aAnimations.push_back(rJump);
  return aAnimations;
}

// The keeper's: a person's, and her distress while a thief is about and
// her joy at a penned chick or a saved hen.
std::vector<MiniGameAnimation> YardKeeperAnimations()
{
  std::vector<MiniGameAnimation> aAnimations = YardPersonAnimations();
  aAnimations.push_back({"distress_idle", "shake", true, ""});
  aAnimations.push_back({"distress_pleased", "jump", false, ""});
  return aAnimations;
}

// The patch thief's slingshot: a fork with the tomato's pouch "cb_ss3".
Rig YardSlingshot()
{
  Rig oRig("veggie_slingshot");
  oRig.SetSwatches({0xFF806040});
  const int iRoot = oRig.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  oRig.AddBox(iRoot, {-0.02f, -0.02f, 0.0f}, {0.02f, 0.02f, 0.15f}, 0);
  oRig.AddBox(iRoot, {-0.08f, -0.02f, 0.15f}, {0.08f, 0.02f, 0.25f}, 0);
  oRig.AddBone("cb_ss3", iRoot, {0.0f, 0.1f, 0.2f}, true);
  oRig.AddSequence({"still", 1.0f, {}});
  return oRig;
}

std::vector<MiniGameAnimation> YardStillAnimations()
{
  return {{"idle_lp", "still", true, ""}, {"held_lp", "still", true, ""}, {"fly_lp", "still", true, ""}, {"distress_pleased", "still", false, ""}};
}

struct YardModel
{
  Rig oRig;
  std::vector<MiniGameAnimation> aAnimations;
};

// A person with its own texture library (the hand locator's rig leaves it
// to the costumes').
Rig YardPerson(const std::string& a_rName, float a_fScale, const std::vector<uint32_t>& a_rColours, bool a_bHand)
{
  Rig oRig = PersonRig(a_rName, a_fScale, a_rColours, a_bHand);
  oRig.SetOwnLibrary(true);
  return oRig;
}

std::vector<YardModel> YardModels()
{
  const std::vector<uint32_t> aRaccoon = {0xFF909090, 0xFF505050, 0xFF404040, 0xFF303030, 0xFF202020, 0xFF101010};
  const std::vector<uint32_t> aCoyote = {0xFFC09060, 0xFFA07040, 0xFF806040, 0xFF604020, 0xFF402010, 0xFF101010};
  const std::vector<uint32_t> aUlric = {0xFFE0B090, 0xFF602060, 0xFF303030, 0xFF402818, 0xFF603010, 0xFF101010};
  const std::vector<uint32_t> aPatchThief = {0xFFA08060, 0xFF406080, 0xFF304060, 0xFF402818, 0xFF603010, 0xFF101010};
  const std::vector<uint32_t> aKeeper = {0xFFE0B090, 0xFFD06030, 0xFF304060, 0xFF402818, 0xFF603010, 0xFF101010};
  const std::vector<uint32_t> aChaser = {0xFFE0B090, 0xFF30A0A0, 0xFF304060, 0xFF402818, 0xFF603010, 0xFF101010};
  std::vector<YardModel> aModels;
  aModels.push_back({YardBird("yard_chick", 0.5f, 0xFFF0E060, 0xFFE08020, "CB_Chick_Tail"), YardBirdAnimations()});
  aModels.push_back({YardBird("yard_hen", 0.9f, 0xFFF0F0F0, 0xFFE08020, "c_tail"), YardBirdAnimations()});
  // The third night's hen: a roasted one.
  aModels.push_back({YardBird("yard_roast", 0.9f, 0xFFB06828, 0xFF804018, "c_tail"), YardBirdAnimations()});
  aModels.push_back({YardLump("yard_egg", 0.18f, 0.24f, 0xFFF8F0E0, 0xFFF8F0E0), YardStillAnimations()});
  aModels.push_back({YardPerson("yard_keeper", 0.9f, aKeeper, false), YardKeeperAnimations()});
  aModels.push_back({YardPerson("yard_chaser", 1.0f, aChaser, true), YardPersonAnimations()});
  aModels.push_back({YardPerson("yard_raccoon", 0.7f, aRaccoon, true), YardThiefAnimations()});
  aModels.push_back({YardPerson("yard_coyote", 0.8f, aCoyote, true), YardThiefAnimations()});
  aModels.push_back({YardPerson("yard_evilulric", 1.0f, aUlric, true), YardThiefAnimations()});
  aModels.push_back({YardPerson("yard_patchthief", 0.8f, aPatchThief, true), YardPatchThiefAnimations()});
  aModels.push_back({YardLump("yard_carrot", 0.15f, 0.4f, 0xFFF08020, 0xFF40A030), YardStillAnimations()});
  aModels.push_back({YardLump("yard_melon", 0.5f, 0.4f, 0xFF50A040, 0xFF306020), YardStillAnimations()});
  aModels.push_back({YardLump("yard_cabbage", 0.4f, 0.35f, 0xFF90D060, 0xFF60A040), YardStillAnimations()});
  aModels.push_back({YardLump("yard_pumpkin", 0.7f, 0.5f, 0xFFF09020, 0xFF406020), YardStillAnimations()});
  aModels.push_back({YardLump("yard_tomato", 0.12f, 0.12f, 0xFFE02020, 0xFF40A030), YardStillAnimations()});
  aModels.push_back({YardSlingshot(), {{"idle_lp", "still", true, ""}, {"slingshot_draw", "still", false, ""}, {"slingshot_fire", "still", false, ""}}});
  return aModels;
}

PropertyNode YardTraits(float a_fRadius, float a_fWalk, float a_fRun)
{
  return PropertyNode::Block({{"Radius", PropertyNode::Float(a_fRadius)},
                              {"MaxSpeed", PropertyNode::Float(a_fRun)},
                              {"Acc", PropertyNode::Float(20.0f)},
                              {"Dec", PropertyNode::Float(30.0f)},
                              {"TurningAcc", PropertyNode::Float(40.0f)},
                              {"TurningDec", PropertyNode::Float(40.0f)},
                              {"NHolonomicRate", PropertyNode::Float(10.0f)},
                              {"LogicalWalkSpeed", PropertyNode::Float(a_fWalk)},
                              {"LogicalRunSpeed", PropertyNode::Float(a_fRun)},
                              {"LogicalSprintSpeed", PropertyNode::Float(a_fRun)},
                              {"AnimatedWalkSpeed", PropertyNode::Float(a_fWalk)},
                              {"AnimatedRunSpeed", PropertyNode::Float(a_fRun)}});
}

// A unit type: its class, steer and model, its radius and speeds, and how
// far its collision reaches up from the radius at its feet (a thief's
// body, which the aimed squirt's arc must meet to lock on).
std::pair<std::string, PropertyNode> YardUnitType(const std::string& a_rName, const std::string& a_rClass, const std::string& a_rSteer,
                                                  const std::string& a_rModel, float a_fRadius, float a_fWalk, float a_fRun, float a_fHeight = 0.0f)
{
  return {a_rName, PropertyNode::Block({{"Unit", UnitBlock(a_rName, a_rClass, a_rSteer)},
                                        {"Animations", PropertyNode::Block({{"Models", PropertyNode::Strings({a_rModel})}})},
                                        {"ASteerTraits", YardTraits(a_fRadius, a_fWalk, a_fRun)},
                                        {"AUnitCollisionComponentData", PropertyNode::Block({{"CollisionRadius", PropertyNode::Float(a_fRadius)},
                                                                                             {"Height", PropertyNode::Float(a_fHeight)}})}})};
}

}  // namespace yardunits_detail

using namespace yardunits_detail;

TypeBlocks YardUnitTypes()
{
  TypeBlocks oTypes;
  oTypes.push_back(YardUnitType("chasingchicks_chick", "AChasingChicksChick", "AInteriorSteer", "yard_chick", 0.2f, 1.0f, 3.0f));
  oTypes.push_back(YardUnitType("chasingchicks_orla", "AChasingChicksOrla", "AStationarySteer", "yard_keeper", 0.4f, 1.0f, 1.0f));
  // The computer player walks by writing input into a control component
  // that no keys drive, switched on in the game's state.
  oTypes.emplace_back("chasingchicks_ai", PropertyNode::Block(
      {{"Unit", UnitBlock("chasingchicks_ai", "AChasingChicksAI", "APlayerSteer")},
       {"Animations", PropertyNode::Block({{"Models", PropertyNode::Strings({"yard_chaser"})}})},
       {"ASteerTraits", YardTraits(0.4f, 1.6f, 4.0f)},
       {"AUnitCollisionComponentData", PropertyNode::Block({{"CollisionRadius", PropertyNode::Float(0.4f)}, {"Height", PropertyNode::Float(0.0f)}})},
       {"AControlComponentData", PropertyNode::Block({{"type", PropertyNode::String("AManualPlayerControlComponent")},
                                                      {"gamestates", PropertyNode::Strings({"AChasingChicksMiniGame"})}})},
       {"APlayerLauncherData", PropertyNode::Block({{"EnabledLaunchers", PropertyNode::Strings({"AMilkSquirtProjectileLauncher", "AAimedSquirtProjectileLauncher"})},
                                                    {"PrimaryLauncher", PropertyNode::String("AMilkSquirtProjectileLauncher")},
                                                    {"SecondaryLauncher", PropertyNode::String("AAimedSquirtProjectileLauncher")}})}}));
  oTypes.push_back(YardUnitType("chickencoop_hen", "AChickenCoopDefenderHen", "AInteriorSteer", "yard_hen", 0.3f, 0.8f, 2.5f));
  oTypes.push_back(YardUnitType("chickencoop_roast", "AChickenCoopDefenderHen", "AInteriorSteer", "yard_roast", 0.3f, 0.8f, 2.5f));
  oTypes.push_back(YardUnitType("chickencoop_egg", "AChickenCoopDefenderEgg", "AStationarySteer", "yard_egg", 0.12f, 1.0f, 1.0f));
  oTypes.push_back(YardUnitType("chickencoop_raccoon", "AChickenCoopDefenderThief", "AInteriorSteer", "yard_raccoon", 0.4f, 1.4f, 4.0f, 0.9f));
  oTypes.push_back(YardUnitType("chickencoop_coyote", "AChickenCoopDefenderThief", "AInteriorSteer", "yard_coyote", 0.4f, 1.6f, 4.5f, 1.1f));
  oTypes.push_back(YardUnitType("chickencoop_evilulric", "AChickenCoopDefenderThief", "AInteriorSteer", "yard_evilulric", 0.4f, 1.4f, 4.0f, 1.4f));
  oTypes.push_back(YardUnitType("veggiepatch_thief", "AVeggiePatchThief", "AInteriorSteer", "yard_patchthief", 0.4f, 1.4f, 4.0f));
  for (const char* szVeggie : {"carrot", "melon", "cabbage", "pumpkin"})
    oTypes.push_back(YardUnitType(std::string("vpd_") + szVeggie, "AVeggiePatchVeggie", "AStationarySteer", std::string("yard_") + szVeggie, 0.3f, 1.0f, 1.0f));
  oTypes.push_back(YardUnitType("tomato", "AUnit", "AStationarySteer", "yard_tomato", 0.1f, 1.0f, 1.0f));
  return oTypes;
}

TypeBlocks YardObjectTypes(const std::vector<std::string>& a_rModels, const char* a_szController)
{
  TypeBlocks oTypes;
  for (const YardModel& rModel : YardModels())
    for (const std::string& rName : a_rModels)
      if (rModel.oRig.Name() == rName)
      {
        // A thief carrying a hen off walks in its "carrysmall" set: the same
        // animations.
        const bool bThief = rName == "yard_raccoon" || rName == "yard_coyote" || rName == "yard_evilulric";
        oTypes.emplace_back(rName, bThief ? MiniGameObjectTypeWithSets(rName, {{"default", rModel.aAnimations}, {"carrysmall", rModel.aAnimations}}, a_szController)
                                          : MiniGameObjectType(rName, rModel.aAnimations, a_szController));
      }
  // The players' sunglasses (honey collecting writes their model) sit on
  // a head: no controller.
  for (const std::string& rName : a_rModels)
    if (rName == kYardSunglasses) oTypes.emplace_back(rName, MiniGameObjectType(rName, {{"idle", "still", true, ""}}));
  return oTypes;
}

void WriteYardUnitFiles(DataSet& a_rData)
{
  for (const YardModel& rModel : YardModels())
  {
    rModel.oRig.Write(a_rData);
    a_rData.Add("Data/modeltypes/" + rModel.oRig.Name() + ".kvz",
                fixtures::PropertyTreeWriter::WriteFile(MiniGameObjectType(rModel.oRig.Name(), rModel.aAnimations)));
  }
}

const FamilyRegistration kYardUnitsFamily{"yard_units", 370, WriteYardUnitFiles};

}  // namespace demoworld
