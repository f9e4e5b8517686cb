// The bikes: a game-system task.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class ABikeManager : public Vorlen::TTask, public Vorlen::TSingleton<ABikeManager>
{
  TDECLARE_CLASS(ABikeManager, Vorlen::TTask)

public:
  ABikeManager() = default;
  ~ABikeManager() override = default;

  // Releases the current bike costume's assets and the glow object.
  void ReleaseCurrentCostume() { m_iCostume = -1; }
  Vorlen::TINT32 GetCostume() const { return m_iCostume; }

private:
  Vorlen::TINT32 m_iCostume = -1;
};
