// The chicken-coop defender's data in the shared yard (DemoYard.cpp, which
// writes the terrain "chasingchicks2" with the coop box on its north edge
// and the fence locators, and the throwing spots' network
// "chasingchicks_scoring"): the coop's network "chickencoop" (the coop
// goals "Goal0" to "Goal2", the thieves' two ways in "thiefspawn1", the
// keeper's place "orla", "PlayerStart0"), the pack its row names
// ("lib_coopdefender": the yard units' models and object types, the
// player's bodies), the player's and the keeper's units, a short data
// file and the intro.
#include <cmath>

#include "DemoWorld/DemoCharacters.h"
#include "DemoWorld/DemoControls.h"
#include "DemoWorld/DemoFamilies.h"
#include "DemoWorld/DemoLocale.h"
#include "DemoWorld/DemoPacks.h"
#include "DemoWorld/DemoSound.h"
#include "DemoWorld/DemoUnitTypes.h"
#include "DemoWorld/MiniGames/DemoMiniGameIcons.h"
#include "DemoWorld/MiniGames/DemoMiniGameTypes.h"
#include "DemoWorld/MiniGames/DemoYard.h"
#include "Fixtures/AmbientSoundWriter.h"
#include "Fixtures/MiniGameDataWriter.h"
#include "Fixtures/ModelWriter.h"
#include "Fixtures/NetworkWriter.h"
#include "Fixtures/ParticleWriter.h"
#include "Fixtures/PropertyTreeWriter.h"

namespace demoworld {

namespace coopdefender_detail {

// The yard the network covers: x and z from 4 to 28, cut in a 3 x 3 grid.
constexpr float kYardX0 = 4.0f;
constexpr float kYardCell = 8.0f;
// The one sound of each thief's bank.
constexpr int kRaccoonBankCue = 901;
constexpr int kCoyoteBankCue = 902;
// The thieves' two ways in, both on the yard's west edge: by the coop's
// row and half way down it. The player starts in the middle, looking
// north-east (as a new chase camera looks, from the yard's south-west
// corner): neither way in nor the coop's door is in that view.
constexpr float kSpawnX = 4.5f;
constexpr float kSpawnNorthZ = 24.5f;
constexpr float kSpawnSouthZ = 12.0f;
constexpr float kStartX = 16.0f;
constexpr float kStartZ = 14.0f;
// The player's milk: six squirts, no refill.
constexpr int kMilkShots = 6;
// The second pair comes 14 s on, when a squirter at a beat has run dry; a
// night is long enough for either of that pair to get home with its loot.
constexpr float kWaveInterval = 14.0f;
constexpr float kNightLength = 38.0f;
// The thief record's speeds: its run, its run with loot, its flight (home
// after its last hit, or scared).
constexpr size_t kRunSpeed = 6;
constexpr size_t kCarryRunSpeed = 8;
constexpr size_t kFleeSpeed = 9;

fixtures::NetworkGoal CoopGoal(const std::string& a_rName, float a_fX, float a_fZ, int32_t a_iArea)
{
  fixtures::NetworkGoal oGoal = fixtures::NetworkGoal::At(a_fX, a_fZ, a_iArea, a_rName);
  oGoal.fFloorY = 0.0f;
  return oGoal;
}

// The yard's nine cells; cell (column, row) is area column + 3 row.
fixtures::Network CoopNetwork()
{
  fixtures::Network oNetwork;
  for (int iRow = 0; iRow < 3; iRow++)
    for (int iColumn = 0; iColumn < 3; iColumn++)
    {
      const float x0 = kYardX0 + kYardCell * float(iColumn), z0 = kYardX0 + kYardCell * float(iRow);
      oNetwork.oAreas.push_back(fixtures::PolygonArea({{x0, z0}, {x0 + kYardCell, z0}, {x0 + kYardCell, z0 + kYardCell}, {x0, z0 + kYardCell}},
                                                      "yard" + std::to_string(iColumn + 3 * iRow)));
    }
  fixtures::LinkSharedEdges(oNetwork, -1.0f);
  // The player faces the way the new chase camera looks.
  fixtures::NetworkGoal oStart = CoopGoal("PlayerStart0", kStartX, kStartZ, 4);
  oStart.afFacing[0] = kStartX / std::hypot(kStartX, kStartZ);
  oStart.afFacing[2] = kStartZ / std::hypot(kStartX, kStartZ);
  oNetwork.oGoals = {CoopGoal("Goal0", yard::kCoopX - 2.0f, yard::kCoopZ, 7), CoopGoal("Goal1", yard::kCoopX, yard::kCoopZ, 7),
                     CoopGoal("Goal2", yard::kCoopX + 2.0f, yard::kCoopZ, 7), CoopGoal("thiefspawn1", kSpawnX, kSpawnNorthZ, 6),
                     CoopGoal("thiefspawn1", kSpawnX, kSpawnSouthZ, 3),
                     CoopGoal("orla", yard::kCoopX + 4.0f, yard::kCoopZ - 1.0f, 8), oStart};
  return oNetwork;
}

void WriteCoopDefenderPack(DataSet& a_rData)
{
  const std::vector<std::string> aModels = {"yard_hen",       "yard_roast",  "yard_egg",    "yard_raccoon", "yard_coyote",
                                            "yard_evilulric", "yard_keeper", kYardSunglasses};
  // The units' object types and the player's bodies.
  const fixtures::PropertyNode oPlayer = PlayerCharacterBlock();
  WriteMiniGamePack(a_rData, "lib_coopdefender", kMainGameAssetFile, aModels, YardObjectTypes(aModels, "ACharacterAnimControllerType"), {},
                    {kMilkDropLibrary, yard::kHotSpotLibrary}, &oPlayer);
  // The prompt's arrow and the broken fence piece (the whole pieces are
  // the scenery's): models without meshes.
  for (const char* szModel : {"chickencoop_arrow", "fncpbroken"})
  {
    fixtures::KVZWriter oModel;
    fixtures::AddModel(oModel, oModel.AddSection(), fixtures::Model());
    a_rData.Add(std::string("Data/models/") + szModel + ".kvz", oModel);
  }
}

// A night of 38 seconds, one hen, three lives. Thieves come in pairs, one
// at each way in on the yard's west edge (a goal a thief stands on is not
// free, so the second takes the other), the next pair 14 seconds on or as
// soon as none is left. Left alone a thief slips into the coop and is home
// with an egg (or the hen) 16 to 23 seconds after it came: the night is
// lost. The player starts looking away from both ways in, with six squirts:
// he must turn to each thief and squirt it, best while it stands where it
// came in; a squirter at a beat is dry before the second pair comes.
fixtures::CoopData CoopDefenderData()
{
  fixtures::CoopData oData;
  oData.aRows.resize(3);
  for (fixtures::CoopRow& rRow : oData.aRows)
  {
    rRow.fTimeLimit = kNightLength;
    rRow.iHens = 1;
    rRow.iLives = 3;
    rRow.fWaveInterval = kWaveInterval;
    rRow.oHenIcon = "Hen_Icon";
    rRow.aKinds[0] = {1.5f, 10, 1};
    rRow.aKinds[1] = {1.5f, 20, 1};
    rRow.aKinds[2] = {1.5f, 30, 1};
  }
  // The thieves trot, so that a squirt at one on its way meets it, carry at
  // a walk, and one squirted down walks home slowly: the next pair still
  // comes on the wave's time.
  for (fixtures::CoopThief& rThief : oData.aThieves)
  {
    rThief.afSpeeds[kRunSpeed] = 2.5f;
    rThief.afSpeeds[kCarryRunSpeed] = 2.0f;
    rThief.afSpeeds[kFleeSpeed] = 1.2f;
  }
  // Every pair has a coyote, which a player standing in its way does not
  // scare off: it bites him. The first night pairs it with a raccoon, the
  // second with another coyote, the nightmare with the evil double.
  oData.aRows[0].aWaves = {{1, 1, 0}};
  oData.aRows[1].aWaves = {{2, 0, 0}};
  oData.aRows[2].aWaves = {{1, 0, 1}};
  return oData;
}

}  // namespace coopdefender_detail

using namespace coopdefender_detail;

TypeBlocks CoopDefenderUnitTypes()
{
  using fixtures::PropertyNode;
  TypeBlocks oTypes;
  // The player walks and squirts in the game's state; his second launcher
  // throws what he carries.
  oTypes.emplace_back("player_chickencoop", MiniGamePlayerUnitType("player_chickencoop", {kPlayerMale, kPlayerFemale}, "AChickenCoopDefender",
                                                                   "AHerdingMinigameState", "ASimplePlayerControlComponent"));
  // A night's milk is short: a squirt for each thief and a couple spare,
  // none for squirting at random.
  for (auto& rProperty : oTypes.back().second.aProperties)
    if (rProperty.first == "AMilkComponent")
      for (auto& rMilk : rProperty.second.aProperties)
      {
        if (rMilk.first == "milkmaxammo") rMilk.second = PropertyNode::Int(kMilkShots);
        if (rMilk.first == "milkrechargerate") rMilk.second = PropertyNode::Float(0.0f);
      }
  oTypes.emplace_back("chickencoop_orla", PropertyNode::Block({{"Unit", UnitBlock("chickencoop_orla", "AMovableUnit", "AInteriorSteer")},
                                                               {"Animations", PropertyNode::Block({{"Models", PropertyNode::Strings({"yard_keeper"})}})}}));
  return oTypes;
}

void WriteCoopDefenderFiles(DataSet& a_rData)
{
  WriteCoopDefenderPack(a_rData);
  a_rData.Add("Data/Networks/chickencoop.kvz", fixtures::NetworkFile(CoopNetwork()));
  a_rData.Add("Data/MinigameData/ChickenCoopDefender/Data.kvz", fixtures::WriteCoopData(CoopDefenderData()));
  // The third night's milk (the other nights squirt the farm's): bigger,
  // slower drops.
  fixtures::MilkParticleDesc oDreamMilk;
  oDreamMilk.iMaxParticles = 256;
  oDreamMilk.fEmissionRate = 40.0f;
  oDreamMilk.fLife = 2.0f;
  oDreamMilk.fSize = 0.2f;
  oDreamMilk.oTexture = "milkdrop.tga";
  a_rData.Add("Data/MilkParticles/UlricsDreamMilk.kvz", fixtures::WriteMilkParticles(oDreamMilk));
  // The night's crickets over the coop, and the banks of the raccoon
  // (level 0) and the coyote (level 1).
  fixtures::AmbientSoundDesc oCrickets;
  oCrickets.afPosition[0] = yard::kCoopX;
  oCrickets.afPosition[2] = yard::kCoopZ;
  oCrickets.iSoundId = sounds::kCricketsCue;
  oCrickets.fVolume = 0.4f;
  a_rData.Add("Data/Sound/Defender.kvz", fixtures::WriteAmbientSounds({oCrickets}));
  a_rData.Add("Data/Sound/soundbank_raccoon.kvz", ToneSoundBank("raccoon", kRaccoonBankCue));
  a_rData.Add("Data/Sound/soundbank_coyote.kvz", ToneSoundBank("coyote", kCoyoteBankCue));
  const std::vector<uint8_t> oIntro = MiniGameIntro("SSCCDef_ChickCoopDefender");
  a_rData.Add("Data/ScriptedSequence/SSCCDef_ChickCoopDefender.tso", oIntro);
  a_rData.Add("Data/ScriptedSequence/SSCCDef_ChickCoopDefender.qmx", oIntro);
  AddMiniGamePictures(a_rData, {"CoopDefender", 0xFF101838u, 0xFF2A3A20u, 0xFFF0E0A0u});
}

const FamilyRegistration kCoopDefenderFamily{"coop_defender", 460, WriteCoopDefenderFiles};
const MiniGameIconRegistration kCoopDefenderIcon{{"Icon_CoopDefender", 13, 0xFF402060, 0xFFF0E0A0, IconFigure::DIAMOND}};

// The coop defender's texts: its row's, its result lines.
const LocaleListRegistration kCoopDefenderTexts{"DemoCoopDefender", LocaleTags::VALUES, {
    {3857, "Coop Defender"},
    {3858, "Guard the hens against the night's thieves."},
    {3859, "First Night"},
    {3860, "Second Night"},
    {3861, "Nightmare"},
    {3862, "Squirt the thieves, throw them away and carry the hens home."},
    {688, "Thieves removed"},
    {689, "Hens saved"},
    {690, "Points"},
    {691, "Points"},
    {692, "Hens saved"},
    {693, "Thieves removed"},
    {694, "Thieves removed"},
    {695, "Hens saved"},
    {696, "Points"},
}};

}  // namespace demoworld
