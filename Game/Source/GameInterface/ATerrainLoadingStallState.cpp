/*
 * Polls the terrain at each update and removes itself once loading is done.
 */
#include "GameInterface/ATerrainLoadingStallState.h"

#include "Terrain/ATerrainInterface.h"

using namespace Vorlen;

TDEFINE_CLASS(ATerrainLoadingStallState, AGameState, 0, 1)

TBOOL ATerrainLoadingStallState::OnUpdate(TFLOAT)
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  // A missing terrain ends the wait too.
  if (!pTerrain || pTerrain->IsLoaded()) Remove();
  return TTRUE;
}
