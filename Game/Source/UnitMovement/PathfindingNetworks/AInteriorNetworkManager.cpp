#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"

#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS(AInteriorNetworkManager, TTask, 0, 1)

void AInteriorNetworkManager::LoadNetworks(const PBPropertyValue* a_pNetworks, TINT32)
{
  if (!a_pNetworks) return;
  TUtil::Log(TUtil::LogType_Warning, "AInteriorNetworkManager: interior networks are not loaded yet\n");
}
