// The glow viewport and its glow lights. Least version: only what its
// callers need so far.
#pragma once

#include "Math/TSphere.h"
#include "Render/TRenderContext.h"
#include "Vorlen/TSingleton.h"

class AGlowViewport : public Vorlen::TSingleton<AGlowViewport>
{
public:
  AGlowViewport() : m_iLightID(-1) {}
  ~AGlowViewport() = default;
  AGlowViewport(const AGlowViewport&) = delete;
  AGlowViewport& operator=(const AGlowViewport&) = delete;

  // The ids of the glow lights that influence the sphere (-1: no light).
  void GetInfluencingLightIDs(const Vorlen::TSphere& a_rSphere, Vorlen::TLightIDList& a_rLights) const
  {
    a_rLights.Clear();
    a_rLights[0] = m_iLightID;
  }

  // The one glow light there is (-1: none).
  void SetLightID(Vorlen::TINT8 a_iLightID) { m_iLightID = a_iLightID; }

private:
  Vorlen::TINT8 m_iLightID;
};
