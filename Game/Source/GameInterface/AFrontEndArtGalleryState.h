// The front end's art gallery, with two sets of nine unlockable entries.
// Least version: only what its callers need so far.
#pragma once

#include "GameInterface/APstlMenuState.h"

class AFrontEndArtGalleryState : public APstlMenuState
{
  TDECLARE_CLASS(AFrontEndArtGalleryState, APstlMenuState)

public:
  AFrontEndArtGalleryState() = default;
  ~AFrontEndArtGalleryState() override = default;

  // No items yet: nothing to activate.
  void OnMenuItemActivated(AGUI2MenuItem* a_pItem) override {}
};
