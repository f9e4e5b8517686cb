// The interior navigation networks: a game-system task.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TTask.h"

class PBPropertyValue;

class AInteriorNetworkManager : public Vorlen::TTask
{
  TDECLARE_CLASS(AInteriorNetworkManager, Vorlen::TTask)

public:
  AInteriorNetworkManager() = default;
  ~AInteriorNetworkManager() override = default;

  // Loads each network named in the array (a_iFlag marks them persistent)
  // and makes the first one current.
  void LoadNetworks(const PBPropertyValue* a_pNetworks, Vorlen::TINT32 a_iFlag);
};
