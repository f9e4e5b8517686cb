// Statues' data, both variants: the mailman's garden "statue" (the statue's
// stand "Locator_AmericanM", "Locator_MailMan", "Locator_OtherCharacters")
// and the Pellows' room "env_pellowint" (the stand, "Locator_MrPellow",
// "Locator_MrsPellow", the camera's "Locator_cam" and "Locator_camTarget");
// the packs "lib_statues" (the statue and all-fours models, the mailman and
// three onlookers) and "lib_pellow" (the player's models, Mr and Mrs Pellow),
// whose animations carry the breakpoints the game listens to: every pose's
// of its own name, the watchers' "nothing" and "stoplook", the statue's
// "winner_start"; and the variants' ambient banks "Statues.kvz", "MrsP.kvz".
#include "DemoWorld/DemoControls.h"
#include "DemoWorld/DemoFamilies.h"
#include "DemoWorld/DemoLocale.h"
#include "DemoWorld/DemoPacks.h"
#include "DemoWorld/DemoRig.h"
#include "DemoWorld/DemoSound.h"
#include "DemoWorld/DemoTerrain.h"
#include "DemoWorld/DemoTextures.h"
#include "DemoWorld/MiniGames/DemoMiniGameIcons.h"
#include "Fixtures/AmbientSoundWriter.h"
#include "Fixtures/PropertyTreeWriter.h"

#include <set>

namespace demoworld {

namespace statues_detail {

using fixtures::PropertyNode;
using fixtures::PropertyValue;

// Side of the square ground that both terrains use, running from 0 to 20 in x and z. The stand at
// (10, 10) is its middle, and the other locators lie at most 7 from it along an axis, so they stay
// on the ground; a smaller size needs those offsets checked.
constexpr float kGardenSize = 20.0f;
constexpr float kStandX = 10.0f;
constexpr float kStandZ = 10.0f;
// Mr Pellow's suspicion, from Mrs Pellow's yell to his look.
constexpr float kMrPellowWakes = 2.5f;

// Flat at height 0, the height at which the figures' locators stand. The drawn mesh and the
// collision both take it, so the two surfaces agree. The section builder further down has the same
// name; AddGround's parameter type picks this overload.
float StatuesGround(float, float)
{
  return 0.0f;
}

// Unlike MiniGameAnimation, this holds any number of callback breakpoints: a watcher's look needs
// one for its start and one for its end. The tables below fill it by position, so the order of the
// fields must stay as it is.
struct StatuesAnimation
{
  std::string oName;
  // Has to be a sequence that the model's rig really adds: "still" and "long" are on every figure,
  // "pose" on the upright ones, "wake" and "glance" on Mr Pellow's alone.
  std::string oSequence;
  bool bLoop = false;
  // Callback breakpoints: name and time.
  std::vector<std::pair<std::string, float>> aBreakpoints;
};

// Builds the blocks from the inside out. They are lists of pairs rather than maps because keys
// repeat: one "NamedAnimation" for each animation and one "Breakpoint" for each callback, in the
// order of the table.
PropertyNode StatuesObjectType(const std::string& a_rModel, const std::vector<StatuesAnimation>& a_rAnimations)
{
  std::vector<std::pair<std::string, PropertyNode>> aSet = {{"Name", PropertyNode::String("default")}};
  for (const StatuesAnimation& rAnimation : a_rAnimations)
  {
    std::vector<std::pair<std::string, PropertyNode>> aBlock = {{"Name", PropertyNode::String(rAnimation.oName)},
                                                                {"ExportedName", PropertyNode::String(rAnimation.oSequence)}};
    // A missing "Loop" key stands for an animation that plays once, so the key is written only
    // when it is true.
    if (rAnimation.bLoop) aBlock.emplace_back("Loop", PropertyNode::Bool(true));
    // An animation without breakpoints gets no such block. "mailman_nothing" gets two: "nothing"
    // at 0.5 s and "stoplook" at 2.5 s.
    for (const auto& rBreakpoint : rAnimation.aBreakpoints)
      aBlock.emplace_back("Breakpoint", PropertyNode::Block({{"Type", PropertyNode::String("Callback")},
                                                             {"Time", PropertyNode::Float(rBreakpoint.second)},
                                                             {"Name", PropertyNode::String(rBreakpoint.first)}}));
    aSet.emplace_back("NamedAnimation", PropertyNode::Block(std::move(aBlock)));
  }
  return PropertyNode::Block({{"AnimatableObjectType", PropertyNode::Block({{"Model", PropertyNode::String(a_rModel)},
                                                                             {"NamedAnimationSet", PropertyNode::Block(std::move(aSet))}})}});
}

// A figure of boxes: legs, body, arms and head, in the colours given; the
// statue's own camera bones behind and in front of it.
Rig StatuesFigure(const std::string& a_rName, uint32_t a_uiBody, uint32_t a_uiHead, bool a_bCameraBones, bool a_bOnAllFours)
{
  Rig oRig(a_rName);
  // The order matters: the last argument of each AddBox is an index into these, 0 for the body's
  // colour and 1 for the head's.
  oRig.SetSwatches({a_uiBody, a_uiHead});
  const int iRoot = oRig.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  // Bones and boxes are both placed in the model's space with z up, not relative to the parent:
  // upright, the pelvis is at 0.9, the spine below it in the tree at 1.2 and the head at 1.6,
  // inside its box from 1.5 to 1.8.
  const int iPelvis = oRig.AddBone(a_bOnAllFours ? "c_spine1" : "c_pelvis", iRoot, {0.0f, 0.0f, a_bOnAllFours ? 0.5f : 0.9f});
  if (a_bOnAllFours)
  {
    // The body lies along y, 1.2 long and between 0.35 and 0.7 high, with the head box joined on
    // at its -y end.
    oRig.AddBox(iPelvis, {-0.25f, -0.7f, 0.35f}, {0.25f, 0.5f, 0.7f}, 0);
    oRig.AddBox(iPelvis, {-0.15f, -0.95f, 0.45f}, {0.15f, -0.7f, 0.75f}, 1);
    // The two foot bones carry no box; they only mark places near the +y end of the body.
    oRig.AddBone("emt_foot_01", iRoot, {-0.2f, 0.4f, 0.0f});
    oRig.AddBone("emt_foot_02", iRoot, {0.2f, 0.4f, 0.0f});
  }
  else
  {
    // The legs hang on the root and the body on the spine, so turning the arm bone leaves both
    // where they are.
    oRig.AddBox(iRoot, {-0.25f, -0.1f, 0.0f}, {0.25f, 0.1f, 0.9f}, 0);
    const int iSpine = oRig.AddBone("c_spine", iPelvis, {0.0f, 0.0f, 1.2f});
    oRig.AddBox(iSpine, {-0.3f, -0.15f, 0.9f}, {0.3f, 0.15f, 1.5f}, 0);
    const int iArm = oRig.AddBone("c_l_upperarm", iSpine, {0.35f, 0.0f, 1.45f});
    oRig.AddBox(iArm, {0.3f, -0.07f, 0.8f}, {0.45f, 0.07f, 1.45f}, 0);
    const int iHead = oRig.AddBone("c_head", iSpine, {0.0f, 0.0f, 1.6f});
    oRig.AddBox(iHead, {-0.15f, -0.15f, 1.5f}, {0.15f, 0.15f, 1.8f}, 1);
    // Only the arm turns. Its 2 s leave room for the poses' callback at 1.5 s. The all-fours
    // figure has no such arm and no "pose", so its animations must not ask for it.
    oRig.AddSequence({"pose", 2.0f, {{iArm, 1, 0.8f, 0.0f, 0.0f}}});
  }
  // For the statue models only. Both bones hang on the root, so the arm's movement in a pose does
  // not shift them.
  if (a_bCameraBones)
  {
    oRig.AddBone("locator_cam", iRoot, {0.0f, -7.0f, 2.5f});
    oRig.AddBone("locator_camtarget", iRoot, {0.0f, 0.0f, 1.0f});
  }
  // Neither sequence moves a bone; they differ in length alone. A breakpoint has to lie within its
  // sequence: 0.5 s fits the 1 s of "still", while 2.5 s needs the 3 s of "long".
  oRig.AddSequence({"still", 1.0f, {}});
  oRig.AddSequence({"long", 3.0f, {}});
  return oRig;
}

std::vector<StatuesAnimation> StatuesStatueAnimations()
{
  std::vector<StatuesAnimation> aAnimations = {{"idle_lp", "still", true, {}},     {"intro", "still", false, {}},     {"keypress", "still", false, {}},
                                               {"keypress_loop", "still", true, {}}, {"fail", "still", false, {}},      {"fail2", "still", false, {}},
                                               {"idle_quad", "still", false, {}},  {"quad_idle", "still", false, {}}, {"end_pt1", "still", false, {}},
                                               {"loser_start", "still", false, {}}, {"end_win", "still", false, {}},  {"end_lose_timeout", "still", false, {}},
                                               {"end_lose_spotted", "still", false, {}}, {"winner_start", "still", false, {{"winner_start", 0.5f}}}};
  // All poses share the one arm movement and differ in name. Each calls back under its own name
  // 1.5 s into the 2 s, so a new pose needs just its name in this list.
  for (const char* szPose : {"ragingbull_1", "airguitar_1", "starjumps", "thinker", "cleanandjerk", "rudeboy", "ragingbull_2", "thepharaoh", "golfswing",
                             "muscleflex", "ninja", "robot", "ballet", "moonwalk", "gradeabeef", "hammertime"})
    aAnimations.push_back({szPose, "pose", false, {{szPose, 1.5f}}});
  return aAnimations;
}

// For animations that need neither a loop nor a callback. A caller that needs either appends those
// entries itself, as Mr Pellow's list does.
std::vector<StatuesAnimation> StatuesStillAnimations(const std::vector<const char*>& a_rNames)
{
  std::vector<StatuesAnimation> aAnimations;
  for (const char* szName : a_rNames) aAnimations.push_back({szName, "still", false, {}});
  return aAnimations;
}

// The pack's models (each written once: the player's are in both packs).
void WriteStatuesPack(DataSet& a_rData, const std::string& a_rPack, const std::vector<std::pair<Rig, std::vector<StatuesAnimation>>>& a_rTypes,
                      std::set<std::string>& a_rWritten)
{
  // One name serves as model, material library, key library and object type, so this single list
  // fills three of the pack's entries below.
  std::vector<std::string> aModels;
  std::vector<std::pair<std::string, PropertyNode>> aTypes;
  for (const auto& rType : a_rTypes)
  {
    // insert reports true only for a name that is new to the set. "americanm_statue" is therefore
    // written with the first pack and skipped with the second, but its object type still goes into
    // both.
    if (a_rWritten.insert(rType.first.Name()).second) rType.first.Write(a_rData);
    aModels.push_back(rType.first.Name());
    aTypes.emplace_back(rType.first.Name(), StatuesObjectType(rType.first.Name(), rType.second));
  }
  fixtures::PropertyBlock oPack;
  oPack.Add("modellib", PropertyValue::String(kMainGameAssetFile));
  // The farm's particle library serves the games too.
  oPack.Add("ParticleLibrary", PropertyValue::String(kParticleLibrary));
  oPack.Add("matlib", PropertyValue::Strings(aModels));
  oPack.Add("keylib", PropertyValue::Strings(aModels));
  oPack.Add("AnimObjTypes", PropertyValue::Strings(aModels));
  a_rData.Add("Data/" + a_rPack + ".kvz", fixtures::PropertyTreeWriter::WriteFile(PropertyNode::Block(oPack.oProperties)));
  // The block names here and the pack's "AnimObjTypes" come from the same loop, so they match. The
  // types are moved out, which makes this their last use.
  a_rData.Add("Data/modeltypes/libs/" + a_rPack + ".kvz", fixtures::PropertyTreeWriter::WriteFile(PropertyNode::Block(std::move(aTypes))));
}

// The player's two models in both genders.
std::vector<std::pair<Rig, std::vector<StatuesAnimation>>> StatuesPlayerTypes()
{
  const std::vector<StatuesAnimation> aQuad = {{"idle_lp", "still", true, {}}, {"land", "still", false, {}}, {"up", "still", false, {}}};
  // Upright statues get the camera bones and the all-fours models do not. The two genders differ
  // in name and colours only and share their animation tables, so a new animation reaches both.
  return {{StatuesFigure("americanm_statue", 0xFFB0B0B0, 0xFFD0D0D0, true, false), StatuesStatueAnimations()},
          {StatuesFigure("americanf_statue", 0xFFB0B0C0, 0xFFD0D0E0, true, false), StatuesStatueAnimations()},
          {StatuesFigure("americanm_quad", 0xFFB0B0B0, 0xFFD0D0D0, false, true), aQuad},
          {StatuesFigure("americanf_quad", 0xFFB0B0C0, 0xFFD0D0E0, false, true), aQuad}};
}

void WriteStatuesPacks(DataSet& a_rData)
{
  auto aMailman = StatuesPlayerTypes();
  aMailman.push_back({StatuesFigure("mailman_anims", 0xFF3050A0, 0xFFE0B090, false, false),
                      {{"mailman_searching", "still", true, {}},
                       {"mailman_takeout", "still", false, {}},
                       {"mailman_sorting", "still", true, {}},
                       {"mailman_insert", "still", false, {}},
                       {"mailman_suspect", "still", false, {}},
                       {"mailman_looking", "still", false, {}},
                       {"mailman_nothing", "long", false, {{"nothing", 0.5f}, {"stoplook", 2.5f}}},
                       {"mailman_faint", "still", false, {}},
                       {"mailman_leave", "still", false, {}}}});
  const std::vector<const char*> aOnlooker = {"idle", "laugh", "hide", "unhide", "success", "fail"};
  aMailman.push_back({StatuesFigure("statues_pig_anims", 0xFFF0A0A0, 0xFFF0B0B0, false, false), StatuesStillAnimations(aOnlooker)});
  aMailman.push_back({StatuesFigure("statues_ulric_anims", 0xFF806040, 0xFFE0B090, false, false), StatuesStillAnimations(aOnlooker)});
  aMailman.push_back({StatuesFigure("statues_marek_anims", 0xFF408040, 0xFFE0B090, false, false), StatuesStillAnimations(aOnlooker)});
  // Has to outlive both calls of WriteStatuesPack: a fresh set for the second pack would write the
  // player's models again.
  std::set<std::string> oWritten;
  WriteStatuesPack(a_rData, "lib_statues", aMailman, oWritten);

  auto aPellow = StatuesPlayerTypes();
  std::vector<StatuesAnimation> aMr = StatuesStillAnimations(
      {"sleep1", "sleep2", "sleep3", "fall_asleep", "idle", "talk1", "talk2", "end_lose_spotted", "end_lose_timeout", "end_win"});
  // Mr Pellow wakes slowly at Mrs Pellow's yell: a statue that drops as it
  // is heard is down before he looks (the drop takes a second). His look
  // is short, so that a statue that dropped as she yelled is not kept
  // down long.
  aMr.push_back({"suspect", "wake", false, {}});
  // Both breakpoints fit the 1.5 s of "glance". He watches for 0.7 s, from 0.3 to 1.0, against the
  // mailman's 2 s.
  aMr.push_back({"nothing", "glance", false, {{"nothing", 0.3f}, {"stoplook", 1.0f}}});
  std::vector<StatuesAnimation> aMrs = StatuesStillAnimations(
      {"waiting", "abuse_cow1", "abuse_cow2", "tells_mr", "yell", "talk1", "talk2", "end_lose_spotted", "end_lose_timeout", "end_win"});
  // No breakpoints here: in this pack the start and end of the look are announced by Mr Pellow's
  // animation of the same name.
  aMrs.push_back({"nothing", "long", false, {}});
  // The extra sequences must be added before the push_back below, which copies the rig into the
  // list.
  Rig oMr = StatuesFigure("mrpellow_anims", 0xFF605030, 0xFFE0B090, false, false);
  oMr.AddSequence({"wake", kMrPellowWakes, {}});
  oMr.AddSequence({"glance", 1.5f, {}});
  aPellow.push_back({oMr, aMr});
  aPellow.push_back({StatuesFigure("mrspellow_anims", 0xFFA03060, 0xFFE0B090, false, false), aMrs});
  WriteStatuesPack(a_rData, "lib_pellow", aPellow, oWritten);
}

// The texture is named without its extension; the terrain that uses the section must list
// "<name>.tga" among its textures. The Pellows' room is built here too, so its section is also
// called "Garden" and its floor is in the grass collision group.
DemoSection StatuesGround(const std::string& a_rTexture)
{
  DemoSection oGround;
  oGround.oName = "Garden";
  StripMesh oGrass(a_rTexture);
  oGrass.AddGround(0.0f, 0.0f, kGardenSize, kGardenSize, 4, StatuesGround, 4.0f);
  oGround.aHighModels = {{oGrass}};
  oGround.oCollision.BeginGroup("coll_grass");
  oGround.oCollision.AddGround(0.0f, 0.0f, kGardenSize, kGardenSize, 2, StatuesGround);
  return oGround;
}

void WriteStatuesTerrains(DataSet& a_rData)
{
  DemoTerrainDescription oGarden;
  oGarden.oName = "statue";
  oGarden.aSections = {StatuesGround("statue_grass")};
  // With the stand at (10, 10), the mailman comes to (12, 6) and the onlookers to (8, 7), both on
  // the -z side of the statue.
  oGarden.aLocators = {MapLocator("Locator_AmericanM", Map(kStandX, 0.0f, kStandZ)), MapLocator("Locator_MailMan", Map(kStandX + 2.0f, 0.0f, kStandZ - 4.0f)),
                       MapLocator("Locator_OtherCharacters", Map(kStandX - 2.0f, 0.0f, kStandZ - 3.0f))};
  oGarden.aTextures = {{"statue_grass.tga", GrainTexture(32, 0xFF4E8A34, 5)}};
  WriteDemoTerrain(a_rData, oGarden);

  DemoTerrainDescription oRoom;
  oRoom.oName = "env_pellowint";
  oRoom.aSections = {StatuesGround("pellow_floor")};
  // The couple stand at (13, 14) and (7, 14), on the +z side. The camera at z = 3 looks past the
  // statue at z = 10 to its target at z = 11, so all three are ahead of it.
  oRoom.aLocators = {MapLocator("Locator_AmericanM", Map(kStandX, 0.0f, kStandZ)), MapLocator("Locator_MrPellow", Map(kStandX + 3.0f, 0.0f, kStandZ + 4.0f)),
                     MapLocator("Locator_MrsPellow", Map(kStandX - 3.0f, 0.0f, kStandZ + 4.0f)),
                     MapLocator("Locator_cam", Map(kStandX, 3.0f, kStandZ - 7.0f)), MapLocator("Locator_camTarget", Map(kStandX, 1.0f, kStandZ + 1.0f))};
  oRoom.aTextures = {{"pellow_floor.tga", CheckerTexture(16, 4, 0xFF806040, 0xFF604830)}};
  WriteDemoTerrain(a_rData, oRoom);
}

}  // namespace statues_detail

using namespace statues_detail;

void WriteStatuesFiles(DataSet& a_rData)
{
  WriteStatuesTerrains(a_rData);
  WriteStatuesPacks(a_rData);
  // Each variant's ambient bank: birds in the garden, and in the Pellows'
  // room the same, quieter.
  fixtures::AmbientSoundDesc oBirds;
  oBirds.iSoundId = sounds::kBirdsCue;
  oBirds.fVolume = 0.4f;
  a_rData.Add("Data/Sound/Statues.kvz", fixtures::WriteAmbientSounds({oBirds}));
  // The same description is used again: the garden's bank is already built at 0.4 when the volume
  // drops for the room's.
  oBirds.fVolume = 0.2f;
  a_rData.Add("Data/Sound/MrsP.kvz", fixtures::WriteAmbientSounds({oBirds}));
  AddMiniGamePictures(a_rData, {"Statues", 0xFF90B8E0u, 0xFF4E8A3Cu, 0xFF7A7A8Au});
  AddMiniGamePictures(a_rData, {"Pellow", 0xFF90B8E0u, 0xFF4E8A3Cu, 0xFFC060A0u});
}

// Constructing this constant at start-up hands over the writer; nothing else here calls
// WriteStatuesFiles.
const FamilyRegistration kStatuesFamily{"statues", 320, WriteStatuesFiles};
// The first colour of each icon is the last one of the same game's pictures in WriteStatuesFiles;
// change them together to keep them matching.
const MiniGameIconRegistration kStatuesIcon{{"Icon_Statues", 2, 0xFF7A7A8A, 0xFFF0F0F0, IconFigure::BARS}};
const MiniGameIconRegistration kPellowIcon{{"Icon_Pellow", 16, 0xFFC060A0, 0xFFFFFFFF, IconFigure::DIAMOND}};

// Statues' texts: its row's, the pose titles (the first three and the panel's
// instructions are the GUI's) and result lines.
const LocaleListRegistration kStatuesTexts{"DemoStatues", LocaleTags::VALUES, {
    {3811, "Statues"},
    {3812, "Strike poses while the mailman looks away."},
    {3813, "Front Garden"},
    {3814, "Free Pose"},
    {3815, "Type a pose's keys while nobody watches, and freeze when they turn."},
    {996, "Clean and Jerk"},
    {998, "Grade A Beef"},
    {999, "Rude Boy"},
    {1001, "The Thinker"},
    {1002, "Raging Bull II"},
    {1003, "The Pharaoh"},
    {1004, "Golf Swing"},
    {1005, "Muscle Flex"},
    {1006, "Ninja"},
    {1008, "Robot"},
    {1009, "Ballet"},
    {1011, "Moonwalk"},
    {1012, "Hammer Time"},
    {1013, "Up poses"},
    {1014, "Left poses"},
    {1015, "Right poses"},
    {1016, "Caught"},
}};

// Teasing Mrs Pellow's row's texts.
const LocaleListRegistration kPellowTexts{"DemoStatues Pellow", LocaleTags::VALUES, {
    {3876, "Tease Mrs Pellow"},
    {3877, "Pose behind Mrs Pellow's back without being caught."},
    {3878, "Her Garden"},
    {3879, "Free Pose"},
    {3880, "Type a pose's keys while she looks away, and freeze when she turns."},
}};

// The poses and the drop to all fours take "Up" and "Down" on the walking
// keys.
const MiniGameControls kStatuesControls{"AStatuesMiniGameState", 130,
                                   {{"Up", {"W", "Up"}}, {"Down", {"S", "Down"}}}};

}  // namespace demoworld
