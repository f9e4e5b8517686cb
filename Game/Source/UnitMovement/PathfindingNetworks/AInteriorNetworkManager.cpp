/*
 * Keeps the set of loaded interior networks. The objects come from a fixed pool and are linked
 * into a list in load order. Loading first looks the name up in that list, so a loaded network is
 * shared rather than loaded twice, and unloading unlinks the object before it returns to the pool.
 * The lookups walk the list until null and then pass area and goal questions on to the network
 * they find. One pointer marks the current network and is cleared when that network is unloaded.
 */
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"

#include "Plugins/PPropertyParser/PBProperties.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS(AInteriorNetworkManager, TTask, 0, 1)

AInteriorNetworkManager::AInteriorNetworkManager() : m_pCurrentNetwork(TNULL) {}

AInteriorNetworkManager::~AInteriorNetworkManager()
{
  while (AInteriorNetwork* pNetwork = GetFirstNetwork()) UnloadNetwork(pNetwork, TTRUE);
  // The search lists are static and outlive this manager, so they are emptied once the networks
  // are gone.
  AInteriorNetwork::ResetVisibleAreaSearch();
  m_pCurrentNetwork = TNULL;
}

TBOOL AInteriorNetworkManager::Reset()
{
  AInteriorNetwork* pNetwork = GetFirstNetwork();
  while (pNetwork)
  {
    // Read before the unload, which may unlink this network and hand it back to the pool.
    AInteriorNetwork* pNext = GetNextNetwork(pNetwork);
    UnloadNetwork(pNetwork, TFALSE);
    pNetwork = pNext;
  }
  // A persistent network stays loaded here but stops being current.
  m_pCurrentNetwork = TNULL;
  return TTRUE;
}

AInteriorNetwork* AInteriorNetworkManager::GetFirstNetwork() const
{
  return m_oNetworks.IsEmpty() ? TNULL : m_oNetworks.Begin();
}

AInteriorNetwork* AInteriorNetworkManager::GetNextNetwork(AInteriorNetwork* a_pNetwork) const
{
  AInteriorNetwork* pNext = TDList<AInteriorNetwork>::Next(a_pNetwork);
  // The list ends in a marker that is not null; turning it into null lets callers loop on the
  // pointer alone.
  return pNext == m_oNetworks.End() ? TNULL : pNext;
}

void AInteriorNetworkManager::LoadNetworks(const PBPropertyValue* a_pNetworks, TBOOL a_bPersistent)
{
  if (!a_pNetworks) return;
  const PBPropertyValueArray* pArray = a_pNetworks->GetType() == PBPropertyValue::Type::Array ? a_pNetworks->GetArray() : TNULL;
  if (!pArray) return;
  TPString8 oFirst;
  for (TUINT32 i = 0; i < pArray->GetSize(); i++)
  {
    const PBPropertyValue* pName = pArray->GetValue(i);
    if (!pName || pName->GetType() != PBPropertyValue::Type::String) continue;
    const TPString8 oName = pName->GetPString();
    // A network that was already loaded takes the new persistence as well.
    if (AInteriorNetwork* pNetwork = LoadNetwork(oName)) pNetwork->SetPersistent(a_bPersistent);
    // Only entry 0 can become current. If it is not a string it was skipped above, and the current
    // network stays as it was; if its load failed, the lookup gives null.
    if (i == 0)
    {
      oFirst = oName;
      m_pCurrentNetwork = FindNetwork(oFirst);
    }
  }
}

AInteriorNetwork* AInteriorNetworkManager::LoadNetwork(const TPString8& a_rName)
{
  if (AInteriorNetwork* pLoaded = FindNetwork(a_rName)) return pLoaded;

  char szFilePath[FILE_PATH_SIZE];
  // The fixed part of the path has 18 characters, 19 with the end, so names of up to 52 - 19 = 33
  // characters pass and fill the buffer exactly.
  if (T2String8::Length(a_rName.GetCString()) > TUINT32(FILE_PATH_SIZE) - sizeof("Data/Networks/.kvz"))
  {
    TUtil::Log(TUtil::LogType_Error, "AInteriorNetworkManager: the network name '%s' is too long\n", a_rName.GetCString());
    return TNULL;
  }
  // A full pool reports it.
  AInteriorNetwork* pNetwork = m_oPool.NewObject();
  if (!pNetwork)
  {
    TUtil::Log(TUtil::LogType_Error, "AInteriorNetworkManager: no room for the network '%s'\n", a_rName.GetCString());
    return TNULL;
  }
  T2String8::Format(szFilePath, FILE_PATH_SIZE, "Data/Networks/%s.kvz", a_rName.GetCString());
  pNetwork->Load(a_rName, szFilePath);
  m_oNetworks.InsertTail(pNetwork);
  return pNetwork;
}

void AInteriorNetworkManager::UnloadNetwork(AInteriorNetwork* a_pNetwork, TBOOL a_bForce)
{
  if (!a_pNetwork) return;
  if (a_pNetwork->IsPersistent() && !a_bForce) return;
  // Keeps the current pointer from outliving its network.
  if (a_pNetwork == m_pCurrentNetwork) m_pCurrentNetwork = TNULL;
  a_pNetwork->Remove();
  m_oPool.DeleteObject(a_pNetwork);
}

void AInteriorNetworkManager::UnloadNetworkNamed(const TPString8& a_rName)
{
  m_pCurrentNetwork = FindNetwork(a_rName);
  UnloadNetwork(m_pCurrentNetwork, TFALSE);
}

AInteriorNetwork* AInteriorNetworkManager::FindNetwork(const TPString8& a_rName) const
{
  for (AInteriorNetwork* pNetwork = GetFirstNetwork(); pNetwork; pNetwork = GetNextNetwork(pNetwork))
    if (pNetwork->GetName() == a_rName) return pNetwork;
  return TNULL;
}

AInteriorNetwork* AInteriorNetworkManager::FindNetworkContaining(const char* a_szText) const
{
  if (!a_szText) return TNULL;
  for (AInteriorNetwork* pNetwork = GetFirstNetwork(); pNetwork; pNetwork = GetNextNetwork(pNetwork))
    if (T2String8::FindString(pNetwork->GetName().GetCString(), a_szText)) return pNetwork;
  return TNULL;
}

AInteriorArea* AInteriorNetworkManager::FindArea(const TPString8& a_rNetworkName, const TPString8& a_rAreaName, AInteriorNetwork*& a_rpNetwork) const
{
  AInteriorNetwork* pNetwork = FindNetwork(a_rNetworkName);
  const TINT32 iArea = pNetwork ? pNetwork->GetAreaIndex(a_rAreaName) : -1;
  // A missing area also clears the network output, unlike the goal lookups below, which still
  // report the network when only the goal is missing.
  if (iArea < 0)
  {
    a_rpNetwork = TNULL;
    return TNULL;
  }
  a_rpNetwork = pNetwork;
  return pNetwork->GetNode(iArea);
}

AInteriorGoal* AInteriorNetworkManager::FindGoal(const TPString8& a_rNetworkName, const TPString8& a_rGoalName, AInteriorNetwork*& a_rpNetwork) const
{
  AInteriorNetwork* pNetwork = FindNetwork(a_rNetworkName);
  a_rpNetwork = pNetwork;
  return pNetwork ? pNetwork->FindExistingGoal(a_rGoalName.GetCString()) : TNULL;
}

AInteriorGoal* AInteriorNetworkManager::FindFreeGoal(const TPString8& a_rNetworkName, const TPString8& a_rGoalName, AInteriorNetwork*& a_rpNetwork) const
{
  AInteriorNetwork* pNetwork = FindNetwork(a_rNetworkName);
  a_rpNetwork = pNetwork;
  if (!pNetwork || !pNetwork->HasGoal(a_rGoalName)) return TNULL;
  // When every goal of the name is occupied, one of them is returned all the same.
  return pNetwork->GetRandomFreeGoal(a_rGoalName);
}

AInteriorNetwork* AInteriorNetworkManager::SetCurrentNetwork(const TPString8& a_rName)
{
  m_pCurrentNetwork = FindNetwork(a_rName);
  return m_pCurrentNetwork;
}

void AInteriorNetworkManager::OnCollisionModelLoaded(ATerrainSection::ModelNode* a_pNode, TINT32 a_iSectionIndex)
{
  for (AInteriorNetwork* pNetwork = GetFirstNetwork(); pNetwork; pNetwork = GetNextNetwork(pNetwork)) pNetwork->NotifyGroup(a_pNode, a_iSectionIndex);
}

void AInteriorNetworkManager::RemoveGoalCollisionUpdate(AGoalCollisionUpdateInterface* a_pInterface)
{
  if (!a_pInterface || !a_pInterface->IsLinked()) return;
  for (AInteriorNetwork* pNetwork = GetFirstNetwork(); pNetwork; pNetwork = GetNextNetwork(pNetwork)) pNetwork->RemoveGoalCollisionUpdate(a_pInterface);
}
