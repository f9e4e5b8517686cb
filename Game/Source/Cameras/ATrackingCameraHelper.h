// A camera that stays where it is and turns to watch the target, directly or
// through a smoothed point.
#pragma once

#include "Cameras/ACameraHelper.h"

class ATrackingCameraHelper : public ACameraHelper
{
  TDECLARE_CLASS(ATrackingCameraHelper, ACameraHelper)

public:
  ATrackingCameraHelper() = default;
  ~ATrackingCameraHelper() override = default;

  // Nothing without a target unit; true.
  Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime) override;
  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent*) override { return TFALSE; }
  Vorlen::TBOOL ProcessCommand(AInputCommand, const Vorlen::TInputInterface::InputEvent*) override { return TFALSE; }
  void OnAttach() override {}
  void OnRelease() override { m_oTarget = TNULL; }
  void OnStart() override {}
  // Unsmoothed, the smoothed point starts on the new target.
  void SetTarget(Vorlen::TRef<AUnitProxy> a_oTarget) override;

  void SetSmooth(Vorlen::TBOOL a_bSmooth) { m_bSmooth = a_bSmooth; }
  void SetRate(Vorlen::TFLOAT a_fRate) { m_fRate = a_fRate; }
  void SetHeightOffset(Vorlen::TFLOAT a_fOffset) { m_fHeightOffset = a_fOffset; }
  const Vorlen::TVector4& GetSmoothedPoint() const { return m_vSmoothedPoint; }

private:
  Vorlen::TBOOL m_bSmooth = TFALSE;
  Vorlen::TVector4 m_vSmoothedPoint = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TFLOAT m_fRate = 1.0f;
  Vorlen::TFLOAT m_fHeightOffset = 0.0f;
};
