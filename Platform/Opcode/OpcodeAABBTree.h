// The no-leaf AABB tree: every node holds a box and two children, each
// either another node or a single triangle (a leaf, which has no box of its
// own). A tree over n triangles has n - 1 nodes; a tree over one triangle
// has one node whose two children are that triangle.
//
// The tree object is two 32-bit words (node count, address of the node
// array) and a node is 32 bytes, so a tree stored in a resource file can be
// used where it lies once its addresses are relocated. A child word with bit
// 0 set is a leaf (the triangle is the word >> 1); otherwise it is the
// address of the child node. Addresses are 32 bits: nodes must lie below
// 4 GiB (the program's heap does).
#pragma once

#include <cstdint>

#include "OpcodeMeshInterface.h"
#include "OpcodeTypes.h"

namespace Opcode {

struct AABBNoLeafNode
{
  static bool IsLeaf(uint32_t a_uiData) { return (a_uiData & 1u) != 0; }
  static uint32_t GetPrimitive(uint32_t a_uiData) { return a_uiData >> 1; }
  static const AABBNoLeafNode* GetNode(uint32_t a_uiData) { return reinterpret_cast<const AABBNoLeafNode*>(uintptr_t(a_uiData)); }
  static uint32_t MakeLeaf(uint32_t a_uiPrimitive) { return (a_uiPrimitive << 1) | 1u; }

  bool HasPosLeaf() const { return IsLeaf(m_uiPosData); }
  bool HasNegLeaf() const { return IsLeaf(m_uiNegData); }
  uint32_t GetPosPrimitive() const { return GetPrimitive(m_uiPosData); }
  uint32_t GetNegPrimitive() const { return GetPrimitive(m_uiNegData); }
  const AABBNoLeafNode* GetPos() const { return GetNode(m_uiPosData); }
  const AABBNoLeafNode* GetNeg() const { return GetNode(m_uiNegData); }

  Point m_Center;
  Point m_Extents;
  uint32_t m_uiPosData;
  uint32_t m_uiNegData;
};

static_assert(sizeof(AABBNoLeafNode) == 32);

class AABBNoLeafTree
{
public:
  uint32_t GetNbNodes() const { return m_uiNbNodes; }
  const AABBNoLeafNode* GetNodes() const { return AABBNoLeafNode::GetNode(m_uiNodes); }

  uint32_t m_uiNbNodes;
  uint32_t m_uiNodes;
};

static_assert(sizeof(AABBNoLeafTree) == 8);

// Builds the tree of a valid mesh with a binned surface-area split. The node
// array comes from new[] and is the caller's to free with FreeNoLeafTree.
// False, with nothing allocated, when the mesh is not valid, memory runs out
// or the array does not lie below 4 GiB. a_ruiDepth receives the number of
// nodes on the longest path from the top.
bool BuildNoLeafTree(const MeshInterface& a_rMesh, AABBNoLeafTree& a_rTree, uint32_t& a_ruiDepth);
void FreeNoLeafTree(AABBNoLeafTree& a_rTree);

// Checks the structure of a tree made elsewhere against a mesh of
// a_uiNbTriangles triangles: at least one node, an aligned array that does
// not wrap past 4 GiB, every child node inside the array and on a node
// boundary, every node reached from the top at most once (no cycles, no
// shared nodes) and every leaf below the triangle count. Reads only the
// node array, which the caller guarantees is readable.
bool CheckNoLeafTree(const AABBNoLeafTree& a_rTree, uint32_t a_uiNbTriangles, uint32_t& a_ruiDepth);
// Checks that a tree that passed CheckNoLeafTree is a tree of this mesh:
// every face is a leaf exactly once, and every node's box holds the corners
// of its leaves and the boxes of its child nodes (within a rounding slack
// of 1e-5 of the box's size and place).
bool CheckNoLeafTreeFits(const AABBNoLeafTree& a_rTree, const MeshInterface& a_rMesh);

}  // namespace Opcode
