// The terrain streaming.
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"
#include "Math/TVector4.h"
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

  // Slows a speed on a slope by the normal's y: kept up to the slope start,
  // stopped up to the slope end, scaled down above it.
  static void ScaleSpeedBySlopeSoft(Vorlen::TFLOAT& a_rfSpeed, const Vorlen::TVector4& a_rNormal, Vorlen::TFLOAT a_fSlopeStart,
                                    Vorlen::TFLOAT a_fSlopeEnd);
};
