/*
 * Builds networks of polygonal areas and lays them out as binary records in a resource section.
 * PolygonArea derives an area's box, centre and normals from its corners; LinkSharedEdges or
 * GridNetwork then connects areas by their positions in the list, so areas should not be reordered
 * after linking. AddNetwork reserves the header and the fixed-size records first, appends the
 * variable arrays and the names behind them, and patches counts and pointers into the reserved
 * space. NetworkFile and WriteNetworkFile wrap that section as a file with one symbol.
 */
#include "Fixtures/NetworkWriter.h"

#include <algorithm>
#include <cmath>

namespace fixtures {

namespace {

// These sizes must cover the highest offset AddNetwork sets: the header's last pointer lies at 32,
// and the last field of an area or goal at 60, each 4 bytes long.
constexpr uint32_t kNetworkWriterHeaderSize = 36;
constexpr uint32_t kAreaSize = 64;
constexpr uint32_t kGoalSize = 64;

// A zero vector is left as it is, which avoids dividing by zero when two neighbouring corners
// coincide or two edge normals cancel out.
void Normalise(float& a_rfX, float& a_rfZ)
{
  const float fLength = std::sqrt(a_rfX * a_rfX + a_rfZ * a_rfZ);
  if (fLength > 0.0f)
  {
    a_rfX /= fLength;
    a_rfZ /= fLength;
  }
}

// Any value that is present wins, 0 and negative numbers included; only an unset one falls back to
// the list's size.
int32_t Declared(const std::optional<int32_t>& a_rDeclared, size_t a_uiSize)
{
  return a_rDeclared ? *a_rDeclared : int32_t(a_uiSize);
}

// A name's text in the section, or a null field.
void PutName(KVZWriter::Section& a_rSection, uint32_t a_uiField, const std::string& a_rText, bool a_bNull)
{
  // The field keeps the zero that its record was reserved with.
  if (a_bNull) return;
  a_rSection.SetPointer(a_uiField, a_rSection, a_rSection.PutString(a_rText));
}

}  // namespace

NetworkArea PolygonArea(const std::vector<std::pair<float, float>>& a_rCorners, const std::string& a_rName, float a_fFloorHeight, uint32_t a_uiFlags)
{
  NetworkArea oArea;
  oArea.oName = a_rName;
  oArea.fFloorHeight = a_fFloorHeight;
  oArea.uiFlags = a_uiFlags;
  const size_t n = a_rCorners.size();
  // Without corners there is no first corner to start the box from and no count to divide by, so
  // the area keeps its name, floor height and flags with zero bounds.
  if (n == 0) return oArea;

  float fSumX = 0.0f, fSumZ = 0.0f;
  oArea.fMinX = oArea.fMaxX = a_rCorners[0].first;
  oArea.fMinZ = oArea.fMaxZ = a_rCorners[0].second;
  for (const auto& rCorner : a_rCorners)
  {
    fSumX += rCorner.first;
    fSumZ += rCorner.second;
    oArea.fMinX = std::min(oArea.fMinX, rCorner.first);
    oArea.fMaxX = std::max(oArea.fMaxX, rCorner.first);
    oArea.fMinZ = std::min(oArea.fMinZ, rCorner.second);
    oArea.fMaxZ = std::max(oArea.fMaxZ, rCorner.second);
  }
  oArea.fCentreX = fSumX / float(n);
  oArea.fCentreZ = fSumZ / float(n);

  // Twice the signed area: positive when the corners turn from +x to +z.
  float fTwiceArea = 0.0f;
  // The square (0, 0), (0, 4), (4, 4), (4, 0) sums to -32, twice its area of 16 with a negative
  // sign.
  for (size_t i = 0; i < n; i++)
  {
    const auto& a = a_rCorners[i];
    const auto& b = a_rCorners[(i + 1) % n];
    fTwiceArea += a.first * b.second - b.first * a.second;
  }
  for (size_t i = 0; i < n; i++)
  {
    const auto& a = a_rCorners[i];
    const auto& b = a_rCorners[(i + 1) % n];
    NetworkCorner oCorner;
    oCorner.fX = a.first;
    oCorner.fZ = a.second;
    // The inward side of the edge a -> b.
    float fNX = -(b.second - a.second), fNZ = b.first - a.first;
    // The normal computed above points inward only for a positive area. In the square above, edge
    // 0 first gives (-4, 0); flipped and normalised it is (1, 0), towards the inside.
    if (fTwiceArea < 0.0f)
    {
      fNX = -fNX;
      fNZ = -fNZ;
    }
    Normalise(fNX, fNZ);
    oCorner.fNormalX = fNX;
    oCorner.fNormalZ = fNZ;
    oArea.oCorners.push_back(oCorner);
  }
  // A separate pass, because corner 0 needs the normal of the last edge. In the square, edges 3
  // and 0 have the normals (0, 1) and (1, 0), so corner 0 gets about (0.707, 0.707).
  for (size_t i = 0; i < n; i++)
  {
    const NetworkCorner& rPrevious = oArea.oCorners[(i + n - 1) % n];
    NetworkCorner& rCorner = oArea.oCorners[i];
    rCorner.fCornerNormalX = rPrevious.fNormalX + rCorner.fNormalX;
    rCorner.fCornerNormalZ = rPrevious.fNormalZ + rCorner.fNormalZ;
    Normalise(rCorner.fCornerNormalX, rCorner.fCornerNormalZ);
  }
  return oArea;
}

// Compares every edge of each pair of areas, so the time grows with the square of the number of
// areas. Links are appended to those already there: a second call would add them again.
void LinkSharedEdges(Network& a_rNetwork, float a_fCost)
{
  std::vector<NetworkArea>& rAreas = a_rNetwork.oAreas;
  for (size_t i = 0; i < rAreas.size(); i++)
  {
    for (size_t j = i + 1; j < rAreas.size(); j++)
    {
      bool bShared = false;
      NetworkArea& rA = rAreas[i];
      NetworkArea& rB = rAreas[j];
      for (size_t e = 0; e < rA.oCorners.size(); e++)
      {
        const NetworkCorner& rA0 = rA.oCorners[e];
        const NetworkCorner& rA1 = rA.oCorners[(e + 1) % rA.oCorners.size()];
        for (size_t f = 0; f < rB.oCorners.size(); f++)
        {
          const NetworkCorner& rB0 = rB.oCorners[f];
          const NetworkCorner& rB1 = rB.oCorners[(f + 1) % rB.oCorners.size()];
          // Coordinates are compared exactly, and both end points must match. Edges that overlap
          // only in part, or differ by a rounding error, stay walls.
          const bool bSame = rA0.fX == rB0.fX && rA0.fZ == rB0.fZ && rA1.fX == rB1.fX && rA1.fZ == rB1.fZ;
          const bool bReversed = rA0.fX == rB1.fX && rA0.fZ == rB1.fZ && rA1.fX == rB0.fX && rA1.fZ == rB0.fZ;
          if (!bSame && !bReversed) continue;
          // The neighbour is the area's position in the list, not its iIndex. If a third area has
          // the same edge, the later pair replaces the neighbour, while the links to both remain.
          rA.oCorners[e].iNeighbour = int32_t(j);
          rB.oCorners[f].iNeighbour = int32_t(i);
          bShared = true;
        }
      }
      // Links are added per pair of areas, not per edge, so two areas that share several edges
      // still get one link each way.
      if (!bShared) continue;
      float fCost = a_fCost;
      // Centres at (2, 2) and (6, 2) give a cost of 4.
      if (fCost < 0.0f) fCost = std::hypot(rA.fCentreX - rB.fCentreX, rA.fCentreZ - rB.fCentreZ);
      rA.oLinks.push_back({int32_t(j), fCost});
      rB.oLinks.push_back({int32_t(i), fCost});
    }
  }
}

Network GridNetwork(int a_iColumns, int a_iRows, float a_fSize, float a_fCost)
{
  Network oNetwork;
  // Areas are added row by row, which gives the index row * columns + column that the linking pass
  // below relies on.
  for (int iRow = 0; iRow < a_iRows; iRow++)
  {
    for (int iColumn = 0; iColumn < a_iColumns; iColumn++)
    {
      const float x = float(iColumn) * a_fSize, z = float(iRow) * a_fSize;
      // The name takes the list's size before the area is added, so it matches the area's index.
      oNetwork.oAreas.push_back(
          PolygonArea({{x, z}, {x, z + a_fSize}, {x + a_fSize, z + a_fSize}, {x + a_fSize, z}}, "cell" + std::to_string(oNetwork.oAreas.size())));
    }
  }
  // Neighbours in a grid are found directly: the pairwise search is slow for
  // large grids.
  auto Link = [&](int a_iA, int a_iB, int a_iEdgeA, int a_iEdgeB) {
    oNetwork.oAreas[size_t(a_iA)].oCorners[size_t(a_iEdgeA)].iNeighbour = a_iB;
    oNetwork.oAreas[size_t(a_iB)].oCorners[size_t(a_iEdgeB)].iNeighbour = a_iA;
    // The cost is used as given; a negative one is not replaced by a distance as in
    // LinkSharedEdges.
    oNetwork.oAreas[size_t(a_iA)].oLinks.push_back({a_iB, a_fCost});
    oNetwork.oAreas[size_t(a_iB)].oLinks.push_back({a_iA, a_fCost});
  };
  // Corners (x, z), (x, z + s), (x + s, z + s), (x + s, z): edge 0 is the
  // -x side, 1 the +z side, 2 the +x side, 3 the -z side.
  for (int iRow = 0; iRow < a_iRows; iRow++)
  {
    for (int iColumn = 0; iColumn < a_iColumns; iColumn++)
    {
      const int i = iRow * a_iColumns + iColumn;
      // Each cell links only to the next column and the next row, so every shared edge is handled
      // once. With 3 columns and 2 rows, cell 1 links to cells 2 and 4, and its link to cell 0 was
      // made by cell 0.
      if (iColumn + 1 < a_iColumns) Link(i, i + 1, 2, 0);
      if (iRow + 1 < a_iRows) Link(i, i + a_iColumns, 1, 3);
    }
  }
  return oNetwork;
}

uint32_t AddNetwork(KVZWriter::Section& a_rSection, const Network& a_rNetwork)
{
  KVZWriter::Section& s = a_rSection;
  s.Align(16);
  // Zeroed space means that a pointer not set later, as for an empty list, stays null.
  const uint32_t uiHeader = s.PutZeros(kNetworkWriterHeaderSize);
  s.Set<int32_t>(uiHeader + 0, Declared(a_rNetwork.oDeclaredAreas, a_rNetwork.oAreas.size()));
  s.Set<int32_t>(uiHeader + 4, Declared(a_rNetwork.oDeclaredGoals, a_rNetwork.oGoals.size()));
  s.Set<int32_t>(uiHeader + 8, Declared(a_rNetwork.oDeclaredSpecials, a_rNetwork.oSpecials.size()));
  s.Set<int32_t>(uiHeader + 12, a_rNetwork.iNumPrimary >= 0 ? a_rNetwork.iNumPrimary : int32_t(a_rNetwork.oAreas.size()));

  s.Align(4);
  // All area records lie together, then all goal records, so a record is found by its index: area
  // 2 starts 128 bytes after uiAreas. Corners, links and names must come after both blocks.
  const uint32_t uiAreas = s.PutZeros(kAreaSize * a_rNetwork.oAreas.size());
  const uint32_t uiGoals = s.PutZeros(kGoalSize * a_rNetwork.oGoals.size());
  if (!a_rNetwork.oAreas.empty()) s.SetPointer(uiHeader + 16, s, uiAreas);
  if (!a_rNetwork.oGoals.empty()) s.SetPointer(uiHeader + 20, s, uiGoals);

  for (size_t i = 0; i < a_rNetwork.oAreas.size(); i++)
  {
    const NetworkArea& rArea = a_rNetwork.oAreas[i];
    const uint32_t at = uiAreas + uint32_t(i) * kAreaSize;
    s.Set<float>(at + 0, rArea.fCentreX);
    s.Set<float>(at + 4, rArea.fCentreZ);
    s.Set<float>(at + 8, rArea.fMinX);
    s.Set<float>(at + 12, rArea.fMinZ);
    s.Set<float>(at + 16, rArea.fMaxX);
    s.Set<float>(at + 20, rArea.fMaxZ);
    s.Set<int32_t>(at + 28, rArea.iIndex >= 0 ? rArea.iIndex : int32_t(i));
    // A declared count changes this field only; the corners written below still follow the list.
    s.Set<int32_t>(at + 32, Declared(rArea.oDeclaredCorners, rArea.oCorners.size()));
    s.Set<int32_t>(at + 40, Declared(rArea.oDeclaredLinks, rArea.oLinks.size()));
    s.Set<float>(at + 48, rArea.fFloorHeight);
    s.Set<float>(at + 52, rArea.fCostFactor);
    s.Set<uint32_t>(at + 60, rArea.uiFlags);
    if (!rArea.oCorners.empty())
    {
      // The array's start is noted before its first element is appended, and the pointer is set
      // once the array is complete.
      const uint32_t uiCorners = s.Size();
      for (const NetworkCorner& rCorner : rArea.oCorners)
      {
        s.Put(rCorner.fX);
        s.Put(rCorner.fZ);
        s.Put(rCorner.fNormalX);
        s.Put(rCorner.fNormalZ);
        s.Put(rCorner.fCornerNormalX);
        s.Put(rCorner.fCornerNormalZ);
        s.Put(rCorner.iNeighbour);
      }
      s.SetPointer(at + 36, s, uiCorners);
    }
    if (!rArea.oLinks.empty())
    {
      const uint32_t uiLinks = s.Size();
      for (const auto& rLink : rArea.oLinks)
      {
        s.Put(rLink.first);
        s.Put(rLink.second);
      }
      s.SetPointer(at + 44, s, uiLinks);
    }
  }

  for (size_t i = 0; i < a_rNetwork.oGoals.size(); i++)
  {
    const NetworkGoal& rGoal = a_rNetwork.oGoals[i];
    const uint32_t at = uiGoals + uint32_t(i) * kGoalSize;
    for (int k = 0; k < 4; k++) s.Set<float>(at + 4 * uint32_t(k), rGoal.afFacing[k]);
    s.Set<float>(at + 16, rGoal.fX);
    s.Set<float>(at + 20, rGoal.fZ);
    s.Set<float>(at + 24, rGoal.fAlternateX);
    s.Set<float>(at + 28, rGoal.fAlternateZ);
    s.Set<float>(at + 36, rGoal.fFloorY);
    s.Set<int32_t>(at + 40, rGoal.iGroup);
    s.Set<int32_t>(at + 48, rGoal.iArea);
    s.Set<uint32_t>(at + 60, rGoal.uiFlags);
  }

  if (!a_rNetwork.oSpecials.empty())
  {
    // Keys, point lists and values are three parallel arrays: entry i of each belongs to special
    // i. The middle one holds pointers, reserved as zeros and filled below, and a special without
    // points keeps a null there.
    const uint32_t uiKeys = s.Size();
    for (const NetworkSpecial& rSpecial : a_rNetwork.oSpecials) s.Put(rSpecial.iKey);
    const uint32_t uiLists = s.PutZeros(4 * a_rNetwork.oSpecials.size());
    const uint32_t uiValues = s.Size();
    for (const NetworkSpecial& rSpecial : a_rNetwork.oSpecials) s.Put(rSpecial.fValue);
    for (size_t i = 0; i < a_rNetwork.oSpecials.size(); i++)
    {
      const NetworkSpecial& rSpecial = a_rNetwork.oSpecials[i];
      if (rSpecial.oPoints.empty()) continue;
      const uint32_t uiPoints = s.Size();
      // Each point takes exactly four floats: missing ones become 0, or 1 for the fourth, and
      // extra ones are dropped. {5, 6} is written as 5, 6, 0, 1.
      for (const std::vector<float>& rPoint : rSpecial.oPoints)
        for (size_t k = 0; k < 4; k++) s.Put(k < rPoint.size() ? rPoint[k] : (k == 3 ? 1.0f : 0.0f));
      s.SetPointer(uiLists + 4 * uint32_t(i), s, uiPoints);
    }
    s.SetPointer(uiHeader + 24, s, uiKeys);
    s.SetPointer(uiHeader + 28, s, uiLists);
    s.SetPointer(uiHeader + 32, s, uiValues);
  }

  // The names last: records and arrays stay 4-byte aligned above.
  for (size_t i = 0; i < a_rNetwork.oAreas.size(); i++)
  {
    const NetworkArea& rArea = a_rNetwork.oAreas[i];
    PutName(s, uiAreas + uint32_t(i) * kAreaSize + 56, rArea.oName, rArea.bNullName);
  }
  for (size_t i = 0; i < a_rNetwork.oGoals.size(); i++)
  {
    const NetworkGoal& rGoal = a_rNetwork.oGoals[i];
    const uint32_t at = uiGoals + uint32_t(i) * kGoalSize;
    // An empty goal name is still written as a string, while an empty interaction leaves its
    // pointer null.
    PutName(s, at + 52, rGoal.oName, false);
    PutName(s, at + 56, rGoal.oInteraction, rGoal.oInteraction.empty());
  }
  // Names can end at any byte, so the section is padded for whatever is added next.
  s.Align(4);
  return uiHeader;
}

std::vector<uint8_t> NetworkFile(const Network& a_rNetwork, const std::string& a_rSymbol)
{
  KVZWriter oWriter;
  KVZWriter::Section& rSection = oWriter.AddSection();
  // The symbol marks the header, from which the pointers lead to all other records.
  oWriter.AddSymbol(a_rSymbol, rSection, AddNetwork(rSection, a_rNetwork));
  return oWriter.Write(false);
}

void WriteNetworkFile(const std::string& a_rPath, const Network& a_rNetwork, const std::string& a_rSymbol)
{
  WriteBytes(a_rPath, NetworkFile(a_rNetwork, a_rSymbol));
}

}  // namespace fixtures
