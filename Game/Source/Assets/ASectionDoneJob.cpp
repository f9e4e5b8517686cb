/*
 * Reports a level's outcome to its terrain section: CancelJob only raises a flag, which RunJob
 * later passes to OnLODDone, so both outcomes take one path.
 */
#include "Assets/ASectionDoneJob.h"

#include "Vorlen/TDebug.h"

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
  if (TVERIFY(m_pSection != TNULL)) m_pSection->OnLODDone(ATerrainLODType(m_uiLODType), m_bCancelled);
  return TTRUE;
}
