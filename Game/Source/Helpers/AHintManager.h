// The hints: a game-system task.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AHintManager : public Vorlen::TTask, public Vorlen::TSingleton<AHintManager>
{
  TDECLARE_CLASS(AHintManager, Vorlen::TTask)

public:
  AHintManager() = default;
  ~AHintManager() override = default;

  // The hints' world, post-world and overlay drawing; nothing is drawn yet.
  virtual void Render(Vorlen::TFLOAT a_fDeltaTime) {}
  virtual void PostRender(Vorlen::TFLOAT a_fDeltaTime) {}
  virtual void RenderOverlay(Vorlen::TFLOAT a_fDeltaTime) {}
  static constexpr Vorlen::TUINT32 STATE_SIZE = 820;
  // The hints' state as a save slot keeps it; a size other than STATE_SIZE
  // copies nothing.
  Vorlen::TBOOL SaveState(void* a_pMemory, Vorlen::TINT32 a_iSize) const;
  Vorlen::TBOOL LoadState(const void* a_pMemory, Vorlen::TINT32 a_iSize);

private:
  Vorlen::TUINT8 m_aState[STATE_SIZE] = {};
};
