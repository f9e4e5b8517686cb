#include "Assets/ACollisionDoneJob.h"

#include "Terrain/ATerrainInterface.h"
#include "Terrain/ATerrainSection.h"

using namespace Vorlen;

void ACollisionDoneJob::Init(ATerrainSection* a_pSection, TBOOL a_bCancelled)
{
  m_pSection = a_pSection;
  m_bCancelled = a_bCancelled;
}

TBOOL ACollisionDoneJob::CancelJob()
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  if (pTerrain && pTerrain->IsCollisionStreamed()) m_bCancelled = TTRUE;
  return TFALSE;
}

TBOOL ACollisionDoneJob::RunJob()
{
  if (!TVERIFY(m_pSection != TNULL)) return TTRUE;
  m_pSection->SetCollisionPending(TFALSE);

  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  TMemory::MemBlock* pBlock = TNULL;
  if (pTerrain) pBlock = pTerrain->IsCollisionStreamed() ? m_pSection->GetCollisionMemBlock() : pTerrain->GetVIS()->m_pPersistentBlock;
  if (m_bCancelled) return TTRUE;

  TMemory::MemBlock* pPrevious = pBlock ? TMemory::GetMemory()->SetGlobalBlock(pBlock) : TNULL;
  if (pTerrain) pTerrain->CreateModelInstance(m_pSection->GetCollisionNode(), "", "collision");
  if (pBlock) TMemory::GetMemory()->SetGlobalBlock(pPrevious);

  if (ATerrainInterface::t_ModelNodeCallback fnReady = pTerrain ? pTerrain->GetOnCollisionModelReadyCallback() : TNULL)
    fnReady(m_pSection->GetCollisionNode());
  return TTRUE;
}
