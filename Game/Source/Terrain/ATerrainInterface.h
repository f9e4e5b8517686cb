// The terrain streaming.
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"
#include "Vorlen/TSingleton.h"

class ATerrainInterface : public Vorlen::TSingleton<ATerrainInterface>
{
public:
  ATerrainInterface() = default;
  ~ATerrainInterface() = default;
  ATerrainInterface(const ATerrainInterface&) = delete;
  ATerrainInterface& operator=(const ATerrainInterface&) = delete;

  // Every frame while it exists.
  void Update() {}
  // The terrain in the main scene, and its glow models; nothing is drawn yet.
  void Render() {}
  void RenderGlowModels() {}
};
