// The car chase's data: its terrain "envcarrace" (a fenced field with five
// lanes, each with its start locators "track0N_start1" and "_start2": the
// first winds east and north through the gate of a fence to its finish, the
// second to fourth weave between the walls across their fenced-off lanes, the
// fifth runs straight; the cops' parking "copcar_01"/"copcar_02", the road blocks' and barriers' locators
// beside the lanes, the coins "coin_1".."coin_125", the map's corners), the
// tracks file "car_race.kvz" ("track01_spline" to "track05_spline" along
// the lanes), the hot laps "hotlap1".."4" (the rival's truck), the tuning
// file "carchase.kvz",
// the pack its row names ("lib_carchase": the road blocks, barrier, finish
// line, star, coin, wheels, passengers and the HUD's arrow
// "car_arrow_green"; the cars' night lighting texture), the car
// "car_chase_car1", the kids' bikes "car_kid_bike".."car_kid_bike3" and
// their intro "SSFTK_FollowTheKids". The map "Chase_Map_512", the light
// "CARLIGHT", the stream "Joyride" and the input map are written with the
// GUI's, the effects', the sound's and the controls' files.
#include <stdio.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "DemoWorld/DemoCharacters.h"
#include "DemoWorld/DemoControls.h"
#include "DemoWorld/DemoFamilies.h"
#include "DemoWorld/DemoLocale.h"
#include "DemoWorld/DemoPacks.h"
#include "DemoWorld/DemoRig.h"
#include "DemoWorld/DemoTerrain.h"
#include "DemoWorld/DemoTextures.h"
#include "DemoWorld/DemoUnitTypes.h"
#include "DemoWorld/MiniGames/DemoMiniGameIcons.h"
#include "DemoWorld/MiniGames/DemoMiniGameTypes.h"
#include "Fixtures/KVZWriter.h"
#include "Fixtures/MiniGameDataWriter.h"
#include "Fixtures/PropertyTreeWriter.h"
#include "Fixtures/SplineWriter.h"

namespace demoworld {

namespace carchase_detail {

constexpr float kFieldWidth = 100.0f;
constexpr float kFieldDepth = 170.0f;
constexpr int kNumTracks = 5;
// Lane n runs north along x = 20 + 12 (n - 1), from z = 20 to z = 100.
constexpr float kLaneX0 = 20.0f;
constexpr float kLaneSpacing = 12.0f;
constexpr float kTrackStartZ = 20.0f;
constexpr float kTrackEndZ = 100.0f;
// The player starts 2 left of the lane, the rival 2 right, 4 past its
// start (the first lane's rival behind the player).
constexpr float kStartOffset = 2.0f;
constexpr float kStartAhead = 4.0f;
constexpr float kTruckStartBehind = 8.0f;
constexpr int kNumCoins = 125;
// The coin run's easternmost column of coins.
constexpr float kCoinEastX = 44.0f;
constexpr float kRoadHalfWidth = 4.0f;
// The fences: thick enough that no car at full speed crosses one in a
// frame, and higher than a car's wheels reach when it is thrown up against
// one (a lower fence lets a car climb onto it and ride along its top).
constexpr float kFenceHeight = 2.4f;
constexpr float kFenceThickness = 2.0f;

float LaneX(int a_iTrack)
{
  return kLaneX0 + kLaneSpacing * float(a_iTrack - 1);
}

// The first lane's track, corner by corner: north up its lane, a bend to
// the east past the other lanes' ends, a bend back to the north and up
// through the gate of the fence that closes off the field's north strip,
// then a sharp turn to the west along that strip and a short leg north to
// its finish, a good way west of the gate. A car that is never steered
// runs into that fence far from the gate; one that only ever turns one way
// never heads north through it; one that drifts through the gate stops at
// the strip's north fence unless it is turned west and driven on. Past the
// finish the track's end is the closest point of the strip's north part
// from its west end to about x 67 (and of nowhere else: the field behind
// the fence is closer to the first lane and its bends), so only a car that
// comes through the gate and along the strip can finish. Beside the gate
// two wings run south, so that a car pressed along the fence is stopped in
// their corner instead of sliding round into the gate.
constexpr float kBendRadius = 16.0f;
constexpr float kFirstBendZ = 102.0f;
constexpr float kEastLegZ = kFirstBendZ + kBendRadius;
constexpr float kGateX = 86.0f;
// The track runs up through the gate east of its middle: the truck aims a
// good way ahead along it and cuts the bend behind the gate, so it passes
// the gate west of the track, clear of its posts.
constexpr float kTrackNorthX = kGateX + 3.0f;
constexpr float kStripLegZ = 157.0f;
constexpr float kTrackOneEndX = 60.0f;
constexpr float kTrackOneEndZ = 161.0f;
// The first lane's finish line across the strip, where a car along the
// strip's north fence comes over it.
constexpr float kTrackOneLineX = 66.0f;
constexpr float kPenFenceZ = 150.0f;
constexpr float kGateHalfWidth = 6.0f;
constexpr float kGateWingLength = 10.0f;

std::vector<std::array<float, 2>> TrackOnePoints()
{
  const float fX = LaneX(1);
  std::vector<std::array<float, 2>> aPoints = {{fX, kTrackStartZ}};
  // A right bend round (fX + r, kFirstBendZ), a left one round
  // (kTrackNorthX - r, kEastLegZ + r), in quarter-bend steps; then up to
  // the strip, west along it and a short leg north to the finish.
  for (int i = 0; i <= 4; i++)
  {
    const float fAngle = 0.39269908f * float(i);
    aPoints.push_back({fX + kBendRadius * (1.0f - std::cos(fAngle)), kFirstBendZ + kBendRadius * std::sin(fAngle)});
  }
  for (int i = 0; i <= 4; i++)
  {
    const float fAngle = 0.39269908f * float(i);
    aPoints.push_back({kTrackNorthX - kBendRadius + kBendRadius * std::sin(fAngle), kEastLegZ + kBendRadius * (1.0f - std::cos(fAngle))});
  }
  aPoints.push_back({kTrackNorthX, kStripLegZ});
  aPoints.push_back({kTrackOneEndX, kStripLegZ});
  aPoints.push_back({kTrackOneEndX, kTrackOneEndZ});
  return aPoints;
}

// The second to fourth lanes run between fences from their start to short
// of their finish, each lane in a pen of its own, with two walls across it:
// the first leaves a gap on the east side, the second on the west. Their
// tracks weave through the gaps, so a car that is never steered, or only
// ever one way, stops at a wall.
constexpr int kFirstWeavingTrack = 2;
constexpr int kLastWeavingTrack = 4;
constexpr float kPenSouthZ = 10.0f;
constexpr float kPenNorthZ = 101.0f;
constexpr float kPenHalfWidth = 6.0f;
constexpr float kWallZ[2] = {56.0f, 84.0f};
// A wall's reach from the middle of the pen's side fence, leaving a gap 5.5 m
// wide.
constexpr float kWallReach = 5.5f;
constexpr float kGapMiddle = 2.25f;

bool IsWeavingTrack(int a_iTrack)
{
  return a_iTrack >= kFirstWeavingTrack && a_iTrack <= kLastWeavingTrack;
}

std::vector<std::array<float, 2>> TrackPoints(int a_iTrack)
{
  if (a_iTrack == 1) return TrackOnePoints();
  const float fX = LaneX(a_iTrack);
  if (!IsWeavingTrack(a_iTrack)) return {{fX, kTrackStartZ}, {fX, kTrackEndZ}};
  const float fEast = fX + kGapMiddle, fWest = fX - kGapMiddle;
  return {{fX, kTrackStartZ},         {fX, kWallZ[0] - 14.0f},    {fEast, kWallZ[0] - 4.0f}, {fEast, kWallZ[0] + 6.0f},
          {fWest, kWallZ[1] - 8.0f}, {fWest, kWallZ[1] + 4.0f}, {fX, kTrackEndZ - 4.0f},   {fX, kTrackEndZ}};
}

// A stretch of road 8 m wide from a to b, with a square at b that fills
// the corner to the next stretch.
void AddRoad(StripMesh& a_rRoad, const std::array<float, 2>& a_rA, const std::array<float, 2>& a_rB)
{
  const float dx = a_rB[0] - a_rA[0], dz = a_rB[1] - a_rA[1], fLength = std::sqrt(dx * dx + dz * dz);
  const float sx = -dz / fLength * kRoadHalfWidth, sz = dx / fLength * kRoadHalfWidth;
  a_rRoad.AddQuad(Map(a_rA[0] + sx, 0.02f, a_rA[1] + sz), Map(a_rA[0] - sx, 0.02f, a_rA[1] - sz), Map(a_rB[0] - sx, 0.02f, a_rB[1] - sz),
                  Map(a_rB[0] + sx, 0.02f, a_rB[1] + sz));
  a_rRoad.AddBox(Map(a_rB[0] - kRoadHalfWidth, 0.0f, a_rB[1] - kRoadHalfWidth), Map(a_rB[0] + kRoadHalfWidth, 0.02f, a_rB[1] + kRoadHalfWidth));
}

float CarChaseGround(float, float)
{
  return 0.0f;
}

DemoSection CarChaseField()
{
  DemoSection oField;
  oField.oName = "Field";
  StripMesh oGrass("carchase_grass"), oRoad("carchase_road"), oLine("carchase_line"), oFence("carchase_fence");
  oGrass.AddGround(0.0f, 0.0f, kFieldWidth, kFieldDepth, 8, CarChaseGround, 4.0f);
  const std::vector<std::array<float, 2>> aTrackOne = TrackOnePoints();
  oRoad.AddBox(Map(LaneX(1) - kRoadHalfWidth, 0.0f, kTrackStartZ - 10.0f), Map(LaneX(1) + kRoadHalfWidth, 0.02f, kTrackStartZ));
  for (size_t i = 1; i < aTrackOne.size(); i++) AddRoad(oRoad, aTrackOne[i - 1], aTrackOne[i]);
  // The first lane's finish: a white band across the strip under its
  // banner.
  oLine.AddBox(Map(kTrackOneLineX - 0.5f, 0.0f, kPenFenceZ + kFenceThickness), Map(kTrackOneLineX + 0.5f, 0.03f, kFieldDepth - kFenceThickness));
  for (int iTrack = 2; iTrack <= kNumTracks; iTrack++)
  {
    const float fX = LaneX(iTrack);
    oRoad.AddBox(Map(fX - kRoadHalfWidth, 0.0f, kTrackStartZ - 10.0f), Map(fX + kRoadHalfWidth, 0.02f, kTrackStartZ));
    const std::vector<std::array<float, 2>> aPoints = TrackPoints(iTrack);
    for (size_t i = 1; i < aPoints.size(); i++) AddRoad(oRoad, aPoints[i - 1], aPoints[i]);
    // On past the finish, short of the first lane's road east.
    oRoad.AddBox(Map(fX - kRoadHalfWidth, 0.0f, kTrackEndZ), Map(fX + kRoadHalfWidth, 0.02f, kEastLegZ - kRoadHalfWidth - 2.0f));
    // The finish: a white band across the lane.
    oLine.AddBox(Map(fX - kRoadHalfWidth, 0.0f, kTrackEndZ - 0.5f), Map(fX + kRoadHalfWidth, 0.03f, kTrackEndZ + 0.5f));
  }
  // The fence round the field and the one in front of the north strip,
  // with its gate and wings: low and solid.
  const float t = kFenceThickness, fWingZ = kPenFenceZ - kGateWingLength;
  const float fGateWest = kGateX - kGateHalfWidth, fGateEast = kGateX + kGateHalfWidth;
  std::vector<std::array<float, 4>> aFence = {{0.0f, 0.0f, kFieldWidth, t},
                                              {0.0f, kFieldDepth - t, kFieldWidth, kFieldDepth},
                                              {0.0f, 0.0f, t, kFieldDepth},
                                              {kFieldWidth - t, 0.0f, kFieldWidth, kFieldDepth},
                                              {0.0f, kPenFenceZ, fGateWest, kPenFenceZ + t},
                                              {fGateEast, kPenFenceZ, kFieldWidth, kPenFenceZ + t},
                                              {fGateWest - t, fWingZ, fGateWest, kPenFenceZ + t},
                                              {fGateEast, fWingZ, fGateEast + t, kPenFenceZ + t}};
  // The weaving lanes' pens: a fence on each side (the one between two
  // lanes shared) and their two walls.
  for (int iTrack = kFirstWeavingTrack; iTrack <= kLastWeavingTrack + 1; iTrack++)
  {
    const float fSide = LaneX(iTrack) - kPenHalfWidth;
    aFence.push_back({fSide - 0.5f * t, kPenSouthZ, fSide + 0.5f * t, kPenNorthZ});
  }
  for (int iTrack = kFirstWeavingTrack; iTrack <= kLastWeavingTrack; iTrack++)
  {
    const float fWest = LaneX(iTrack) - kPenHalfWidth, fEast = LaneX(iTrack) + kPenHalfWidth;
    aFence.push_back({fWest, kWallZ[0], fWest + kWallReach, kWallZ[0] + t});
    aFence.push_back({fEast - kWallReach, kWallZ[1], fEast, kWallZ[1] + t});
  }
  oField.oCollision.BeginGroup("coll_grass");
  oField.oCollision.AddGround(0.0f, 0.0f, kFieldWidth, kFieldDepth, 4, CarChaseGround);
  oField.oCollision.BeginGroup("coll_timber");
  for (const auto& rSide : aFence)
  {
    oFence.AddBox(Map(rSide[0], 0.0f, rSide[1]), Map(rSide[2], kFenceHeight, rSide[3]));
    oField.oCollision.AddBox(Map(rSide[0], 0.0f, rSide[1]), Map(rSide[2], kFenceHeight, rSide[3]));
  }
  oField.aHighModels = {{oGrass, oRoad, oLine, oFence}};
  return oField;
}

// The road blocks' locator suffixes of every level, and the barriers'.
constexpr float kRowX = 12.0f;
const char* const kCarChaseRoadBlocks[] = {"21_00", "2_00", "2_01", "3_00", "8_00", "8_02", "2_03", "2_02",
                                           "3_02",  "10_01", "3_01", "8_01", "8_03", "19_00", "21_02"};
const char* const kCarChaseBarriers[] = {"spline3barrier1", "spline3barrier2", "spline3barrier3", "spline4barrier1", "spline5barrier",
                                         "roadblock_10_00"};

std::vector<fixtures::TerrainLocator> CarChaseLocators()
{
  std::vector<fixtures::TerrainLocator> aLocators;
  for (int iTrack = 1; iTrack <= kNumTracks; iTrack++)
    for (int iSlot = 1; iSlot <= 2; iSlot++)
    {
      char acName[32];
      snprintf(acName, sizeof(acName), "track0%d_start%d", iTrack, iSlot);
      const float fSide = iSlot == 1 ? -kStartOffset : kStartOffset;
      // The truck starts a length behind the player on the first four
      // lanes: it keeps to the lane's middle, and a car alongside would rub
      // it.
      const float fAhead = iTrack <= kLastWeavingTrack && iSlot == 2 ? kStartAhead - kTruckStartBehind : kStartAhead;
      aLocators.push_back(MapLocator(acName, Map(LaneX(iTrack) + fSide, 0.0f, kTrackStartZ + fAhead)));
    }
  // The cops park in the strip's corner east of the gate, off the first
  // lane's way to its finish.
  aLocators.push_back(MapLocator("copcar_01", Map(kGateX + 6.0f, 0.0f, kTrackOneEndZ + 3.0f)));
  aLocators.push_back(MapLocator("copcar_02", Map(kGateX + 10.0f, 0.0f, kTrackOneEndZ + 3.0f)));
  // Road blocks and barriers stand in a row west of the first lane, well
  // clear of the fences: a car that runs up one must be down again before
  // it meets a fence, or it would climb onto the fence and ride along it.
  float fZ = 8.0f;
  for (const char* szSuffix : kCarChaseRoadBlocks)
  {
    aLocators.push_back(MapLocator(std::string("roadblock_") + szSuffix, Map(kRowX, 0.0f, fZ)));
    fZ += 6.0f;
  }
  for (const char* szBarrier : kCarChaseBarriers)
  {
    aLocators.push_back(MapLocator(szBarrier, Map(kRowX, 0.0f, fZ)));
    fZ += 6.0f;
  }
  // The coins in the west half of the north strip behind the fence, five
  // abreast, in rows running west from 36 m west of the gate to the strip's
  // west end: a car driven straight up from the last lane's start meets the
  // fence, and one that only drifts through the gate stops at the strip's
  // north fence; only one steered through the gate and turned west along
  // the strip takes them.
  for (int i = 1; i <= kNumCoins; i++)
  {
    char acName[16];
    snprintf(acName, sizeof(acName), i >= 2 && i <= 9 ? "coin_0%d" : "coin_%d", i);
    const float fX = kCoinEastX - 1.5f * float((i - 1) / 5);
    const float fZ = kPenFenceZ + kFenceThickness + 4.0f + 2.0f * float((i - 1) % 5);
    aLocators.push_back(MapLocator(acName, Map(fX, 0.0f, fZ)));
  }
  aLocators.push_back(MapLocator("map_bottom_left", Map(0.0f, 0.0f, 0.0f)));
  aLocators.push_back(MapLocator("map_top_right", Map(kFieldWidth, 0.0f, kFieldDepth)));
  return aLocators;
}

void WriteCarChaseTerrain(DataSet& a_rData)
{
  DemoTerrainDescription oTerrain;
  oTerrain.oName = "envcarrace";
  oTerrain.aSections = {CarChaseField()};
  oTerrain.aLocators = CarChaseLocators();
  oTerrain.aTextures = {{"carchase_grass.tga", GrainTexture(32, 0xFF4C8C34, 5)},
                        {"carchase_road.tga", GrainTexture(32, 0xFF505058, 9)},
                        {"carchase_line.tga", CheckerTexture(16, 4, 0xFFF0F0F0, 0xFF202020)},
                        {"carchase_fence.tga", CheckerTexture(16, 2, 0xFFB08850, 0xFF906830)}};
  WriteDemoTerrain(a_rData, oTerrain);
}

// The last lane's track, which the kids ride round the field: up the lane,
// west and down the field's west side, east along its south fence, up its
// east side, through the gate and west along the north strip. A car left
// anywhere on the field is too far from them for long somewhere on the way;
// only one driven after them keeps up.
std::vector<std::array<float, 2>> KidsTrackPoints()
{
  const float fX = LaneX(kNumTracks);
  const float fStripZ = kStripLegZ + 5.0f;
  return {{fX, kTrackStartZ}, {fX, 120.0f},  {8.0f, 120.0f},  {8.0f, 6.0f},  {95.0f, 6.0f},
          {95.0f, 118.0f},    {kGateX, 118.0f}, {kGateX, fStripZ}, {8.0f, fStripZ}};
}

// The tracks: each lane's corners; the last lane's is the kids' way round
// the field.
std::vector<uint8_t> CarChaseTracks()
{
  fixtures::KVZWriter oWriter;
  for (int iTrack = 1; iTrack <= kNumTracks; iTrack++)
  {
    std::vector<fixtures::SplineSegmentDesc> aSegments;
    const std::vector<std::array<float, 2>> aPoints = iTrack == kNumTracks ? KidsTrackPoints() : TrackPoints(iTrack);
    for (size_t i = 1; i < aPoints.size(); i++)
      aSegments.push_back(fixtures::SplineSegmentDesc::Line({aPoints[i - 1][0], 0.0f, aPoints[i - 1][1]}, {aPoints[i][0], 0.0f, aPoints[i][1]}));
    fixtures::AddSpline(oWriter, "track0" + std::to_string(iTrack) + "_spline", aSegments);
  }
  return oWriter.Write();
}

// A prop: one box on a root bone.
Rig CarChaseProp(const std::string& a_rName, uint32_t a_uiColour, const float (&a_afMin)[3], const float (&a_afMax)[3])
{
  Rig oRig(a_rName);
  oRig.SetSwatches({a_uiColour});
  const int iRoot = oRig.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  oRig.AddBox(iRoot, a_afMin, a_afMax, 0);
  oRig.AddSequence({"still", 1.0f, {}});
  return oRig;
}

// The finish line of levels 0 to 3: a banner across the end of each of
// the first four lanes' roads, on two posts beside the road. The game
// places it with the locators' space, so it is drawn where the finishes
// are: x east, y north, z up.
// Its posts stand well clear of the road, its banner over the tallest car:
// the cars collide with the line's collision boxes (without them its whole
// bounding sphere would be solid).
constexpr float kFinishHalfWidth = 5.8f;
constexpr float kFinishHeight = 4.0f;

// A banner on two posts: its middle, half its width, and whether it runs
// north to south (else west to east).
struct FinishBanner
{
  float fX, fY, fHalf;
  bool bNorthSouth;
};

Rig CarChaseFinishLine()
{
  Rig oRig("car_finishline");
  oRig.SetSwatches({0xFFF0F0F0, 0xFF303030});
  const int iRoot = oRig.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  // The other lanes' finishes face north; the first lane's spans the strip
  // where its finish begins, its posts in the strip's fences.
  const float fStripMiddle = 0.5f * (kPenFenceZ + kFieldDepth);
  const FinishBanner aFinishes[4] = {{kTrackOneLineX, fStripMiddle, 0.5f * (kFieldDepth - kPenFenceZ) - 0.1f, true},
                                     {LaneX(2), kTrackEndZ, kFinishHalfWidth, false},
                                     {LaneX(3), kTrackEndZ, kFinishHalfWidth, false},
                                     {LaneX(4), kTrackEndZ, kFinishHalfWidth, false}};
  float afLow[2] = {1e9f, 1e9f}, afHigh[2] = {-1e9f, -1e9f};
  for (const FinishBanner& rFinish : aFinishes)
  {
    const float fHalfX = rFinish.bNorthSouth ? 0.1f : rFinish.fHalf, fHalfY = rFinish.bNorthSouth ? rFinish.fHalf : 0.1f;
    const float afBannerMin[3] = {rFinish.fX - fHalfX, rFinish.fY - fHalfY, kFinishHeight};
    const float afBannerMax[3] = {rFinish.fX + fHalfX, rFinish.fY + fHalfY, kFinishHeight + 0.4f};
    oRig.AddBox(iRoot, afBannerMin, afBannerMax, 0);
    oRig.AddCollisionBox("coll_wood", afBannerMin, afBannerMax);
    for (const float fSide : {-1.0f, 1.0f})
    {
      const float fPostX = rFinish.fX + fSide * (fHalfX - 0.1f), fPostY = rFinish.fY + fSide * (fHalfY - 0.1f);
      const float afPostMin[3] = {fPostX - 0.1f, fPostY - 0.1f, 0.0f};
      const float afPostMax[3] = {fPostX + 0.1f, fPostY + 0.1f, kFinishHeight + 0.4f};
      oRig.AddBox(iRoot, afPostMin, afPostMax, 1);
      oRig.AddCollisionBox("coll_wood", afPostMin, afPostMax);
    }
    afLow[0] = std::min(afLow[0], afBannerMin[0]), afHigh[0] = std::max(afHigh[0], afBannerMax[0]);
    afLow[1] = std::min(afLow[1], afBannerMin[1]), afHigh[1] = std::max(afHigh[1], afBannerMax[1]);
  }
  const float fHalfX = 0.5f * (afHigh[0] - afLow[0]), fHalfY = 0.5f * (afHigh[1] - afLow[1]);
  oRig.SetBounds({afLow[0] + fHalfX, afLow[1] + fHalfY, 0.5f * kFinishHeight}, std::sqrt(fHalfX * fHalfX + fHalfY * fHalfY) + 1.0f);
  oRig.AddSequence({"still", 1.0f, {}});
  return oRig;
}

// A kid on a bike: a frame with its wheel bones and a rider's box.
Rig CarChaseKidBike(const std::string& a_rName, uint32_t a_uiShirt)
{
  Rig oBike(a_rName);
  oBike.SetSwatches({0xFFC03020, 0xFF202020, a_uiShirt});
  const int iRoot = oBike.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  oBike.AddBone("frontwheel", iRoot, {0.0f, -0.5f, 0.3f}, true);
  oBike.AddBone("rearwheel", iRoot, {0.0f, 0.5f, 0.3f}, true);
  oBike.AddBox(iRoot, {-0.04f, -0.6f, 0.0f}, {0.04f, 0.6f, 0.6f}, 1);
  oBike.AddBox(iRoot, {-0.04f, -0.45f, 0.35f}, {0.04f, 0.45f, 0.45f}, 0);
  oBike.AddBox(iRoot, {-0.15f, -0.1f, 0.6f}, {0.15f, 0.2f, 1.3f}, 2);
  oBike.AddSequence({"still", 1.0f, {}});
  return oBike;
}

// The HUD's direction arrow: a shaft and a wider head pointing ahead (-y),
// flat and small (the HUD draws it three times its size).
Rig CarChaseArrow()
{
  Rig oArrow("car_arrow_green");
  oArrow.SetSwatches({0xFF30D040});
  const int iRoot = oArrow.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  oArrow.AddBox(iRoot, {-0.02f, -0.03f, 0.0f}, {0.02f, 0.1f, 0.02f}, 0);
  oArrow.AddBox(iRoot, {-0.06f, -0.1f, 0.0f}, {0.06f, -0.03f, 0.02f}, 0);
  oArrow.AddSequence({"still", 1.0f, {}});
  return oArrow;
}

constexpr const char* kCarChaseKids[3] = {"car_kid_bike", "car_kid_bike2", "car_kid_bike3"};
constexpr uint32_t kCarChaseKidShirts[3] = {0xFF30A040, 0xFFD0A020, 0xFF8040C0};
// The seats of the cars by kind and variant.
constexpr const char* kCarChasePassengers[] = {"car_american_m", "car_american_f", "jr_americanmcar", "jr_americanfcar",
                                               "jr_marekcar",    "jr_dunmorecar",  "car_brodie"};

void WriteCarChasePack(DataSet& a_rData)
{
  using fixtures::PropertyNode;
  std::vector<Rig> aRigs = {CarChaseProp("road_block1", 0xFFE08020, {-2.0f, -0.3f, 0.0f}, {2.0f, 0.3f, 1.0f}),
                            CarChaseProp("road_block2", 0xFFE0E0E0, {-3.0f, -0.2f, 0.0f}, {3.0f, 0.2f, 1.2f}),
                            CarChaseFinishLine(),
                            CarChaseProp("carstar", 0xFFF0D020, {-0.3f, -0.05f, -0.3f}, {0.3f, 0.05f, 0.3f}),
                            CarChaseProp("car_coin", 0xFFF0C020, {-0.2f, -0.03f, -0.2f}, {0.2f, 0.03f, 0.2f}),
                            CarChaseProp("carwheel_truck", 0xFF202020, {-0.15f, -0.3f, -0.3f}, {0.15f, 0.3f, 0.3f}),
                            CarChaseProp("carwheel_pellow", 0xFF303030, {-0.15f, -0.3f, -0.3f}, {0.15f, 0.3f, 0.3f}),
                            CarChaseArrow()};
  for (const char* szSeat : kCarChasePassengers) aRigs.push_back(CarChaseProp(szSeat, 0xFFE0B090, {-0.2f, -0.2f, 0.0f}, {0.2f, 0.2f, 0.8f}));
  for (int i = 0; i < 3; i++) aRigs.push_back(CarChaseKidBike(kCarChaseKids[i], kCarChaseKidShirts[i]));
  // The car's and the cops' wheels' models are the target units'.
  std::vector<std::string> aModels = {"carchasecar1", "carwheel_cop"};
  std::vector<std::pair<std::string, PropertyNode>> aTypes;
  // The car and the kids' bikes are units: their controller places them.
  for (const std::string& rModel : aModels)
    aTypes.emplace_back(rModel, MiniGameObjectType(rModel, {{"idle", "still", true, ""}, {"idle1", "still", false, ""}},
                                                   rModel == "carchasecar1" ? "ABasicAnimControllerType" : nullptr));
  for (const Rig& rRig : aRigs)
  {
    rRig.Write(a_rData);
    aModels.push_back(rRig.Name());
    const bool bKid = rRig.Name().rfind("car_kid_bike", 0) == 0;
    aTypes.emplace_back(rRig.Name(), MiniGameObjectType(rRig.Name(), {{"idle", "still", true, ""}, {"idle1", "still", true, ""}, {"ride", "still", true, ""}},
                                                        bKid ? "ABasicAnimControllerType" : nullptr));
  }
  // The cars' night lighting: a dim blue sky.
  WriteMiniGameTextureLibrary(a_rData, "carchase_fx", {{"Particles\\envmap_small_night.tga", SpotTexture(16, 0x405080)}});
  WriteMiniGamePack(a_rData, "lib_carchase", kMainGameAssetFile, aModels, std::move(aTypes), {}, {"carchase_fx"});
}

}  // namespace carchase_detail

using namespace carchase_detail;

TypeBlocks CarChaseUnitTypes()
{
  using fixtures::PropertyNode;
  TypeBlocks oTypes;
  // The car's model, its object type and its wheels' are the target units'
  // (DemoTargetUnits.cpp).
  oTypes.emplace_back("car_chase_car1", PropertyNode::Block({{"Unit", UnitBlock("car_chase_car1", "AUnitCarChaseCar", "ARacingCarSteer")},
                                                             {"Animations", PropertyNode::Block({{"Models", PropertyNode::Strings({"carchasecar1"})}})}}));
  for (const char* szKid : kCarChaseKids)
    oTypes.emplace_back(szKid, PropertyNode::Block({{"Unit", UnitBlock(szKid, "AMovableUnit", "AStationarySteer")},
                                                    {"Animations", PropertyNode::Block({{"Models", PropertyNode::Strings({szKid})}})}}));
  return oTypes;
}

void WriteCarChaseFiles(DataSet& a_rData)
{
  WriteCarChaseTerrain(a_rData);
  WriteCarChasePack(a_rData);
  a_rData.Add("Data/MinigameData/carchasedata/car_race.kvz", CarChaseTracks());
  a_rData.Add("Data/MinigameData/carchasedata/carchase.kvz", fixtures::WriteCarChaseTuning(fixtures::CarChaseTuning()));
  // The kids' intro, loaded on insertion (".tso") and opened by the
  // sequence's state (".qmx"): the same sequence.
  const std::vector<uint8_t> oIntro = MiniGameIntro("SSFTK_FollowTheKids");
  a_rData.Add("Data/ScriptedSequence/SSFTK_FollowTheKids.tso", oIntro);
  a_rData.Add("Data/ScriptedSequence/SSFTK_FollowTheKids.qmx", oIntro);
  // The rival keeps to one speed from before its start to the end: 10 m/s
  // round the first lane's bend (a car that takes the bend and the gate
  // cleanly beats it, one that goes astray does not), 7 m/s through the
  // walls of the other lanes (a car steered calmly through the gaps beats
  // it).
  for (int iLevel = 1; iLevel <= 4; iLevel++)
  {
    const float fSpeed = iLevel == 1 ? 10.0f : 7.0f;
    fixtures::CarChaseProfile oProfile;
    oProfile.aPoints = {{-1.0f, fSpeed}, {2.0f, fSpeed}};
    a_rData.Add("Data/MinigameData/carchasedata/hotlap" + std::to_string(iLevel) + ".kvz", fixtures::WriteCarChaseProfile(oProfile));
  }
  AddMiniGamePictures(a_rData, {"CarChase", 0xFF6898D0u, 0xFF707070u, 0xFFC03030u});
}

const FamilyRegistration kCarChaseFamily{"car_chase", 410, WriteCarChaseFiles};
const MiniGameIconRegistration kCarChaseIcon{{"Icon_CarChase", 3, 0xFFC03030, 0xFFFFE040, IconFigure::SQUARE}};

// The car chase's texts: its row's, its end messages.
const LocaleListRegistration kCarChaseTexts{"DemoCarChase", LocaleTags::VALUES, {
    {3816, "Joy Ride"},
    {3817, "Race the truck round the lanes and keep clear of the cops."},
    {3818, "Lane Race"},
    {3819, "Hill Race"},
    {3820, "River Race"},
    {3821, "Town Race"},
    {3822, "Kid Chase"},
    {3823, "Cop Dodge"},
    {3824, "Night Run"},
    {3825, "Long Haul"},
    {3826, "Accelerate, steer round the track and pass the flags before the time runs out."},
    {657, "1st place!"},
    {658, "2nd place"},
    {659, "3rd place"},
    {660, "Out of the places"},
    {661, "Out of time!"},
    {671, "Run over"},
    {672, "Caught! A life lost"},
    {673, "Busted!"},
    {674, "The kids got away"},
    {675, "Too close to the kids!"},
    {676, "Too far from the kids!"},
    {242, "Time's up!"},
}};

// The car drives on held keys, each reported again when it comes up. The
// walking's "Left" and "Right", which the game takes and drops, are on no
// key: on the steering keys they would swallow the steering's presses.
const MiniGameControls kCarChaseControls{"ACarChaseMiniGameState", 30,
                                   {{"ForwardWithUp", {"W", "Up"}}, {"BackwardWithUp", {"S", "Down"}}, {"LeftWithUp", {"A", "Left"}}, {"RightWithUp", {"D", "Right"}},
                                    {"Left", {}}, {"Right", {}}, {"Horn", {"H"}}}};

}  // namespace demoworld
