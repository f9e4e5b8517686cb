#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"

#include "Plugins/PPropertyParser/PBProperties.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS(AInteriorNetworkManager, TTask, 0, 1)

void AInteriorNetworkManager::LoadNetworks(const PBPropertyValue* a_pNetworks, TINT32)
{
  if (!a_pNetworks || a_pNetworks->GetType() != PBPropertyValue::Type::Array) return;
  TUtil::Log(TUtil::LogType_Warning, "AInteriorNetworkManager: interior networks are not loaded yet\n");
  const PBPropertyValueArray* pArray = a_pNetworks->GetArray();
  for (TUINT32 i = 0; pArray && i < pArray->GetSize(); i++)
  {
    const PBPropertyValue* pName = pArray->GetValue(i);
    if (!pName || pName->GetType() != PBPropertyValue::Type::String) continue;
    if (i == 0) m_oCurrentNetwork = pName->GetString();
    m_iNumNetworks++;
  }
}
