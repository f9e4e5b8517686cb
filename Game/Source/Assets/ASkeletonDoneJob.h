// The job queued behind the read of a level's skeleton file: it hands the
// file to the terrain's locator list, which places the level's locators.
#pragma once

#include "Assets/AMainThreadJob.h"

class AKVZLoaderJob;
class ATerrainLocatorList;

class ASkeletonDoneJob : public AMainThreadJob
{
public:
  ASkeletonDoneJob() : m_pLocatorList(TNULL), m_pLoaderJob(TNULL) {}

  void Init(ATerrainLocatorList* a_pLocatorList, AKVZLoaderJob* a_pLoaderJob);

  void BeginJob() override {}
  Vorlen::TBOOL RunJob() override;

private:
  ATerrainLocatorList* m_pLocatorList;
  AKVZLoaderJob* m_pLoaderJob;
};
