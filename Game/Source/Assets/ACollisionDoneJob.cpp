/*
 * Tells a terrain section that its collision work is over and whether it was cancelled. Cancelling
 * only sets a flag and returns false, so the section still gets its call.
 */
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
  if (TVERIFY(m_pSection != TNULL)) m_pSection->OnCollisionDone(m_bCancelled);
  return TTRUE;
}
