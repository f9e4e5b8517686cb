// Gate crash's data: its small terrain "gatecrash" (a mud pit with the
// gate's pivot "CB_pipe", the four posts "CB_player1" to "CB_player4" around
// it and the spectators' places), the pack its row names ("lib_gatecrash":
// the gate, the jumpers with their serve and fall breakpoints, the
// spectators, the barnbuck and the pick-up level's keepers), the jumpers'
// unit "player_mudjump", its data file "muddata.kvz" and its intro
// "SSMJ_Main".
#include "DemoWorld/DemoCharacters.h"
#include "DemoWorld/DemoControls.h"
#include "DemoWorld/DemoFamilies.h"
#include "DemoWorld/DemoLocale.h"
#include "DemoWorld/DemoPacks.h"
#include "DemoWorld/DemoRig.h"
#include "DemoWorld/DemoSound.h"
#include "DemoWorld/DemoTerrain.h"
#include "DemoWorld/DemoTextures.h"
#include "DemoWorld/DemoUnitTypes.h"
#include "DemoWorld/MiniGames/DemoMiniGameIcons.h"
#include "DemoWorld/MiniGames/DemoMiniGameTypes.h"
#include "Fixtures/AmbientSoundWriter.h"
#include "Fixtures/MiniGameDataWriter.h"
#include "Fixtures/PropertyTreeWriter.h"

namespace demoworld {

namespace gatecrash_detail {

constexpr float kPitSize = 40.0f;
// The pivot in the pit's middle; the posts 4 m from it.
constexpr float kPivotX = 20.0f;
constexpr float kPivotZ = 20.0f;
constexpr float kPostRadius = 4.0f;

float GateCrashGround(float, float)
{
  return 0.0f;
}

DemoSection GateCrashPit()
{
  DemoSection oPit;
  oPit.oName = "Pit";
  StripMesh oMud("gatecrash_mud"), oPosts("gatecrash_post");
  oMud.AddGround(0.0f, 0.0f, kPitSize, kPitSize, 6, GateCrashGround, 4.0f);
  // A low stump under each post and one under the pivot.
  const float afPostX[4] = {kPivotX - kPostRadius, kPivotX, kPivotX + kPostRadius, kPivotX};
  const float afPostZ[4] = {kPivotZ, kPivotZ + kPostRadius, kPivotZ, kPivotZ - kPostRadius};
  for (int i = 0; i < 4; i++) oPosts.AddBox(Map(afPostX[i] - 0.4f, 0.0f, afPostZ[i] - 0.4f), Map(afPostX[i] + 0.4f, 0.3f, afPostZ[i] + 0.4f));
  oPosts.AddBox(Map(kPivotX - 0.3f, 0.0f, kPivotZ - 0.3f), Map(kPivotX + 0.3f, 1.0f, kPivotZ + 0.3f));
  oPit.aHighModels = {{oMud, oPosts}};
  oPit.oCollision.BeginGroup("coll_mud");
  oPit.oCollision.AddGround(0.0f, 0.0f, kPitSize, kPitSize, 2, GateCrashGround);
  return oPit;
}

void WriteGateCrashTerrain(DataSet& a_rData)
{
  DemoTerrainDescription oTerrain;
  oTerrain.oName = "gatecrash";
  oTerrain.aSections = {GateCrashPit()};
  oTerrain.aLocators = {MapLocator("CB_pipe", Map(kPivotX, 0.5f, kPivotZ)),
                        MapLocator("CB_player1", Map(kPivotX - kPostRadius, 0.3f, kPivotZ)),
                        MapLocator("CB_player2", Map(kPivotX, 0.3f, kPivotZ + kPostRadius)),
                        MapLocator("CB_player3", Map(kPivotX + kPostRadius, 0.3f, kPivotZ)),
                        MapLocator("CB_player4", Map(kPivotX, 0.3f, kPivotZ - kPostRadius)),
                        MapLocator("CB_genCow_orient", Map(kPivotX - 9.0f, 0.0f, kPivotZ + 8.0f)),
                        MapLocator("CB_genGoat_orient", Map(kPivotX, 0.0f, kPivotZ + 10.0f)),
                        MapLocator("CB_genHorse_orient", Map(kPivotX + 9.0f, 0.0f, kPivotZ + 8.0f))};
  oTerrain.aTextures = {{"gatecrash_mud.tga", GrainTexture(32, 0xFF5A3E24, 7)},
                        {"gatecrash_post.tga", CheckerTexture(16, 4, 0xFF8A6A40, 0xFF6A4A28)}};
  WriteDemoTerrain(a_rData, oTerrain);
}

// The gate: a long grey pipe from the pivot outwards along +y, the model
// axis the game turns to the gate's direction on the ground.
Rig GateCrashGate()
{
  Rig oGate("gcpipe");
  oGate.SetSwatches({0xFFA0A0A8, 0xFF606068});
  const int iRoot = oGate.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  oGate.AddBox(iRoot, {-0.12f, 0.0f, -0.12f}, {0.12f, 4.0f, 0.12f}, 0);
  oGate.AddBox(iRoot, {-0.2f, -0.2f, -0.2f}, {0.2f, 0.2f, 0.2f}, 1);
  oGate.AddSequence({"still", 1.0f, {}});
  return oGate;
}

// The players' bodies by character: the male and the female player, then
// the three computer players.
constexpr const char* kGateCrashJumpers[5] = {"mudjump_m", "mudjump_f", "mudjump_gen1", "mudjump_gen2", "mudjump_gen3"};
constexpr uint32_t kGateCrashShirts[5] = {0xFF3060C0, 0xFFC04080, 0xFFC03020, 0xFF30A040, 0xFFD0A020};

// A jumper: a person with a crouch before the jump, a kick and a serve. The
// left hand's locator "cb_llocator", an arm's length out to the side, holds
// the gate while he serves, so it leaves him well off his post.
Rig GateCrashJumper(int a_iCharacter)
{
  Rig oJumper = PersonRig(kGateCrashJumpers[a_iCharacter], 1.0f,
                          {0xFFE0B090, kGateCrashShirts[a_iCharacter], 0xFF304060, 0xFF402818, 0xFF603010, 0xFF101010}, false);
  const int iSpine = oJumper.FindBone("c_spine"), iLeftLeg = oJumper.FindBone("c_l_thigh");
  const int iLeftArm = oJumper.FindBone("c_l_clavicle"), iRightArm = oJumper.FindBone("c_r_clavicle");
  oJumper.AddBone("cb_llocator", iLeftArm, {0.5f, -0.2f, -0.5f}, true);
  oJumper.AddSequence({"crouch", 0.1f, {{iSpine, 0, 0.0f, 0.0f, -0.4f}}});
  oJumper.AddSequence({"kick", 0.4f, {{iLeftLeg, 0, 0.0f, 0.0f, -1.2f}}});
  oJumper.AddSequence({"serve", 0.6f, {{iLeftArm, 0, 0.8f, 0.0f, -1.2f}, {iRightArm, 0, 0.0f, 0.0f, -0.6f}}});
  return oJumper;
}

// The jumpers' animations: the serve's and the falls' breakpoints carry
// their names.
std::vector<MiniGameAnimation> GateCrashJumperAnimations()
{
  return {{"idle_lp", "idle", true, ""},          {"ms_serve_idle", "idle", true, ""},
          {"ms_serve", "serve", false, "ms_serve", 0.3f}, {"jump_start", "crouch", false, ""},
          {"jump_up", "jump", false, ""},         {"jump_apex", "jump", false, ""},
          {"jump_down", "fall", true, ""},        {"jump_end", "land", false, ""},
          {"ms_kick_l", "kick", false, ""},       {"ms_kick_r", "kick", false, ""},
          {"look_l", "idle", false, ""},          {"look_r", "idle", false, ""},
          {"ms_contact", "fall", false, ""},      {"ms_impact_l", "fall", false, "ms_impact_l"},
          {"ms_impact_r", "fall", false, "ms_impact_r"}, {"victory", "shake", true, ""}};
}

// The spectators: a cow, a goat and a horse watching from the pit's edge.
std::vector<Rig> GateCrashSpectators()
{
  return {QuadrupedRig("gc_cow", 2.2f, 1.5f, {0xFFF0F0F0, 0xFF202020, 0xFFE0E0E0, 0xFFE0A0A0}),
          QuadrupedRig("gc_goat", 1.0f, 0.8f, {0xFFD8D0C0, 0xFF806040, 0xFFC0B8A8, 0xFF303030}),
          QuadrupedRig("gc_horse", 2.4f, 1.8f, {0xFF7A4A28, 0xFF402010, 0xFF503018, 0xFF202020})};
}

std::vector<MiniGameAnimation> GateCrashSpectatorAnimations()
{
  return {{"idle", "idle", true, ""}, {"impact", "run", false, ""}, {"end", "graze", true, ""}};
}

void WriteGateCrashPack(DataSet& a_rData)
{
  using fixtures::PropertyNode;
  using fixtures::PropertyValue;
  std::vector<Rig> aRigs = {GateCrashGate()};
  for (int i = 0; i < 5; i++) aRigs.push_back(GateCrashJumper(i));
  for (Rig& rSpectator : GateCrashSpectators()) aRigs.push_back(std::move(rSpectator));
  // The pick-ups' barnbuck is whack-a-raccoon's model (DemoWhack.cpp); the
  // pick-up level's two spectators by the pit wear the yard keeper's body.
  std::vector<std::string> aModels = {"barnbuck", "yard_keeper"};
  for (const Rig& rRig : aRigs)
  {
    rRig.Write(a_rData);
    aModels.push_back(rRig.Name());
  }
  std::vector<std::pair<std::string, PropertyNode>> aTypes = {{"gcpipe", WindmillObjectType("gcpipe")},
                                                              {"barnbuck", MiniGameObjectType("barnbuck", {{"idle", "still", true, ""}})}};
  for (const char* szJumper : kGateCrashJumpers) aTypes.emplace_back(szJumper, MiniGameObjectType(szJumper, GateCrashJumperAnimations(), "ABasicAnimControllerType"));
  const char* const aszSpectators[3][2] = {{"ms_gen_cow_anims", "gc_cow"}, {"ms_gen_goat_anims", "gc_goat"}, {"ms_gen_horse", "gc_horse"}};
  for (const auto& rSpectator : aszSpectators) aTypes.emplace_back(rSpectator[0], MiniGameObjectType(rSpectator[1], GateCrashSpectatorAnimations()));
  for (auto& rType : YardObjectTypes({"yard_keeper"}, nullptr)) aTypes.push_back(std::move(rType));
  WriteMiniGamePack(a_rData, "lib_gatecrash", kMainGameAssetFile, aModels, std::move(aTypes));
}

}  // namespace gatecrash_detail

using namespace gatecrash_detail;

TypeBlocks GateCrashUnitTypes()
{
  // The players on their posts: the model by character (the spawn's model
  // index), the state moves them.
  std::vector<std::string> aModels(std::begin(kGateCrashJumpers), std::end(kGateCrashJumpers));
  TypeBlocks oTypes;
  oTypes.emplace_back("player_mudjump", fixtures::PropertyNode::Block({{"Unit", UnitBlock("player_mudjump", "AMovableUnit", "AStationarySteer")},
                                                                       {"Animations", fixtures::PropertyNode::Block({{"Models", fixtures::PropertyNode::Strings(aModels)}})}}));
  return oTypes;
}

void WriteGateCrashFiles(DataSet& a_rData)
{
  WriteGateCrashTerrain(a_rData);
  WriteGateCrashPack(a_rData);
  // Three computer players that mostly jump (the first most often) and time
  // their jumps and kicks closely: they miss only once the gate has sped
  // up. Player 0 with four lives against their three: a player who jumps
  // as the gate comes round to him outlasts them; one who jumps or kicks at
  // a steady beat, blind to the gate, is out long before them.
  fixtures::GateCrashData oMud;
  oMud.aAI = {{0.2f, 0.2f, 0.2f, 0.0f}, {0.3f, 0.2f, 0.2f, 0.0f}, {0.4f, 0.2f, 0.2f, 0.0f}};
  oMud.oLives = std::array<int32_t, 4>{4, 3, 3, 3};
  a_rData.Add("Data/MinigameData/MudJumpers/muddata.kvz", fixtures::WriteGateCrashData(oMud));
  // Loaded on insertion ("SSMJ_Main.tso") and opened by the intro's state
  // ("SSMJ_Main.qmx"): the same sequence.
  const std::vector<uint8_t> oIntro = MiniGameIntro("SSMJ_Main");
  a_rData.Add("Data/ScriptedSequence/SSMJ_Main.tso", oIntro);
  a_rData.Add("Data/ScriptedSequence/SSMJ_Main.qmx", oIntro);
  fixtures::AmbientSoundDesc oBirds;
  oBirds.afPosition[0] = kPivotX;
  oBirds.afPosition[2] = kPivotZ;
  oBirds.iSoundId = sounds::kBirdsCue;
  oBirds.fVolume = 0.5f;
  a_rData.Add("Data/Sound/Mudjump.kvz", fixtures::WriteAmbientSounds({oBirds}));
  AddMiniGamePictures(a_rData, {"GateCrash", 0xFF80A8D8u, 0xFF6A4A2Au, 0xFFD0B080u});
}

const FamilyRegistration kGateCrashFamily{"gate_crash", 300, WriteGateCrashFiles};
const MiniGameIconRegistration kGateCrashIcon{{"Icon_GateCrash", 4, 0xFF6A4A2A, 0xFFD0B080, IconFigure::CROSS}};

// Gate crash's texts: its row's, its result lines.
const LocaleListRegistration kGateCrashTexts{"DemoGateCrash", LocaleTags::VALUES, {
    {3827, "Mud Jump"},
    {3828, "Charge through the gates and over the mud."},
    {3829, "Muddy Lane"},
    {3830, "Deep Mud"},
    {3831, "Run, jump the gates and kick your rivals into the mud."},
    {501, "Jumps"},
    {502, "Kicks"},
    {503, "Knock-outs"},
    {504, "Lives left"},
}};

const MiniGameControls kGateCrashControls{"AGateCrashMinigameState", 90, {}};

}  // namespace demoworld
