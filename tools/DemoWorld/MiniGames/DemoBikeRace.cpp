// The bike race's data: the one-lap track "race6" (the other five tracks
// are the same stadium, ridden twice) on the farm's yard north
// of the barn, a stadium of kNumWaypoints locators "wp_000".. ridden
// anticlockwise (seen from above) from the finish line "bikefinishline"
// across its south straight, with its coins, air coin, berry and ramp; its skeleton
// "race6_skel.kvz" replaces the farm's locators while the race runs. The
// network "bikerace6" holds the four start goals west of the line. The
// models "race6_collision" (the start banner and the hay bales in the
// middle) and "overpassbarriers"; the player's rider "player_bikerace", the
// rivals' "dunmore_bike" and the bikes "bike2".."bike4"; the pack the race
// loads (its row names none: the game's own name), the intro "SSBR_Main"
// ("ssbr_main.tso"). The stream "BikeRace" and the input map are written
// with the sound's and the controls' files.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "DemoWorld/DemoControls.h"
#include "DemoWorld/DemoCharacters.h"
#include "DemoWorld/DemoFamilies.h"
#include "DemoWorld/DemoLocale.h"
#include "DemoWorld/DemoPacks.h"
#include "DemoWorld/DemoRig.h"
#include "DemoWorld/DemoTerrain.h"
#include "DemoWorld/DemoUnitTypes.h"
#include "DemoWorld/MiniGames/DemoMiniGameIcons.h"
#include "DemoWorld/MiniGames/DemoMiniGameTypes.h"
#include "Fixtures/KVZWriter.h"
#include "Fixtures/NetworkWriter.h"
#include "Fixtures/PropertyTreeWriter.h"
#include "Fixtures/TerrainWriter.h"

namespace demoworld {

namespace bikerace_detail {

using fixtures::PropertyNode;

constexpr float kPi = 3.14159265f;
// The track: a stadium on the map (x east, z north) ridden anticlockwise
// seen from above: east along the south straight, round the east bend,
// west along the north straight, round the west bend.
constexpr float kWestX = 14.0f, kEastX = 44.0f, kSouthZ = 44.0f, kBendRadius = 5.5f;
constexpr float kNorthZ = kSouthZ + 2.0f * kBendRadius;
constexpr int kNumWaypoints = 20;
// The finish line crosses the south straight at kLineX, its 12 units
// ending at kLineNorthZ, short of the infield's middle and of the north
// straight; the start stands west of it. Waypoint 0 lies well past the line
// and the last well before the start, so that a lap needs the whole round.
constexpr float kLineX = 27.0f;
constexpr float kLineNorthZ = kSouthZ + 5.0f;
constexpr float kStartX = 24.0f, kStartZ = kSouthZ;
constexpr float kFirstWaypointX = 35.0f, kLastWaypointX = 18.0f;
// The last waypoint stands this far south of the ring: the rivals' line
// from it over the line to the first passes the player's start on its
// outside, so that rivals coming round do not ride into a player still
// standing there.
constexpr float kLastWaypointOut = 3.0f;

float BendLength()
{
  return kPi * kBendRadius;
}

// The point a_fS along the track from the south straight's west end.
MapPoint TrackPoint(float a_fS)
{
  const float fStraight = kEastX - kWestX;
  const float fLap = 2.0f * (fStraight + BendLength());
  a_fS = std::fmod(std::fmod(a_fS, fLap) + fLap, fLap);
  if (a_fS < fStraight) return Map(kWestX + a_fS, 0.0f, kSouthZ);
  a_fS -= fStraight;
  if (a_fS < BendLength())
  {
    const float fAngle = -0.5f * kPi + a_fS / kBendRadius;
    return Map(kEastX + kBendRadius * std::cos(fAngle), 0.0f, kSouthZ + kBendRadius + kBendRadius * std::sin(fAngle));
  }
  a_fS -= BendLength();
  if (a_fS < fStraight) return Map(kEastX - a_fS, 0.0f, kNorthZ);
  a_fS -= fStraight;
  const float fAngle = 0.5f * kPi + a_fS / kBendRadius;
  return Map(kWestX + kBendRadius * std::cos(fAngle), 0.0f, kSouthZ + kBendRadius + kBendRadius * std::sin(fAngle));
}

// Waypoint i's distance along the track: evenly from the first to the last.
float WaypointDistance(int a_iWaypoint)
{
  const float fLap = 2.0f * (kEastX - kWestX + BendLength());
  const float fFirst = kFirstWaypointX - kWestX, fLast = fLap + kLastWaypointX - kWestX;
  return fFirst + (fLast - fFirst) * float(a_iWaypoint) / float(kNumWaypoints - 1);
}

// The spectators: beside every fifth waypoint from wp_002, kSpectatorOut
// units out from the stadium's middle line (x from kWestX to kEastX on the
// middle z), facing back towards the track: a cow, a goat, a pig, then a
// cow again. A locator faces along its -Y axis: turned by a yaw about the
// vertical, that is (sin yaw, -cos yaw) on the map (east, north).
constexpr float kSpectatorOut = 4.0f;
constexpr const char* kSpectatorKinds[3] = {"spectator_cow", "spectator_goat", "spectator_pig"};

std::vector<fixtures::TerrainLocator> SpectatorLocators()
{
  std::vector<fixtures::TerrainLocator> aLocators;
  const float fMiddleZ = 0.5f * (kSouthZ + kNorthZ);
  for (int i = 2, iSpectator = 0; i < kNumWaypoints; i += 5, iSpectator++)
  {
    const MapPoint oWaypoint = TrackPoint(WaypointDistance(i));
    const float fMiddleX = std::min(std::max(oWaypoint.x, kWestX), kEastX);
    float fOutX = oWaypoint.x - fMiddleX, fOutZ = oWaypoint.z - fMiddleZ;
    const float fLength = std::sqrt(fOutX * fOutX + fOutZ * fOutZ);
    fOutX /= fLength;
    fOutZ /= fLength;
    char acName[32];
    snprintf(acName, sizeof(acName), "%s_%02d", kSpectatorKinds[iSpectator % 3], iSpectator + 1);
    aLocators.push_back(MapLocator(acName, Map(oWaypoint.x + kSpectatorOut * fOutX, 0.0f, oWaypoint.z + kSpectatorOut * fOutZ),
                                   std::atan2(-fOutX, fOutZ)));
  }
  return aLocators;
}

std::vector<fixtures::TerrainLocator> RaceLocators()
{
  std::vector<fixtures::TerrainLocator> aLocators;
  for (int i = 0; i < kNumWaypoints; i++)
  {
    char acName[8];
    snprintf(acName, sizeof(acName), "wp_%.3i", i);
    MapPoint oPoint = TrackPoint(WaypointDistance(i));
    if (i == kNumWaypoints - 1) oPoint.z -= kLastWaypointOut;
    aLocators.push_back(MapLocator(acName, oPoint));
  }
  // Its x axis north across the south straight, its y axis (the side not
  // yet past) west; the line runs from 2 ahead of it along x to 10 behind
  // it.
  aLocators.push_back(MapLocator("bikefinishline", Map(kLineX, 0.0f, kLineNorthZ - 2.0f), 0.5f * kPi));
  // Coins and the berry ("coin_04") on the track, an air coin over the
  // north straight, the ramp beside the east bend.
  aLocators.push_back(MapLocator("coin_01", TrackPoint(WaypointDistance(1))));
  aLocators.push_back(MapLocator("coin_02", TrackPoint(WaypointDistance(3))));
  aLocators.push_back(MapLocator("coin_03", TrackPoint(WaypointDistance(8))));
  aLocators.push_back(MapLocator("coin_04", TrackPoint(WaypointDistance(12))));
  MapPoint oAir = TrackPoint(WaypointDistance(14));
  oAir.h = 1.5f;
  aLocators.push_back(MapLocator("aircoin_01", oAir));
  aLocators.push_back(MapLocator("bikejump1_01", Map(kEastX + kBendRadius + 6.0f, 0.0f, kSouthZ + kBendRadius)));
  for (const fixtures::TerrainLocator& rSpectator : SpectatorLocators()) aLocators.push_back(rSpectator);
  return aLocators;
}

void WriteRaceSkeleton(DataSet& a_rData, const std::string& a_rTrack)
{
  fixtures::LocatorFile oLocators;
  oLocators.oLocators = RaceLocators();
  std::sort(oLocators.oLocators.begin(), oLocators.oLocators.end(),
            [](const fixtures::TerrainLocator& a, const fixtures::TerrainLocator& b) { return a.oName < b.oName; });
  oLocators.oGroups = std::vector<fixtures::TerrainLocatorGroup>{{"undefined", 0, uint32_t(oLocators.oLocators.size())}};
  fixtures::KVZWriter oWriter;
  fixtures::AddLocators(oWriter, oWriter.AddSection(), oLocators);
  a_rData.Add("Data/Terrain/" + a_rTrack + "/" + a_rTrack + "_skel.kvz", oWriter);
}

// The start goals west of the line: the player on the ring, the rivals
// beside and behind him; all face east along it.
fixtures::Network RaceNetwork(const std::string& a_rTrack)
{
  const float x0 = kWestX - kBendRadius - 8.0f, x1 = kEastX + kBendRadius + 8.0f;
  const float z0 = kSouthZ - 8.0f, z1 = kNorthZ + 8.0f;
  fixtures::Network oNetwork;
  oNetwork.oAreas = {fixtures::PolygonArea({{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}}, a_rTrack + "_track")};
  const float afStart[4][2] = {{kStartX, kStartZ}, {kStartX, kStartZ + 2.5f}, {kStartX - 3.0f, kStartZ - 2.0f}, {kStartX - 4.0f, kStartZ + 1.0f}};
  for (int i = 0; i < 4; i++)
  {
    fixtures::NetworkGoal oGoal = fixtures::NetworkGoal::At(afStart[i][0], afStart[i][1], 0, "player" + std::to_string(i) + "start");
    oGoal.afFacing[0] = 1.0f;
    oGoal.afFacing[3] = 1.0f;
    oGoal.fFloorY = 0.0f;
    oNetwork.oGoals.push_back(oGoal);
  }
  return oNetwork;
}

// A still prop of boxes on a root bone, with collision boxes when asked.
struct RaceBox
{
  float afMin[3];
  float afMax[3];
  int iSwatch;
  bool bSolid;
};

Rig RaceProp(const std::string& a_rName, const std::vector<uint32_t>& a_rSwatches, const std::vector<RaceBox>& a_rBoxes)
{
  Rig oRig(a_rName);
  oRig.SetSwatches(a_rSwatches);
  const int iRoot = oRig.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  for (const RaceBox& rBox : a_rBoxes)
  {
    oRig.AddBox(iRoot, rBox.afMin, rBox.afMax, rBox.iSwatch);
    if (rBox.bSolid) oRig.AddCollisionBox("coll_wood", rBox.afMin, rBox.afMax);
  }
  oRig.AddSequence({"still", 1.0f, {}});
  return oRig;
}

// The track's model, placed with the locators' space (x east, y north, z
// up): a banner over the line on two posts clear of the south straight, and
// hay bales north of the track.
Rig RaceCollision(const std::string& a_rTrack)
{
  std::vector<RaceBox> aBoxes = {{{kLineX - 0.1f, kSouthZ - 4.5f, 3.0f}, {kLineX + 0.1f, kSouthZ + 4.5f, 3.6f}, 0, false}};
  for (const float fZ : {kSouthZ - 4.5f, kSouthZ + 4.5f}) aBoxes.push_back({{kLineX - 0.15f, fZ - 0.15f, 0.0f}, {kLineX + 0.15f, fZ + 0.15f, 3.6f}, 1, true});
  for (const float fX : {22.0f, 26.0f}) aBoxes.push_back({{fX - 1.0f, kNorthZ + 7.0f, 0.0f}, {fX + 1.0f, kNorthZ + 8.2f, 1.0f}, 2, true});
  Rig oRig = RaceProp(a_rTrack + "_collision", {0xFFF0F0F0, 0xFF303030, 0xFFD8C060}, aBoxes);
  oRig.SetBounds({0.5f * (kWestX + kEastX), 0.5f * (kSouthZ + kNorthZ), 1.5f}, 0.5f * (kEastX - kWestX) + kBendRadius + 8.0f);
  return oRig;
}

// The overpass barriers: two low walls outside the bends, east and west.
Rig RaceBarriers()
{
  std::vector<RaceBox> aBoxes;
  for (const float fX : {kWestX - kBendRadius - 4.0f, kEastX + kBendRadius + 4.0f})
    aBoxes.push_back({{fX - 0.3f, kSouthZ, 0.0f}, {fX + 0.3f, kNorthZ, 0.8f}, 0, false});
  Rig oRig = RaceProp("overpassbarriers", {0xFFE06020}, aBoxes);
  oRig.SetBounds({0.5f * (kWestX + kEastX), 0.5f * (kSouthZ + kNorthZ), 0.5f}, 0.5f * (kEastX - kWestX) + kBendRadius + 8.0f);
  return oRig;
}

// Every track of the race ("race1".."race6") is the same stadium.
std::vector<std::string> RaceTracks()
{
  std::vector<std::string> aTracks;
  for (int i = 1; i <= 6; i++) aTracks.push_back("race" + std::to_string(i));
  return aTracks;
}

constexpr const char* kPlayerRiders[2] = {"bikerace_m", "bikerace_f"};
constexpr uint32_t kPlayerShirts[2] = {0xFF3060C0, 0xFFC04080};
constexpr const char* kRivalRiders[3] = {"dunmore_rider1", "dunmore_rider2", "dunmore_rider3"};
constexpr uint32_t kRivalShirts[3] = {0xFF30A040, 0xFFD0A020, 0xFF8040C0};
// The rivals' bikes by type (the track's 3, 1, 2: "bike4", "bike2",
// "bike3"); "bike1" is the farm's.
constexpr const char* kRaceBikes[3] = {"bike2", "bike3", "bike4"};
constexpr uint32_t kRaceBikeColours[3] = {0xFF2040C0, 0xFF20A040, 0xFFE0C020};

// The spectators' animals (the race's types "br_gen_<animal>_anims"): their
// rigs' "idle" (3 s, played once: each turn the race picks anew), a hopping
// "cheer" for "win" and a start of fright, head up, for "fall".
struct RaceSpectator
{
  const char* szType;
  const char* szModel;
  float fLength, fHeight;
  std::vector<uint32_t> aColours;
};
const RaceSpectator kRaceSpectators[3] = {
    {"br_gen_cow_anims", "br_cow", 2.2f, 1.5f, {0xFFF0F0F0, 0xFF202020, 0xFFE0E0E0, 0xFFE0A0A0}},
    {"br_gen_goat_anims", "br_goat", 1.0f, 0.8f, {0xFFD8D0C0, 0xFF806040, 0xFFC0B8A8, 0xFF303030}},
    {"br_gen_pig_anims", "br_pig", 1.2f, 0.7f, {0xFFF0A0A0, 0xFFE08080, 0xFFF0B0B0, 0xFFD07070}}};

Rig RaceSpectatorRig(const RaceSpectator& a_rSpectator)
{
  Rig oRig = QuadrupedRig(a_rSpectator.szModel, a_rSpectator.fLength, a_rSpectator.fHeight, a_rSpectator.aColours);
  const int iNeck = oRig.FindBone("c_neck"), iHead = oRig.FindBone("c_head");
  RigSequence oCheer{"cheer", 1.0f, {{iHead, 0, 0.4f, 0.0f, -0.3f, 2}}};
  oCheer.fBob = 0.25f * a_rSpectator.fHeight;
  oRig.AddSequence(oCheer);
  RigSequence oStartle{"startle", 1.5f, {{iNeck, 0, 0.0f, 0.0f, -0.7f}}};
  oStartle.fLift = 0.3f * a_rSpectator.fHeight;
  oRig.AddSequence(oStartle);
  return oRig;
}

void WriteRacePack(DataSet& a_rData)
{
  std::vector<Rig> aRigs = {RaceProp("chilliberry", {0xFFD02010}, {{{-0.2f, -0.2f, 0.0f}, {0.2f, 0.2f, 0.4f}, 0, false}})};
  for (int i = 0; i < 2; i++) aRigs.push_back(BikeRiderRig(kPlayerRiders[i], kPlayerShirts[i]));
  for (int i = 0; i < 3; i++) aRigs.push_back(BikeRiderRig(kRivalRiders[i], kRivalShirts[i]));
  // The pickups' barnbuck is whack-a-raccoon's model (DemoWhack.cpp).
  std::vector<std::string> aModels = {"barnbuck"};
  std::vector<std::pair<std::string, PropertyNode>> aTypes = {{"barnbuck", MiniGameObjectType("barnbuck", {{"idle", "still", true, ""}})},
                                                              {"chilliberry", MiniGameObjectType("chilliberry", {{"idle", "still", true, ""}})}};
  for (const Rig& rRig : aRigs)
  {
    rRig.Write(a_rData);
    aModels.push_back(rRig.Name());
    if (rRig.Name() != "chilliberry") aTypes.emplace_back(rRig.Name(), BikeRiderObjectType(rRig.Name()));
  }
  // The farm's rider and bike (DemoBikes.cpp) ride for the player once
  // mounted.
  aModels.push_back("american_m_bike");
  aModels.push_back("bike1");
  aTypes.emplace_back("bike1", BikeFrameObjectType("bike1"));
  aTypes.emplace_back("american_m_bike", BikeRiderObjectType("american_m_bike"));
  // The track's models and the rivals' bikes: their materials come with
  // the pack.
  std::vector<Rig> aTrackRigs = {RaceBarriers()};
  for (const std::string& rTrack : RaceTracks()) aTrackRigs.push_back(RaceCollision(rTrack));
  for (const Rig& rRig : aTrackRigs)
  {
    rRig.Write(a_rData);
    aModels.push_back(rRig.Name());
  }
  for (const RaceSpectator& rSpectator : kRaceSpectators)
  {
    RaceSpectatorRig(rSpectator).Write(a_rData);
    aModels.push_back(rSpectator.szModel);
    aTypes.emplace_back(rSpectator.szType,
                        MiniGameObjectType(rSpectator.szModel, {{"idle", "idle", false, ""}, {"win", "cheer", false, ""}, {"fall", "startle", false, ""}}));
  }
  for (int i = 0; i < 3; i++)
  {
    BikeFrameRig(kRaceBikes[i], kRaceBikeColours[i]).Write(a_rData);
    aModels.push_back(kRaceBikes[i]);
    aTypes.emplace_back(kRaceBikes[i], BikeFrameObjectType(kRaceBikes[i]));
  }
  WriteMiniGamePack(a_rData, "ABikeRaceMicroGame", kMainGameAssetFile, aModels, std::move(aTypes));
}

}  // namespace bikerace_detail

using namespace bikerace_detail;

TypeBlocks BikeRaceUnitTypes()
{
  TypeBlocks oTypes;
  // The player's body by gender (the spawn's model index): the bike
  // manager mounts him and the farm's rider rides for him.
  oTypes.emplace_back("player_bikerace",
                      PropertyNode::Block({{"Unit", UnitBlock("player_bikerace", "AUnitActor", "ABikeSteer")},
                                           {"Animations", PropertyNode::Block({{"Models", PropertyNode::Strings({kPlayerRiders[0], kPlayerRiders[1]})}})}}));
  // The rivals ride where the race steers them; a body per rider variant.
  oTypes.emplace_back("dunmore_bike",
                      PropertyNode::Block({{"Unit", UnitBlock("dunmore_bike", "AUnitActor", "ABikeSteer")},
                                           {"Animations", PropertyNode::Block({{"Models", PropertyNode::Strings({kRivalRiders[0], kRivalRiders[1], kRivalRiders[2]})}})}}));
  return oTypes;
}

void WriteBikeRaceFiles(DataSet& a_rData)
{
  for (const std::string& rTrack : RaceTracks())
  {
    WriteRaceSkeleton(a_rData, rTrack);
    a_rData.Add("Data/Networks/bike" + rTrack + ".kvz", fixtures::NetworkFile(RaceNetwork(rTrack)));
  }
  WriteRacePack(a_rData);
  // Loaded on insertion ("ssbr_main.tso") and opened by the intro's state
  // ("SSBR_Main.qmx"): the same sequence.
  const std::vector<uint8_t> oIntro = MiniGameIntro("SSBR_Main");
  a_rData.Add("Data/ScriptedSequence/ssbr_main.tso", oIntro);
  a_rData.Add("Data/ScriptedSequence/SSBR_Main.qmx", oIntro);
  // The load screen: the track seen from above.
  AddDemoPicture(a_rData, "bkg_Bike_Race", [](float x, float y) -> uint32_t {
    const float fDistance = std::sqrt((x - 320.0f) * (x - 320.0f) + (y - 240.0f) * (y - 240.0f));
    return fDistance > 150.0f && fDistance < 180.0f ? 0xFF8A6A40u : 0xFF4C8C34u;
  });
  // The instruction picture; the load screen is the one above.
  AddMiniGamePictures(a_rData, {"BikeRace", 0xFF78B4E6u, 0xFF4C8C34u, 0xFF3050C0u, true, false});
}

const FamilyRegistration kBikeRaceFamily{"bike_race", 420, WriteBikeRaceFiles};
const MiniGameIconRegistration kBikeRaceIcon{{"Icon_BikeRace", 6, 0xFF3050C0, 0xFFFFFFFF, IconFigure::RING}};

// The bike race's texts: its title, description, tracks, instruction and lap
// counter.
const LocaleListRegistration kBikeRaceTexts{"DemoBikeRace", LocaleTags::VALUES, {
    {531, "Bike Race"},
    {532, "Race the Dunmore boys round the track."},
    {749, "Track 1"},
    {750, "Track 2"},
    {751, "Track 3"},
    {752, "Track 4"},
    {753, "Track 5"},
    {754, "Track 6"},
    {806, "Ride with Accelerator, steer with Left and Right, boost with Left Shift."},
    {526, "Lap %1/%2"},
}};

const MiniGameControls kBikeRaceControls{"ABikeMicroGame", 20, {}};

}  // namespace demoworld
