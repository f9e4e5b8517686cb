// Writes interior networks into resource files: the 36-byte header, the
// 64-byte area records with their 28-byte corner records and 8-byte links,
// the 64-byte goal records, the special entries (keys, point lists, values)
// and the names.
//
//   fixtures::Network oNetwork;
//   oNetwork.oAreas.push_back(fixtures::PolygonArea({{0, 0}, {0, 4}, {4, 4}, {4, 0}}, "hall"));
//   oNetwork.oAreas.push_back(fixtures::PolygonArea({{4, 0}, {4, 4}, {8, 4}, {8, 0}}, "door"));
//   fixtures::LinkSharedEdges(oNetwork);          // neighbours and links of the shared edge
//   oNetwork.oGoals.push_back(fixtures::NetworkGoal::At(2, 2, 0, "bed"));
//   fixtures::WriteNetworkFile("Data/Networks/barn.kvz", oNetwork);
//
// Damaged networks: every count, index and name can be set freely
// (oDeclaredAreas and the others put another count into the header).
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Fixtures/KVZWriter.h"

namespace fixtures {

struct NetworkCorner
{
  float fX = 0.0f, fZ = 0.0f;
  float fNormalX = 0.0f, fNormalZ = 0.0f;        // of the edge to the next corner, into the area
  float fCornerNormalX = 0.0f, fCornerNormalZ = 0.0f;
  int32_t iNeighbour = -1;                       // across that edge; -1 for a wall
};

struct NetworkArea
{
  float fCentreX = 0.0f, fCentreZ = 0.0f;
  float fMinX = 0.0f, fMinZ = 0.0f, fMaxX = 0.0f, fMaxZ = 0.0f;
  int32_t iIndex = -1;                           // -1: the area's place in the list
  std::vector<NetworkCorner> oCorners;
  std::vector<std::pair<int32_t, float>> oLinks;  // neighbour, cost
  float fFloorHeight = 0.0f;
  float fCostFactor = 1.0f;
  std::string oName;
  bool bNullName = false;
  uint32_t uiFlags = 0;
  // Counts put into the record in place of the lists' sizes.
  std::optional<int32_t> oDeclaredCorners, oDeclaredLinks;
};

struct NetworkGoal
{
  float afFacing[4] = {1.0f, 0.0f, 0.0f, 1.0f};
  float fX = 0.0f, fZ = 0.0f;
  float fAlternateX = 0.0f, fAlternateZ = 0.0f;
  float fFloorY = std::numeric_limits<float>::max();
  int32_t iGroup = -1;
  int32_t iArea = -1;
  std::string oName;
  std::string oInteraction;                      // empty: a null pointer
  uint32_t uiFlags = 0;

  static NetworkGoal At(float a_fX, float a_fZ, int32_t a_iArea, const std::string& a_rName)
  {
    NetworkGoal oGoal;
    oGoal.fX = a_fX;
    oGoal.fZ = a_fZ;
    oGoal.iArea = a_iArea;
    oGoal.oName = a_rName;
    return oGoal;
  }
};

struct NetworkSpecial
{
  int32_t iKey = 0;
  std::vector<std::vector<float>> oPoints;       // x, y, z, w each
  float fValue = 0.0f;
};

struct Network
{
  std::vector<NetworkArea> oAreas;
  std::vector<NetworkGoal> oGoals;
  std::vector<NetworkSpecial> oSpecials;
  int32_t iNumPrimary = -1;                      // -1: every area
  // Counts put into the header in place of the lists' sizes.
  std::optional<int32_t> oDeclaredAreas, oDeclaredGoals, oDeclaredSpecials;
};

// An area of the polygon's corners, in either winding: edge normals point
// into it, corner normals are the mean of the two edge normals at the
// corner, the bounding box and the centre (the corners' mean) follow.
NetworkArea PolygonArea(const std::vector<std::pair<float, float>>& a_rCorners, const std::string& a_rName, float a_fFloorHeight = 0.0f,
                        uint32_t a_uiFlags = 0);

// Edges that two areas share (the same corners, either order) become
// portals of each other, and each area gets a link to the other of
// a_fCost (the distance between the centres when negative).
void LinkSharedEdges(Network& a_rNetwork, float a_fCost = 1.0f);

// a_iColumns x a_iRows square areas of side a_fSize, named "cell<i>", area
// i = row * a_iColumns + column at x = column * size, z = row * size;
// linked through their shared edges with costs a_fCost.
Network GridNetwork(int a_iColumns, int a_iRows, float a_fSize = 2.0f, float a_fCost = 1.0f);

// The whole network into a_rSection; returns the header's offset.
uint32_t AddNetwork(KVZWriter::Section& a_rSection, const Network& a_rNetwork);

// A resource file holding the network under a_rSymbol.
std::vector<uint8_t> NetworkFile(const Network& a_rNetwork, const std::string& a_rSymbol = "INetwork");
void WriteNetworkFile(const std::string& a_rPath, const Network& a_rNetwork, const std::string& a_rSymbol = "INetwork");

}  // namespace fixtures
