// The input map of that name for a state, when the input-map manager has
// one (the overlays are also made where the maps are not loaded).
#pragma once

#include "GameInterface/Stack/AGameState.h"
#include "Input/AInputMapManager.h"

inline void SetKnownInputMap(AGameState& a_rState, const char* a_szName)
{
  const Vorlen::TPString8 oName(a_szName);
  AInputMapManager* pMaps = AInputMapManager::GetSingleton();
  if (pMaps && pMaps->FindMap(oName)) a_rState.SetInputMap(oName);
}
