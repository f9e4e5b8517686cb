/*
 * Builds, frees and checks bounding-box trees whose leaves are words inside their parent nodes.
 * The builder copies each triangle's box and centroid, then splits ranges of an index array with
 * an explicit task stack instead of recursion, writing nodes into one array sized beforehand. For
 * trees made elsewhere there are two checks: CheckNoLeafTree proves that the links and triangle
 * numbers stay in range, and CheckNoLeafTreeFits, which follows them without testing, must come
 * after it.
 */
#include "OpcodeAABBTree.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <vector>

namespace Opcode {

namespace {

// The upper bound on bins, which sizes the local arrays of Split; small ranges use fewer.
constexpr uint32_t kNbBins = 32;
// The first address past 4 GiB. An array may end exactly here, since its last byte then still has
// a 32-bit address.
constexpr uint64_t kAddressLimit = uint64_t(1) << 32;

struct Bounds
{
  // The box starts inside out, so the first point added sets both corners, and adding an empty box
  // changes nothing.
  void Reset()
  {
    const float fInf = std::numeric_limits<float>::infinity();
    m_Min = Point(fInf, fInf, fInf);
    m_Max = Point(-fInf, -fInf, -fInf);
  }
  void Add(const Point& a_rP)
  {
    m_Min = Point::Min(m_Min, a_rP);
    m_Max = Point::Max(m_Max, a_rP);
  }
  void Add(const Bounds& a_rB)
  {
    m_Min = Point::Min(m_Min, a_rB.m_Min);
    m_Max = Point::Max(m_Max, a_rB.m_Max);
  }
  // Half the surface area; 0 for an empty box.
  float HalfArea() const
  {
    const Point d = m_Max - m_Min;
    // Written as a negated test so that a NaN size gives 0 as well. A box of 2 x 3 x 4 gives 6 +
    // 12 + 8 = 26.
    if (!(d.x >= 0.0f && d.y >= 0.0f && d.z >= 0.0f)) return 0.0f;
    return d.x * d.y + d.y * d.z + d.z * d.x;
  }

  Point m_Min;
  Point m_Max;
};

// Indexed by triangle number and never moved; splitting only permutes the order array.
struct Primitive
{
  Bounds m_Box;
  Point m_Centroid;
};

// Centre and half sizes of a box that holds [min, max] whatever the rounding.
void SetNodeBox(AABBNoLeafNode& a_rNode, const Bounds& a_rBox)
{
  for (int a = 0; a < 3; a++)
  {
    const float fMin = a_rBox.m_Min[a], fMax = a_rBox.m_Max[a];
    const float c = (fMin + fMax) * 0.5f;
    // The centre may be rounded towards one side, so the larger of the two distances is taken.
    float e = std::fmax(fMax - c, c - fMin);
    // Widens by one float step at a time while a face still lies outside. The limit of four also
    // ends the loop when NaN makes the test fail forever.
    for (int i = 0; i < 4 && !(c - e <= fMin && c + e >= fMax); i++) e = std::nextafter(e, std::numeric_limits<float>::infinity());
    a_rNode.m_Center[a] = c;
    a_rNode.m_Extents[a] = e;
  }
}

// A node still to be processed, with its range [begin, end) of the order array. CheckNoLeafTree
// uses only the node and depth.
struct Task
{
  uint32_t m_uiNode;
  uint32_t m_uiBegin;
  uint32_t m_uiEnd;
  uint32_t m_uiDepth;
};

// The bin of a centroid coordinate along an axis; NaN goes to bin 0.
uint32_t BinOf(float a_fValue, float a_fMin, float a_fScale, uint32_t a_uiNbBins)
{
  const float f = (a_fValue - a_fMin) * a_fScale;
  if (!(f >= 0.0f)) return 0;
  // The largest centroid lands exactly on the bin count and belongs in the last bin. With 32 bins
  // over 10 to 20 the scale is 3.2: 15 goes to bin 16, and 20 gives 32, so bin 31.
  if (!(f < float(a_uiNbBins))) return a_uiNbBins - 1;
  return uint32_t(f);
}

// Splits [begin, end) (at least three primitives) and returns the first of
// the second part; the range is reordered.
uint32_t Split(std::vector<uint32_t>& a_rOrder, const std::vector<Primitive>& a_rPrims, uint32_t a_uiBegin, uint32_t a_uiEnd)
{
  Bounds oCentroids;
  oCentroids.Reset();
  for (uint32_t i = a_uiBegin; i < a_uiEnd; i++) oCentroids.Add(a_rPrims[a_rOrder[i]].m_Centroid);

  const uint32_t uiCount = a_uiEnd - a_uiBegin;
  // More bins than primitives would only leave more of them empty.
  const uint32_t uiNbBins = std::min(kNbBins, uiCount);
  float fBestCost = std::numeric_limits<float>::infinity();
  int iBestAxis = -1;
  uint32_t uiBestBin = 0;
  float fBestScale = 0.0f;

  Bounds aBins[kNbBins];
  uint32_t auiCounts[kNbBins];
  float afRightArea[kNbBins];
  uint32_t auiRightCount[kNbBins];
  for (int a = 0; a < 3; a++)
  {
    const float fExtent = oCentroids.m_Max[a] - oCentroids.m_Min[a];
    // A flat axis cannot separate anything and would divide by zero; an infinite or NaN extent
    // gives no usable scale.
    if (!(fExtent > 0.0f) || !std::isfinite(fExtent)) continue;
    const float fScale = float(uiNbBins) / fExtent;
    for (uint32_t b = 0; b < uiNbBins; b++)
    {
      aBins[b].Reset();
      auiCounts[b] = 0;
    }
    for (uint32_t i = a_uiBegin; i < a_uiEnd; i++)
    {
      const Primitive& rPrim = a_rPrims[a_rOrder[i]];
      const uint32_t b = BinOf(rPrim.m_Centroid[a], oCentroids.m_Min[a], fScale, uiNbBins);
      aBins[b].Add(rPrim.m_Box);
      auiCounts[b]++;
    }
    // Right-hand sums, then a sweep from the left.
    Bounds oRight;
    oRight.Reset();
    uint32_t uiRight = 0;
    // Entry b describes bins b to the last together, so the sweep below can look up the right side
    // of each cut.
    for (uint32_t b = uiNbBins - 1; b > 0; b--)
    {
      oRight.Add(aBins[b]);
      uiRight += auiCounts[b];
      afRightArea[b] = oRight.HalfArea();
      auiRightCount[b] = uiRight;
    }
    Bounds oLeft;
    oLeft.Reset();
    uint32_t uiLeft = 0;
    for (uint32_t b = 0; b + 1 < uiNbBins; b++)
    {
      oLeft.Add(aBins[b]);
      uiLeft += auiCounts[b];
      // A cut with nothing on one side is no split.
      if (uiLeft == 0 || auiRightCount[b + 1] == 0) continue;
      // Half area times count, summed over both sides, estimates the cost of testing them. A left
      // side of area 10 with 3 primitives and a right side of area 20 with 1 cost 50. The parent's
      // area is the same for every cut and is left out.
      const float fCost = oLeft.HalfArea() * float(uiLeft) + afRightArea[b + 1] * float(auiRightCount[b + 1]);
      // On a tie the earlier axis and lower bin stay. An infinite or NaN cost is never chosen,
      // which can leave no axis at all.
      if (fCost < fBestCost)
      {
        fBestCost = fCost;
        iBestAxis = a;
        uiBestBin = b;
        fBestScale = fScale;
      }
    }
  }

  if (iBestAxis < 0) return a_uiBegin + uiCount / 2;  // every centroid at one place

  const float fMin = oCentroids.m_Min[iBestAxis];
  // Uses the same minimum, scale and bin count as the sweep, so each primitive goes to the side on
  // which it was counted.
  uint32_t* pMid = std::partition(a_rOrder.data() + a_uiBegin, a_rOrder.data() + a_uiEnd, [&](uint32_t a_uiPrim) {
    return BinOf(a_rPrims[a_uiPrim].m_Centroid[iBestAxis], fMin, fBestScale, uiNbBins) <= uiBestBin;
  });
  const uint32_t uiMid = uint32_t(pMid - a_rOrder.data());
  // Both parts must be non-empty, or the node count of n - 1 would not hold. Halving ensures it:
  // five primitives give parts of 2 and 3.
  if (uiMid == a_uiBegin || uiMid == a_uiEnd) return a_uiBegin + uiCount / 2;
  return uiMid;
}

}  // namespace

// The tree's words are zeroed at the start and set only after the last node is done, so a failure
// leaves an empty tree.
bool BuildNoLeafTree(const MeshInterface& a_rMesh, AABBNoLeafTree& a_rTree, uint32_t& a_ruiDepth)
{
  a_rTree.m_uiNbNodes = 0;
  a_rTree.m_uiNodes = 0;
  a_ruiDepth = 0;
  if (!a_rMesh.IsValid()) return false;

  const uint32_t uiNbTris = a_rMesh.GetNbTriangles();
  const uint32_t uiNbNodes = uiNbTris > 1 ? uiNbTris - 1 : 1;
  AABBNoLeafNode* pNodes = new (std::nothrow) AABBNoLeafNode[uiNbNodes];
  if (!pNodes) return false;
  // Summed in 64 bits and tested before any address is narrowed to a 32-bit child word.
  const uint64_t uiEnd = uint64_t(reinterpret_cast<uintptr_t>(pNodes)) + uint64_t(uiNbNodes) * sizeof(AABBNoLeafNode);
  if (uiEnd > kAddressLimit)
  {
    delete[] pNodes;
    return false;
  }

  std::vector<Primitive> oPrims;
  std::vector<uint32_t> oOrder;
  std::vector<Task> oTasks;
  try
  {
    oPrims.resize(uiNbTris);
    oOrder.resize(uiNbTris);
    oTasks.reserve(64);
  }
  catch (const std::bad_alloc&)
  {
    delete[] pNodes;
    return false;
  }
  for (uint32_t t = 0; t < uiNbTris; t++)
  {
    const Point *pA, *pB, *pC;
    a_rMesh.GetTriangle(t, pA, pB, pC);
    Primitive& rPrim = oPrims[t];
    rPrim.m_Box.Reset();
    rPrim.m_Box.Add(*pA);
    rPrim.m_Box.Add(*pB);
    rPrim.m_Box.Add(*pC);
    rPrim.m_Centroid = (*pA + *pB + *pC) * (1.0f / 3.0f);
    oOrder[t] = t;
  }

  // The cast loses nothing because the whole array was found to end within the limit.
  auto NodeAddress = [pNodes](uint32_t a_uiIndex) { return uint32_t(reinterpret_cast<uintptr_t>(pNodes + a_uiIndex)); };

  // Node 0 is the top. Each range of two or more triangles takes one node and is split once, so n
  // triangles use exactly n - 1 indices and uiNext cannot pass the array.
  uint32_t uiNext = 1;
  uint32_t uiDepth = 1;
  oTasks.push_back({0, 0, uiNbTris, 1});
  while (!oTasks.empty())
  {
    // The last range pushed is handled first. Pending ranges do not overlap, so reordering one
    // leaves the others intact.
    const Task oTask = oTasks.back();
    oTasks.pop_back();
    AABBNoLeafNode& rNode = pNodes[oTask.m_uiNode];
    uiDepth = std::max(uiDepth, oTask.m_uiDepth);

    Bounds oBox;
    oBox.Reset();
    for (uint32_t i = oTask.m_uiBegin; i < oTask.m_uiEnd; i++) oBox.Add(oPrims[oOrder[i]].m_Box);
    SetNodeBox(rNode, oBox);

    const uint32_t uiCount = oTask.m_uiEnd - oTask.m_uiBegin;
    // Reached only for a mesh of one triangle, since below a range of one becomes a leaf word in
    // its parent and gets no task.
    if (uiCount == 1)
    {
      rNode.m_uiPosData = rNode.m_uiNegData = AABBNoLeafNode::MakeLeaf(oOrder[oTask.m_uiBegin]);
      continue;
    }
    // Two primitives can only be divided one way, and Split expects at least three.
    const uint32_t uiMid = uiCount == 2 ? oTask.m_uiBegin + 1 : Split(oOrder, oPrims, oTask.m_uiBegin, oTask.m_uiEnd);
    const uint32_t auiRanges[2][2] = {{oTask.m_uiBegin, uiMid}, {uiMid, oTask.m_uiEnd}};
    uint32_t* apData[2] = {&rNode.m_uiPosData, &rNode.m_uiNegData};
    for (int c = 0; c < 2; c++)
    {
      // The leaf word holds the triangle number, not the position in the range: triangle 6 becomes
      // 13.
      if (auiRanges[c][1] - auiRanges[c][0] == 1)
      {
        *apData[c] = AABBNoLeafNode::MakeLeaf(oOrder[auiRanges[c][0]]);
        continue;
      }
      const uint32_t uiChild = uiNext++;
      *apData[c] = NodeAddress(uiChild);
      try
      {
        oTasks.push_back({uiChild, auiRanges[c][0], auiRanges[c][1], oTask.m_uiDepth + 1});
      }
      catch (const std::bad_alloc&)
      {
        delete[] pNodes;
        return false;
      }
    }
  }

  a_rTree.m_uiNbNodes = uiNbNodes;
  a_rTree.m_uiNodes = NodeAddress(0);
  a_ruiDepth = uiDepth;
  return true;
}

// Only for arrays made by BuildNoLeafTree, as the memory goes to delete[]. An empty tree has
// address 0, a null pointer, so freeing it or freeing twice does nothing.
void FreeNoLeafTree(AABBNoLeafTree& a_rTree)
{
  delete[] const_cast<AABBNoLeafNode*>(a_rTree.GetNodes());
  a_rTree.m_uiNbNodes = 0;
  a_rTree.m_uiNodes = 0;
}

// The depth is reported only on success and is 0 otherwise. Child words are validated as numbers
// before any of them is used to reach a node.
bool CheckNoLeafTree(const AABBNoLeafTree& a_rTree, uint32_t a_uiNbTriangles, uint32_t& a_ruiDepth)
{
  a_ruiDepth = 0;
  const uint32_t uiNbNodes = a_rTree.m_uiNbNodes;
  const uint32_t uiBase = a_rTree.m_uiNodes;
  if (uiNbNodes == 0 || a_uiNbTriangles == 0 || uiBase == 0 || uiBase % alignof(AABBNoLeafNode) != 0) return false;
  if (uint64_t(uiBase) + uint64_t(uiNbNodes) * sizeof(AABBNoLeafNode) > kAddressLimit) return false;

  std::vector<uint8_t> oVisited;
  std::vector<Task> oStack;
  try
  {
    oVisited.assign(uiNbNodes, 0);
    oStack.reserve(64);
  }
  catch (const std::bad_alloc&)
  {
    return false;
  }

  const AABBNoLeafNode* pNodes = a_rTree.GetNodes();
  uint32_t uiDepth = 0;
  // Marked at once, so a child word that leads back to the top is refused.
  oVisited[0] = 1;
  oStack.push_back({0, 0, 0, 1});
  while (!oStack.empty())
  {
    const Task oTask = oStack.back();
    oStack.pop_back();
    uiDepth = std::max(uiDepth, oTask.m_uiDepth);
    const AABBNoLeafNode& rNode = pNodes[oTask.m_uiNode];
    for (uint32_t uiData : {rNode.m_uiPosData, rNode.m_uiNegData})
    {
      if (AABBNoLeafNode::IsLeaf(uiData))
      {
        if (AABBNoLeafNode::GetPrimitive(uiData) >= a_uiNbTriangles) return false;
        continue;
      }
      // An address below the array would wrap around in the subtraction and could look like a
      // large valid offset.
      if (uiData < uiBase) return false;
      const uint32_t uiOffset = uiData - uiBase;
      if (uiOffset % sizeof(AABBNoLeafNode) != 0) return false;
      // With the array at 0x1000, the word 0x1040 gives offset 64 and so node 2.
      const uint32_t uiChild = uiOffset / sizeof(AABBNoLeafNode);
      // As each node is pushed at most once, the loop ends even when the words form a cycle.
      if (uiChild >= uiNbNodes || oVisited[uiChild]) return false;
      oVisited[uiChild] = 1;
      try
      {
        oStack.push_back({uiChild, 0, 0, oTask.m_uiDepth + 1});
      }
      catch (const std::bad_alloc&)
      {
        return false;
      }
    }
  }
  a_ruiDepth = uiDepth;
  return true;
}

// Follows child addresses and indexes oSeen by face without range checks, so the tree must have
// passed CheckNoLeafTree with this mesh's triangle count.
bool CheckNoLeafTreeFits(const AABBNoLeafTree& a_rTree, const MeshInterface& a_rMesh)
{
  const uint32_t uiNbTris = a_rMesh.GetNbTriangles();
  std::vector<uint8_t> oSeen;
  std::vector<const AABBNoLeafNode*> oStack;
  try
  {
    oSeen.assign(uiNbTris, 0);
    oStack.reserve(64);
  }
  catch (const std::bad_alloc&)
  {
    return false;
  }

  auto Holds = [](const AABBNoLeafNode& a_rNode, const Point& a_rP) {
    for (int a = 0; a < 3; a++)
    {
      const float c = a_rNode.m_Center[a], e = a_rNode.m_Extents[a];
      // The slack grows with the box's place and size: centre 10 and extent 2 allow 0.00013. The
      // added 1 keeps some slack for tiny boxes near the origin.
      const float fSlack = 1e-5f * (std::fabs(c) + std::fabs(e) + 1.0f);
      if (!(a_rP[a] >= c - e - fSlack && a_rP[a] <= c + e + fSlack)) return false;
    }
    return true;
  };

  oStack.push_back(a_rTree.GetNodes());
  while (!oStack.empty())
  {
    const AABBNoLeafNode* pNode = oStack.back();
    oStack.pop_back();
    // Equal words occur in a one-triangle tree, where the leaf must count once. Two equal node
    // addresses were already refused by the structure check.
    const bool bSameLeaf = pNode->m_uiPosData == pNode->m_uiNegData;
    for (int c = 0; c < (bSameLeaf ? 1 : 2); c++)
    {
      const uint32_t uiData = c == 0 ? pNode->m_uiPosData : pNode->m_uiNegData;
      if (AABBNoLeafNode::IsLeaf(uiData))
      {
        const uint32_t uiFace = AABBNoLeafNode::GetPrimitive(uiData);
        // A face met a second time fails here; one never met is found by the last loop.
        if (oSeen[uiFace]++) return false;
        const Point *pA, *pB, *pC;
        a_rMesh.GetTriangle(uiFace, pA, pB, pC);
        if (!Holds(*pNode, *pA) || !Holds(*pNode, *pB) || !Holds(*pNode, *pC)) return false;
        continue;
      }
      const AABBNoLeafNode* pChild = AABBNoLeafNode::GetNode(uiData);
      // The boxes are axis-aligned, so two opposite corners inside mean the whole child box is
      // inside.
      if (!Holds(*pNode, pChild->m_Center - pChild->m_Extents) || !Holds(*pNode, pChild->m_Center + pChild->m_Extents)) return false;
      try
      {
        oStack.push_back(pChild);
      }
      catch (const std::bad_alloc&)
      {
        return false;
      }
    }
  }
  for (uint8_t uiSeen : oSeen)
    if (uiSeen != 1) return false;
  return true;
}

}  // namespace Opcode
