/*
 * Gives a model its tree, either built into its own storage or borrowed after checks. Both ways
 * release the old tree first and set the fields last, so a refused request leaves the model empty.
 * Ownership has no flag: it follows from whether the tree pointer refers to the model's own tree.
 */
#include "OpcodeModel.h"

namespace Opcode {

bool Model::IsSupported(const BuildSettings& a_rSettings)
{
  return a_rSettings.m_pMesh && a_rSettings.m_bNoLeaf && !a_rSettings.m_bQuantized && !a_rSettings.m_bKeepOriginal && !a_rSettings.m_bCanRemap;
}

bool Model::Build(const BuildSettings& a_rSettings)
{
  Release();
  if (!IsSupported(a_rSettings)) return false;
  uint32_t uiDepth;
  if (!BuildNoLeafTree(*a_rSettings.m_pMesh, m_oOwnTree, uiDepth)) return false;
  m_pMesh = a_rSettings.m_pMesh;
  m_pTree = &m_oOwnTree;
  m_uiDepth = uiDepth;
  return true;
}

bool Model::Adopt(const BuildSettings& a_rSettings, const AABBNoLeafTree* a_pTree)
{
  Release();
  // The settings check comes first because it rules out a null mesh.
  if (!IsSupported(a_rSettings) || !a_pTree || !a_rSettings.m_pMesh->IsValid()) return false;
  uint32_t uiDepth;
  if (!CheckNoLeafTree(*a_pTree, a_rSettings.m_pMesh->GetNbTriangles(), uiDepth)) return false;
  if (!CheckNoLeafTreeFits(*a_pTree, *a_rSettings.m_pMesh)) return false;
  m_pMesh = a_rSettings.m_pMesh;
  m_pTree = a_pTree;
  m_uiDepth = uiDepth;
  return true;
}

void Model::Release()
{
  // Must precede clearing m_pTree, which OwnsTree compares.
  if (OwnsTree()) FreeNoLeafTree(m_oOwnTree);
  m_pTree = nullptr;
  m_pMesh = nullptr;
  m_uiDepth = 0;
}

bool Model::GetModelBounds(AABB& a_rOut) const
{
  if (!m_pTree) return false;
  const AABBNoLeafNode& rTop = m_pTree->GetNodes()[0];
  a_rOut.m_Center = rTop.m_Center;
  a_rOut.m_Extents = rTop.m_Extents;
  return true;
}

}  // namespace Opcode
