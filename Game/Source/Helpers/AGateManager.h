// The gates.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TObject.h"
#include "Vorlen/TSingleton.h"

class AGateManager : public Vorlen::TObject, public Vorlen::TSingleton<AGateManager>
{
  TDECLARE_CLASS(AGateManager, Vorlen::TObject)

public:
  AGateManager() = default;
  ~AGateManager() override = default;

  // Every unpaused frame while it exists.
  void Update(Vorlen::TFLOAT a_fDeltaTime) {}
  // In the main scene; nothing is drawn yet.
  void Render() {}

  // The gate whose padlock is near the player, or null. No gate is placed
  // yet: the one set.
  void* GetNearbyPadlock() const { return m_pNearbyPadlock; }
  void SetNearbyPadlock(void* a_pGate) { m_pNearbyPadlock = a_pGate; }

private:
  void* m_pNearbyPadlock = TNULL;
};
