// The vehicles' skid marks: a game-system task.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

namespace Vorlen {
class TTexture;
}

class AVehicleSkidManager : public Vorlen::TTask, public Vorlen::TSingleton<AVehicleSkidManager>
{
  TDECLARE_CLASS(AVehicleSkidManager, Vorlen::TTask)

public:
  AVehicleSkidManager() = default;
  ~AVehicleSkidManager() override = default;

  // One mark mesh per skid mark.
  void CreateSkidMarks(Vorlen::TINT32 a_iNumSkidMarks) { m_iNumSkidMarks = a_iNumSkidMarks; }
  Vorlen::TINT32 GetNumSkidMarks() const { return m_iNumSkidMarks; }

  // The skid material's texture "Particles\tyretrack.tga", unless it has one.
  void FetchTyreTrackTexture();
  void ReleaseTyreTrackTexture() { m_pTyreTrackTexture = TNULL; }
  Vorlen::TTexture* GetTyreTrackTexture() const { return m_pTyreTrackTexture; }

private:
  Vorlen::TINT32 m_iNumSkidMarks = 0;
  Vorlen::TTexture* m_pTyreTrackTexture = TNULL;
};
