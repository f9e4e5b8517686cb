// The interior networks: a game-system task that loads networks by name from
// "Data/Networks/<name>.kvz" into a pool of 12, keeps them in load order,
// marks some persistent (they survive a task reset), holds the current
// network, and passes the terrain's collision sections on to every network.
#pragma once

#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "Vorlen/T2ObjectPool.h"
#include "Vorlen/TGenericDList.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class PBPropertyValue;

class AInteriorNetworkManager : public Vorlen::TTask, public Vorlen::TSingleton<AInteriorNetworkManager>
{
  TDECLARE_CLASS(AInteriorNetworkManager, Vorlen::TTask)

public:
  static constexpr Vorlen::TINT32 MAX_NUM_NETWORKS = 12;
  // Characters of a network's file path, its end included.
  static constexpr Vorlen::TINT32 FILE_PATH_SIZE = 52;

  AInteriorNetworkManager();
  // Unloads every network, persistent ones too.
  ~AInteriorNetworkManager() override;

  // Unloads every network that is not persistent; no current network.
  Vorlen::TBOOL Reset() override;

  // Loads each network the array names and marks it persistent or not;
  // the first becomes current. Nothing for a null value.
  void LoadNetworks(const PBPropertyValue* a_pNetworks, Vorlen::TBOOL a_bPersistent);
  // The loaded network of that name, else a new one (kept in the list even
  // when its file could not be read); null, logged, when the name does not
  // fit the file path or the pool is full.
  AInteriorNetwork* LoadNetwork(const Vorlen::TPString8& a_rName);
  // Nothing for a persistent network unless forced.
  void UnloadNetwork(AInteriorNetwork* a_pNetwork, Vorlen::TBOOL a_bForce);
  // The named network becomes current, then goes unless it is persistent.
  void UnloadNetworkNamed(const Vorlen::TPString8& a_rName);
  AInteriorNetwork* FindNetwork(const Vorlen::TPString8& a_rName) const;
  // The first network whose name contains the text.
  AInteriorNetwork* FindNetworkContaining(const char* a_szText) const;
  AInteriorArea* FindArea(const Vorlen::TPString8& a_rNetworkName, const Vorlen::TPString8& a_rAreaName, AInteriorNetwork*& a_rpNetwork) const;
  AInteriorGoal* FindFreeGoal(const Vorlen::TPString8& a_rNetworkName, const Vorlen::TPString8& a_rGoalName, AInteriorNetwork*& a_rpNetwork) const;
  // The goal and its network; null when either is missing (a goal missing
  // from a loaded network is logged as missing data).
  AInteriorGoal* FindGoal(const Vorlen::TPString8& a_rNetworkName, const Vorlen::TPString8& a_rGoalName, AInteriorNetwork*& a_rpNetwork) const;
  // Null when no network of the name is loaded.
  AInteriorNetwork* SetCurrentNetwork(const Vorlen::TPString8& a_rName);
  AInteriorNetwork* GetNetwork() const { return m_pCurrentNetwork; }
  // The current network, else the first loaded one, else null.
  AInteriorNetwork* GetCurrentOrFirstNetwork() const { return m_pCurrentNetwork ? m_pCurrentNetwork : GetFirstNetwork(); }

  // A terrain collision section arrived: its group on every network.
  void OnCollisionModelLoaded(ATerrainSection::ModelNode* a_pNode, Vorlen::TINT32 a_iSectionIndex);
  void RemoveGoalCollisionUpdate(AGoalCollisionUpdateInterface* a_pInterface);

  Vorlen::TINT32 GetNumNetworks() const { return m_oNetworks.Count(); }
  // The loaded networks in load order.
  AInteriorNetwork* GetFirstNetwork() const;
  AInteriorNetwork* GetNextNetwork(AInteriorNetwork* a_pNetwork) const;

private:
  Vorlen::T2ObjectPool<AInteriorNetwork, MAX_NUM_NETWORKS> m_oPool;
  Vorlen::TDList<AInteriorNetwork> m_oNetworks;
  AInteriorNetwork* m_pCurrentNetwork;
};
