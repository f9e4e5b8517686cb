// Moves the system scheduler's total time to a given value by one update of
// the difference (an empty task tree runs nothing); false without a scheduler.
#pragma once

#include "Vorlen/TScheduler.h"
#include "Vorlen/TSystemManager.h"

namespace testsupport {

inline bool SetSchedulerTotalTime(float a_fTime)
{
  Vorlen::TScheduler* pScheduler = Vorlen::g_oSystemManager.GetScheduler();
  if (!pScheduler) return false;
  pScheduler->Update(a_fTime - pScheduler->GetTotalTime());
  return true;
}

}  // namespace testsupport
