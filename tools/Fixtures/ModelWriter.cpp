/*
 * Lays a described model out as binary records in one section of a KVZ file and names the main
 * records with prefixed symbols. Records are reserved as zeros, then filled in place by offset,
 * with data they refer to appended behind them and linked by address. Skeleton, collision,
 * materials, header, skin meshes and world database follow in that order, and bare mesh records
 * fill in for levels without given skin meshes. World meshes have to be written before the cells,
 * whose nodes look up their offsets. The offsets of what was written are gathered in a ModelLayout
 * for the caller.
 */
#include "Fixtures/ModelWriter.h"

#include <cstring>
#include <functional>
#include <stdexcept>

namespace fixtures {

namespace {

// A record is the material's name in bytes 0 to 103 and its texture's name in bytes 104 to 295.
constexpr uint32_t kMaterialSize = 296;
constexpr uint32_t kMaterialTextureOffset = 104;

// a_uiCount vertices of a_uiSize bytes: the given bytes, or every byte a_uiFill.
uint32_t PutVertices(KVZWriter::Section& a_rSection, uint32_t a_uiSize, uint32_t a_uiCount, uint8_t a_uiFill, const std::vector<uint8_t>& a_rData)
{
  // Widened before multiplying, so that where size_t is 64 bits the product of two 32-bit values
  // cannot wrap.
  const size_t uiBytes = size_t(a_uiSize) * a_uiCount;
  if (!a_rData.empty())
  {
    // Given data has to fit exactly: three skin vertices of 40 bytes need 120 bytes. An empty
    // vector means "use the fill byte" and is not an error.
    if (a_rData.size() != uiBytes) throw std::invalid_argument("vertex data does not match the vertex count");
    return a_rSection.PutBytes(a_rData);
  }
  const uint32_t uiVertices = a_rSection.PutZeros(uiBytes);
  for (size_t b = 0; b < uiBytes; b++) a_rSection.Set<uint8_t>(uiVertices + uint32_t(b), a_uiFill);
  return uiVertices;
}

}  // namespace

// Returns offsets into a_rSection, which stay valid while the section grows. Parts the model
// leaves out write nothing and set nothing in the layout. Models sharing a writer need different
// prefixes to keep their symbol names apart.
ModelLayout AddModel(KVZWriter& a_rWriter, KVZWriter::Section& a_rSection, const Model& a_rModel, const std::string& a_rPrefix)
{
  ModelLayout oLayout;

  if (a_rModel.oSkeleton)
  {
    const KeyWindow& rWindow = a_rModel.oSkeleton->first;
    a_rSection.Align(4);
    oLayout.uiSkeletonHeader = a_rSection.PutZeros(40);
    // The name has bytes 0 to 15 and longer ones are cut there. A name of 16 characters or more
    // fills the field and has no terminating zero.
    for (size_t i = 0; i < rWindow.oLibrary.size() && i < 16; i++)
      a_rSection.Set<char>(oLayout.uiSkeletonHeader + uint32_t(i), rWindow.oLibrary[i]);
    // Three counts, then three starts, in the order T, Q, S. They take bytes 16 to 39 and so
    // complete the 40-byte header.
    const int32_t aiWindow[6] = {rWindow.iTKeyCount, rWindow.iQKeyCount, rWindow.iSKeyCount,
                                 rWindow.iTKeyStart, rWindow.iQKeyStart, rWindow.iSKeyStart};
    for (uint32_t i = 0; i < 6; i++) a_rSection.Set<int32_t>(oLayout.uiSkeletonHeader + 16 + 4 * i, aiWindow[i]);
    a_rWriter.AddSymbol(a_rPrefix + "SkeletonHeader", a_rSection, oLayout.uiSkeletonHeader);
    oLayout.oSkeleton = AddSkeleton(a_rSection, a_rModel.oSkeleton->second);
    a_rWriter.AddSymbol(a_rPrefix + "Skeleton", a_rSection, oLayout.oSkeleton.uiRecord);
  }

  if (a_rModel.bCollision)
  {
    const std::vector<CollisionMesh>& rMeshes = a_rModel.oCollision;
    a_rSection.Align(4);
    // Written even for an empty mesh list: the count is then 0 and the address stays zero, which
    // differs from having no "Collision" symbol at all.
    oLayout.uiCollision = a_rSection.PutZeros(8);
    a_rSection.Set<int32_t>(oLayout.uiCollision, int32_t(rMeshes.size()));
    if (!rMeshes.empty())
    {
      // The whole table is reserved before any mesh's own data, so the records stay contiguous and
      // mesh m is found at 28 * m.
      oLayout.uiCollisionMeshes = a_rSection.PutZeros(28 * rMeshes.size());
      a_rSection.SetPointer(oLayout.uiCollision + 4, a_rSection, oLayout.uiCollisionMeshes);
    }
    for (size_t m = 0; m < rMeshes.size(); m++)
    {
      const CollisionMesh& rMesh = rMeshes[m];
      const uint32_t uiAt = oLayout.uiCollisionMeshes + 28 * uint32_t(m);
      a_rSection.Set<int32_t>(uiAt, rMesh.iBone);
      a_rSection.Align(4);
      // Without vertices the address keeps its reserved zero, while the count below is written
      // either way. Indices, groups and pairs follow the same rule.
      if (!rMesh.oVertices.empty())
      {
        const uint32_t uiVertices = a_rSection.Size();
        for (const Vorlen::TVector3& rVertex : rMesh.oVertices) a_rSection.Put(rVertex);
        a_rSection.SetPointer(uiAt + 4, a_rSection, uiVertices);
      }
      a_rSection.Set<uint32_t>(uiAt + 8, uint32_t(rMesh.oVertices.size()));
      // Stays 0 for a mesh without indices and is still recorded, so that oCollisionIndices keeps
      // one entry per mesh in mesh order. uiGroups does the same for oCollisionGroups.
      uint32_t uiIndices = 0;
      if (!rMesh.oIndices.empty())
      {
        uiIndices = a_rSection.Size();
        for (uint16_t uiIndex : rMesh.oIndices) a_rSection.Put(uiIndex);
        a_rSection.SetPointer(uiAt + 12, a_rSection, uiIndices);
      }
      oLayout.oCollisionIndices.push_back(uiIndices);
      a_rSection.Set<uint32_t>(uiAt + 16, uint32_t(rMesh.oIndices.size()));
      a_rSection.Set<uint32_t>(uiAt + 20, uint32_t(rMesh.oGroups.size()));
      // Indices are two bytes each, so an odd number of them would leave the group records off a
      // four-byte boundary.
      a_rSection.Align(4);
      uint32_t uiGroups = 0;
      if (!rMesh.oGroups.empty())
      {
        uiGroups = a_rSection.PutZeros(24 * rMesh.oGroups.size());
        a_rSection.SetPointer(uiAt + 24, a_rSection, uiGroups);
      }
      oLayout.oCollisionGroups.push_back(uiGroups);
      for (size_t g = 0; g < rMesh.oGroups.size(); g++)
      {
        const CollisionGroup& rGroup = rMesh.oGroups[g];
        const uint32_t uiGroupAt = uiGroups + 24 * uint32_t(g);
        // The string is appended while the arguments are evaluated, before the address is set. It
        // may end at any offset, hence the Align before the pairs.
        a_rSection.SetPointer(uiGroupAt, a_rSection, a_rSection.PutString(rGroup.oName));
        a_rSection.Set<uint32_t>(uiGroupAt + 8, rGroup.uiValue);
        a_rSection.Set<uint32_t>(uiGroupAt + 12, rGroup.uiNumFaces);
        a_rSection.Set<uint32_t>(uiGroupAt + 16, uint32_t(rGroup.oPairs.size()));
        a_rSection.Align(4);
        if (!rGroup.oPairs.empty())
        {
          const uint32_t uiPairs = a_rSection.Size();
          for (const auto& rPair : rGroup.oPairs)
          {
            a_rSection.Put(rPair.first);
            a_rSection.Put(rPair.second);
          }
          a_rSection.SetPointer(uiGroupAt + 20, a_rSection, uiPairs);
        }
      }
    }
    a_rWriter.AddSymbol(a_rPrefix + "Collision", a_rSection, oLayout.uiCollision);
  }

  // Materials: four words (the third the count, the fourth the bytes of the
  // records), then the records.
  a_rSection.Align(4);
  // This block is not optional: a model without materials still gets the 16 bytes and the symbol.
  // Two materials make 16 + 2 * 296 = 608 bytes, the second record starting at 312.
  oLayout.uiMaterials = a_rSection.PutZeros(16 + kMaterialSize * a_rModel.oMaterials.size());
  a_rSection.Set<uint32_t>(oLayout.uiMaterials + 8, uint32_t(a_rModel.oMaterials.size()));
  a_rSection.Set<uint32_t>(oLayout.uiMaterials + 12, kMaterialSize * uint32_t(a_rModel.oMaterials.size()));
  for (size_t i = 0; i < a_rModel.oMaterials.size(); i++)
  {
    const uint32_t uiAt = oLayout.uiMaterials + 16 + kMaterialSize * uint32_t(i);
    const Material& rMaterial = a_rModel.oMaterials[i];
    // Stops one byte short of the field so that a reserved zero ends the string: at most 103
    // characters for the name and, below, 191 for the texture.
    for (size_t c = 0; c < rMaterial.oName.size() && c + 1 < kMaterialTextureOffset; c++)
      a_rSection.Set<char>(uiAt + uint32_t(c), rMaterial.oName[c]);
    for (size_t c = 0; c < rMaterial.oTexture.size() && c + 1 < kMaterialSize - kMaterialTextureOffset; c++)
      a_rSection.Set<char>(uiAt + kMaterialTextureOffset + uint32_t(c), rMaterial.oTexture[c]);
  }
  a_rWriter.AddSymbol(a_rPrefix + "Materials", a_rSection, oLayout.uiMaterials);

  if (a_rModel.bHeader)
  {
    a_rSection.Align(4);
    // Eight bytes of count and render distance, then 28 per level of detail: three words and the
    // four floats of its sphere. Two levels take 64 bytes.
    oLayout.uiHeader = a_rSection.PutZeros(8 + 28 * a_rModel.oLODs.size());
    a_rSection.Set<int32_t>(oLayout.uiHeader, int32_t(a_rModel.oLODs.size()));
    a_rSection.Set<float>(oLayout.uiHeader + 4, a_rModel.fRenderDistance);
    for (size_t l = 0; l < a_rModel.oLODs.size(); l++)
    {
      const LOD& rLOD = a_rModel.oLODs[l];
      const uint32_t uiAt = oLayout.uiHeader + 8 + 28 * uint32_t(l);
      a_rSection.Set<uint32_t>(uiAt, rLOD.uiFirstMeshCount);
      a_rSection.Set<uint32_t>(uiAt + 4, rLOD.uiSecondMeshCount);
      a_rSection.Set<uint32_t>(uiAt + 8, rLOD.uiShaderKind);
      for (uint32_t k = 0; k < 4; k++) a_rSection.Set<float>(uiAt + 12 + 4 * k, rLOD.afSphere[k]);
    }
    a_rWriter.AddSymbol(a_rPrefix + "Header", a_rSection, oLayout.uiHeader);
  }

  // The pair's first value is the level number used in the symbol, so it has to match the level's
  // position in oLODs for the check at the end to find it.
  for (const auto& rLevel : a_rModel.oSkinMeshes)
  {
    for (size_t m = 0; m < rLevel.second.size(); m++)
    {
      const SkinMesh& rMesh = rLevel.second[m];
      a_rSection.Align(4);
      const uint32_t uiAt = a_rSection.PutZeros(20);
      a_rSection.Set<uint32_t>(uiAt, uint32_t(rMesh.oSubMeshes.size()));
      a_rSection.Set<uint16_t>(uiAt + 4, rMesh.uiMaxIndices);
      a_rSection.Set<uint16_t>(uiAt + 8, rMesh.uiMaxVertices);
      a_rSection.SetPointer(uiAt + 12, a_rSection, a_rSection.PutString(rMesh.oMaterial));
      a_rSection.Align(4);
      // All submesh records of the mesh are reserved together; their bones, vertices and indices
      // go behind the table. Submesh j is therefore at 52 * j from its start.
      const uint32_t uiSubMeshes = a_rSection.PutZeros(52 * rMesh.oSubMeshes.size());
      if (!rMesh.oSubMeshes.empty()) a_rSection.SetPointer(uiAt + 16, a_rSection, uiSubMeshes);
      for (size_t j = 0; j < rMesh.oSubMeshes.size(); j++)
      {
        const SkinSubMesh& rSubMesh = rMesh.oSubMeshes[j];
        const uint32_t uiSub = uiSubMeshes + 52 * uint32_t(j);
        a_rSection.Set<uint32_t>(uiSub, rSubMesh.uiNumVertices);
        a_rSection.Set<uint16_t>(uiSub + 4, rSubMesh.uiValue);
        a_rSection.Set<uint32_t>(uiSub + 8, uint32_t(rSubMesh.oIndices.size()));
        a_rSection.Set<uint32_t>(uiSub + 12, uint32_t(rSubMesh.oBones.size()));
        // Six words at 28 to 51 end the record; the addresses of bones, vertices and indices are
        // at 16, 20 and 24.
        for (uint32_t k = 0; k < 6; k++) a_rSection.Set<uint32_t>(uiSub + 28 + 4 * k, rSubMesh.auiValues[k]);
        a_rSection.Align(4);
        if (!rSubMesh.oBones.empty())
          a_rSection.SetPointer(uiSub + 16, a_rSection, a_rSection.PutBytes(rSubMesh.oBones.data(), 4 * rSubMesh.oBones.size()));
        a_rSection.Align(4);
        if (rSubMesh.uiNumVertices)
        {
          const uint32_t uiVertices = PutVertices(a_rSection, 40, rSubMesh.uiNumVertices, rSubMesh.uiVertexFill, rSubMesh.oVertexData);
          a_rSection.SetPointer(uiSub + 20, a_rSection, uiVertices);
        }
        a_rSection.Align(4);
        if (!rSubMesh.oIndices.empty())
          a_rSection.SetPointer(uiSub + 24, a_rSection, a_rSection.PutBytes(rSubMesh.oIndices.data(), 2 * rSubMesh.oIndices.size()));
        // One flat list over all levels and meshes, in the order written. Finding a given mesh's
        // submeshes in it means adding up the submesh counts of the meshes before it.
        oLayout.oSubMeshes.push_back(uiSub);
      }
      oLayout.oMeshes.push_back(uiAt);
      a_rWriter.AddSymbol(a_rPrefix + "LOD" + std::to_string(rLevel.first) + "_Mesh_" + std::to_string(m), a_rSection, uiAt);
    }
  }

  if (a_rModel.oDatabase)
  {
    const WorldDatabase& rDatabase = *a_rModel.oDatabase;
    // Each mesh adds one entry to oWorldMeshes, so a mesh's index in the database is also its
    // index there. The nodes below depend on this.
    for (const WorldMesh& rMesh : rDatabase.oMeshes)
    {
      a_rSection.Align(4);
      const uint32_t uiAt = a_rSection.PutZeros(28);
      a_rSection.Set<uint32_t>(uiAt + 4, uint32_t(rMesh.oIndices.size()));
      a_rSection.Set<uint32_t>(uiAt + 8, rMesh.uiNumVertices);
      a_rSection.Set<uint16_t>(uiAt + 12, rMesh.uiValue);
      a_rSection.SetPointer(uiAt + 16, a_rSection, a_rSection.PutString(rMesh.oMaterial));
      a_rSection.Align(4);
      if (rMesh.uiNumVertices)
      {
        const uint32_t uiVertices = PutVertices(a_rSection, 44, rMesh.uiNumVertices, rMesh.uiVertexFill, rMesh.oVertexData);
        a_rSection.SetPointer(uiAt + 20, a_rSection, uiVertices);
      }
      a_rSection.Align(4);
      if (!rMesh.oIndices.empty())
        a_rSection.SetPointer(uiAt + 24, a_rSection, a_rSection.PutBytes(rMesh.oIndices.data(), 2 * rMesh.oIndices.size()));
      oLayout.oWorldMeshes.push_back(uiAt);
    }

    // A leaf: its count and indices; a group of several leaves: the first
    // inline as its front part, the rest behind it.
    auto WriteLeaf = [&](uint32_t a_uiAt, const std::vector<uint16_t>& a_rIndices) {
      // A group has its sphere at 0, the address of a second child at 16, and the index count and
      // address at 20 and 24. An empty leaf keeps a zero address.
      a_rSection.Set<uint32_t>(a_uiAt + 20, uint32_t(a_rIndices.size()));
      if (a_rIndices.empty()) return;
      a_rSection.Align(4);
      a_rSection.SetPointer(a_uiAt + 24, a_rSection, a_rSection.PutBytes(a_rIndices.data(), 2 * a_rIndices.size()));
    };
    // 28 bytes for a lone or empty leaf. With more, the 20-byte front part is followed by the
    // first leaf inline, 48 in all.
    auto GroupSize = [](size_t a_uiLeaves) { return a_uiLeaves > 1 ? 20 + 28 : 28; };
    // Fills the group at a_uiAt with leaves a_uiFirst and on.
    std::function<void(uint32_t, const std::vector<std::vector<uint16_t>>&, size_t)> FillGroup;
    // Three leaves A, B, C become a 48-byte group with A inline, linked at 16 to another 48-byte
    // group with B inline, linked to a 28-byte leaf C. That records five render groups: each front
    // part, its inline leaf, and C. Spheres stay zero here. The lambda is held in a std::function
    // so that it can call itself.
    FillGroup = [&](uint32_t a_uiAt, const std::vector<std::vector<uint16_t>>& a_rLeaves, size_t a_uiFirst) {
      oLayout.oRenderGroups.push_back(a_uiAt);
      // Also reached with no leaves at all, where an empty leaf with a count of 0 is written.
      if (a_rLeaves.size() - a_uiFirst <= 1)
      {
        WriteLeaf(a_uiAt, a_uiFirst < a_rLeaves.size() ? a_rLeaves[a_uiFirst] : std::vector<uint16_t>());
        return;
      }
      oLayout.oRenderGroups.push_back(a_uiAt + 20);
      WriteLeaf(a_uiAt + 20, a_rLeaves[a_uiFirst]);
      a_rSection.Align(4);
      const uint32_t uiNext = a_rSection.PutZeros(GroupSize(a_rLeaves.size() - a_uiFirst - 1));
      a_rSection.SetPointer(a_uiAt + 16, a_rSection, uiNext);
      FillGroup(uiNext, a_rLeaves, a_uiFirst + 1);
    };

    // An explicit tree: a branch's first child inline behind it, its second
    // child written after.
    std::function<uint32_t(const std::vector<WorldGroup>&, int)> TreeSize;
    // Counts only the chain of first children, since those lie inline: a branch whose first child
    // is a branch over a leaf needs 20 + 20 + 28 = 68 bytes. Second children get their own space
    // in FillTree. The indices have to form a tree, as a group reaching itself would recurse
    // without end.
    TreeSize = [&](const std::vector<WorldGroup>& a_rTree, int a_iGroup) -> uint32_t {
      const WorldGroup& rGroup = a_rTree.at(size_t(a_iGroup));
      return rGroup.iFirst < 0 ? 28 : 20 + TreeSize(a_rTree, rGroup.iFirst);
    };
    std::function<void(uint32_t, const std::vector<WorldGroup>&, int)> FillTree;
    // Records the groups parent first, then the whole first subtree, then the second. A negative
    // iFirst marks a leaf; a branch needs a valid iSecond too, as at() throws on a negative or too
    // large index.
    FillTree = [&](uint32_t a_uiAt, const std::vector<WorldGroup>& a_rTree, int a_iGroup) {
      const WorldGroup& rGroup = a_rTree.at(size_t(a_iGroup));
      oLayout.oRenderGroups.push_back(a_uiAt);
      for (uint32_t k = 0; k < 4; k++) a_rSection.Set<float>(a_uiAt + 4 * k, rGroup.afSphere[k]);
      if (rGroup.iFirst < 0)
      {
        WriteLeaf(a_uiAt, rGroup.oMeshes);
        return;
      }
      // No space is reserved for this child, because TreeSize already counted it in its parent's
      // block.
      FillTree(a_uiAt + 20, a_rTree, rGroup.iFirst);
      a_rSection.Align(4);
      const uint32_t uiSecond = a_rSection.PutZeros(TreeSize(a_rTree, rGroup.iSecond));
      a_rSection.SetPointer(a_uiAt + 16, a_rSection, uiSecond);
      FillTree(uiSecond, a_rTree, rGroup.iSecond);
    };

    a_rSection.Align(4);
    oLayout.uiDatabase = a_rSection.PutZeros(8);
    a_rSection.Set<int32_t>(oLayout.uiDatabase, int32_t(rDatabase.oCells.size()));
    // A table of addresses, one per cell, filled in as the cells are written behind it. Each cell
    // holds its nodes through a table of the same form.
    const uint32_t uiCells = a_rSection.PutZeros(4 * rDatabase.oCells.size());
    if (!rDatabase.oCells.empty()) a_rSection.SetPointer(oLayout.uiDatabase + 4, a_rSection, uiCells);
    for (size_t c = 0; c < rDatabase.oCells.size(); c++)
    {
      const std::vector<WorldNode>& rNodes = rDatabase.oCells[c];
      a_rSection.Align(4);
      const uint32_t uiCell = a_rSection.PutZeros(8);
      a_rSection.SetPointer(uiCells + 4 * uint32_t(c), a_rSection, uiCell);
      a_rSection.Set<int32_t>(uiCell, int32_t(rNodes.size()));
      const uint32_t uiNodes = a_rSection.PutZeros(4 * rNodes.size());
      if (!rNodes.empty()) a_rSection.SetPointer(uiCell + 4, a_rSection, uiNodes);
      for (size_t n = 0; n < rNodes.size(); n++)
      {
        const WorldNode& rNode = rNodes[n];
        a_rSection.Align(4);
        // The node's root group begins at 140, inside the same block, so its size has to be known
        // now: 168 bytes in all with one leaf, 188 with several. An explicit tree takes precedence
        // over the leaves.
        const uint32_t uiNode = a_rSection.PutZeros(140 + (rNode.oTree.empty() ? GroupSize(rNode.oLeaves.size()) : TreeSize(rNode.oTree, 0)));
        a_rSection.SetPointer(uiNodes + 4 * uint32_t(n), a_rSection, uiNode);
        const uint32_t uiSpheres = a_rSection.PutZeros(4 * rNode.oMeshes.size());
        if (!rNode.oMeshes.empty()) a_rSection.SetPointer(uiNode + 136, a_rSection, uiSpheres);
        for (size_t m = 0; m < rNode.oMeshes.size(); m++)
        {
          const uint32_t uiSphere = a_rSection.PutZeros(20);
          // Meshes beyond the given spheres get 0, 0, 0, 1, so a node can list meshes without
          // describing their spheres.
          const std::array<float, 4> afSphere = m < rNode.oSpheres.size() ? rNode.oSpheres[m] : std::array<float, 4>{0.0f, 0.0f, 0.0f, 1.0f};
          for (uint32_t k = 0; k < 4; k++) a_rSection.Set<float>(uiSphere + 4 * k, afSphere[k]);
          // Links to the mesh record written earlier; an index outside the database's meshes
          // throws from at().
          a_rSection.SetPointer(uiSphere + 16, a_rSection, oLayout.oWorldMeshes.at(rNode.oMeshes[m]));
          a_rSection.SetPointer(uiSpheres + 4 * uint32_t(m), a_rSection, uiSphere);
        }
        if (rNode.oTree.empty())
          FillGroup(uiNode + 140, rNode.oLeaves, 0);
        else
          FillTree(uiNode + 140, rNode.oTree, 0);
      }
    }
    a_rWriter.AddSymbol(a_rPrefix + "Database", a_rSection, oLayout.uiDatabase);
  }

  // One record per skin mesh: no submeshes, the material's name.
  const std::string oMaterialName =
      !a_rModel.oMeshMaterial.empty() ? a_rModel.oMeshMaterial : (a_rModel.oMaterials.empty() ? std::string() : a_rModel.oMaterials[0].oName);
  for (size_t l = 0; l < a_rModel.oLODs.size(); l++)
  {
    const LOD& rLOD = a_rModel.oLODs[l];
    if (rLOD.uiShaderKind != 0) continue;
    bool bGiven = false;
    // A level listed in oSkinMeshes is skipped even if its list is empty. Writing it here as well
    // would repeat symbol names such as "LOD0_Mesh_0".
    for (const auto& rLevel : a_rModel.oSkinMeshes) bGiven = bGiven || rLevel.first == int(l);
    if (bGiven) continue;
    // Both counts share one numbering: 2 and 1 give "_Mesh_0" to "_Mesh_2". These records join
    // oMeshes behind the given skin meshes, whatever their level.
    for (uint32_t m = 0; m < rLOD.uiFirstMeshCount + rLOD.uiSecondMeshCount; m++)
    {
      a_rSection.Align(4);
      const uint32_t uiAt = a_rSection.PutZeros(20);
      a_rSection.SetPointer(uiAt + 12, a_rSection, a_rSection.PutString(oMaterialName));
      oLayout.oMeshes.push_back(uiAt);
      a_rWriter.AddSymbol(a_rPrefix + "LOD" + std::to_string(l) + "_Mesh_" + std::to_string(m), a_rSection, uiAt);
    }
  }
  return oLayout;
}

}  // namespace fixtures
