// The interior navigation networks: a game-system task.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TSingleton.h"
#include "Vorlen/TString8.h"
#include "Vorlen/TTask.h"

class PBPropertyValue;

class AInteriorNetworkManager : public Vorlen::TTask, public Vorlen::TSingleton<AInteriorNetworkManager>
{
  TDECLARE_CLASS(AInteriorNetworkManager, Vorlen::TTask)

public:
  AInteriorNetworkManager() = default;
  ~AInteriorNetworkManager() override = default;

  // Loads each network named in the array (a_iFlag marks them persistent)
  // and makes the first one current.
  void LoadNetworks(const PBPropertyValue* a_pNetworks, Vorlen::TINT32 a_iFlag);

  // The current network's name; empty when none is.
  const Vorlen::TString8& GetCurrentNetwork() const { return m_oCurrentNetwork; }
  Vorlen::TINT32 GetNumNetworks() const { return m_iNumNetworks; }

  // The loaded network of that name becomes current ("park2" for the farm).
  void SetCurrentNetwork(const char* a_szName) { m_strCurrentNetwork = a_szName ? a_szName : ""; }
  const Vorlen::TString8& GetCurrentNetworkName() const { return m_strCurrentNetwork; }
  // A terrain collision model of a section has loaded.
  void OnCollisionModelLoaded(void* a_pModelNode, Vorlen::TINT32 a_iSection) {}

private:
  Vorlen::TString8 m_oCurrentNetwork;
  Vorlen::TINT32 m_iNumNetworks = 0;
  Vorlen::TString8 m_strCurrentNetwork;
};
