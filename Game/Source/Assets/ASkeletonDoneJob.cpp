/*
 * Asks the loader job for its file only when RunJob runs, not in Init, so that job must still
 * exist then.
 */
#include "Assets/ASkeletonDoneJob.h"

#include "Assets/AKVZLoaderJob.h"
#include "Terrain/ATerrainLocatorList.h"

using namespace Vorlen;

void ASkeletonDoneJob::Init(ATerrainLocatorList* a_pLocatorList, AKVZLoaderJob* a_pLoaderJob)
{
  m_pLocatorList = a_pLocatorList;
  m_pLoaderJob = a_pLoaderJob;
}

TBOOL ASkeletonDoneJob::RunJob()
{
  if (TVERIFY(m_pLocatorList && m_pLoaderJob)) m_pLocatorList->Create(m_pLoaderJob->GetKVZ());
  return TTRUE;
}
