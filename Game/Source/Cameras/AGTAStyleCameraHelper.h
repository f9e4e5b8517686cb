// The chase camera helper: follows the player's unit from behind.
// Least version: only what its callers need so far.
#pragma once

#include "Cameras/ACameraHelper.h"
#include "Math/TVector4.h"

class AGTAStyleCameraHelper : public ACameraHelper
{
  TDECLARE_CLASS(AGTAStyleCameraHelper, ACameraHelper)

public:
  AGTAStyleCameraHelper() = default;
  ~AGTAStyleCameraHelper() override = default;

  // While on, the yaw stays within [minimum, maximum] radians.
  void SetYawLimits(Vorlen::TBOOL a_bOn, Vorlen::TFLOAT a_fMin, Vorlen::TFLOAT a_fMax)
  {
    m_bYawLimits = a_bOn;
    m_fYawMin = a_fMin;
    m_fYawMax = a_fMax;
  }
  Vorlen::TBOOL HasYawLimits() const { return m_bYawLimits; }
  Vorlen::TFLOAT GetYawMin() const { return m_fYawMin; }
  Vorlen::TFLOAT GetYawMax() const { return m_fYawMax; }

  // The height by which callers raise its aim points.
  Vorlen::TFLOAT GetHeightOffset() const { return m_fHeightOffset; }
  void SetHeightOffset(Vorlen::TFLOAT a_fOffset) { m_fHeightOffset = a_fOffset; }

  // Re-aims the camera: it looks from the second point at the first.
  void SetFromTargetAndCamera(const Vorlen::TVector4& a_rTarget, const Vorlen::TVector4& a_rCamera, Vorlen::TBOOL a_bForce)
  {
    m_vAimTarget = a_rTarget;
    m_vAimCamera = a_rCamera;
  }
  const Vorlen::TVector4& GetAimTarget() const { return m_vAimTarget; }
  const Vorlen::TVector4& GetAimCamera() const { return m_vAimCamera; }

private:
  Vorlen::TBOOL m_bYawLimits = TFALSE;
  Vorlen::TFLOAT m_fYawMin = 0.0f;
  Vorlen::TFLOAT m_fYawMax = 0.0f;
  Vorlen::TFLOAT m_fHeightOffset = 0.0f;
  Vorlen::TVector4 m_vAimTarget = Vorlen::TVector4::VEC_ZERO;
  Vorlen::TVector4 m_vAimCamera = Vorlen::TVector4::VEC_ZERO;
};
