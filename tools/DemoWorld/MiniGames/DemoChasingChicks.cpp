// Chasing chicks' data in the shared yard (DemoYard.cpp, which writes the
// terrain "chasingchicks2" and the scoring network "chasingchicks_scoring":
// a row of spots south of the pen's goal "Goal0"): the yard's network
// "chasingchicks" (the yard the chicks run in, the players' starts south of
// the spots, the chicks' "spawn" goals far from player 0, the keeper's
// "orla" goal and a milk bottle), the pack its row names
// ("lib_chasingchicks": the human's bodies with their grab and release
// breakpoints, the chick, the keeper and the rival), the human's unit
// "player_chicks", the data file (short rows), the milk particles and the
// intro "SSCC_ChasingChicks".
#include <bit>
#include <cstdint>

#include "DemoWorld/DemoCharacters.h"
#include "DemoWorld/DemoControls.h"
#include "DemoWorld/DemoFamilies.h"
#include "DemoWorld/DemoLocale.h"
#include "DemoWorld/DemoPacks.h"
#include "DemoWorld/DemoRig.h"
#include "DemoWorld/DemoUnitTypes.h"
#include "DemoWorld/MiniGames/DemoChasingChicks.h"
#include "DemoWorld/MiniGames/DemoMiniGameIcons.h"
#include "DemoWorld/MiniGames/DemoMiniGameTypes.h"
#include "DemoWorld/MiniGames/DemoYard.h"
#include "Fixtures/AssetWriter.h"
#include "Fixtures/MiniGameDataWriter.h"
#include "Fixtures/NetworkWriter.h"
#include "Fixtures/ParticleWriter.h"
#include "Fixtures/PropertyTreeWriter.h"

namespace demoworld {

namespace chasingchicks_detail {

using fixtures::PropertyNode;

// Player 0's start, south of the row of spots and in none of them.
constexpr float kStartX = yard::kChicksStartX;
constexpr float kStartZ = yard::kChicksStartZ;

fixtures::NetworkGoal ChicksGoal(const std::string& a_rName, float a_fX, float a_fZ, int32_t a_iArea, float a_fFacingX = 0.0f, float a_fFacingZ = 1.0f)
{
  fixtures::NetworkGoal oGoal = fixtures::NetworkGoal::At(a_fX, a_fZ, a_iArea, a_rName);
  oGoal.afFacing[0] = a_fFacingX;
  oGoal.afFacing[2] = a_fFacingZ;
  oGoal.fFloorY = 0.0f;
  return oGoal;
}

// The chicks' run, south of the row of spots, is the network's one
// primary area: the chicks wander only there. Round it, areas the chicks
// only flee into: the row of spots north of it (the computer players walk
// there to throw) and a patch west of it where player 0 starts, out of the
// chicks' reach and in no spot. He must walk into the run to catch a chick
// and carry it to a spot.
constexpr float kRunX0 = 9.0f, kRunX1 = 19.0f, kRunZ0 = 3.0f, kRunZ1 = 8.0f;
constexpr float kRowX1 = 28.0f, kRowZ1 = 14.0f;
constexpr float kPadX0 = 2.0f;

fixtures::Network ChasingChicksYardNetwork()
{
  fixtures::Network oNetwork;
  oNetwork.oAreas = {fixtures::PolygonArea({{kRunX0, kRunZ0}, {kRunX1, kRunZ0}, {kRunX1, kRunZ1}, {kRunX0, kRunZ1}}, "run"),
                     fixtures::PolygonArea({{kPadX0, kRunZ0}, {kRunX0, kRunZ0}, {kRunX0, kRunZ1}, {kPadX0, kRunZ1}}, "pad"),
                     fixtures::PolygonArea({{kRunX0, kRunZ1}, {kRunX1, kRunZ1}, {kRunX1, kRowZ1}, {kRunX0, kRowZ1}}, "row_west"),
                     fixtures::PolygonArea({{kRunX1, kRunZ1}, {kRowX1, kRunZ1}, {kRowX1, kRowZ1}, {kRunX1, kRowZ1}}, "row_east")};
  oNetwork.iNumPrimary = 1;
  fixtures::LinkSharedEdges(oNetwork, -1.0f);
  oNetwork.oGoals = {ChicksGoal("PlayerStart0", kStartX, kStartZ, 1),
                     ChicksGoal("PlayerStart1", kRunX1 - 1.0f, kRunZ0 + 1.0f, 0),
                     ChicksGoal("PlayerStart2", kStartX, kRunZ0 + 1.0f, 1),
                     ChicksGoal("PlayerStart3", kRunX1 - 1.0f, kRunZ1 - 1.0f, 0),
                     ChicksGoal("orla", yard::kPenX - 1.7f, kRowZ1 - 0.3f, 2),
                     ChicksGoal("powerup_full_milk", kPadX0 + 1.0f, kRunZ1 - 1.0f, 1)};
  const float afSpawn[4][2] = {{12.0f, 4.0f}, {16.0f, 4.0f}, {14.0f, 7.0f}, {17.5f, 6.0f}};
  for (const auto& rSpawn : afSpawn) oNetwork.oGoals.push_back(ChicksGoal("spawn", rSpawn[0], rSpawn[1], 0));
  return oNetwork;
}

// The human's bodies: the player's colours, a "pickup" whose grab comes a
// fifth of a second in, a "throw" that lets go at 0.3 s, and the jump, the
// fall and the landing (off the yard's edge or over a chick).
constexpr const char* kChicksPlayers[2] = {"cc_player_m", "cc_player_f"};

std::vector<MiniGameAnimation> ChasingChicksPlayerAnimations()
{
  MiniGameAnimation oPickup{"pickup", "land", false, ""};
  oPickup.oUnitAction = "pickup_bp";
  oPickup.fTime = 0.2f;
  MiniGameAnimation oThrow{"throw", "throw", false, ""};
  oThrow.oUnitAction = "hd_throw_bp";
  oThrow.fTime = 0.3f;
  MiniGameAnimation oThrow2 = oThrow;
  oThrow2.oName = "throw2";
  std::vector<MiniGameAnimation> aAnimations = {{"idle_lp", "idle", true, ""},       {"walk_lp", "walk", true, ""},  {"run_lp", "run", true, ""},
                                                {"carry_overlay", "idle", true, ""}, {"yuk", "shake", false, ""},   {"winner_start", "jump", false, ""},
                                                {"loser_start", "shake", false, ""}, {"jump_start", "jump", false, ""}, oPickup,
                                                oThrow,                              oThrow2};
  for (const MiniGameAnimation& rJump : PersonJumpAnimations()) aAnimations.push_back(rJump);
  return aAnimations;
}

void WriteChasingChicksPack(DataSet& a_rData)
{
  std::vector<std::string> aModels = {"yard_chick", "yard_keeper", "yard_chaser", kYardSunglasses};
  std::vector<std::pair<std::string, PropertyNode>> aTypes = YardObjectTypes(aModels, "ACharacterAnimControllerType");
  const std::vector<uint32_t> aShirts = {0xFF3060C0, 0xFFC04060};
  for (int i = 0; i < 2; i++)
  {
    Rig oPlayer = PersonRig(kChicksPlayers[i], i == 0 ? 1.0f : 0.95f, {0xFFE0B090, aShirts[size_t(i)], 0xFF304060, 0xFF402818, 0xFF603010, 0xFF101010},
                            true);
    oPlayer.SetOwnLibrary(true);
    oPlayer.Write(a_rData);
    aModels.push_back(oPlayer.Name());
    aTypes.emplace_back(kChicksPlayers[i], ChasingChicksPlayerBodyType(kChicksPlayers[i]));
  }
  WriteMiniGamePack(a_rData, "lib_chasingchicks", kMainGameAssetFile, aModels, std::move(aTypes), {}, {kMilkDropLibrary, yard::kHotSpotLibrary});
}

}  // namespace chasingchicks_detail

using namespace chasingchicks_detail;

fixtures::PropertyNode ChasingChicksPlayerBodyType(const char* a_szBody)
{
  return MiniGameObjectType(a_szBody, ChasingChicksPlayerAnimations(), "ACharacterAnimControllerType");
}

TypeBlocks ChasingChicksUnitTypes()
{
  TypeBlocks oTypes;
  oTypes.emplace_back(
      "player_chicks",
      PropertyNode::Block(
          {{"Unit", UnitBlock("player_chicks", "AUnitPlayer", "APlayerSteer")},
           {"Animations", PropertyNode::Block({{"Models", PropertyNode::Strings({kChicksPlayers[0], kChicksPlayers[1]})}})},
           {"ASteerTraits", PropertyNode::Block({{"Radius", PropertyNode::Float(0.4f)},
                                                 {"MaxSpeed", PropertyNode::Float(5.0f)},
                                                 {"Acc", PropertyNode::Float(20.0f)},
                                                 {"Dec", PropertyNode::Float(30.0f)},
                                                 {"TurningAcc", PropertyNode::Float(40.0f)},
                                                 {"TurningDec", PropertyNode::Float(40.0f)},
                                                 {"NHolonomicRate", PropertyNode::Float(10.0f)},
                                                 {"LogicalWalkSpeed", PropertyNode::Float(1.6f)},
                                                 {"LogicalRunSpeed", PropertyNode::Float(5.0f)},
                                                 {"LogicalSprintSpeed", PropertyNode::Float(5.0f)},
                                                 {"AnimatedWalkSpeed", PropertyNode::Float(1.6f)},
                                                 {"AnimatedRunSpeed", PropertyNode::Float(5.0f)},
                                                 {"JumpPower", PropertyNode::Float(6.0f)}})},
           {"AUnitCollisionComponentData", PropertyNode::Block({{"CollisionRadius", PropertyNode::Float(0.4f)}, {"Height", PropertyNode::Float(0.0f)}})},
           {"AControlComponentData", PropertyNode::Block({{"type", PropertyNode::String("APlayerControlComponent")},
                                                          {"inputmap", PropertyNode::String("AHerdingMinigameState")},
                                                          {"gamestates", PropertyNode::Strings({"AChasingChicksMiniGame"})}})},
           {"APlayerLauncherData", PropertyNode::Block({{"EnabledLaunchers", PropertyNode::Strings({"AMilkSquirtProjectileLauncher", "AAimedSquirtProjectileLauncher"})},
                                                        {"PrimaryLauncher", PropertyNode::String("AMilkSquirtProjectileLauncher")},
                                                        {"SecondaryLauncher", PropertyNode::String("AAimedSquirtProjectileLauncher")}})}}));
  return oTypes;
}

void WriteChasingChicksFiles(DataSet& a_rData)
{
  a_rData.Add("Data/Networks/chasingchicks.kvz", fixtures::NetworkFile(ChasingChicksYardNetwork()));
  WriteChasingChicksPack(a_rData);
  // Level 0 and level 1, 30 s each; one spot of each kind in play, the
  // "Goal1" spots 2.5 m round. The computer players go for the chicks,
  // chase a carrier only when they run into him and squirt at most every
  // 8 s; a knocked-down human is up again after a second.
  // The rival throws from the spot in play nearest to him (an int word).
  const float kNearestSpot = std::bit_cast<float>(int32_t(1));
  fixtures::ChasingChicksData oData;
  oData.aRows.resize(2);
  for (fixtures::ChasingChicksRow& rRow : oData.aRows)
  {
    rRow.fTimeLimit = 30.0f;
    rRow.aKinds = {{{2.0f, 5, 1}, {2.5f, 5, 1}, {2.0f, 20, 2}, {2.0f, 30, 2}}};
    rRow.oAISettings = std::array<float, 15>{0.0f, 1.5f, 2.0f, 0.0f, 1.0f, 10.0f, 1.0f, 10.0f, 40.0f, 1.0f, 40.0f, 1.0f, 1.0f, 8.0f, kNearestSpot};
    rRow.fHumanStun = 1.0f;
  }
  a_rData.Add("Data/MinigameData/ChasingChicks/Data.kvz", fixtures::WriteChasingChicksData(oData));
  // The players' milk, the yard's own drops.
  fixtures::MilkParticleDesc oMilk;
  oMilk.iMaxParticles = 256;
  oMilk.fEmissionRate = 60.0f;
  oMilk.fLife = 1.0f;
  oMilk.fSize = 0.12f;
  oMilk.oTexture = "milkdrop.tga";
  a_rData.Add("Data/MilkParticles/CCMilk.kvz", fixtures::WriteMilkParticles(oMilk));
  // Loaded on insertion ("SSCC_ChasingChicks.tso") and opened by the
  // intro's state ("SSCC_ChasingChicks.qmx"): the same sequence.
  const std::vector<uint8_t> oIntro = MiniGameIntro("SSCC_ChasingChicks");
  a_rData.Add("Data/ScriptedSequence/SSCC_ChasingChicks.tso", oIntro);
  a_rData.Add("Data/ScriptedSequence/SSCC_ChasingChicks.qmx", oIntro);
  AddMiniGamePictures(a_rData, {"ChasingChicks", 0xFF88C0F0u, 0xFF8A7040u, 0xFFF0D040u});
}

const FamilyRegistration kChasingChicksFamily{"chasing_chicks", 400, WriteChasingChicksFiles};
const MiniGameIconRegistration kChasingChicksIcon{{"Icon_ChasingChicks", 7, 0xFFF0D040, 0xFF804010, IconFigure::DISC}};

// Chasing chicks' texts: its row's, its results (a chick of each kind, chicks
// of each kind).
const LocaleListRegistration kChasingChicksTexts{"DemoChasingChicks", LocaleTags::VALUES, {
    {3841, "Chasing Chicks"},
    {3842, "Round up the chicks into your pen."},
    {3843, "Farmyard"},
    {3844, "Yard Race"},
    {3845, "Catch the chicks and throw them into your pen before the others do."},
    {1022, "Chick"},
    {1023, "Bronze chick"},
    {1024, "Silver chick"},
    {1025, "Gold chick"},
    {1026, "Chicks"},
    {1027, "Bronze chicks"},
    {1028, "Silver chicks"},
    {1029, "Gold chicks"},
}};

const MiniGameControls kChasingChicksControls{"AHerdingMinigameState", 40, {}};

}  // namespace demoworld
