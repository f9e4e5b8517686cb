// The front end's mini-game menu.
// Least version: only what its callers need so far.
#pragma once

#include "GameInterface/APstlMenuState.h"

class AFrontEndMiniGameState2 : public APstlMenuState
{
  TDECLARE_CLASS(AFrontEndMiniGameState2, APstlMenuState)

public:
  AFrontEndMiniGameState2() = default;
  ~AFrontEndMiniGameState2() override = default;

  // No items yet: nothing to activate.
  void OnMenuItemActivated(AGUI2MenuItem* a_pItem) override {}
};
