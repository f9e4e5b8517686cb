// The world's debug drawing of networks, steering and locators.
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"
#include "Vorlen/TSingleton.h"

class AInteriorNetworkPlacementState;

class AWorldDebugDraw : public Vorlen::TSingleton<AWorldDebugDraw>
{
public:
  AWorldDebugDraw() = default;
  ~AWorldDebugDraw() = default;
  AWorldDebugDraw(const AWorldDebugDraw&) = delete;
  AWorldDebugDraw& operator=(const AWorldDebugDraw&) = delete;

  // Near the end of the main scene; nothing is drawn yet.
  void Render() {}

  // The network editor whose network is drawn with its highlights while it
  // is active; null clears it.
  void SetEditor(AInteriorNetworkPlacementState* a_pEditor) { m_pEditor = a_pEditor; }
  AInteriorNetworkPlacementState* GetEditor() const { return m_pEditor; }

private:
  AInteriorNetworkPlacementState* m_pEditor = TNULL;
};
