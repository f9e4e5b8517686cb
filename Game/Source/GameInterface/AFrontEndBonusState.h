// The front end's bonus menu.
// Least version: only what its callers need so far.
#pragma once

#include "GameInterface/APstlMenuState.h"

class AFrontEndBonusState : public APstlMenuState
{
  TDECLARE_CLASS(AFrontEndBonusState, APstlMenuState)

public:
  AFrontEndBonusState() = default;
  ~AFrontEndBonusState() override = default;

  // No items yet: nothing to activate.
  void OnMenuItemActivated(AGUI2MenuItem* a_pItem) override {}
};
