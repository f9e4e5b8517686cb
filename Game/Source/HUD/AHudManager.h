// The HUD: a game-system task.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AHudManager : public Vorlen::TTask, public Vorlen::TSingleton<AHudManager>
{
  TDECLARE_CLASS(AHudManager, Vorlen::TTask)

public:
  AHudManager() = default;
  ~AHudManager() override = default;

  // Shows the menu-navigation prompts again, so that they name the buttons
  // of the device now in use; nothing without a HUD manager.
  static void RefreshMenuNavPrompts();
  Vorlen::TINT32 GetNumPromptRefreshes() const { return m_iNumPromptRefreshes; }

private:
  Vorlen::TINT32 m_iNumPromptRefreshes = 0;
};
