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
};
