#include "Assets/ASectionDoneJob.h"

#include "Terrain/ATerrainInterface.h"

using namespace Vorlen;

void ASectionDoneJob::Init(ATerrainSection* a_pSection, ATerrainLODType a_eLODType)
{
  m_pSection = a_pSection;
  m_uiLODType = TUINT8(a_eLODType);
  m_bCancelled = TFALSE;
}

TBOOL ASectionDoneJob::CancelJob()
{
  m_bCancelled = TTRUE;
  return TFALSE;
}

TBOOL ASectionDoneJob::RunJob()
{
  if (!TVERIFY(m_pSection != TNULL)) return TTRUE;
  const ATerrainLODType eType = ATerrainLODType(m_uiLODType);
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();

  if (m_bCancelled)
  {
    m_pSection->SetLODFlag(eType, ATerrainSection::LODFLAG_LOADING, TFALSE);
    m_pSection->SetLODFlag(eType, ATerrainSection::LODFLAG_QUEUED, TFALSE);
    m_pSection->SetLODFlag(eType, ATerrainSection::LODFLAG_COMPLETED, TFALSE);
    m_pSection->DestroyLOD(eType);
    if (pTerrain) pTerrain->QueueStreamingAssets();
    return TTRUE;
  }

  const TINT32 iNumModels = m_pSection->GetNumModels(eType);
  TMemory::MemBlock* pBlock = m_pSection->GetLODMemBlock(eType);
  TMemory::MemBlock* pPrevious = pBlock ? TMemory::GetMemory()->SetGlobalBlock(pBlock) : TNULL;
  for (TINT32 i = 0; i < iNumModels; i++)
  {
    ATerrainModelNode* pNode = m_pSection->GetModelNode(eType, i);
    if (pTerrain) pTerrain->CreateModelInstance(pNode, "", TNULL);
    if (m_pSection->GetModelFlags(eType, i) & 1) pNode->SetFlags(ATerrainModelNode::FLAG_0 | ATerrainModelNode::FLAG_1);
  }
  m_pSection->SetLODFlag(eType, ATerrainSection::LODFLAG_LOADED, TTRUE);
  m_pSection->SetLODFlag(eType, ATerrainSection::LODFLAG_LOADING, TFALSE);
  m_pSection->SetLODFlag(eType, ATerrainSection::LODFLAG_COMPLETED, TTRUE);
  if (pBlock) TMemory::GetMemory()->SetGlobalBlock(pPrevious);

  if (ATerrainInterface::t_ModelNodeCallback fnReady = pTerrain ? pTerrain->GetOnModelNodeReadyCallback() : TNULL)
    for (TINT32 i = 0; i < iNumModels; i++) fnReady(m_pSection->GetModelNode(eType, i));
  return TTRUE;
}
