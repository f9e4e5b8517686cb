// Writes a stored collision tree (the "CollisionTree" record of a model's
// resource file): a header of the node count and the address of the node
// array, then 32-byte nodes (centre, half extents, two child words). A
// child is a triangle (stored as face << 1 | 1), another node (its address,
// relocated) or, for damaged files, any byte offset from the node array
// (relocated) or any raw word.
//
//   std::vector<fixtures::TreeNode> oNodes(1);
//   oNodes[0].afCentre[0] = 1.0f;
//   oNodes[0].aChildren[0] = fixtures::TreeChild::Leaf(0);
//   oNodes[0].aChildren[1] = fixtures::TreeChild::Leaf(1);
//   fixtures::AddCollisionTree(oWriter, rSection, oNodes);
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Fixtures/KVZWriter.h"

namespace fixtures {

struct TreeChild
{
  enum Kind
  {
    kLeaf,
    kNode,
    kOffset,
    kRaw,
  };

  static TreeChild Leaf(uint32_t a_uiFace) { return {kLeaf, a_uiFace}; }
  static TreeChild Node(uint32_t a_uiIndex) { return {kNode, a_uiIndex}; }
  static TreeChild Offset(uint32_t a_uiBytes) { return {kOffset, a_uiBytes}; }
  static TreeChild Raw(uint32_t a_uiWord) { return {kRaw, a_uiWord}; }

  Kind eKind = kLeaf;
  uint32_t uiValue = 0;
};

struct TreeNode
{
  float afCentre[3] = {0.0f, 0.0f, 0.0f};
  float afExtents[3] = {0.0f, 0.0f, 0.0f};
  TreeChild aChildren[2];
};

struct CollisionTreeLayout
{
  uint32_t uiHeader = 0;
  uint32_t uiNodes = 0;
};

// The header and the nodes into a_rSection under a_rPrefix + "CollisionTree";
// a_oNodeCount replaces the header's count when given.
CollisionTreeLayout AddCollisionTree(KVZWriter& a_rWriter, KVZWriter::Section& a_rSection, const std::vector<TreeNode>& a_rNodes,
                                     const std::string& a_rPrefix = "", int64_t a_iNodeCount = -1);

}  // namespace fixtures
