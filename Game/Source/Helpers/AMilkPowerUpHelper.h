// The full-milk power-ups of a mini-game: the bottles of AMilkBottleManager
// under the names the games use. The game fills it on insertion (the
// terrain's "powerup_full_milk" locators, else a network's goals of that
// name), updates and renders it every frame and frees it on removal.
#pragma once

#include "Helpers/AMilkBottleManager.h"

class AMilkPowerUpHelper : public AMilkBottleManager
{
public:
  // The bottles held afterwards.
  Vorlen::TINT32 CreateFromLocators(const ATerrainLocatorList* a_pList) { return AddBottlesFromLocators(a_pList); }
  Vorlen::TINT32 CreateFromNetwork(AInteriorNetwork* a_pNetwork) { return AddBottlesFromNetwork(a_pNetwork); }
  // Every bottle back in place.
  void Reset() { SetAllCollected(TFALSE); }
  void FreeAll() { RemoveAll(); }
};
