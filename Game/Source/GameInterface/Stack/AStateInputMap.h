// The input map of a screen by name, set only when the map exists (a
// game without the controls file keeps the state's map as it was).
#pragma once

#include "GameInterface/Stack/AGameState.h"
#include "Input/AInputMapManager.h"

inline void AStateInputMap_Set(AGameState& a_rState, const char* a_szName)
{
  const Vorlen::TPString8 oName(a_szName);
  AInputMapManager* pMaps = AInputMapManager::GetSingleton();
  if (pMaps && pMaps->FindMap(oName)) a_rState.SetInputMap(oName);
}
