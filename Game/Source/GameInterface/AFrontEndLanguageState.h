// The language choice of the front end.
// Least version: only what its callers need so far.
#pragma once

#include "GameInterface/APstlMenuState.h"

class AFrontEndLanguageState : public APstlMenuState
{
  TDECLARE_CLASS(AFrontEndLanguageState, APstlMenuState)

public:
  AFrontEndLanguageState() = default;
  ~AFrontEndLanguageState() override = default;

  // No items yet: nothing to activate.
  void OnMenuItemActivated(AGUI2MenuItem* a_pItem) override {}
};
