// The job queued behind the loader job of a terrain section's collision
// model: it creates the collision instance once the model is built.
#pragma once

#include "Assets/AMainThreadJob.h"
#include "Core/Types.h"

class ATerrainSection;

class ACollisionDoneJob : public AMainThreadJob
{
public:
  ACollisionDoneJob() : m_pSection(TNULL), m_bCancelled(TFALSE) {}

  void Init(ATerrainSection* a_pSection, Vorlen::TBOOL a_bCancelled);

  void BeginJob() override {}
  Vorlen::TBOOL RunJob() override;
  // Marks the job cancelled when the terrain streams collision; it stays
  // queued.
  Vorlen::TBOOL CancelJob() override;

  Vorlen::TBOOL IsCancelled() const { return m_bCancelled; }

private:
  ATerrainSection* m_pSection;
  Vorlen::TBOOL m_bCancelled;
};
