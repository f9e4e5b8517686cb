// A collision model: a mesh interface and the no-leaf AABB tree over its
// triangles, which the model either built (and owns) or adopted from memory
// it does not own (a tree stored in a resource file).
#pragma once

#include <cstdint>

#include "OpcodeAABBTree.h"
#include "OpcodeMeshInterface.h"

namespace Opcode {

// What a model is made from. The kit makes no-leaf trees only: a model
// asked for a tree with leaves, a quantised tree, the kept source tree or
// remapped triangles is refused.
struct BuildSettings
{
  const MeshInterface* m_pMesh = nullptr;
  bool m_bNoLeaf = true;
  bool m_bQuantized = false;
  bool m_bKeepOriginal = false;
  bool m_bCanRemap = false;
};

class Model
{
public:
  Model() = default;
  ~Model() { Release(); }
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;

  // Builds the tree from the mesh's triangles (a tree held before is let
  // go first). False, with no tree, for settings the kit does not support,
  // an invalid mesh or a failed allocation.
  bool Build(const BuildSettings& a_rSettings);
  // Uses a tree made elsewhere in place, after CheckNoLeafTree and
  // CheckNoLeafTreeFits accept it for the mesh; nothing is copied and the
  // tree stays its owner's. False, with no tree, when the settings or the
  // tree are refused.
  bool Adopt(const BuildSettings& a_rSettings, const AABBNoLeafTree* a_pTree);
  // Frees a built tree, forgets an adopted one.
  void Release();

  bool HasTree() const { return m_pTree != nullptr; }
  bool OwnsTree() const { return m_pTree == &m_oOwnTree; }
  const AABBNoLeafTree* GetTree() const { return m_pTree; }
  const MeshInterface* GetMeshInterface() const { return m_pMesh; }
  // Nodes on the longest path from the top (0 without a tree).
  uint32_t GetTreeDepth() const { return m_uiDepth; }
  // The top node's box; false without a tree.
  bool GetModelBounds(AABB& a_rOut) const;

private:
  static bool IsSupported(const BuildSettings& a_rSettings);

  const MeshInterface* m_pMesh = nullptr;
  const AABBNoLeafTree* m_pTree = nullptr;
  AABBNoLeafTree m_oOwnTree = {0, 0};
  uint32_t m_uiDepth = 0;
};

}  // namespace Opcode
