#include "Fixtures/ModelWriter.h"

#include <cstring>

namespace fixtures {

namespace {

constexpr uint32_t kMaterialSize = 296;
constexpr uint32_t kMaterialTextureOffset = 104;

}  // namespace

ModelLayout AddModel(KVZWriter& a_rWriter, KVZWriter::Section& a_rSection, const Model& a_rModel, const std::string& a_rPrefix)
{
  ModelLayout oLayout;

  if (a_rModel.oSkeleton)
  {
    const KeyWindow& rWindow = a_rModel.oSkeleton->first;
    a_rSection.Align(4);
    oLayout.uiSkeletonHeader = a_rSection.PutZeros(40);
    for (size_t i = 0; i < rWindow.oLibrary.size() && i < 16; i++)
      a_rSection.Set<char>(oLayout.uiSkeletonHeader + uint32_t(i), rWindow.oLibrary[i]);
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
    oLayout.uiCollision = a_rSection.PutZeros(8);
    a_rSection.Set<int32_t>(oLayout.uiCollision, int32_t(rMeshes.size()));
    if (!rMeshes.empty())
    {
      oLayout.uiCollisionMeshes = a_rSection.PutZeros(28 * rMeshes.size());
      a_rSection.SetPointer(oLayout.uiCollision + 4, a_rSection, oLayout.uiCollisionMeshes);
    }
    for (size_t m = 0; m < rMeshes.size(); m++)
    {
      const CollisionMesh& rMesh = rMeshes[m];
      const uint32_t uiAt = oLayout.uiCollisionMeshes + 28 * uint32_t(m);
      a_rSection.Set<int32_t>(uiAt, rMesh.iBone);
      a_rSection.Align(4);
      if (!rMesh.oVertices.empty())
      {
        const uint32_t uiVertices = a_rSection.Size();
        for (const Vorlen::TVector3& rVertex : rMesh.oVertices) a_rSection.Put(rVertex);
        a_rSection.SetPointer(uiAt + 4, a_rSection, uiVertices);
      }
      a_rSection.Set<uint32_t>(uiAt + 8, uint32_t(rMesh.oVertices.size()));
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
  oLayout.uiMaterials = a_rSection.PutZeros(16 + kMaterialSize * a_rModel.oMaterials.size());
  a_rSection.Set<uint32_t>(oLayout.uiMaterials + 8, uint32_t(a_rModel.oMaterials.size()));
  a_rSection.Set<uint32_t>(oLayout.uiMaterials + 12, kMaterialSize * uint32_t(a_rModel.oMaterials.size()));
  for (size_t i = 0; i < a_rModel.oMaterials.size(); i++)
  {
    const uint32_t uiAt = oLayout.uiMaterials + 16 + kMaterialSize * uint32_t(i);
    const Material& rMaterial = a_rModel.oMaterials[i];
    for (size_t c = 0; c < rMaterial.oName.size() && c + 1 < kMaterialTextureOffset; c++)
      a_rSection.Set<char>(uiAt + uint32_t(c), rMaterial.oName[c]);
    for (size_t c = 0; c < rMaterial.oTexture.size() && c + 1 < kMaterialSize - kMaterialTextureOffset; c++)
      a_rSection.Set<char>(uiAt + kMaterialTextureOffset + uint32_t(c), rMaterial.oTexture[c]);
  }
  a_rWriter.AddSymbol(a_rPrefix + "Materials", a_rSection, oLayout.uiMaterials);

  if (a_rModel.bHeader)
  {
    a_rSection.Align(4);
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

  // One record per skin mesh: no submeshes, the material's name.
  const std::string oMaterialName =
      !a_rModel.oMeshMaterial.empty() ? a_rModel.oMeshMaterial : (a_rModel.oMaterials.empty() ? std::string() : a_rModel.oMaterials[0].oName);
  for (size_t l = 0; l < a_rModel.oLODs.size(); l++)
  {
    const LOD& rLOD = a_rModel.oLODs[l];
    if (rLOD.uiShaderKind != 0) continue;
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
