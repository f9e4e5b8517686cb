/*
 * Writes a collision tree as a header and one contiguous node array, turning each child into a
 * tagged face, a relocated pointer or a raw word.
 */
#include "Fixtures/CollisionTreeWriter.h"

namespace fixtures {

CollisionTreeLayout AddCollisionTree(KVZWriter& a_rWriter, KVZWriter::Section& a_rSection, const std::vector<TreeNode>& a_rNodes,
                                     const std::string& a_rPrefix, int64_t a_iNodeCount)
{
  CollisionTreeLayout oLayout;
  a_rSection.Align(16);
  // A negative count means the list's own size; the 64-bit parameter leaves all 32-bit counts free
  // for damaged headers.
  oLayout.uiHeader = a_rSection.Put<uint32_t>(a_iNodeCount >= 0 ? uint32_t(a_iNodeCount) : uint32_t(a_rNodes.size()));
  const uint32_t uiNodesField = a_rSection.Put<uint32_t>(0);
  a_rSection.Align(16);
  oLayout.uiNodes = a_rSection.Size();
  a_rSection.SetPointer(uiNodesField, a_rSection, oLayout.uiNodes);
  for (const TreeNode& rNode : a_rNodes)
  {
    for (float f : rNode.afCentre) a_rSection.Put<float>(f);
    for (float f : rNode.afExtents) a_rSection.Put<float>(f);
    for (const TreeChild& rChild : rNode.aChildren)
    {
      switch (rChild.eKind)
      {
        // The low bit marks a triangle: face 5 is stored as 11.
        case TreeChild::kLeaf: a_rSection.Put<uint32_t>((rChild.uiValue << 1) | 1u); break;
        // The address follows from the index, so a child may name a node not written yet; node 3
        // lies 96 bytes in.
        case TreeChild::kNode: a_rSection.PutPointer(a_rSection, oLayout.uiNodes + 32 * rChild.uiValue); break;
        case TreeChild::kOffset: a_rSection.PutPointer(a_rSection, oLayout.uiNodes + rChild.uiValue); break;
        case TreeChild::kRaw: a_rSection.Put<uint32_t>(rChild.uiValue); break;
      }
    }
  }
  a_rWriter.AddSymbol(a_rPrefix + "CollisionTree", a_rSection, oLayout.uiHeader);
  return oLayout;
}

}  // namespace fixtures
