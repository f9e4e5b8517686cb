// The job queued behind the model loader jobs of one level of detail of a
// terrain section: once they are all retired it creates the section's scene
// instances and marks the level loaded. A cancelled job still runs, and
// undoes the level's load instead.
#pragma once

#include "Assets/AMainThreadJob.h"
#include "Terrain/ATerrainSection.h"

class ASectionDoneJob : public AMainThreadJob
{
public:
  ASectionDoneJob() : m_pSection(TNULL), m_uiLODType(0), m_bCancelled(TFALSE) {}

  // Clears the cancelled flag.
  void Init(ATerrainSection* a_pSection, ATerrainLODType a_eLODType);

  void BeginJob() override {}
  Vorlen::TBOOL RunJob() override;
  // Marks the job cancelled and stays queued.
  Vorlen::TBOOL CancelJob() override;

  Vorlen::TBOOL IsCancelled() const { return m_bCancelled; }

private:
  ATerrainSection* m_pSection;
  Vorlen::TUINT8 m_uiLODType;
  Vorlen::TBOOL m_bCancelled;
};
