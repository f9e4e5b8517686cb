// The vehicles' skid marks: a game-system task.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TTask.h"

class AVehicleSkidManager : public Vorlen::TTask
{
  TDECLARE_CLASS(AVehicleSkidManager, Vorlen::TTask)

public:
  AVehicleSkidManager() = default;
  ~AVehicleSkidManager() override = default;

  // One mark mesh per skid mark.
  void CreateSkidMarks(Vorlen::TINT32 a_iNumSkidMarks) { m_iNumSkidMarks = a_iNumSkidMarks; }
  Vorlen::TINT32 GetNumSkidMarks() const { return m_iNumSkidMarks; }

private:
  Vorlen::TINT32 m_iNumSkidMarks = 0;
};
