// The front end's main menu.
// Least version: only what its callers need so far.
#pragma once

#include "GameInterface/APstlMenuState.h"

class AFrontEndMainMenuState2 : public APstlMenuState
{
  TDECLARE_CLASS(AFrontEndMainMenuState2, APstlMenuState)

public:
  AFrontEndMainMenuState2() = default;
  ~AFrontEndMainMenuState2() override = default;
  AFrontEndMainMenuState2(AGameState* a_pParent, Vorlen::TINT32 a_iValue) {}
  // True while the menu is inserted.
  static Vorlen::TBOOL ms_bIsInserted;
  // The menu's view of the farm.
  static void SetupCamera() {}
  void OnInsertion() override;
  void OnRemoval() override;
};
