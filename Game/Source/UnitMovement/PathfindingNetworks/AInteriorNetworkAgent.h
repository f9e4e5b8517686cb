// What every unit that walks on an interior network carries: its radius,
// the area it stands in, its position and its route.
#pragma once

#include "GameInterface/Stack/AHackedQuickSave.h"
#include "Math/TVector4.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkPath.h"

class AInteriorNetworkAgent
{
public:
  // Radius 1, outside any network, at (0, 0, 0, 1).
  AInteriorNetworkAgent();
  ~AInteriorNetworkAgent() {}

  // The position and area; the route is emptied.
  void Place(const Vorlen::TVector4& a_rPosition, Vorlen::TINT32 a_iArea);
  // The largest radius a saved agent may have.
  static constexpr Vorlen::TFLOAT MAX_RADIUS = 10.0f;

  // Radius, area and position (24 bytes); the route is not kept. A saved
  // radius that is not a number above 0 and up to MAX_RADIUS, or a place
  // that is not finite, leaves the agent's own (logged).
  void Save(AHackedQuickSave::Buffer* a_pBuffer) const;
  void Load(AHackedQuickSave::Buffer* a_pBuffer);

  Vorlen::TFLOAT m_fRadius;
  // -1 outside any network.
  Vorlen::TINT32 m_iArea;
  Vorlen::TVector4 m_vPosition;
  AInteriorNetworkPath m_oPath;
  // Handed to the floor probe when movement snaps to the floor.
  Vorlen::TUINT32 m_uiCollisionMask;
};
