// A task that adds up the time of the frames it is updated in. Registered;
// nothing creates one.
#pragma once

#include "Vorlen/TTask.h"

class AMainTask : public Vorlen::TTask
{
  TDECLARE_CLASS(AMainTask, Vorlen::TTask)

public:
  AMainTask() : m_fTotalTime(0.0f) {}
  ~AMainTask() override = default;

  Vorlen::TBOOL OnCreate() override { return TTask::OnCreate(); }
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override
  {
    m_fTotalTime += a_fDeltaTime;
    return TTRUE;
  }

  Vorlen::TFLOAT GetTotalTime() const { return m_fTotalTime; }

private:
  Vorlen::TFLOAT m_fTotalTime;
};
