// The HUD: a game-system task that holds the HUD elements.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AHudElement;

class AHudManager : public Vorlen::TTask, public Vorlen::TSingleton<AHudManager>
{
  TDECLARE_CLASS(AHudManager, Vorlen::TTask)

public:
  static constexpr Vorlen::TINT32 MAX_NUM_ELEMENTS = 32;

  AHudManager() = default;
  ~AHudManager() override = default;

  // Shows the menu-navigation prompts again, so that they name the buttons
  // of the device now in use; nothing without a HUD manager.
  static void RefreshMenuNavPrompts();
  Vorlen::TINT32 GetNumPromptRefreshes() const { return m_iNumPromptRefreshes; }

  // The element is held, not owned; a full manager refuses it.
  void AddElement(AHudElement* a_pElement);
  void RemoveElement(AHudElement* a_pElement);
  // The first element of the class (exactly or derived), or null.
  AHudElement* FindElement(const Vorlen::TClass* a_pClass) const;

private:
  Vorlen::TINT32 m_iNumPromptRefreshes = 0;
  AHudElement* m_apElements[MAX_NUM_ELEMENTS] = {};
  Vorlen::TINT32 m_iNumElements = 0;
};
