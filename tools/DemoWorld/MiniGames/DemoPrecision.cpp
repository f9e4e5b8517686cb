// Precision squirt's data: its course on the farm, the network "precision1"
// (and the same course under every other variant's network name)
// (the player's "spawn" south-east of the farm's start, and three "target"
// spots in a row 3 m north of it, where his squirt goes), the pack its row names
// ("lib_precision": the targets' model, the player's sunglasses), its tuning file "Data.kvz" (one
// short round for every variant), its intro "SSSS_Intro", and the player's
// unit "player_ps" that carries the milk squirt.
#include "DemoWorld/DemoCharacters.h"
#include "DemoWorld/DemoControls.h"
#include "DemoWorld/DemoFamilies.h"
#include "DemoWorld/DemoLayout.h"
#include "DemoWorld/DemoLocale.h"
#include "DemoWorld/DemoPacks.h"
#include "DemoWorld/DemoUnitTypes.h"
#include "DemoWorld/MiniGames/DemoMiniGameIcons.h"
#include "DemoWorld/MiniGames/DemoMiniGameTypes.h"
#include "Fixtures/MiniGameDataWriter.h"
#include "Fixtures/NetworkWriter.h"
#include "Fixtures/PropertyTreeWriter.h"
#include "Fixtures/SplineWriter.h"

namespace demoworld {

namespace precision_detail {

using fixtures::PropertyNode;

// The course: the spawn a little south-east of the farm's start, the
// targets 3 m north of it, 2.5 m apart (a squirt takes one).
constexpr float kSpawnX = layout::kPlayerStartX + 4.0f;
constexpr float kSpawnZ = layout::kPlayerStartZ - 6.0f;
constexpr float kTargetAhead = 3.0f;
constexpr float kTargetStep = 2.5f;
constexpr float kCourseHalf = 8.0f;
// One round of 12 s and three targets in every row.
constexpr float kRoundTime = 12.0f;
constexpr int32_t kRoundTargets = 3;
// The charity variant's two spectators, in the yard keeper's body.
constexpr const char* kSpectatorModel = "yard_keeper";

fixtures::NetworkGoal PrecisionGoal(const std::string& a_rName, float a_fX, float a_fZ)
{
  fixtures::NetworkGoal oGoal = fixtures::NetworkGoal::At(a_fX, a_fZ, 0, a_rName);
  oGoal.afFacing[0] = 0.0f;
  oGoal.afFacing[1] = 0.0f;
  oGoal.afFacing[2] = 1.0f;
  oGoal.afFacing[3] = 1.0f;
  oGoal.fFloorY = -layout::kGroundHeight;
  return oGoal;
}

fixtures::Network PrecisionNetwork()
{
  const float x0 = kSpawnX - kCourseHalf, x1 = kSpawnX + kCourseHalf, z0 = kSpawnZ - kCourseHalf, z1 = kSpawnZ + kCourseHalf;
  fixtures::Network oNetwork;
  oNetwork.oAreas = {fixtures::PolygonArea({{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}}, "course")};
  oNetwork.oGoals = {PrecisionGoal("spawn", kSpawnX, kSpawnZ)};
  for (int i = 0; i < kRoundTargets; i++)
    oNetwork.oGoals.push_back(PrecisionGoal("target", kSpawnX + kTargetStep * float(i - 1), kSpawnZ + kTargetAhead));
  return oNetwork;
}

// Every variant's network ("precision1".."precision10") is the same course.
std::vector<std::string> PrecisionNetworks()
{
  std::vector<std::string> aNetworks;
  for (int i = 1; i <= 10; i++) aNetworks.push_back("precision" + std::to_string(i));
  return aNetworks;
}

// The charity variant's coin trail: a line across the course on the ground,
// between the player and the targets, just out of his reach from the spawn.
// It runs on west far past the course: the coins lie a quarter metre apart,
// so that a step onto the trail takes a handful at a time.
void WriteCharityTrail(DataSet& a_rData)
{
  const float y = -layout::kGroundHeight, z = kSpawnZ + 2.25f;
  fixtures::KVZWriter oWriter;
  fixtures::AddSpline(oWriter, "sharpsquirt", {fixtures::SplineSegmentDesc::Line({kSpawnX - 50.0f, y, z}, {kSpawnX + 10.0f, y, z})});
  a_rData.Add("Data/MinigameData/SharpSquirter/CharityCoinSpline.kvz", oWriter);
}

void WritePrecisionData(DataSet& a_rData)
{
  fixtures::PrecisionSquirtData oData;
  fixtures::PrecisionSquirtRow oRow;
  oRow.aRounds = {std::make_pair(kRoundTime, kRoundTargets), std::make_pair(kRoundTime, kRoundTargets), std::make_pair(kRoundTime, kRoundTargets)};
  oData.aRows = {oRow};
  a_rData.Add("Data/MinigameData/SharpSquirter/Data.kvz", fixtures::WritePrecisionSquirtData(oData));
}

}  // namespace precision_detail

using namespace precision_detail;

TypeBlocks PrecisionUnitTypes()
{
  TypeBlocks oTypes;
  // The charity variant's spectators, by the player's gender: they stand
  // where the game puts them.
  for (const char* szName : {"charity_spectator_m1", "charity_spectator_m2", "charity_spectator_f1", "charity_spectator_f2"})
    oTypes.emplace_back(szName, PropertyNode::Block({{"Unit", UnitBlock(szName, "AMovableUnit", "AStationarySteer")},
                                                     {"Animations", PropertyNode::Block({{"Models", PropertyNode::Strings({kSpectatorModel})}})}}));
  // The squirter: the player's bodies with the milk squirt out; the state
  // hands it the precision milk.
  oTypes.emplace_back(
      "player_ps",
      PropertyNode::Block({
          {"Unit", UnitBlock("player_ps", "AUnitPlayer", "APlayerSteer")},
          {"Animations", PropertyNode::Block({{"Models", PropertyNode::Strings({kPlayerMale, kPlayerFemale, kPlayerMale, kPlayerFemale})}})},
          {"AUnitCollisionComponentData",
           PropertyNode::Block({{"CollisionRadius", PropertyNode::Float(0.4f)}, {"Height", PropertyNode::Float(0.0f)}})},
          {"AControlComponentData", PropertyNode::Block({{"type", PropertyNode::String("APlayerControlComponent")},
                                                         {"inputmap", PropertyNode::String(kPlayerInputMap)},
                                                         {"gamestates", PropertyNode::Strings({"APrecisionSquirt"})}})},
          {"APlayerLauncherData", PropertyNode::Block({{"EnabledLaunchers", PropertyNode::Strings({"AMilkSquirtProjectileLauncher"})},
                                                       {"PrimaryLauncher", PropertyNode::String("AMilkSquirtProjectileLauncher")}})},
          {"AMilkComponent", PropertyNode::Block({{"milkmaxammo", PropertyNode::Int(20)},
                                                  {"milkrechargerate", PropertyNode::Float(0.1f)},
                                                  {"milkfiredelay", PropertyNode::Float(0.4f)},
                                                  {"milkfirespeed", PropertyNode::Float(15.0f)},
                                                  {"milkverticalangle", PropertyNode::Int(20)},
                                                  {"milkfireaccuracy", PropertyNode::Float(0.0f)},
                                                  {"milkavoidfireangle", PropertyNode::Float(30.0f)},
                                                  {"milkgrossoutshot", PropertyNode::Float(2.0f)}})},
      }));
  return oTypes;
}

void WritePrecisionFiles(DataSet& a_rData)
{
  for (const std::string& rNetwork : PrecisionNetworks()) a_rData.Add("Data/Networks/" + rNetwork + ".kvz", fixtures::NetworkFile(PrecisionNetwork()));
  WriteCharityTrail(a_rData);
  // The pack: the farm's libraries and object types (the course is on the
  // farm: its windmills, the player's bodies, the milk drop), the targets'
  // model, the player's sunglasses and the course's network.
  std::vector<std::string> aMaterials = MainGameMaterialLibraries(), aKeys = MainGameKeyLibraries();
  // The charity coins of the third variant are whack-a-raccoon's barnbuck
  // (DemoWhack.cpp).
  for (const char* szModel : {"precisiontarget", kYardSunglasses, "barnbuck", kSpectatorModel})
  {
    aMaterials.push_back(szModel);
    aKeys.push_back(szModel);
  }
  fixtures::PropertyBlock oPack;
  oPack.Add("modellib", fixtures::PropertyValue::String(kMainGameAssetFile));
  // The farm's particle library serves the games too.
  oPack.Add("ParticleLibrary", fixtures::PropertyValue::String(kParticleLibrary));
  oPack.Add("matlib", fixtures::PropertyValue::Strings(aMaterials));
  oPack.Add("keylib", fixtures::PropertyValue::Strings(aKeys));
  std::vector<std::pair<std::string, PropertyNode>> aTypes = MainGameObjectTypeBlocks();
  aTypes.emplace_back("precisiontarget", TargetUnitObjectType("precisiontarget"));
  aTypes.emplace_back("barnbuck", MiniGameObjectType("barnbuck", {{"idle", "still", true, ""}}));
  for (auto& rType : YardObjectTypes({kYardSunglasses, kSpectatorModel}, nullptr)) aTypes.push_back(std::move(rType));
  std::vector<std::string> aTypeNames;
  for (const auto& rType : aTypes) aTypeNames.push_back(rType.first);
  oPack.Add("AnimObjTypes", fixtures::PropertyValue::Strings(aTypeNames));
  oPack.Add("AInteriorNetwork", fixtures::PropertyValue::Strings(PrecisionNetworks()));
  // The squirter's body by gender, as the farm's pack has it.
  auto fnBody = [](const char* a_szBody) {
    return PropertyNode::Block({{"keylib", fixtures::PropertyValue::Strings({a_szBody})}, {"AnimObjTypes", fixtures::PropertyValue::Strings({a_szBody})}});
  };
  oPack.Add("playercharacter", PropertyNode::Block({{"male", fnBody(kPlayerMale)}, {"female", fnBody(kPlayerFemale)}}));
  a_rData.Add("Data/lib_precision.kvz", fixtures::PropertyTreeWriter::WriteFile(PropertyNode::Block(oPack.oProperties)));
  a_rData.Add("Data/modeltypes/libs/lib_precision.kvz", fixtures::PropertyTreeWriter::WriteFile(PropertyNode::Block(std::move(aTypes))));
  WritePrecisionData(a_rData);
  // Loaded on insertion ("SSSS_Intro.tso") and opened by the intro's state
  // ("SSSS_Intro.qmx"): the same sequence.
  const std::vector<uint8_t> oIntro = MiniGameIntro("SSSS_Intro");
  a_rData.Add("Data/ScriptedSequence/SSSS_Intro.tso", oIntro);
  a_rData.Add("Data/ScriptedSequence/SSSS_Intro.qmx", oIntro);
  AddMiniGamePictures(a_rData, {"PrecisionSquirt", 0xFF78B4E6u, 0xFF4C8C34u, 0xFF4090E0u});
}

const FamilyRegistration kPrecisionFamily{"precision", 430, WritePrecisionFiles};
const MiniGameIconRegistration kPrecisionSquirtIcon{{"Icon_PrecisionSquirt", 14, 0xFF4090E0, 0xFFFFFFFF, IconFigure::CROSS}};

// Precision squirt's texts: its row's, its round message and result lines.
const LocaleListRegistration kPrecisionTexts{"DemoPrecision", LocaleTags::VALUES, {
    {3863, "Sharp Squirt"},
    {3864, "Squirt every target on the course in as few shots as you can."},
    {3865, "Farm Course"},
    {3866, "Barn Course"},
    {3867, "Yard Course"},
    {3868, "Coin Course"},
    {3869, "Woods Course"},
    {3870, "Deep Woods"},
    {3871, "Aim the launcher and squirt the targets; hit them one after another for a combo."},
    {555, "Round %1 cleared!"},
    {625, "Targets"},
}};

}  // namespace demoworld
